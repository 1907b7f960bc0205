#pragma once
// The escaping of a value in the export document. Header-only, so that the
// program, which does not link Ordoxa3, escapes the identification values by
// the rule the library escapes the fields with.
#include <string>
#include <string_view>

namespace Ordoxa3 {

// "<", ">", "&" and the double quote replaced by entities, each in turn over
// the whole text, as the format has it: the "&" of "&lt;" and "&gt;" is
// escaped again by the third, so "<" ends as "&amp;lt;". Written in one pass
// to any output with append(string_view).
template <class Out>
void AppendEscaped(Out& out, std::string_view text) {
    std::size_t desde = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view sustituto;
        switch (text[i]) {
        case '<': sustituto = "&amp;lt;"; break;
        case '>': sustituto = "&amp;gt;"; break;
        case '&': sustituto = "&amp;"; break;
        case '"': sustituto = "&quot;"; break;
        default: continue;
        }
        out.append(text.substr(desde, i - desde));
        out.append(sustituto);
        desde = i + 1;
    }
    out.append(text.substr(desde));
}

inline std::string Codifica_XML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

}  // namespace Ordoxa3
