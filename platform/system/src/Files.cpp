/*
 * Implements AtomicFile over POSIX calls, plus the whole-file reader for settings. Open fixes the
 * target and mode and creates a hidden file under random names. Write and Descriptor fill that
 * file, and Commit flushes, closes and renames it, then flushes the folder. error_ is shared: Fail
 * keeps only the first errno, and Write and Commit refuse once it is set. Abandon, which Open and
 * the destructor also call, closes the file and removes it.
 */
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "system/AtomicFile.h"

namespace sys {

namespace {

// "a/b" gives "a", "/b" gives "/", "b" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A path ending in "/" gives "", which Open rejects.
std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes eight base-62 digits, low first, from a generator draw mixed with a process-wide counter.
// Open's O_EXCL retries if a name is taken.
std::string randomSuffix() {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 gen{std::random_device{}() ^ (static_cast<unsigned long long>(getpid()) << 20)};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    auto n = gen() ^ ++counter;
    for (int i = 0; i < 8; ++i) {
        s += letters[n % (sizeof letters - 1)];
        n /= sizeof letters - 1;
    }
    return s;
}

// Moves `from` to `to`; with noReplace an existing `to` makes it fail.
bool moveInto(const std::string& from, const std::string& to, bool noReplace) {
    if (!noReplace) return ::rename(from.c_str(), to.c_str()) == 0;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other error, such as
    // EEXIST, is final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse to replace: a hard link can.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Flushes a folder's entries. A folder that cannot be opened for it, or a file
// system that does not sync folders, is not a failure: nothing is lost.
int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // errno is read before close, which could change it.
    int code = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    return code;
}

}  // namespace

bool AtomicFile::Fail(int error) {
    // An error of 0 becomes EIO, so Error is nonzero after any failure.
    if (!error_) error_ = error ? error : EIO;
    return false;
}

bool AtomicFile::Open(const std::string& target, int mode, bool throughLink) {
    // Drops an earlier temporary file, so one object can be opened again.
    Abandon();
    error_ = 0;
    if (target.empty() || nameOf(target).empty()) return Fail(ENOENT);
    target_ = target;
    struct stat st {};
    // With realpath failing, such as for a dangling link, target_ stays the link, and Commit
    // replaces the link itself.
    if (throughLink && ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(target.c_str(), real)) target_ = real;
    }
    // Without throughLink a link is seen as itself, and kModeOfTarget then falls back to kModeNew.
    // A missing target skips both checks.
    if ((throughLink ? ::stat(target_.c_str(), &st) : ::lstat(target_.c_str(), &st)) == 0) {
        if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
        if (mode == kModeOfTarget && !S_ISLNK(st.st_mode)) mode = static_cast<int>(st.st_mode & 07777);
    }
    if (mode < 0) mode = kModeNew;
    // A name of the most bytes a folder entry takes, whatever the target's.
    std::string name = nameOf(target_);
    // Leaves ten bytes for the two dots and the eight-letter suffix; with NAME_MAX 255 a name is
    // cut to 245.
    if (name.size() > NAME_MAX - 10) name.resize(NAME_MAX - 10);
    const std::string base = folderOf(target_) + "/." + name + ".";
    // Only permission bits are given at creation. With 0666 and umask 022 the file is made 0644,
    // and the fchmod below sets 0666.
    const mode_t created = mode == kModeNew ? 0666 : static_cast<mode_t>(mode) & 0777;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = base + randomSuffix();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
        // Only a name clash tries again; any other error ends at once.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        return Fail(errno);
    }
    // An exact mode that the umask narrowed is given before any byte is written.
    if (mode != kModeNew && ::fstat(fd_, &st) == 0 && (st.st_mode & 07777) != static_cast<mode_t>(mode) &&
        ::fchmod(fd_, static_cast<mode_t>(mode)) != 0) {
        const int code = errno;
        // The code is saved because Abandon's calls can change errno.
        Abandon();
        return Fail(code);
    }
    return true;
}

bool AtomicFile::Write(std::string_view data) {
    if (fd_ < 0) return Fail(EBADF);
    if (error_) return false;
    while (!data.empty()) {
        const ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        // A write of zero bytes for a nonzero count would loop forever, so it is reported as
        // ENOSPC.
        if (n == 0) return Fail(ENOSPC);
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::Commit(bool noReplace) {
    if (fd_ < 0) return Fail(EBADF);
    // After an earlier failure the file is still closed and removed, but neither flushed nor
    // renamed.
    int code = error_;
    if (!code && sync_ && ::fsync(fd_) != 0) code = errno;
    if (::close(fd_) != 0 && !code) code = errno;
    fd_ = -1;
    if (!code && !moveInto(temporary_, target_, noReplace)) code = errno ? errno : EIO;
    if (code) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return Fail(code);
    }
    temporary_.clear();
    // The target already holds the new bytes when a folder flush failure makes this return false.
    if (const int folder = sync_ ? syncFolder(folderOf(target_)) : 0) return Fail(folder);
    return true;
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool WriteFileAtomic(const std::string& target, std::string_view data, int mode, bool throughLink, int* error) {
    AtomicFile file;
    // Each step runs only after the one before succeeds. The destructor removes a temporary file
    // left by a failure.
    const bool ok = file.Open(target, mode, throughLink) && file.Write(data) && file.Commit();
    if (error) *error = file.Error();
    return ok;
}

namespace detail {

// A path through a regular file (ENOTDIR) counts as missing. A folder or device fails, and so does
// a failed read, which leaves data empty.
ReadStatus readFile(const std::string& path, std::string& data) {
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            data.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace detail

}  // namespace sys
