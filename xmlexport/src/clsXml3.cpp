#include "clsXml3.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "CompresorZip/CompresorZip.h"
#include "Errors.h"
#include "Text.h"
#include "ado/Names.h"
#include "clsMD5.h"
#include "com/Error.h"
#include "com/Runtime.h"
#include "system/AtomicFile.h"
#include "system/System.h"

namespace Ordoxa3 {

namespace {

bool FinishInZip(const std::string& nombre) {
    if (nombre.size() < 4) return false;
    return ado::LowerAscii(nombre.substr(nombre.size() - 4)) == ".zip";
}

// Deletes every file of the current folder whose name matches "*.zip" in
// any letter case; none at all is a file-not-found error.
void RemoveZip() {
    DIR* dir = ::opendir(".");
    if (!dir) err::Raise(err::FromErrno(errno));
    std::vector<std::string> nombres;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (!FinishInZip(n)) continue;
        struct stat st {};
        if (::lstat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) nombres.push_back(n);
    }
    ::closedir(dir);
    if (nombres.empty()) err::Raise(err::FileNotFound);
    for (const auto& n : nombres) {
        if (::unlink(n.c_str()) != 0 && errno != ENOENT) err::Raise(err::PathFileAccess);
    }
}

// An address inside this library, to find its folder.
void Anchor() {}

std::string Absolute(const std::string& ruta) {
    if (!ruta.empty() && ruta.front() == '/') return ruta;
    std::string actual = sys::CurrentDirectory();
    if (!actual.empty() && actual.back() != '/') actual += '/';
    return actual + ruta;
}

// The database file, its rollback journal and its write-ahead log.
constexpr std::size_t kStampsPerDatabase = 3;

bool Equal(const T_Bases_Array& a, const T_Bases_Array& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Ubicacion != b[i].Ubicacion || a[i].Nombre != b[i].Nombre || a[i].Extension != b[i].Extension ||
            a[i].PassWord != b[i].PassWord)
            return false;
    return true;
}

}  // namespace

std::vector<clsXml3::FileStamp> clsXml3::Stamps(const T_Bases_Array& bases) {
    // A file's identity, size and time, and the start of the database: its
    // first page holds the engine's change counter, rewritten (and, when
    // enciphered, enciphered anew) by every change. The engine's journals
    // beside it count too.
    auto huella = [](const std::string& ruta, std::size_t cabecera) {
        FileStamp h;
        struct stat st {};
        if (::stat(ruta.c_str(), &st) != 0) return h;
        h.exists = true;
        h.device = st.st_dev;
        h.inode = st.st_ino;
        h.tamano = static_cast<std::uint64_t>(st.st_size);
        h.seconds = st.st_mtim.tv_sec;
        h.nanos = st.st_mtim.tv_nsec;
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            h.cabecera.resize(cabecera);
            const ssize_t n = ::pread(fd, h.cabecera.data(), cabecera, 0);
            h.cabecera.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            ::close(fd);
        }
        return h;
    };
    std::vector<FileStamp> out;
    for (const auto& b : bases) {
        const std::string ruta = b.Ubicacion + b.Nombre + "." + b.Extension;
        out.push_back(huella(ruta, 100));
        out.push_back(huella(ruta + "-journal", 32));
        out.push_back(huella(ruta + "-wal", 32));
    }
    return out;
}

clsXml3::clsXml3(DatabaseLoader lector)
    : reader_([lector = std::move(lector)](const std::string& ruta, const std::string& nombre,
                                           const std::string& password,
                                           Receiver& receptor) { Walk(lector(ruta, nombre, password), receptor); }) {}

DatabaseSource clsXml3::WalkDatabases(const T_Bases_Array& bases) const {
    return [this, &bases](Receiver& receptor) {
        receptor.Databases(bases.size());
        for (const auto& b : bases) reader_(b.Ubicacion + b.Nombre + "." + b.Extension, b.Nombre, b.PassWord, receptor);
        receptor.EndDatabases();
    };
}

