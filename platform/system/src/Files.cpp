#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace sys::detail {

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

}  // namespace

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

TempFile createTempBeside(const std::string& target) {
    const std::string base = folderOf(target) + "/." + nameOf(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempFile t;
        t.path = base + randomSuffix();
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (t.fd >= 0) return t;
        if (errno != EEXIST) break;
    }
    return {};
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool replaceFile(const std::string& path, std::string_view data) {
    std::string target = path;
    struct stat st {};
    bool existed = false;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char real[PATH_MAX];
            if (::realpath(path.c_str(), real)) target = real;
        }
        existed = ::stat(target.c_str(), &st) == 0;
    }
    TempFile tmp = createTempBeside(target);
    if (tmp.fd < 0) return false;
    bool ok = writeAll(tmp.fd, data);
    if (ok && existed) ok = ::fchmod(tmp.fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(tmp.fd) == 0;
    ok = (::close(tmp.fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.path.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(tmp.path.c_str());
    return ok;
}

}  // namespace sys::detail
