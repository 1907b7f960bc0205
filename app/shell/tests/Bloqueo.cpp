// Holds the application database open from another process, as another copy
// of the program does: qzshell_bloqueo compartido|exclusivo DATABASE. The
// password comes on the first line of standard input; prints "0" once open
// (or the error number) and keeps the database open until the input ends.
#include <iostream>
#include <string>

#include "ado/Connection.h"
#include "com/Error.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::string clave;
    std::getline(std::cin, clave);
    auto cn = ado::Connection::Create();
    try {
        ado::ConnectionParams datos;
        datos.dataSource = argv[2];
        datos.password = clave;
        cn->SetParams(datos);
        if (std::string(argv[1]) == "exclusivo") cn->SetMode(ado::adModeShareExclusive);
        cn->Open();
    } catch (const com::Error& e) {
        std::cout << e.number() << std::endl;
        return 1;
    }
    std::cout << 0 << std::endl;
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
    cn->Close();
    return 0;
}
