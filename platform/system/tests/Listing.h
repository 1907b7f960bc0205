#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "support/TempDir.h"

using qztest::ReadBytes;
using qztest::TempDir;
using qztest::WriteBytes;

// Names of the entries in a folder, hidden ones included, sorted, each ending in ";".
inline std::string listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    std::string all;
    for (const auto& n : names) all += n + ";";
    return all;
}
