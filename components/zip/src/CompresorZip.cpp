#include "CompresorZip/CompresorZip.h"

#include <sys/stat.h>
#include <zip.h>

#include "com/Module.h"

namespace compresor {
namespace {

constexpr zip_uint32_t kNivel = 6;

class CompresorZip final : public com::Object<_CompresorZip> {
public:
    std::int16_t Crea_Zip(const std::string& fichero, const std::string& archivo) override {
        try {
            return Comprime(fichero, archivo) ? -1 : 0;
        } catch (...) {
            return 0;
        }
    }

private:
    static bool Comprime(const std::string& fichero, const std::string& archivo) {
        struct stat st {};
        if (fichero.empty() || archivo.empty() || ::stat(fichero.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return false;
        }
        const std::string::size_type barra = fichero.find_last_of('/');
        const std::string nombre = barra == std::string::npos ? fichero : fichero.substr(barra + 1);

        int codigo = 0;
        zip_t* za = zip_open(archivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
        if (!za) return false;
        zip_error_t error;
        zip_error_init(&error);
        // Length -1: up to the end of the file.
        zip_source_t* fuente = zip_source_file_create(fichero.c_str(), 0, -1, &error);
        zip_error_fini(&error);
        if (!fuente) {
            zip_discard(za);
            return false;
        }
        const zip_int64_t indice = zip_file_add(za, nombre.c_str(), fuente, ZIP_FL_ENC_GUESS);
        if (indice < 0) {
            zip_source_free(fuente);
            zip_discard(za);
            return false;
        }
        // Deflate level 6, zip's own default. Measured on an export document of
        // 130 MB (bench/qzbench_exporta --niveles): level 9, which libzip takes
        // for 0, packs 1.30 MB in 1.4 s; level 6 1.55 MB in 0.64 s; levels 1 to 3
        // 2.9 MB in 0.32 s. Level 6 keeps the archive within a fifth of the
        // smallest at less than half the time; going lower doubles its size.
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, kNivel) != 0 ||
            zip_close(za) != 0) {
            zip_discard(za);
            return false;
        }
        return true;
    }
};

const com::Module gModule{
    {CLSID_CompresorZip, "CompresorZip.CompresorZip", {_CompresorZip::IID}, &com::Create<CompresorZip>},
};

}  // namespace
}  // namespace compresor

QZ_COM_ENTRY_POINTS(compresor::gModule)
