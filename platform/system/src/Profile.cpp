#include "system/Profile.h"

#include <optional>
#include <string_view>
#include <vector>

#include "Files.h"
#include "system/AtomicFile.h"

namespace sys {

namespace {

using std::string_view;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

string_view trim(string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A text as a C string sees it: up to its first zero byte.
string_view cString(string_view s) {
    return s.substr(0, s.find('\0'));
}

// Case folding of Windows-1252 letters.
unsigned char fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
    }
}

bool sameName(string_view a, string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// One line of the file: its bytes and the line break that ends it ("" for a
// last line without one).
struct Line {
    string_view text;
    string_view end;
};

enum class Kind { Section, Key, Other };

struct Entry {
    Kind kind = Kind::Other;
    string_view name;
    string_view value;
};

// A line ends at CR LF, LF or a lone CR, whichever the file uses, as the
// Windows reader does. New lines end as most of the file's lines do (CR LF
// for a file without line breaks).
struct Layout {
    std::vector<Line> lines;
    string_view newline;
};

Layout splitLines(string_view data) {
    Layout l;
    std::size_t crlf = 0, lf = 0, cr = 0;
    while (!data.empty()) {
        const auto at = data.find_first_of("\r\n");
        if (at == string_view::npos) {
            l.lines.push_back({data, {}});
            break;
        }
        std::size_t len = 1;
        if (data[at] == '\n') {
            ++lf;
        } else if (at + 1 < data.size() && data[at + 1] == '\n') {
            ++crlf;
            len = 2;
        } else {
            ++cr;
        }
        l.lines.push_back({data.substr(0, at), data.substr(at, len)});
        data.remove_prefix(at + len);
    }
    if (lf > crlf && lf >= cr) l.newline = "\n";
    else if (cr > crlf && cr > lf) l.newline = "\r";
    else l.newline = "\r\n";
    return l;
}

Entry classify(string_view text) {
    Entry e;
    string_view t = trim(text);
    if (t.empty() || t.front() == ';') return e;
    if (t.front() == '[') {
        auto close = t.find(']');
        if (close == string_view::npos) return e;
        e.kind = Kind::Section;
        e.name = trim(t.substr(1, close - 1));
        return e;
    }
    auto eq = t.find('=');
    if (eq == string_view::npos) return e;
    e.kind = Kind::Key;
    e.name = trim(t.substr(0, eq));
    e.value = t.substr(eq + 1);
    return e;
}

// Where a key stands: the section's header line, the key's line if present,
// and the line after which a new key goes.
struct Place {
    std::optional<std::size_t> header;
    std::optional<std::size_t> key;
    std::size_t last = 0;
};

Place locate(const std::vector<Line>& lines, string_view section, string_view key) {
    Place p;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Entry e = classify(lines[i].text);
        if (!p.header) {
            if (e.kind == Kind::Section && sameName(e.name, section)) p.header = p.last = i;
            continue;
        }
        if (e.kind == Kind::Section) break;
        if (e.kind != Kind::Key) continue;
        p.last = i;
        if (sameName(e.name, key)) {
            p.key = i;
            break;
        }
    }
    return p;
}

std::string readValue(string_view raw) {
    string_view v = trim(cString(raw));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

}  // namespace

ProfileFile::ProfileFile(const std::string& file) : read_(detail::readFile(file, data_) == detail::ReadStatus::Ok) {}

std::string ProfileFile::GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                   std::size_t bufferSize) const {
    if (bufferSize == 0) return {};
    std::optional<std::string> value;
    if (read_) {
        Layout layout = splitLines(data_);
        Place p = locate(layout.lines, trim(cString(section)), trim(cString(key)));
        if (p.key) value = readValue(classify(layout.lines[*p.key].text).value);
    }
    if (!value) {
        string_view d = cString(defaultValue);
        while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
        value = std::string(d);
    }
    if (value->size() > bufferSize - 1) value->resize(bufferSize - 1);
    return *value;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& file, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    return ProfileFile(file).GetString(section, key, defaultValue, bufferSize);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file) {
    const string_view sec = trim(cString(section));
    const string_view k = trim(cString(key));
    const string_view val = cString(value);
    // A CR or LF anywhere would end the line when read back.
    auto hasBreak = [](string_view s) { return s.find_first_of("\r\n") != string_view::npos; };
    if (hasBreak(sec) || sec.find(']') != string_view::npos) return false;
    if (hasBreak(k) || k.find('=') != string_view::npos) return false;
    if (!k.empty() && (k.front() == ';' || k.front() == '[')) return false;
    if (hasBreak(val)) return false;

    std::string data;
    if (detail::readFile(file, data) == detail::ReadStatus::Failed) return false;
    Layout layout = splitLines(data);
    const string_view nl = layout.newline;

    Place p = locate(layout.lines, sec, k);
    std::string keyLine;
    if (p.key) {
        keyLine.append(classify(layout.lines[*p.key].text).name).append("=").append(val);
    } else {
        keyLine.append(k).append("=").append(val);
    }

    std::string out;
    out.reserve(data.size() + keyLine.size() + sec.size() + 8);
    const bool insertKey = p.header && !p.key;
    const std::size_t n = layout.lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Line& line = layout.lines[i];
        if (p.key && i == *p.key) {
            out.append(keyLine).append(line.end);
            continue;
        }
        out.append(line.text);
        // Only a last line can lack a break; it gets one when something follows it.
        const bool followed = (insertKey && i == p.last) || (!p.header && i + 1 == n);
        out.append(line.end.empty() && followed ? nl : line.end);
        if (insertKey && i == p.last) out.append(keyLine).append(nl);
    }
    if (!p.header) out.append("[").append(sec).append("]").append(nl).append(keyLine).append(nl);
    return WriteFileAtomic(file, out, AtomicFile::kModeOfTarget, true);
}

}  // namespace sys
