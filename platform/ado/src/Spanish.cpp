// Spanish and Basque text rules: a LIKE that ignores case and accents (ñ stays a letter of
// its own), and the SPANISH collation, which orders by the same folded letters with ñ
// between n and o, breaking ties by accent and then by case.
#include <string>
#include <string_view>

#include "Sqlite.h"

namespace ado::detail {

namespace {

// Next code point of UTF-8 text; a byte that does not start a valid sequence stands for
// itself in a private range, so that every text compares consistently.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    }
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xDC00 + b0;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xDC00 + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

constexpr char32_t kEnye = 0xF1;  // ñ

// Lower case without accents; ñ and Ñ give ñ.
char32_t Fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    switch (c) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xC5:
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE4:
    case 0xE5: return 'a';
    case 0xC7:
    case 0xE7: return 'c';
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB: return 'e';
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF: return 'i';
    case 0xD1:
    case 0xF1: return kEnye;
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6: return 'o';
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xDC:
    case 0xF9:
    case 0xFA:
    case 0xFB:
    case 0xFC: return 'u';
    case 0xDD:
    case 0xFD:
    case 0xFF: return 'y';
    default:
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
        return c;
    }
}

// Accent of a Latin-1 letter, for ties that the letters leave: none first, then
// acute, grave, circumflex, ring, diaeresis, tilde, cedilla (ñ is a letter).
// One digit per code point from U+00C0 to U+00FF.
constexpr char kAccents[] =
    "2136540721352135"   // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "0021365002135100"   // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "2136540721352135"   // à á â ã ä å æ ç è é ê ë ì í î ï
    "0021365002135105";  // ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ

int Accent(char32_t c) {
    return c >= 0xC0 && c <= 0xFF ? kAccents[c - 0xC0] - '0' : 0;
}

bool IsUpper(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

std::u32string Folded(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(Fold(NextCodePoint(s, i)));
    return out;
}

// Primary weight of a folded code point: blanks and signs, then digits, then letters
// (ñ after n), then everything else.
unsigned long Weight(char32_t c) {
    if (c >= 'a' && c <= 'z') return 1000 + 2 * (c - 'a') + (c > 'n' ? 2 : 0);
    if (c == kEnye) return 1000 + 2 * ('n' - 'a') + 2;
    if (c >= '0' && c <= '9') return 900 + (c - '0');
    if (c < 0x80) return c;
    return 0x10000 + c;
}

bool LikeMatch(const std::u32string& p, const std::u32string& s, char32_t esc, bool hasEsc) {
    size_t pi = 0, si = 0;
    size_t starP = std::u32string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            const char32_t c = p[pi];
            if (hasEsc && c == esc) {
                if (pi + 1 < p.size() && p[pi + 1] == s[si]) {
                    pi += 2;
                    ++si;
                    continue;
                }
            } else if (c == '%') {
                starP = pi++;
                starS = si;
                continue;
            } else if (c == '_' || c == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        if (starP == std::u32string::npos) return false;
        pi = starP + 1;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == '%' && !(hasEsc && esc == '%')) ++pi;
    return pi == p.size();
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // NULL
    const auto* pat = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patLen = sqlite3_value_bytes(argv[0]);
    if (patLen > 50000) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    const auto* str = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int strLen = sqlite3_value_bytes(argv[1]);
    char32_t esc = 0;
    bool hasEsc = false;
    if (argc == 3) {
        const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        const std::u32string fe =
            Folded(std::string_view(e ? e : "", static_cast<size_t>(sqlite3_value_bytes(argv[2]))));
        if (fe.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = fe[0];
        hasEsc = true;
    }
    const std::u32string p = Folded(std::string_view(pat ? pat : "", static_cast<size_t>(patLen)));
    const std::u32string s = Folded(std::string_view(str ? str : "", static_cast<size_t>(strLen)));
    sqlite3_result_int(ctx, LikeMatch(p, s, esc, hasEsc) ? 1 : 0);
}

int CollateSpanish(void*, int n1, const void* p1, int n2, const void* p2) {
    return CompareSpanish(std::string_view(static_cast<const char*>(p1), static_cast<size_t>(n1)),
                          std::string_view(static_cast<const char*>(p2), static_cast<size_t>(n2)));
}

}  // namespace

int CompareSpanish(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned long wa = Weight(Fold(NextCodePoint(a, i)));
        const unsigned long wb = Weight(Fold(NextCodePoint(b, j)));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // The same letters: the first accent that differs decides (the plain letter
    // first), then the first case that differs (lower case first), then the bytes,
    // so that only equal texts are equal and every order is stable.
    int caseOrder = 0;
    for (i = j = 0; i < a.size() && j < b.size();) {
        const char32_t ca = NextCodePoint(a, i), cb = NextCodePoint(b, j);
        const int aa = Accent(ca), ab = Accent(cb);
        if (aa != ab) return aa < ab ? -1 : 1;
        if (caseOrder == 0 && IsUpper(ca) != IsUpper(cb)) caseOrder = IsUpper(ca) ? 1 : -1;
    }
    if (caseOrder != 0) return caseOrder;
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

void RegisterSpanish(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, "SPANISH", SQLITE_UTF8, nullptr, CollateSpanish, nullptr);
}

}  // namespace ado::detail
