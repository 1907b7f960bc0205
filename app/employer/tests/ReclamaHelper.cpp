// Claims one aid line each time a line arrives on its input, and writes the
// outcome's number; for the tests of two programs claiming the same line.
// Arguments: database, password, NIF, DISCRI, aid line.
#include <cstdio>
#include <iostream>
#include <string>

#include <QString>

#include "employer/ModProyecto.h"

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    const QString base = QString::fromLocal8Bit(argv[1]);
    const QString clave = QString::fromLocal8Bit(argv[2]);
    const QString nif = QString::fromLocal8Bit(argv[3]);
    const QString discri = QString::fromLocal8Bit(argv[4]);
    const int proyecto = std::stoi(argv[5]);
    std::cout << "listo" << std::endl;
    std::string line;
    while (std::getline(std::cin, line) && line != "q") {
        const Reclamo r = Reclama_Proyecto(base, {}, clave, nif, discri, proyecto);
        std::cout << static_cast<int>(r) << std::endl;
    }
    return 0;
}
