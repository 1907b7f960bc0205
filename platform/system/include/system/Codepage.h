#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sys {

// The program's one UTF-8 decoder, header-only so that the libraries without
// Qt and the program share it. A well-formed sequence is the shortest form of
// a code point up to U+10FFFF that is not a surrogate. A byte that does not
// start one is a bad byte on its own, and decoding goes on at the next byte.
// What a bad byte becomes is the format's: "?" in Windows-1252
// (Utf8ToCp1252), U+FFFD in the UTF-16 of the export document, which must
// hold a character for it (Ordoxa3's texto::PorCaracterEn).
//
// The length of the sequence at the front of a non-empty s, with its code
// point in c; 0 when the first byte is a bad byte.
inline std::size_t DecodeUtf8(std::string_view s, char32_t& c) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        c = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        c = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        c = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

// Windows-1252 bytes to UTF-8. Every byte maps: 0x80..0x9F through the code
// page's own table, and its five unassigned codes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// to the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page cannot hold becomes "?", and
// so does every bad byte (DecodeUtf8).
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace sys
