// The export of one table of 32,765 rows x 36 columns (Generar_XML, then
// Comprime_XML, through the component as the program creates it) beside the
// sqlcipher command-line dump of the same rows packed by zip -6; then the
// export's peak memory against the document's size.
//
// With --niveles it packs the document at every deflate level instead and
// prints size and time of each: the measurement behind the level that the
// zip component uses.
#include <zip.h>

#include <cstdint>

#include "Comun.h"
#include "Ordoxa3/Ordoxa3.h"
#include "com/Error.h"
#include "com/Ptr.h"
#include "com/Runtime.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

struct Exportacion {
    Ordoxa3::T_Identificacion id{{"NIF", "A12345678"}, {"HASH", "0123456789ABCDEF0123456789ABCDEF"}};
    Ordoxa3::T_Bases_Array bases;
    Ordoxa3::T_XML doc;
    std::string titulo = "Solicitudes 2005 - TARVEL - 80";

    explicit Exportacion(const Carpeta& dir)
        : bases{{dir.ruta.string() + "/", "EXPORTA", "mdb", kClave}}, doc{dir.ruta.string() + "/",
                                                                          "BSQZ80051231235959.xml", "S05"} {}

    std::vector<double> generar, comprime;  // the two parts of each run

    void Ejecuta() {
        com::Ptr<Ordoxa3::_clsXml3> xml;
        if (com::Failed(com::CreateInstance(Ordoxa3::CLSID_clsXml3, xml))) throw com::Error(429, "clsXml3");
        generar.push_back(Segundos([&] { xml->Generar_XML(id, bases, doc, titulo); }));
        bool hecho = false;
        comprime.push_back(Segundos([&] { hecho = xml->Comprime_XML(doc); }));
        if (!hecho) throw com::Error(5, "Comprime_XML");
    }
    std::string Documento() const { return doc.Ubica + doc.Nombre; }
};

bool Volcado_Y_Zip(const Carpeta& dir) {
    const std::string volcado = dir / "volcado.sql", zip = dir / "volcado.zip";
    fs::remove(zip);
    return Sqlcipher(dir / "EXPORTA.mdb", ".dump\n", volcado) && Ejecuta({"zip", "-6", "-q", "-j", zip, volcado});
}

// Packs the document at each level with libzip, as the component does.
int Niveles(const std::string& documento, const Carpeta& dir) {
    const auto tamano = static_cast<double>(fs::file_size(documento));
    std::printf("document: %.1f MB\nlevel   archive MB   ratio   seconds\n", tamano / 1e6);
    for (int nivel = 0; nivel <= 9; ++nivel) {
        const std::string archivo = dir / "niveles.zip";
        bool ok = true;
        const double t = Segundos([&] {
            int codigo = 0;
            zip_t* za = zip_open(archivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
            zip_source_t* fuente = za ? zip_source_file(za, documento.c_str(), 0, -1) : nullptr;
            const zip_int64_t i = fuente ? zip_file_add(za, "doc.xml", fuente, ZIP_FL_ENC_GUESS) : -1;
            ok = i >= 0 &&
                 zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE,
                                          static_cast<zip_uint32_t>(nivel)) == 0 &&
                 zip_close(za) == 0;
        });
        if (!ok) return 1;
        const auto comprimido = static_cast<double>(fs::file_size(archivo));
        std::printf("%5d   %10.2f   %5.1f%%  %7.3f%s\n", nivel, comprimido / 1e6, 100 * comprimido / tamano, t,
                    nivel == 0 ? "   (0: libzip's default)" : "");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool niveles = argc > 1 && std::strcmp(argv[1], "--niveles") == 0;
    Carpeta dir;
    Tabla_Contratos(dir / "EXPORTA.mdb");
    Exportacion exportacion(dir);
    try {
        exportacion.Ejecuta();  // warms the page cache, and gives the document
        if (niveles) return Niveles(exportacion.Documento(), dir);
        if (!Volcado_Y_Zip(dir)) {
            std::fprintf(stderr, "the sqlcipher command line or zip is not available\n");
            return 1;
        }
        Pareja pareja;
        for (int vuelta = Vueltas(5); vuelta > 0; --vuelta) {
            const double programa = Segundos([&] { exportacion.Ejecuta(); });
            const double ancla = Segundos([&] { Volcado_Y_Zip(dir); });
            pareja.Anade(programa, ancla);
        }
        const auto documento = static_cast<double>(fs::file_size(exportacion.Documento()));
        std::printf("export: %d rows x 36 columns, document %.1f MB, packed copy %.1f MB\n", kFilas, documento / 1e6,
                    static_cast<double>(fs::file_size(dir / "BSQZ80051231235959.S05")) / 1e6);
        pareja.Imprime("document + packed copy", "Generar_XML + Comprime_XML", "sqlcipher .dump + zip -6", 1.5);
        std::printf("  of which Generar_XML %.3f s, Comprime_XML %.3f s (medians)\n", Mediana(exportacion.generar),
                    Mediana(exportacion.comprime));
        const long long pico = PicoMemoria([&] { exportacion.Ejecuta(); });
        std::printf("  peak memory of the export                    %8.1f MB = %.2f x the document (goal <= 3)\n",
                    static_cast<double>(pico) / 1e6, static_cast<double>(pico) / documento);
    } catch (const com::Error& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.number(), e.description().c_str());
        return 1;
    }
    return 0;
}
