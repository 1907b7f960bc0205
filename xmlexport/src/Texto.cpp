#include "Texto.h"

namespace Ordoxa3::texto {

namespace {

// Unicode of the Windows-1252 codes 0x80..0x9F; 0 where the code is unused.
constexpr char16_t k80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::uint8_t Cp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<std::uint8_t>(cp);
    for (int i = 0; i < 32; ++i) {
        if (k80[i] != 0 && k80[i] == cp) return static_cast<std::uint8_t>(0x80 + i);
    }
    return '?';
}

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
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    });
    return out;
}

void AnadeUtf16LE(std::string& out, const std::string& utf8) {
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
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size());
    PorCaracter(utf8, [&](char32_t cp) {
        if (cp >= 0x10000) {
            out.push_back('?');
            out.push_back('?');
        } else {
            out.push_back(Cp1252(cp));
        }
    });
    return out;
}

std::string DeCp1252(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        char32_t cp = b;
        if (b >= 0x80 && b <= 0x9F) cp = k80[b - 0x80] ? k80[b - 0x80] : b;
        AnadeUtf8(out, cp);
    }
    return out;
}

}  // namespace Ordoxa3::texto
