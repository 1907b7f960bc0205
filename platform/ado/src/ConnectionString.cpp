/*
 * Converts ConnectionParams to and from "key=value;" connection strings. Building always writes
 * Provider, Data Source and Persist Security Info. It adds the system database and the password
 * only when they are non-empty, quoting any value the parser would misread. Parsing matches keys
 * case-insensitively, reads quoted values with doubled quotes, and ignores unknown keys and parts
 * without "=".
 */
#include "ado/ConnectionString.h"

#include <cctype>

#include "Raise.h"
#include "ado/Names.h"

namespace ado {

namespace {

std::string Quoted(const std::string& value) {
    // The reader skips blanks before a value to find a quote.
    const size_t first = value.find_first_not_of(" \t");
    // Quoting is needed only for a ';' or for a quote as the first non-blank character; otherwise
    // the value is written as is.
    const bool needs = value.find(';') != std::string::npos ||
                       (first != std::string::npos && (value[first] == '"' || value[first] == '\''));
    if (!needs) return value;
    std::string out = "\"";
    for (char c : value) {
        // Each double quote is doubled inside the quotes, so a;"b is written as "a;""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Only true, yes, -1 and 1 (any case, blanks trimmed) count as true; every other text is false.
bool IsTrue(std::string_view v) {
    const std::string l = LowerAscii(TrimBlanks(v));
    return l == "true" || l == "yes" || l == "-1" || l == "1";
}

}  // namespace

// Builds from the three given values and leaves every other parameter at its default.
std::string BuildConnectionString(const std::string& base, const std::string& system, const std::string& password) {
    ConnectionParams p;
    p.dataSource = base;
    p.systemDatabase = system;
    p.password = password;
    return BuildConnectionString(p);
}

std::string BuildConnectionString(const ConnectionParams& p) {
    std::string s = "Provider=" + Quoted(p.provider) + ";Data Source=" + Quoted(p.dataSource) +
                    ";Persist Security Info=" + (p.persistSecurityInfo ? "True" : "False");
    if (!p.systemDatabase.empty()) s += ";Jet OLEDB:System Database=" + Quoted(p.systemDatabase);
    if (!p.password.empty()) s += ";Jet OLEDB:Database Password=" + Quoted(p.password);
    return s;
}

ConnectionParams ParseConnectionString(std::string_view text) {
    ConnectionParams p;
    // The provider is emptied, so text without a Provider key gives an empty provider, which Open
    // rejects.
    p.provider.clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t eq = text.find('=', i);
        const size_t semi = text.find(';', i);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // A part without "=" (empty between two ";", or stray text): skipped.
            if (semi == std::string_view::npos) break;
            i = semi + 1;
            continue;
        }
        // Keys are trimmed and lower-cased; a key given twice keeps its last value.
        const std::string key = LowerAscii(TrimBlanks(text.substr(i, eq - i)));
        size_t j = eq + 1;
        std::string value;
        size_t k = j;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
        if (k < text.size() && (text[k] == '"' || text[k] == '\'')) {
            const char q = text[k++];
            bool closed = false;
            while (k < text.size()) {
                if (text[k] == q) {
                    // Two quote marks in a row stand for one, so 'it''s' reads as it's.
                    if (k + 1 < text.size() && text[k + 1] == q) {
                        value += q;
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                value += text[k++];
            }
            if (!closed)
                detail::Raise(err::InvalidArgument,
                              "La cadena de conexión tiene un valor entre comillas sin la comilla de cierre.");
            // Any text after the closing quote, up to the next ';', is dropped.
            const size_t next = text.find(';', k);
            i = next == std::string_view::npos ? text.size() : next + 1;
        } else {
            const size_t end = semi == std::string_view::npos ? text.size() : semi;
            value = std::string(text.substr(j, end - j));
            i = end == text.size() ? end : end + 1;
        }
        // Only the provider is trimmed; other values keep their blanks.
        if (key == "provider") p.provider = std::string(TrimBlanks(value));
        else if (key == "data source") p.dataSource = value;
        else if (key == "jet oledb:system database") p.systemDatabase = value;
        else if (key == "jet oledb:database password") p.password = value;
        else if (key == "persist security info") p.persistSecurityInfo = IsTrue(value);
    }
    return p;
}

}  // namespace ado
