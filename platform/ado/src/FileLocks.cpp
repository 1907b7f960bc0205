#include "FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "Raise.h"

namespace ado::detail {

namespace {

struct Entry {
    int fd = -1;
    int shared = 0;
    int pins = 0;  // holds for other processes only
    bool exclusive = false;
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
    if (::stat(path.c_str(), &st) != 0) Raise(err::Unspecified, "No se encuentra el archivo '" + path + "'.");
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// Takes the lock of a new descriptor on path; raises when another process holds it
// in a conflicting way.
int OpenLocked(const std::string& path, bool exclusive) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Raise(err::Unspecified, "No se puede abrir el archivo '" + path + "'.");
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        InUse(path);
    }
    // A file system without flock: the share mode cannot be enforced there; the
    // descriptor is kept all the same so that the bookkeeping stays one.
    return fd;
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
        Entry entry;
        entry.fd = OpenLocked(path, exclusive);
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
        ++it->second.pins;
    } else {
        Entry entry;
        entry.fd = OpenLocked(path, false);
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
