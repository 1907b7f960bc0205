#pragma once
#include <string>

// File helpers shared by the settings reader and writer.
namespace sys::detail {

enum class ReadStatus { Ok, Missing, Failed };

// Reads a whole regular file. Missing when nothing is at the path.
ReadStatus readFile(const std::string& path, std::string& data);

}  // namespace sys::detail
