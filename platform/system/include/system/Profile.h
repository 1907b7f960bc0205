#pragma once
#include <cstddef>
#include <string>

namespace sys {

// Settings (INI) files. Every text is the file's own Windows-1252 bytes, passed
// through unconverted. A line ends at CR LF, LF or a lone CR. Section and key
// names match case-insensitively; names and values are read without surrounding
// blanks and tabs, and a value enclosed in a matching pair of quotes (" or ') is
// read without them.

// The value of `key` in `section` of `file`, or `defaultValue` (less its trailing
// blanks) when the file, the section or the key is missing. The result holds at
// most bufferSize - 1 bytes, as a buffer of bufferSize characters with its
// terminating zero would. Never writes the file.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& file, std::size_t bufferSize = 255);

// A settings file read once, for a caller that reads several values in one
// pass: each value as GetPrivateProfileString gives it, from the file as it
// was when this was made. A write after that is seen by the next one made.
class ProfileFile {
public:
    explicit ProfileFile(const std::string& file);

    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize = 255) const;

private:
    std::string data_;
    bool read_ = false;  // false: a missing or unreadable file, which holds nothing
};

// Sets `key` = `value` in `section` of `file`: replaces the key's line in place,
// or adds the key at the end of its section, or adds the section at the end of
// the file (creating the file when missing). Every other line is kept byte for
// byte; new lines end as most of the file's lines do (CR LF for a new file). The
// file is replaced atomically, so a failed write leaves the old one. False when
// the file cannot be written, or when a name or the value could not be read
// back as given (a CR or LF in it, "=" in a key, "]" in a section, a key
// starting with ";" or "["). Names and the value end at their first zero byte,
// as C strings do.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file);

}  // namespace sys
