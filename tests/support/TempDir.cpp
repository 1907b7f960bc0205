/*
 * Makes a uniquely named temporary folder with mkdtemp and removes it whole on destruction. Also
 * holds whole-file read and write helpers.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qztest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qztest-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX of the string in place, so pattern then holds the folder's name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace qztest
