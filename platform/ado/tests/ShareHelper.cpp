// Opens a database from another process: ado_share_helper shared|exclusive PATH [hold].
// Prints "0" on success or the error number; with "hold" keeps the connection open until
// its standard input ends.
#include <cstdio>
#include <iostream>
#include <string>

#include "ado/Connection.h"
#include "com/Error.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    const bool hold = argc > 3 && std::string(argv[3]) == "hold";
    auto cn = ado::Connection::Create();
    try {
        cn->SetConnectionString(ado::BuildConnectionString(argv[2]));
        if (mode == "exclusive") cn->SetMode(ado::adModeShareExclusive);
        cn->Open();
    } catch (const com::Error& e) {
        std::cout << e.number() << std::endl;
        return 1;
    }
    std::cout << 0 << std::endl;
    if (hold) {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    cn->Close();
    return 0;
}