bool clsXml3::Generar_XML(T_Identificacion& psIdentifica, T_Bases_Array& psBases, T_XML& psXML, std::string& psTitulo) {
    std::optional<HashedSection> leida = std::move(section_);
    section_.reset();
    if (psBases.empty()) return false;
    if (leida && leida->seccion.Stored() && Equal(leida->bases, psBases) && leida->stamps == Stamps(psBases)) {
        Escribe_XML(psIdentifica, psTitulo, leida->seccion, psXML.Ubica + psXML.Nombre);
    } else {
        leida.reset();
        Escribe_XML(psIdentifica, psTitulo, WalkDatabases(psBases), psXML.Ubica + psXML.Nombre);
    }
    return true;
}

std::string clsXml3::Obten_Hash_En_XML(std::string& psApendice, T_Bases_Array& psBases, T_XML&) {
    section_.reset();
    if (psBases.empty()) return {};
    // The digest is clsMD5's, over the text that the document holds (where a
    // byte that is not UTF-8 is written as U+FFFD).
    std::vector<FileStamp> antes = Stamps(psBases);
    HashedSection leida{psBases, {}, {}};
    const std::string hash = HashDatabases(psApendice, WalkDatabases(psBases), &leida.seccion);
    // Kept only for files that are there and did not change while read.
    bool existen = true;
    for (std::size_t i = 0; i < antes.size(); i += kStampsPerDatabase) existen = existen && antes[i].exists;
    if (existen && leida.seccion.Stored() && antes == Stamps(psBases)) {
        leida.stamps = std::move(antes);
        section_ = std::move(leida);
    }
    return hash;
}

bool clsXml3::Copia_Fichero(const std::string& origen, const std::string& destino, Tipo_Copia tipo) {
    // A hidden file beside the target, with the archive's own mode, that takes
    // the target's name once whole and on the disk.
    const int in = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    sys::AtomicFile out;
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && out.Open(destino, static_cast<int>(st.st_mode & 0777));
    bool aMano = false;
    for (off_t hecho = 0; ok && !aMano && hecho < st.st_size;) {
        const ssize_t n =
            ::copy_file_range(in, nullptr, out.Descriptor(), nullptr, static_cast<std::size_t>(st.st_size - hecho), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            hecho += n;
        } else if (n < 0 && hecho == 0 &&
                   (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            aMano = true;  // another file system, or none that copies in the kernel
        } else {
            ok = out.Fail(n < 0 ? errno : EIO);
        }
    }
    char buf[65536];
    while (ok && aMano) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = out.Fail(errno);
        else if (n == 0) break;
        else ok = out.Write({buf, static_cast<std::size_t>(n)});
    }
    ::close(in);
    return ok && out.Commit(tipo != Sobreescribir);
}

bool clsXml3::Comprime_XML(T_XML& psFichXML) {
    const std::string F = Absolute(psFichXML.Ubica + psFichXML.Nombre);
    // the last three characters of the name, not bytes
    if (text::StartOfLast(psFichXML.Nombre, 3) == std::string::npos) err::Raise(err::InvalidCall);
    const std::string raiz = F.substr(0, text::StartOfLast(F, 3));
    const std::string archivo = raiz + "ZIP";
    const std::string copia = raiz + psFichXML.Extension;
    // The archives are deleted as "*.zip" at the end, so a packed copy named
    // that way would go with them; the extension zip is refused whatever
    // the name before it.
    if (FinishInZip(copia) || FinishInZip("." + psFichXML.Extension)) err::Raise(err::InvalidCall);
    const std::string carpetaLibreria = sys::LibraryFolder(reinterpret_cast<const void*>(&Anchor));

    if (!sys::SetCurrentDirectory(psFichXML.Ubica)) err::Raise(err::PathNotFound);

    bool hecho = false;
    {
        com::Ptr<compresor::_CompresorZip> zip;
        if (com::Failed(com::CreateInstance(compresor::CLSID_CompresorZip, zip))) {
            err::Raise(err::CannotCreateObject);
        }
        hecho = zip->Crea_Zip(psFichXML.Nombre, archivo) != 0;
    }
    if (hecho) {
        // True promises the packed copy: a failed copy is an error, and the
        // archive then stays.
        if (!Copia_Fichero(archivo, copia, Sobreescribir)) err::Raise(err::PathFileAccess);
        RemoveZip();
    }

    if (!sys::SetCurrentDirectory(carpetaLibreria)) err::Raise(err::PathNotFound);
    return hecho;
}

}  // namespace Ordoxa3
