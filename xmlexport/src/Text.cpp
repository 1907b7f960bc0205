/*
 * Converts UTF-8 to UTF-16LE, to one Windows-1252 byte per UTF-16 unit, and back. The input is
 * split into ASCII runs, copied byte for byte, and runs of other bytes, decoded with ForEachChar.
 * A character above U+FFFF becomes a surrogate pair, and two "?" in the code page, so the
 * code-page output keeps one byte per unit.
 */
#include "Text.h"

#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "system/Codepage.h"

namespace Ordoxa3::text {

namespace {

// Picks the length by range; for example U+00E9 gives 0xC0|(0xE9>>6) = C3, then 0x80|(0xE9&0x3F) =
// A9.
void AppendUtf8(std::string& out, char32_t cp) {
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

std::u16string ToUtf16(const std::string& utf8) {
    std::u16string out;
    // A character of one to three bytes gives one unit and a four-byte one gives two, so the units
    // never outnumber the bytes.
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // For example U+1F600 less 0x10000 is 0xF600; 0xF600>>10 = 0x3D gives D83D, and
            // 0xF600&0x3FF = 0x200 gives DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    });
    return out;
}

void AppendUtf16LE(std::string& out, std::string_view utf8) {
    // Every byte of UTF-8 gives at most two bytes of UTF-16.
    const std::size_t inicio = out.size();
    // Worst case: an ASCII byte becomes two bytes. The string is trimmed to what was written at
    // the end.
    out.resize(inicio + 2 * utf8.size());
    char* p = out.data() + inicio;
    auto unidad = [&p](char32_t u) {
        *p++ = static_cast<char>(u & 0xFF);
        *p++ = static_cast<char>((u >> 8) & 0xFF);
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) {
            *p++ = utf8[j++];
            *p++ = 0;
        }
        if (j == utf8.size()) break;
        std::size_t k = j;
        while (k < utf8.size() && static_cast<unsigned char>(utf8[k]) >= 0x80) ++k;
        ForEachChar(utf8.substr(j, k - j), [&](char32_t cp) {
            if (cp < 0x10000) {
                unidad(cp);
            } else {
                cp -= 0x10000;
                unidad(0xD800 + (cp >> 10));
                unidad(0xDC00 + (cp & 0x3FF));
            }
        });
        i = k;
    }
    // Drops the unused part of the worst-case size.
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string ValidUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Re-encodes each character ForEachChar yields, so the output is whatever it makes of the
    // input.
    ForEachChar(utf8, [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::vector<std::uint8_t> ToCp1252PerUnit(const std::string& utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size());
    AppendCp1252PerUnit(out, utf8);
    return out;
}

void AppendCp1252PerUnit(std::vector<std::uint8_t>& out, std::string_view utf8) {
    auto anade = [&](std::string_view trozo) {
        const std::string bytes = sys::Utf8ToCp1252(trozo);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    // Runs of other bytes than ASCII; an ASCII byte is one character in any
    // case, so the runs convert alone.
    auto noAscii = [&](std::string_view run) {
        // When the run holds none of the lead bytes F0 to F4, it is handed whole to the code-page
        // conversion.
        if (run.find_first_of("\xF0\xF1\xF2\xF3\xF4") == std::string_view::npos) {
            anade(run);
            return;
        }
        // A character beyond the 16-bit units is two units, so two "?".
        std::string trozo;
        // The characters before each supplementary one are converted first, so the output keeps
        // the input's order.
        ForEachChar(run, [&](char32_t cp) {
            if (cp >= 0x10000) {
                anade(trozo);
                trozo.clear();
                out.push_back('?');
                out.push_back('?');
            } else {
                AppendUtf8(trozo, cp);
            }
        });
        anade(trozo);
    };
    const char* p = utf8.data();
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        // A word with no high bit set is eight ASCII bytes; memcpy reads it without alignment.
        while (j + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + j, 8);
            if (w & 0x8080808080808080ull) break;
            j += 8;
        }
        while (j < n && static_cast<unsigned char>(p[j]) < 0x80) ++j;
        // ASCII bytes are the same in Windows-1252.
        out.insert(out.end(), p + i, p + j);
        if (j == n) break;
        std::size_t k = j;
        while (k < n && static_cast<unsigned char>(p[k]) >= 0x80) ++k;
        noAscii(std::string_view(p + j, k - j));
        i = k;
    }
}

// Both outputs are written in one pass. The caller gives room as AppendUtf16LEAndCp1252 does:
// twice the input length for the UTF-16 and the input length for the code page.
std::pair<std::size_t, std::size_t> Utf16LEAndCp1252(std::string_view utf8, char* utf16, std::uint8_t* cp1252) {
    char* p = utf16;
    std::uint8_t* q = cp1252;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    auto unidad = [&p](char32_t u) {
        *p++ = static_cast<char>(u & 0xFF);
        *p++ = static_cast<char>((u >> 8) & 0xFF);
    };
    std::string trozo;  // the characters of a run of other bytes than ASCII, as valid UTF-8
    auto vuelcaTrozo = [&] {
        if (trozo.empty()) return;
        const std::string bytes = sys::Utf8ToCp1252(trozo);
        std::memcpy(q, bytes.data(), bytes.size());
        q += bytes.size();
        trozo.clear();
    };
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time: each is its own UTF-16 unit and its
        // own byte of the code page.
        const __m128i cero = _mm_setzero_si128();
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // A nonzero mask means some byte has its high bit set, so the byte-wise loop takes
            // over.
            if (_mm_movemask_epi8(v) != 0) break;
            // Interleaving with zeros turns the sixteen bytes into sixteen little-endian units, 32
            // bytes in all.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi8(v, cero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), _mm_unpackhi_epi8(v, cero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(q), v);
            p += 32;
            q += 16;
            i += 16;
        }
#endif
        while (i < n && s[i] < 0x80) {
            *p++ = static_cast<char>(s[i]);
            *p++ = 0;
            *q++ = s[i];
            ++i;
        }
        if (i == n) break;
        // A run of other bytes: whole sequences, since no ASCII byte is part of one.
        std::size_t k = i;
        while (k < n && s[k] >= 0x80) ++k;
        ForEachChar(utf8.substr(i, k - i), [&](char32_t cp) {
            if (cp < 0x10000) {
                unidad(cp);
                // Characters up to U+FFFF are gathered and converted together. The gathered ones
                // are flushed before a supplementary character, so the bytes stay in order.
                AppendUtf8(trozo, cp);
            } else {
                // Two units, so two "?" in the code page.
                vuelcaTrozo();
                cp -= 0x10000;
                unidad(0xD800 + (cp >> 10));
                unidad(0xDC00 + (cp & 0x3FF));
                *q++ = '?';
                *q++ = '?';
            }
        });
        vuelcaTrozo();
        i = k;
    }
    // Returns the counts of bytes written to the UTF-16 buffer and to the code-page buffer.
    return {static_cast<std::size_t>(p - utf16), static_cast<std::size_t>(q - cp1252)};
}

void AppendUtf16LEAndCp1252(std::string& utf16, std::vector<std::uint8_t>& cp1252, std::string_view utf8) {
    const std::size_t inicio16 = utf16.size(), inicioCp = cp1252.size();
    utf16.resize(inicio16 + 2 * utf8.size());
    cp1252.resize(inicioCp + utf8.size());
    const auto [n16, nCp] = Utf16LEAndCp1252(utf8, utf16.data() + inicio16, cp1252.data() + inicioCp);
    utf16.resize(inicio16 + n16);
    cp1252.resize(inicioCp + nCp);
}

// Moves pos past up to three continuation bytes so that a cut lands on a character start. For
// example, C3 A9 with pos 1 gives 2, and any pos at or past the end gives the size.
std::size_t Utf8CutPoint(std::string_view utf8, std::size_t pos) {
    if (pos >= utf8.size()) return utf8.size();
    for (int k = 0; k < 3 && pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80; ++k) {
        ++pos;
    }
    return pos;
}

// Gives the byte offset where the last n characters begin. For example, "aéb" starts at 0, 1 and
// 3, so n = 2 gives 1. An n of zero gives the size, and fewer than n characters give npos.
std::size_t StartOfLast(std::string_view utf8, std::size_t n) {
    if (n == 0) return utf8.size();
    std::vector<std::size_t> inicios;
    ForEachCharAt(utf8, [&](char32_t, std::size_t pos) { inicios.push_back(pos); });
    return inicios.size() < n ? std::string::npos : inicios[inicios.size() - n];
}

std::string FromCp1252(const std::string& bytes) {
    return sys::Cp1252ToUtf8(bytes);
}

}  // namespace Ordoxa3::text
