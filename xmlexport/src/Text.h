#pragma once
// Text conversions of the library: UTF-8 in, UTF-16 and Windows-1252 out.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system/Codepage.h"

namespace Ordoxa3::text {

// Calls f(code point, byte position) for each character of a UTF-8 text; a
// bad byte (sys::DecodeUtf8) gives U+FFFD, the character the document writes
// for it.
template <class F>
void ForEachCharAt(std::string_view s, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            f(char32_t(p[i]), i);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = sys::DecodeUtf8(s.substr(i), cp);
        if (len == 0) {
            f(char32_t(0xFFFD), i);
            ++i;
            continue;
        }
        f(cp, i);
        i += len;
    }
}

// Calls f(code point) for each character, as ForEachCharAt.
template <class F>
void ForEachChar(std::string_view s, F&& f) {
    ForEachCharAt(s, [&](char32_t cp, std::size_t) { f(cp); });
}

// The byte position at which the last n characters of a UTF-8 text start;
// std::string::npos when the text has fewer than n characters.
std::size_t StartOfLast(std::string_view utf8, std::size_t n);

// The text as UTF-16 units.
std::u16string ToUtf16(const std::string& utf8);

// Appends the text as UTF-16 little-endian bytes.
void AppendUtf16LE(std::string& out, std::string_view utf8);

// The text made valid UTF-8 (invalid bytes become U+FFFD).
std::string ValidUtf8(const std::string& utf8);

// One Windows-1252 byte per UTF-16 unit of the text ("?" where the code page
// has no character, so a character beyond the 16-bit range gives two).
std::vector<std::uint8_t> ToCp1252PerUnit(const std::string& utf8);
void AppendCp1252PerUnit(std::vector<std::uint8_t>& out, std::string_view utf8);

// Appends the text both as AppendUtf16LE and as AppendCp1252PerUnit of its
// valid form would, in one pass over it.
void AppendUtf16LEAndCp1252(std::string& utf16, std::vector<std::uint8_t>& cp1252, std::string_view utf8);
// The same into room for 2 and 1 bytes per byte of the text; the numbers of
// bytes written to each.
std::pair<std::size_t, std::size_t> Utf16LEAndCp1252(std::string_view utf8, char* utf16, std::uint8_t* cp1252);

// A position at or after pos where the text can be cut into two parts that
// convert as the whole does: not inside a character's sequence.
std::size_t Utf8CutPoint(std::string_view utf8, std::size_t pos);

// Windows-1252 bytes to UTF-8.
std::string FromCp1252(const std::string& bytes);

}  // namespace Ordoxa3::text
