#pragma once
#include <string>
#include <vector>

namespace dbbuild {

// Creates the database file outPath and runs the SQL files in it, in order,
// as one transaction. The file must not exist yet: an existing file is never
// touched. A non-empty key encrypts the file (SQLCipher); an empty key makes a
// plain SQLite file. On failure the half-made file is removed, error tells why
// and the answer is false.
bool BuildDatabase(const std::string& outPath, const std::string& key, const std::vector<std::string>& sqlFiles,
                   std::string& error);

}  // namespace dbbuild
