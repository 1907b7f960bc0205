// qzdbbuild [--key-file F | --key K] OUT.MDB file.sql...
// Builds a new database file from SQL files. The key file holds the key on
// its first line, so that the key never appears on a command line.
#include "dbbuild/DbBuild.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: qzdbbuild [--key-file FILE | --key KEY] OUT.MDB file.sql...\n";
    return 2;
}

bool readKeyFile(const std::string& path, std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    key.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // One line: drop the line end.
    if (!key.empty() && key.back() == '\n') key.pop_back();
    if (!key.empty() && key.back() == '\r') key.pop_back();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string key;
    bool keyGiven = false;
    std::size_t i = 0;
    if (i < args.size() && (args[i] == "--key-file" || args[i] == "--key")) {
        if (i + 1 >= args.size()) return usage();
        if (args[i] == "--key") {
            key = args[i + 1];
        } else if (!readKeyFile(args[i + 1], key)) {
            std::cerr << "qzdbbuild: cannot read the key file " << args[i + 1] << "\n";
            return 1;
        }
        keyGiven = true;
        i += 2;
    }
    if (keyGiven && key.empty()) {
        std::cerr << "qzdbbuild: the key is empty\n";
        return 1;
    }
    if (args.size() < i + 2) return usage();
    std::string out = args[i];
    std::vector<std::string> files(args.begin() + static_cast<long>(i) + 1, args.end());

    std::string error;
    if (!dbbuild::BuildDatabase(out, key, files, error)) {
        std::cerr << "qzdbbuild: " << error << "\n";
        return 1;
    }
    return 0;
}
