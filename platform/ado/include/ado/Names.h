#pragma once
#include <string>
#include <string_view>

// Names compared without regard to case, as Jet compares the names of tables,
// columns and schemas, and names quoted for SQL.
namespace ado {

// s with a-z upper-cased; every other byte kept, whatever the locale.
std::string UpperAscii(std::string_view s);
// s with A-Z lower-cased; every other byte kept.
std::string LowerAscii(std::string_view s);

// "name" with inner quotes doubled.
std::string QuoteIdent(std::string_view name);

}  // namespace ado
