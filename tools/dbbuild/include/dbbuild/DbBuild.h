#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dbbuild {

// The longest path, in bytes, of a database file that the engine opens: its
// limit of a path less the room its journal's name takes. The path counts as
// the engine makes it absolute.
std::size_t MaxDatabasePath();

// Creates the database file outPath and runs the SQL files in it, in order,
// as one transaction. The file must not exist yet: an existing file is never
// touched, nor is a file made for a path longer than MaxDatabasePath(). A non-empty key encrypts the file (SQLCipher);
// an empty key makes a plain SQLite file. On failure the half-made file is removed, error tells why and the answer is
// false.
bool BuildDatabase(const std::string& outPath, const std::string& key, const std::vector<std::string>& sqlFiles,
                   std::string& error);

}  // namespace dbbuild
