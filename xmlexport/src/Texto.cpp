/*
 * Converts UTF-8 text, read one character at a time with PorCaracter, into UTF-16 units, UTF-16
 * little-endian bytes, repaired UTF-8 or Windows-1252 bytes. It converts Windows-1252 back to
 * UTF-8 through the system code page helpers, and AnadeUtf8 is the encoder shared by the repaired
 * and chunked outputs.
 */
#include "Texto.h"

#include "system/Codepage.h"

namespace Ordoxa3::texto {

namespace {

// Encodes one code point in 1 to 4 bytes chosen by its range; U+00E9 gives 0xC3 0xA9. PorCaracter
// never passes it surrogates or values above U+10FFFF.
void AnadeUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string AUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    PorCaracter(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // A character above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // giving 0xD83D then 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    });
    return out;
}

void AnadeUtf16LE(std::string& out, const std::string& utf8) {
    // Writes each unit low byte first, as little-endian order needs.
    auto unidad = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    PorCaracter(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            unidad(cp);
        } else {
            cp -= 0x10000;
            unidad(0xD800 + (cp >> 10));
            unidad(0xDC00 + (cp & 0x3FF));
        }
    });
}

std::string Utf8Valido(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    PorCaracter(utf8, [&](char32_t cp) { AnadeUtf8(out, cp); });
    return out;
}

std::vector<std::uint8_t> ACp1252PorUnidad(const std::string& utf8) {
    auto anade = [](std::vector<std::uint8_t>& out, const std::string& trozo) {
        const std::string bytes = sys::Utf8ToCp1252(trozo);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size());
    // Only a lead byte F0 to F4 can decode to a character above U+FFFF, so without one the whole
    // text is converted in a single call.
    if (utf8.find_first_of("\xF0\xF1\xF2\xF3\xF4") == std::string::npos) {
        anade(out, utf8);
        return out;
    }
    // A character beyond the 16-bit units is two units, so two "?".
    std::string trozo;
    // Runs of 16-bit characters are gathered in trozo; each wider character first flushes the run,
    // so the output keeps the order of the input.
    PorCaracter(utf8, [&](char32_t cp) {
        if (cp >= 0x10000) {
            anade(out, trozo);
            trozo.clear();
            out.push_back('?');
            out.push_back('?');
        } else {
            AnadeUtf8(trozo, cp);
        }
    });
    // Converts the run left after the last wide character.
    anade(out, trozo);
    return out;
}

std::string DeCp1252(const std::string& bytes) { return sys::Cp1252ToUtf8(bytes); }

}  // namespace Ordoxa3::texto
