#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Ordoxa3/Ordoxa3.h"

namespace Ordoxa3 {

// The system's digest: RFC 1321 MD5 with a final step of its own (see
// MD5Final), which the receiver of the export recomputes the same way.
class clsMD5 final : public com::Object<_clsMD5> {
public:
    std::string strMarcaFichero() override { return m_strMarca; }
    std::int16_t intError() override { return m_intError; }
    std::string strError() override;
    bool booProcesoOK() override { return m_intError == 0; }
    std::string RegisterA() override { return std::to_string(static_cast<std::int32_t>(m_A)); }
    std::string RegisterB() override { return std::to_string(static_cast<std::int32_t>(m_B)); }
    std::string RegisterC() override { return std::to_string(static_cast<std::int32_t>(m_C)); }
    std::string RegisterD() override { return std::to_string(static_cast<std::int32_t>(m_D)); }
    std::string DigestFileToHexStr(const std::string& FileName, std::int32_t p_lngLongitudMarca,
                                   const std::optional<std::string>& p_strClave) override;
    std::string DigestStrToHexStr(const std::string& SourceString, bool* p_booHacerMal) override;
    std::string GetValues() override;
    void MD5Init() override;
    void MD5Final() override;
    void MD5Update(std::int32_t InputLen, const std::vector<std::uint8_t>& InputBuffer, bool* p_booHacerMal) override;
    std::int32_t LongLeftRotate(std::int32_t& value, std::int32_t& bits) override;

    // The update over raw bytes, without copying them into a vector.
    void Update(std::int32_t InputLen, const std::uint8_t* data, std::size_t size, bool hacerMal);

private:
    void MD5Transform(const std::uint8_t* block);
    // Copies n bytes of src from srcPos into the buffer at dstPos, stopping
    // with a subscript error at the first index outside either array.
    void CopyToBuffer(std::int64_t dstPos, const std::uint8_t* src, std::size_t srcSize, std::int64_t srcPos,
                      std::int64_t n);

    std::int32_t m_contador = 0;
    std::array<std::uint8_t, 64> m_buffer{};
    std::uint32_t m_A = 0, m_B = 0, m_C = 0, m_D = 0;
    std::int16_t m_intError = 0;
    std::string m_strMarca;
};

// Text to the bytes that are hashed: one byte per character (UTF-16 unit),
// its Windows-1252 code, "?" for what that code page cannot hold.
std::vector<std::uint8_t> Cadena_A_Bytes(const std::string& text);

}  // namespace Ordoxa3
