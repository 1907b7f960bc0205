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
#include <thread>

#include "Deflate.h"
#include "com/Module.h"
#include "system/AtomicFile.h"

namespace compresor {
namespace {

// An archive written to a hidden file beside its path, which takes the path's
// name only once it is whole and on the disk: on any failure an earlier
// archive stays. Created as an archive is, with the mode that the umask leaves.
class ArchivoNuevo {
public:
    explicit ArchivoNuevo(const std::string& archivo) { fichero_.Open(archivo); }
    ~ArchivoNuevo() {
        if (zf_) zipClose(zf_, nullptr);
    }
    ArchivoNuevo(const ArchivoNuevo&) = delete;
    ArchivoNuevo& operator=(const ArchivoNuevo&) = delete;

    bool Abre() {
        if (!fichero_.IsOpen()) return false;
        zlib_filefunc64_def funciones{};
        funciones.zopen64_file = [](voidpf opaco, const void*, int) -> voidpf { return opaco; };
        funciones.zread_file = [](voidpf, voidpf, void*, uLong) -> uLong { return 0; };
        funciones.zwrite_file = [](voidpf, voidpf flujo, const void* datos, uLong n) -> uLong {
            auto* f = static_cast<sys::AtomicFile*>(flujo);
            return f->Write({static_cast<const char*>(datos), n}) ? n : 0;
        };
        funciones.ztell64_file = [](voidpf, voidpf flujo) -> ZPOS64_T {
            const off_t p = ::lseek(static_cast<sys::AtomicFile*>(flujo)->Descriptor(), 0, SEEK_CUR);
            return p < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(p);
        };
        funciones.zseek64_file = [](voidpf, voidpf flujo, ZPOS64_T desde, int origen) -> long {
            const int donde = origen == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                              : origen == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                                 : SEEK_SET;
            auto* f = static_cast<sys::AtomicFile*>(flujo);
            return ::lseek(f->Descriptor(), static_cast<off_t>(desde), donde) < 0 ? (f->Fail(errno), -1) : 0;
        };
        // The file is closed by Commit, after the archive's last byte.
        funciones.zclose_file = [](voidpf, voidpf) -> int { return 0; };
        funciones.zerror_file = [](voidpf, voidpf flujo) -> int {
            return static_cast<sys::AtomicFile*>(flujo)->Error();
        };
        funciones.opaque = &fichero_;
        zf_ = zipOpen2_64(fichero_.TemporaryPath().c_str(), APPEND_STATUS_CREATE, nullptr, &funciones);
        return zf_ != nullptr;
    }
    zipFile zf() const { return zf_; }

    bool Termina() {
        const int cierre = zipClose(zf_, nullptr);
        zf_ = nullptr;
        return cierre == ZIP_OK && fichero_.Commit();
    }

private:
    sys::AtomicFile fichero_;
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
