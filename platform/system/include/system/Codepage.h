#pragma once
#include <string>
#include <string_view>

namespace sys {

// Windows-1252 bytes to UTF-8. Every byte maps: 0x80..0x9F through the code
// page's own table, and its five unassigned codes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// to the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page cannot hold becomes "?", and
// so does every byte of an invalid UTF-8 sequence.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace sys
