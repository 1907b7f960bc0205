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
    Raise(err::Unspecified, "Could not use '" + path +
                                "'; file already in use (it is opened exclusively by another user, or "
                                "another user has it open while it is asked for exclusively).");
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& o) noexcept {
    if (this != &o) {
        Release();
        dev_ = o.dev_;
        ino_ = o.ino_;
        exclusive_ = o.exclusive_;
        held_ = o.held_;
        o.held_ = false;
    }
    return *this;
}

FileLock FileLock::Acquire(const std::string& path, bool exclusive) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) Raise(err::Unspecified, "Could not find file '" + path + "'.");
    const auto key = std::make_pair(static_cast<unsigned long long>(st.st_dev),
                                    static_cast<unsigned long long>(st.st_ino));
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& reg = Registry();
    auto it = reg.find(key);
    if (it != reg.end()) {
        if (exclusive || it->second.exclusive) InUse(path);
        ++it->second.shared;
    } else {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) Raise(err::Unspecified, "Could not open file '" + path + "'.");
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int e = errno;
            if (e == EWOULDBLOCK) {
                ::close(fd);
                InUse(path);
            }
            // A file system without flock: the share mode cannot be enforced there;
            // the descriptor is kept all the same so that the bookkeeping stays one.
        }
        Entry entry;
        entry.fd = fd;
        entry.shared = exclusive ? 0 : 1;
        entry.exclusive = exclusive;
        reg.emplace(key, entry);
    }
    FileLock lock;
    lock.dev_ = key.first;
    lock.ino_ = key.second;
    lock.exclusive_ = exclusive;
    lock.held_ = true;
    return lock;
}

void FileLock::Release() noexcept {
    if (!held_) return;
    held_ = false;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& reg = Registry();
    auto it = reg.find({dev_, ino_});
    if (it == reg.end()) return;
    if (exclusive_) it->second.exclusive = false;
    else --it->second.shared;
    if (!it->second.exclusive && it->second.shared <= 0) {
        ::close(it->second.fd);
        reg.erase(it);
    }
}

}  // namespace ado::detail
