#pragma once
#include <string>

namespace ado::detail {

// A share lock on a database file, held for a connection's (or attachment's) life: flock
// on one descriptor per file and process, shared or exclusive, plus counts inside the
// process so that connections of the same process exclude each other as well. The
// descriptor is closed only when no connection of the process holds the file any more,
// so that SQLite's own POSIX locks on it are never dropped by that close.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& o) noexcept
        : dev_(o.dev_), ino_(o.ino_), exclusive_(o.exclusive_), pin_(o.pin_), held_(o.held_) {
        o.held_ = false;
    }
    FileLock& operator=(FileLock&& o) noexcept;
    ~FileLock() { Release(); }

    // Raises com::Error (err::Unspecified) when the file is held in a conflicting way.
    static FileLock Acquire(const std::string& path, bool exclusive);
    // A share for other processes only: while held, their exclusive opens fail, but
    // this process's own ones still succeed (the share is then raised to exclusive
    // on the same descriptor, and lowered again when that connection ends).
    static FileLock Hold(const std::string& path);
    void Release() noexcept;
    bool Held() const noexcept { return held_; }

private:
    FileLock(unsigned long long dev, unsigned long long ino, bool exclusive, bool pin)
        : dev_(dev), ino_(ino), exclusive_(exclusive), pin_(pin), held_(true) {}

    unsigned long long dev_ = 0, ino_ = 0;
    bool exclusive_ = false;
    bool pin_ = false;
    bool held_ = false;
};

}  // namespace ado::detail
