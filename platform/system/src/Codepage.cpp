/*
 * Converts between Windows-1252 bytes and UTF-8 through one table, kHigh, indexed by the byte less
 * 0x80. Decoding looks a byte up in it, and encoding searches it for the code point. Bytes below
 * 0x80 or in 0xA0..0xFF stand for the code point of the same number in both directions.
 */
#include "system/Codepage.h"

namespace sys {

namespace {

// Code points of 0x80..0x9F; the unassigned codes stand for themselves.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only code points up to 0xFFFF reach this (kHigh entries or a single byte), so three bytes
// suffice; 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char toCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // A C1 control whose byte holds another character, such as U+0085, is not in the table and
    // becomes "?".
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        appendUtf8(out, (u >= 0x80 && u <= 0x9F) ? kHigh[u - 0x80] : char32_t{u});
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        const std::size_t len = DecodeUtf8(utf8, c);
        if (len == 0) {
            out += '?';
            utf8.remove_prefix(1);
            continue;
        }
        out += toCp1252(c);
        utf8.remove_prefix(len);
    }
    return out;
}

}  // namespace sys
