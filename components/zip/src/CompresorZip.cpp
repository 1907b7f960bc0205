/*
 * Packs one regular file into a new ZIP archive as a single deflated entry, and registers the
 * component by its class identity. Crea_Zip turns pack's outcome, or any exception, into -1 or 0.
 * pack reads the input's stat data for the entry header and opens a NewArchive. It then starts a
 * raw entry and lets deflate::Compress feed it the deflated stream on CoreCount cores. The entry
 * is closed with the size and CRC that Compress gives, and commit writes the central directory
 * before the archive takes its path.
 */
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
class NewArchive {
public:
    explicit NewArchive(const std::string& archivo) { file_.Open(archivo); }
    // zf_ is still set here only when commit was not reached, as after a failed step; the archive
    // is then closed but never committed.
    ~NewArchive() {
        if (zf_) zipClose(zf_, nullptr);
    }
    NewArchive(const NewArchive&) = delete;
    NewArchive& operator=(const NewArchive&) = delete;

    bool open() {
        if (!file_.IsOpen()) return false;
        // minizip does all its I/O through these callbacks on the AtomicFile, so the path given to
        // zipOpen2_64 is never opened: zopen64_file answers the opaque pointer, and reads give
        // nothing because a created archive is only written.
        zlib_filefunc64_def functions{};
        functions.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
        functions.zread_file = [](voidpf, voidpf, void*, uLong) -> uLong { return 0; };
        functions.zwrite_file = [](voidpf, voidpf stream, const void* data, uLong n) -> uLong {
            auto* f = static_cast<sys::AtomicFile*>(stream);
            return f->Write({static_cast<const char*>(data), n}) ? n : 0;
        };
        functions.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T {
            const off_t p = ::lseek(static_cast<sys::AtomicFile*>(stream)->Descriptor(), 0, SEEK_CUR);
            return p < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(p);
        };
        functions.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
            const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                               : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                                  : SEEK_SET;
            auto* f = static_cast<sys::AtomicFile*>(stream);
            // A failed seek is recorded in the file with its errno before minizip sees -1.
            return ::lseek(f->Descriptor(), static_cast<off_t>(offset), whence) < 0 ? (f->Fail(errno), -1) : 0;
        };
        // The file is closed by Commit, after the archive's last byte.
        functions.zclose_file = [](voidpf, voidpf) -> int { return 0; };
        functions.zerror_file = [](voidpf, voidpf stream) -> int {
            return static_cast<sys::AtomicFile*>(stream)->Error();
        };
        functions.opaque = &file_;
        zf_ = zipOpen2_64(file_.TemporaryPath().c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
        return zf_ != nullptr;
    }
    zipFile zf() const { return zf_; }

    // zipClose writes the central directory through zwrite_file; zf_ is cleared so the destructor
    // does not close it again, and the file is committed only when that close succeeded.
    bool commit() {
        const int closed = zipClose(zf_, nullptr);
        zf_ = nullptr;
        return closed == ZIP_OK && file_.Commit();
    }

private:
    sys::AtomicFile file_;
    zipFile zf_ = nullptr;
};

// The cores this process may run on.
unsigned CoreCount() {
    // The affinity mask comes first, since the process may be held to fewer cores than the machine
    // has; then hardware_concurrency, and 1 when that reports 0.
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        const int n = CPU_COUNT(&cpus);
        if (n > 0) return static_cast<unsigned>(n);
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

zip_fileinfo EntryInfo(const struct stat& st) {
    zip_fileinfo info{};
    std::tm t{};
    const std::time_t mtime = st.st_mtime;
    // DOS dates in a ZIP begin in 1980, so an earlier time, or one localtime_r cannot convert,
    // becomes 1 January 1980 at midnight.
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
    // The Unix type and permission bits go in the high 16 bits, where Unix extractors read them:
    // mode 0644 gives 0100644, that is 0x81A4, stored as 0x81A40000.
    info.external_fa = static_cast<uLong>(S_IFREG | (st.st_mode & 0777)) << 16;
    return info;
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

class CompresorZip final : public com::Object<_CompresorZip> {
public:
    std::int16_t Crea_Zip(const std::string& fichero, const std::string& archivo) override {
        try {
            return pack(fichero, archivo) ? -1 : 0;
        } catch (...) {
            // Any failure, an allocation included, is the answer false: the
            // caller has no other channel for it.
            return 0;
        }
    }

private:
    static bool pack(const std::string& fichero, const std::string& archivo) {
        if (fichero.empty() || archivo.empty()) return false;
        const int fd = ::open(fichero.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat st {};
        // Only a regular file is packed; a folder given as the file fails here.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        const std::string::size_type slash = fichero.find_last_of('/');
        // "dir/DOC.xml" is stored as "DOC.xml"; a name with no slash is kept whole.
        const std::string name = slash == std::string::npos ? fichero : fichero.substr(slash + 1);

        NewArchive archive(archivo);
        if (!archive.open()) return false;
        const zip_fileinfo info = EntryInfo(st);
        const auto size = static_cast<std::uint64_t>(st.st_size);
        // 0xFFFFFFFF is the largest value a 32-bit size field holds, and it also marks zip64
        // fields, so a file of that size or more needs a zip64 entry.
        const int zip64 = size >= 0xFFFFFFFFull ? 1 : 0;
        // Unix as the maker, so that the file's mode comes back; bit 11 marks
        // a name in UTF-8.
        const uLong madeBy = (3u << 8) | (zip64 ? 45u : 20u);
        const uLong flags = IsAscii(name) ? 0u : (1u << 11);
        // Raw: the entry takes the deflated stream as it is made below.
        if (zipOpenNewFileInZip4_64(archive.zf(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    deflate::kLevel, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, flags,
                                    zip64) != ZIP_OK)
            return false;
        // zipWriteInFileInZip takes an unsigned length, so the bytes go in parts of at most 1 GiB:
        // 2.5 GiB goes as 1, 1 and 0.5 GiB. A failed part stops Compress.
        const deflate::Writer sink = [&archive](const unsigned char* data, std::size_t n) {
            while (n > 0) {
                const unsigned part = static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30));
                if (zipWriteInFileInZip(archive.zf(), data, part) != ZIP_OK) return false;
                data += part;
                n -= part;
            }
            return true;
        };
        std::uint32_t crc = 0;
        // Compress must finish before the entry closes, because in raw mode minizip does not count
        // the size or CRC itself; both come from here.
        if (!deflate::Compress(fd, size, CoreCount(), sink, crc)) return false;
        if (zipCloseFileInZipRaw64(archive.zf(), size, crc) != ZIP_OK) return false;
        return archive.commit();
    }
};

// Binds the class identity to the program name, the one interface it answers and the factory that
// makes a CompresorZip.
const com::Module gModule{
    {CLSID_CompresorZip, "CompresorZip.CompresorZip", {_CompresorZip::IID}, &com::Create<CompresorZip>},
};

}  // namespace
}  // namespace compresor

QZ_COM_ENTRY_POINTS(compresor::gModule)
