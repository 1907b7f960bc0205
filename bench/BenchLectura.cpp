// Reading 32,765 rows x 36 columns through the data access library as the
// program reads a read-only open (RsADO with Solo_Lectura), every field of
// every row, beside the sqlcipher command line running the same query.
#include "Comun.h"
#include "QZ8005LIB/QZ8005LIB.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "com/Ptr.h"
#include "com/Runtime.h"

using namespace bench;

namespace {

// The one statement both the library read and the sqlcipher anchor run, so both timings cover the
// same 32,765 rows.
const char* const kConsulta = "SELECT * FROM TBBS80DT";

// Opens, reads every field of every row, closes.
void Lee(QZ8005LIB::_QZADO05& ado05, const std::string& base, QZ8005LIB::T_Bloqueo bloqueo, long& filas) {
    ado::ConnectionPtr cn;
    // A nonzero return from ConectaADO or RsADO becomes a com::Error numbered 1; main catches it,
    // prints it and ends with 1.
    if (ado05.ConectaADO(cn, base, "", kClave) != 0) throw com::Error(1, "ConectaADO");
    ado::RecordsetPtr rs;
    if (ado05.RsADO(rs, cn, kConsulta, bloqueo, {}) != 0) throw com::Error(1, "RsADO");
    ado::Fields& campos = rs->Fields();
    const int n = static_cast<int>(campos.Count());
    // Reset on each call, so after the loop it holds the row count of the last read.
    filas = 0;
    std::size_t tipos = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++filas)
        for (int i = 0; i < n; ++i) tipos += static_cast<std::size_t>(campos[i].Value().Type());
    if (tipos == 0) throw com::Error(1, "no values");
    rs->Close();
    ado05.DesConectaADO(cn);
}

}  // namespace

int main() {
    Carpeta dir;
    const std::string base = dir / "LECTURA.mdb";
    Tabla_Contratos(base);
    com::Ptr<QZ8005LIB::_QZADO05> ado05;
    if (com::Failed(com::CreateInstance(QZ8005LIB::CLSID_QZADO05, ado05))) {
        std::fprintf(stderr, "QZADO05 cannot be created (is the library registered?)\n");
        return 1;
    }
    const std::string guion = std::string(kConsulta) + ";\n";
    // This first run only checks that the command line is there; its time is not recorded.
    if (!Sqlcipher(base, guion)) {
        std::fprintf(stderr, "the sqlcipher command line is not available\n");
        return 1;
    }
    long filas = 0;
    Pareja soloLectura, conCambios;
    try {
        // Seven passes unless BENCH_RUNS gives a positive count.
        for (int vuelta = Vueltas(7); vuelta > 0; --vuelta) {
            const double lectura = Segundos([&] { Lee(*ado05, base, QZ8005LIB::Solo_Lectura, filas); });
            // One anchor time per pass is paired with both opens, so the two ratios share the same
            // sqlcipher figure.
            const double ancla = Segundos([&] { Sqlcipher(base, guion); });
            const double optimista = Segundos([&] { Lee(*ado05, base, QZ8005LIB::Sin_Bloqueo, filas); });
            soloLectura.Anade(lectura, ancla);
            conCambios.Anade(optimista, ancla);
        }
    } catch (const com::Error& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.number(), e.description().c_str());
        return 1;
    }
    std::printf("reads: %ld rows x 36 columns, every field\n", filas);
    soloLectura.Imprime("read-only open (Solo_Lectura)", "RsADO Solo_Lectura", "sqlcipher, same query", 1.0);
    conCambios.Imprime("for comparison: an open that accepts changes (keyset)", "RsADO Sin_Bloqueo",
                       "sqlcipher, same query", 1.0);
    return 0;
}
