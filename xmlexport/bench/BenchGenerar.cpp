// Generar_XML of a database of 32,765 rows beside the sqlcipher command-line
// dump of the same rows. Not a test: run it by hand.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "clsXml3.h"
#include "com/Error.h"
#include "com/Ptr.h"
#include "dbbuild/DbBuild.h"

namespace fs = std::filesystem;

namespace {

// Wall-clock seconds of one call to f, on the steady clock so that a change of the system time
// during the call does not skew the figure.
double Segundos(auto&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    constexpr int kFilas = 32765;
    // mkdtemp fills the XXXXXX in place, so the template must be a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/ordoxa3benchXXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path sql = dir / "filas.sql";
    {
        // The inner block closes the stream, flushing the SQL before BuildDatabase reads the file.
        std::ofstream out(sql);
        out << "CREATE TABLE TBBS80CB (BSQZNIF TEXT(9) CHECK(length(BSQZNIF) <= 9), BSQZIDPRO LONG,"
               " BSQZNOMBRE TEXT(50) CHECK(length(BSQZNOMBRE) <= 50), BSQZIMPORTE DOUBLE,"
               " BSQZFECHA DATETIME, BSQZDAOK YESNO, BSQZNOTA LONGTEXT);\n";
        for (int i = 1; i <= kFilas; ++i) {
            // Each row carries non-ASCII letters, "&", "<", ">" and a double quote, so every row
            // needs escaping and encoding; for i = 12 the date is '2005-04-12', since the month is
            // i % 9 + 1 (1 to 9) and the day is "1" followed by i % 10.
            out << "INSERT INTO TBBS80CB VALUES ('A" << i << "', " << i << ", 'Nombre Ñandú " << i
                << " & <co>', " << i << ".25, '2005-0" << (i % 9 + 1) << "-1" << (i % 10)
                << " 00:00:00', " << (i % 2) << ", 'Nota \"" << i << "\" de la fila');\n";
        }
    }
    std::string error;
    const fs::path base = dir / "EXPORTA.mdb";
    if (!dbbuild::BuildDatabase(base.string(), "", {sql.string()}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    auto xml = com::Ptr<Ordoxa3::_clsXml3>::attach(new Ordoxa3::clsXml3());
    Ordoxa3::T_Identificacion id{{"NIF", "A1"}, {"HASH", "0123456789ABCDEF0123456789ABCDEF"}};
    Ordoxa3::T_Bases_Array bases{{dir.string() + "/", "EXPORTA", "mdb", ""}};
    Ordoxa3::T_XML doc{dir.string() + "/", "BSQZ80051231235959.xml", "S05"};
    std::string titulo = "Solicitudes 2005 - TARVEL - 80";
    const std::string volcado = "sqlcipher " + base.string() + " .dump > /dev/null";
    // One untimed dump first makes sure sqlcipher runs and reads the base; the exit codes of the
    // timed dumps are ignored.
    if (std::system(volcado.c_str()) != 0) return 1;

    double mejorXml = 1e9, mejorVolcado = 1e9;
    try {
        // The two are timed by turns, and only the best of five runs of each is kept.
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            mejorXml = std::min(mejorXml, Segundos([&] { xml->Generar_XML(id, bases, doc, titulo); }));
            mejorVolcado = std::min(mejorVolcado, Segundos([&] { (void)std::system(volcado.c_str()); }));
        }
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%ld %s\n", e.number(), e.description().c_str());
        return 1;
    }
    std::printf("rows: %d, document: %ju bytes\n", kFilas, static_cast<std::uintmax_t>(fs::file_size(dir / doc.Nombre)));
    std::printf("Generar_XML: %.3f s\n", mejorXml);
    std::printf("sqlcipher .dump: %.3f s\n", mejorVolcado);
    // A ratio above 1 means Generar_XML took longer than the dump.
    std::printf("time ratio Generar_XML / dump: %.2f\n", mejorXml / mejorVolcado);
    fs::remove_all(dir);
    return 0;
}
