#pragma once
#include <filesystem>
#include <string>

namespace qztest {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Tests fail at once when it cannot be made.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // The folder, ending in "/".
    std::string path() const { return dir_.string() + "/"; }
    // A file in the folder.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string operator/(const std::string& name) const { return Path(name); }

private:
    std::filesystem::path dir_;
};

// The whole content of a file; "" when it cannot be read.
std::string ReadBytes(const std::string& path);
// Writes the file anew with exactly these bytes.
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace qztest
