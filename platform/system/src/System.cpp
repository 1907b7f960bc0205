/*
 * Thin wrappers over POSIX calls for the user and host names, sleeping, folders, file tests and
 * copying. Failure comes back as an empty string or false rather than an exception. Folder paths
 * from CurrentDirectory, ProgramFolder and LibraryFolder end in a slash, built by asFolder and
 * folderOf. CopyFile streams the source through an AtomicFile, so the target takes the new bytes
 * only when Commit succeeds, and it reports the errno of the failing step through the optional
 * error pointer.
 */
#include "system/System.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "system/AtomicFile.h"

namespace sys {

namespace {

// Adds one slash unless the path already ends in one, so an empty path becomes "/".
std::string asFolder(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Keeps everything up to and including the last slash, e.g. "/opt/app/bin/run" gives
// "/opt/app/bin/". A path with no slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string UserName() {
    // Holds the strings getpwuid_r fills in. A failed lookup or an empty name falls back to the
    // USER variable, and then to an empty string.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the array keeps a final zero byte even if the name is cut. The
    // part from the first dot on is dropped, so "alpha.local" gives "alpha".
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    std::string host(name);
    return host.substr(0, host.find('.'));
}

void Sleep(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool CreateDirectory(const std::string& path) {
    // The mode is filtered by the process umask. A folder that already exists makes mkdir fail, so
    // the answer is false then.
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists, int* error) {
    // The errno of the step that failed, EIO when the system gave none.
    auto fail = [error](int code) {
        if (error) *error = code ? code : EIO;
        return false;
    };
    // Cleared first, so a success leaves zero behind.
    if (error) *error = 0;
    if (to.empty()) return fail(ENOENT);
    struct stat st {};
    // lstat sees a symbolic link itself, so even a dangling link at the target counts as existing.
    if (failIfExists && ::lstat(to.c_str(), &st) == 0) return fail(EEXIST);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(errno);
    // Only a regular source is copied; a folder source gives EISDIR.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return fail(code);
    }
    AtomicFile out;
    if (!out.Open(to)) {
        ::close(in);
        return fail(out.Error());
    }
    // A 64 KiB stack buffer. A read interrupted by a signal is retried. A read error is recorded
    // in out through Fail, and the loop ends at end of file, on that error, or when Write refuses.
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) out.Fail(errno);
        if (n <= 0 || !out.Write({buf, static_cast<std::size_t>(n)})) break;
    }
    ::close(in);
    // Commit gets failIfExists again, so the refusal to replace holds when the file is put in
    // place, not only at the earlier lstat.
    if (!out.Commit(failIfExists)) return fail(out.Error());
    return true;
}

std::string CurrentDirectory() {
    std::vector<char> buf(PATH_MAX);
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles until the path
    // fits. Any other error gives an empty string.
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return asFolder(buf.data());
}

bool SetCurrentDirectory(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string ProgramFolder() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        // readlink adds no zero byte and fills the whole buffer when the target may be longer.
        // Only a length below the buffer size proves the path is complete; otherwise the buffer
        // doubles.
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buf.size()) return folderOf(std::string(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
}

std::string LibraryFolder(const void* addressInLibrary) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!::dladdr1(addressInLibrary, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return {};
    // The executable's own entry carries no name.
    if (!map->l_name || !*map->l_name) return ProgramFolder();
    char real[PATH_MAX];
    // The loader's name may be relative or pass through links. When realpath fails, the name is
    // used as given.
    if (!::realpath(map->l_name, real)) return folderOf(map->l_name);
    return folderOf(real);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, and anything that is not a folder counts as a file.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace sys
