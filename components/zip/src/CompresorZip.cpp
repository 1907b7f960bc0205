#include "CompresorZip/CompresorZip.h"

#include <fcntl.h>
#include <minizip/zip.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <random>
#include <thread>

#include "Deflate.h"
#include "com/Module.h"

namespace compresor {
namespace {

// An archive written to a hidden file beside its path, which takes the path's
// name only once it is whole: on any failure an earlier archive stays.
class ArchivoNuevo {
public:
    explicit ArchivoNuevo(const std::string& archivo) : archivo_(archivo) {
        const std::string::size_type barra = archivo.find_last_of('/');
        const std::string carpeta = barra == std::string::npos ? std::string() : archivo.substr(0, barra + 1);
        const std::string nombre = barra == std::string::npos ? archivo : archivo.substr(barra + 1);
        // Created as an archive is, with the mode that the umask leaves.
        std::random_device azar;
        for (int intento = 0; intento < 100; ++intento) {
            const std::string nombreTemporal = carpeta + "." + nombre + "." + std::to_string(azar());
            const int fd = ::open(nombreTemporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                temporal_ = nombreTemporal;
                return;
            }
            if (errno != EEXIST) return;
        }
    }
    ~ArchivoNuevo() {
        if (zf_) zipClose(zf_, nullptr);
        if (!temporal_.empty()) ::unlink(temporal_.c_str());
    }
    ArchivoNuevo(const ArchivoNuevo&) = delete;
    ArchivoNuevo& operator=(const ArchivoNuevo&) = delete;

    bool Abre() { return !temporal_.empty() && (zf_ = zipOpen64(temporal_.c_str(), APPEND_STATUS_CREATE)); }
    zipFile zf() const { return zf_; }

    bool Termina() {
        const int cierre = zipClose(zf_, nullptr);
        zf_ = nullptr;
        if (cierre != ZIP_OK || ::rename(temporal_.c_str(), archivo_.c_str()) != 0) return false;
        temporal_.clear();
        return true;
    }

private:
    std::string archivo_, temporal_;
    zipFile zf_ = nullptr;
};

// The cores this process may run on.
unsigned Nucleos() {
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        const int n = CPU_COUNT(&cpus);
        if (n > 0) return static_cast<unsigned>(n);
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

zip_fileinfo Datos_Entrada(const struct stat& st) {
    zip_fileinfo info{};
    std::tm t{};
    const std::time_t mtime = st.st_mtime;
    if (::localtime_r(&mtime, &t) && t.tm_year >= 80) {
        info.tmz_date.tm_sec = static_cast<uInt>(t.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(t.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(t.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(t.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(t.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(t.tm_year + 1900);
    } else {
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_year = 1980;
    }
    info.external_fa = static_cast<uLong>(S_IFREG | (st.st_mode & 0777)) << 16;
    return info;
}

bool Es_Ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

class CompresorZip final : public com::Object<_CompresorZip> {
public:
    std::int16_t Crea_Zip(const std::string& fichero, const std::string& archivo) override {
        try {
            return Comprime(fichero, archivo) ? -1 : 0;
        } catch (...) {
            // Any failure, an allocation included, is the answer false: the
            // caller has no other channel for it.
            return 0;
        }
    }

private:
    static bool Comprime(const std::string& fichero, const std::string& archivo) {
        if (fichero.empty() || archivo.empty()) return false;
        const int fd = ::open(fichero.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct Cierra {
            int fd;
            ~Cierra() { ::close(fd); }
        } cierra{fd};
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        const std::string::size_type barra = fichero.find_last_of('/');
        const std::string nombre = barra == std::string::npos ? fichero : fichero.substr(barra + 1);

        ArchivoNuevo nuevo(archivo);
        if (!nuevo.Abre()) return false;
        const zip_fileinfo info = Datos_Entrada(st);
        const auto tamano = static_cast<std::uint64_t>(st.st_size);
        const int zip64 = tamano >= 0xFFFFFFFFull ? 1 : 0;
        // Unix as the maker, so that the file's mode comes back; bit 11 marks
        // a name in UTF-8.
        const uLong hechoPor = (3u << 8) | (zip64 ? 45u : 20u);
        const uLong marcas = Es_Ascii(nombre) ? 0u : (1u << 11);
        // Raw: the entry takes the deflated stream as it is made below.
        if (zipOpenNewFileInZip4_64(nuevo.zf(), nombre.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    deflate::kNivel, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, hechoPor, marcas,
                                    zip64) != ZIP_OK)
            return false;
        const deflate::Escritor escribe = [&nuevo](const unsigned char* datos, std::size_t n) {
            while (n > 0) {
                const unsigned parte = static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30));
                if (zipWriteInFileInZip(nuevo.zf(), datos, parte) != ZIP_OK) return false;
                datos += parte;
                n -= parte;
            }
            return true;
        };
        std::uint32_t crc = 0;
        if (!deflate::Comprime(fd, tamano, Nucleos(), escribe, crc)) return false;
        if (zipCloseFileInZipRaw64(nuevo.zf(), tamano, crc) != ZIP_OK) return false;
        return nuevo.Termina();
    }
};

const com::Module gModule{
    {CLSID_CompresorZip, "CompresorZip.CompresorZip", {_CompresorZip::IID}, &com::Create<CompresorZip>},
};

}  // namespace
}  // namespace compresor

QZ_COM_ENTRY_POINTS(compresor::gModule)
