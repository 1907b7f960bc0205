#include "FileLocks.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "Raise.h"
#include "ado/Connection.h"

namespace ado {

namespace {

std::atomic<int> gFalloBloqueo{0};

}  // namespace

int SimulateLockFailure(int error) noexcept {
    return gFalloBloqueo.exchange(error);
}

}  // namespace ado

namespace ado::detail {

namespace {

struct Entry {
    int fd = -1;
    int shared = 0;
    int pins = 0;  // holds for other processes only
    bool exclusive = false;
    int lockError = 0;  // why the file system took no lock on the file, 0 when it took them
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::map<std::pair<unsigned long long, unsigned long long>, Entry>& Registry() {
    static std::map<std::pair<unsigned long long, unsigned long long>, Entry> r;
    return r;
}

[[noreturn]] void InUse(const std::string& path) {
    Raise(err::Unspecified, "No se pudo usar '" + path +
                                "'; el archivo ya está en uso (otro usuario lo tiene abierto en modo "
                                "exclusivo, o lo tiene abierto mientras se pide en modo exclusivo).");
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& o) noexcept {
    if (this != &o) {
        Release();
        dev_ = o.dev_;
        ino_ = o.ino_;
        exclusive_ = o.exclusive_;
        pin_ = o.pin_;
        held_ = o.held_;
        o.held_ = false;
    }
    return *this;
}

namespace {

std::pair<unsigned long long, unsigned long long> KeyOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) RaiseFile(FileFailure::NotFound, path);
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// flock, or the failure that a test simulates; 0 or errno.
int Flock(int fd, int operation) {
    if (const int simulated = gFalloBloqueo.load()) return simulated;
    int rc;
    do rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// Whether the file system takes the engine's record locks (fcntl) on the file: a
// query of them, which takes none; 0 or errno.
int RecordLocks(int fd) {
    if (const int simulated = gFalloBloqueo.load()) return simulated;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    int rc;
    do rc = ::fcntl(fd, F_GETLK, &query);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// Raised, with the code the engine gives a failed lock call, where the file
// system of the file takes no locks.
[[noreturn]] void NoLocks(const std::string& path, int error) {
    Raise(err::Unspecified,
          "No se puede bloquear el archivo '" + path +
              "': el sistema de archivos de su carpeta no admite bloqueos (error " + std::to_string(error) + ": " +
              std::generic_category().message(error) + ").",
          SQLITE_IOERR_LOCK);
}

// Takes the lock of a new descriptor on path; raises when another process holds it
// in a conflicting way. lockError receives why the file system took no lock (0 when
// it took it and takes the engine's record locks as well).
int OpenLocked(const std::string& path, bool exclusive, int& lockError) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseFile(FileFailure::CannotOpen, path);
    lockError = Flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    if (lockError == EWOULDBLOCK) {
        ::close(fd);
        InUse(path);
    }
    if (lockError == 0) lockError = RecordLocks(fd);
    return fd;
}

// A new entry for path, or a raise when it is to keep other processes out (an
// exclusive open, a hold) and the file system takes no locks: there the promise
// cannot be kept. A shared open goes on without them (a file only read, on any
// medium); the descriptor is kept all the same so that the bookkeeping stays one.
Entry NewEntry(const std::string& path, bool exclusive, bool excludes) {
    Entry entry;
    entry.fd = OpenLocked(path, exclusive, entry.lockError);
    if (excludes && entry.lockError != 0) {
        ::close(entry.fd);  // no other descriptor of the process is on the file: no record lock is lost
        NoLocks(path, entry.lockError);
    }
    return entry;
}

}  // namespace

FileLock FileLock::Acquire(const std::string& path, bool exclusive) {
    const auto key = KeyOf(path);
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& reg = Registry();
    auto it = reg.find(key);
    if (it != reg.end()) {
        Entry& e = it->second;
        if (e.exclusive || (exclusive && e.shared > 0)) InUse(path);
        if (exclusive && e.lockError != 0) NoLocks(path, e.lockError);
        if (exclusive) {
            // Only this process's holds: raise them to exclusive on their descriptor.
            // A refusal drops the share (flock converts by unlocking first): take it again.
            if (::flock(e.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                ::flock(e.fd, LOCK_SH | LOCK_NB);
                InUse(path);
            }
            e.exclusive = true;
        } else {
            ++e.shared;
        }
    } else {
        Entry entry = NewEntry(path, exclusive, exclusive);
        entry.shared = exclusive ? 0 : 1;
        entry.exclusive = exclusive;
        reg.emplace(key, entry);
    }
    return FileLock(key.first, key.second, exclusive, false);
}

FileLock FileLock::Hold(const std::string& path) {
    const auto key = KeyOf(path);
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& reg = Registry();
    auto it = reg.find(key);
    if (it != reg.end()) {
        if (it->second.lockError != 0) NoLocks(path, it->second.lockError);
        ++it->second.pins;
    } else {
        Entry entry = NewEntry(path, false, true);
        entry.pins = 1;
        reg.emplace(key, entry);
    }
    return FileLock(key.first, key.second, false, true);
}

void FileLock::Release() noexcept {
    if (!held_) return;
    held_ = false;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& reg = Registry();
    auto it = reg.find({dev_, ino_});
    if (it == reg.end()) return;
    Entry& e = it->second;
    if (pin_) --e.pins;
    else if (exclusive_) e.exclusive = false;
    else --e.shared;
    if (e.exclusive || e.shared > 0) return;
    if (e.pins > 0) {
        // Back to the share that the holds keep.
        if (exclusive_) ::flock(e.fd, LOCK_SH | LOCK_NB);
        return;
    }
    ::close(e.fd);
    reg.erase(it);
}

}  // namespace ado::detail
