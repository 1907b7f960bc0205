#pragma once
// Text conversions of the library: UTF-8 in, UTF-16 and Windows-1252 out.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ordoxa3::texto {

// Calls f(code point, byte position) for each character of a UTF-8 text; a
// byte that does not start a valid sequence gives U+FFFD.
template <class F>
void PorCaracterEn(std::string_view s, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            f(char32_t(c), i);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            f(char32_t(0xFFFD), i);
            ++i;
            continue;
        }
        f(cp, i);
        i += static_cast<std::size_t>(len);
    }
}

// Calls f(code point) for each character, as PorCaracterEn.
template <class F>
void PorCaracter(std::string_view s, F&& f) {
    PorCaracterEn(s, [&](char32_t cp, std::size_t) { f(cp); });
}

// The byte position at which the last n characters of a UTF-8 text start;
// std::string::npos when the text has fewer than n characters.
std::size_t InicioUltimos(std::string_view utf8, std::size_t n);

// The text as UTF-16 units.
std::u16string AUtf16(const std::string& utf8);

// Appends the text as UTF-16 little-endian bytes.
void AnadeUtf16LE(std::string& out, std::string_view utf8);

// The text made valid UTF-8 (invalid bytes become U+FFFD).
std::string Utf8Valido(const std::string& utf8);

// One Windows-1252 byte per UTF-16 unit of the text ("?" where the code page
// has no character, so a character beyond the 16-bit range gives two).
std::vector<std::uint8_t> ACp1252PorUnidad(const std::string& utf8);
void AnadeCp1252PorUnidad(std::vector<std::uint8_t>& out, std::string_view utf8);

// Appends the text both as AnadeUtf16LE and as AnadeCp1252PorUnidad of its
// valid form would, in one pass over it.
void AnadeUtf16LEYCp1252(std::string& utf16, std::vector<std::uint8_t>& cp1252, std::string_view utf8);
// The same into room for 2 and 1 bytes per byte of the text; the numbers of
// bytes written to each.
std::pair<std::size_t, std::size_t> Utf16LEYCp1252(std::string_view utf8, char* utf16, std::uint8_t* cp1252);

// A position at or after pos where the text can be cut into two parts that
// convert as the whole does: not inside a character's sequence.
std::size_t CorteUtf8(std::string_view utf8, std::size_t pos);

// Windows-1252 bytes to UTF-8.
std::string DeCp1252(const std::string& bytes);

}  // namespace Ordoxa3::texto
