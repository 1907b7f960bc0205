/*
 * Tests for AtomicFile and WriteFileAtomic against real files in a temporary folder. They check
 * the mode a temporary file carries before any byte is written, under several umasks. They check
 * that failures leave the target's bytes and the folder listing as they were: a size limit, an
 * abandoned object, a target that may not be replaced, a folder target, a missing folder and a
 * read-only folder. They also check how symbolic links are written through or replaced. Umask and
 * AsOrdinaryUser set process state a case needs and put it back afterwards.
 */
#include "system/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "Listing.h"

namespace {

// Keeps only the permission bits and uses lstat so a link reports its own mode. 0 stands for a
// missing path.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// The umask for the life of the object.
struct Umask {
    // umask returns the previous mask, and the destructor restores it so one case cannot change
    // the mask for later ones.
    explicit Umask(mode_t m) : previous(::umask(m)) {}
    ~Umask() { ::umask(previous); }
    mode_t previous;
};

// Runs the step as a user that is not root, in a child process when this one
// is root (root writes into any folder); its answer is the exit status.
int AsOrdinaryUser(const std::function<int()>& step) {
    // A caller that is not root runs the step in place. Root would pass any folder permission
    // check, so it runs the step in a forked child instead.
    if (::geteuid() != 0) return step();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first, because after setuid the process could no longer change its
        // group. Exit code 100 marks a failed switch.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(step());
    }
    int status = 0;
    // Gives -1 for a failed fork, a wait that did not reap this child, or a child ended by a
    // signal; otherwise the child's exit code.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(AtomicFile, TheFileHasItsFinalModeBeforeAnyByteIsInIt) {
    TempDir dir;
    WriteBytes(dir / "old", "old");
    ASSERT_EQ(0, ::chmod((dir / "old").c_str(), 0604));
    // The two "old" cases hit the same existing file: the first keeps its 0604 under umask 077,
    // the second narrows it to 0600.
    struct Case {
        const char* name;
        int mode;
        mode_t umask;
        unsigned expected;
    } cases[] = {
        {"key", 0600, 022, 0600},
        {"exact mode wider than the umask leaves", 0644, 077, 0644},
        {"new file", sys::AtomicFile::kModeNew, 027, 0640},
        {"new file, no umask", sys::AtomicFile::kModeNew, 0, 0666},
        {"mode of a missing target", sys::AtomicFile::kModeOfTarget, 022, 0644},
        {"old", sys::AtomicFile::kModeOfTarget, 077, 0604},
        {"old", 0600, 022, 0600},  // an existing file narrowed
    };
    // An explicit mode is kept even where the umask would clear bits (0644 under 077). kModeNew
    // gives 0666 less the umask, so 027 gives 0640. kModeOfTarget copies an existing target's
    // mode, and acts as a new file when the target is missing (022 gives 0644).
    for (const auto& c : cases) {
        const Umask umask(c.umask);
        const std::string target = dir / c.name;
        sys::AtomicFile file;
        ASSERT_TRUE(file.Open(target, c.mode)) << c.name;
        // Checked before Write, so the secret never sits in a file with a wider mode than its
        // final one.
        EXPECT_EQ(ModeOf(file.TemporaryPath()), c.expected) << c.name;
        EXPECT_TRUE(file.Write("secret"));
        ASSERT_TRUE(file.Commit()) << c.name;
        EXPECT_EQ(ModeOf(target), c.expected) << c.name;
        EXPECT_EQ(ReadBytes(target), "secret") << c.name;
    }
}

TEST(AtomicFile, AFailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir / "QZ8005.ini";
    WriteBytes(target, "old");
    const std::string big(1 << 20, 'x');
    {
        // A write cut short by the file size limit, then refused.
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored so a write past the limit fails with EFBIG instead of ending the
        // process. The 100000-byte limit is below the 1 MiB write.
        rlimit before{};
        ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &before));
        rlimit limit = before;
        limit.rlim_cur = 100000;
        ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
        sys::AtomicFile file;
        const bool opened = file.Open(target);
        const bool written = opened && file.Write(big);
        const bool more = opened && file.Write("y");
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, SIG_DFL);
        // The limit and handler were restored before any ASSERT, since a failing ASSERT returns
        // early.
        ASSERT_TRUE(opened);
        EXPECT_FALSE(written);
        EXPECT_FALSE(more);
        // After one failed write, later writes and Commit are refused, and Error keeps the first
        // errno.
        EXPECT_EQ(file.Error(), EFBIG);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), EFBIG);
    }
    EXPECT_EQ(ReadBytes(target), "old");
    // Only the target is listed, so the failed object removed its temporary file.
    EXPECT_EQ(listing(dir.path()), "QZ8005.ini;");
    {
        // Written but never committed: abandoned when it goes.
        sys::AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        ASSERT_TRUE(file.Write(big));
        // The temporary file is in the folder while the object lives. Leaving the block destroys
        // it uncommitted.
        EXPECT_NE(listing(dir.path()), "QZ8005.ini;");
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(listing(dir.path()), "QZ8005.ini;");
    // A target that exists where it may not be replaced, or that is a folder.
    ASSERT_EQ(0, ::mkdir((dir / "BASES").c_str(), 0755));
    struct Case {
        std::string target;
        bool noReplace;
        int error;
    } cases[] = {{target, true, EEXIST}, {dir / "BASES", false, EISDIR}, {dir / "none/x", false, ENOENT}};
    // Commit with noReplace refuses an existing target with EEXIST. A folder target gives EISDIR
    // and a missing parent folder gives ENOENT. Each leaves the listing unchanged.
    for (const auto& c : cases) {
        sys::AtomicFile file;
        const bool ok = file.Open(c.target) && file.Write("new") && file.Commit(c.noReplace);
        EXPECT_FALSE(ok) << c.target;
        EXPECT_EQ(file.Error(), c.error) << c.target;
        EXPECT_EQ(listing(dir.path()), "BASES;QZ8005.ini;") << c.target;
    }
    EXPECT_EQ(ReadBytes(target), "old");
}

TEST(AtomicFile, AFolderThatCannotBeWrittenIsTheErrorAndKeepsItsFile) {
    TempDir dir;
    // The temporary folder is opened so the child can reach into it. The file is writable by
    // anyone, so only the 0555 folder can stop the replacement.
    ASSERT_EQ(0, ::chmod(dir.path().c_str(), 0755));
    const std::string folder = dir / "ro";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    WriteBytes(folder + "/QZ8005.key", "old");
    ASSERT_EQ(0, ::chmod((folder + "/QZ8005.key").c_str(), 0666));
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
    // The child can report only an exit code. So 0 means the write failed with EACCES, 1 that it
    // succeeded, and 2 that it failed with another error.
    const int status = AsOrdinaryUser([&] {
        int error = 0;
        if (sys::WriteFileAtomic(folder + "/QZ8005.key", "new", 0600, false, &error)) return 1;
        return error == EACCES ? 0 : 2;
    });
    ::chmod(folder.c_str(), 0755);
    // The folder's mode was restored first, so TempDir can remove it.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(folder + "/QZ8005.key"), "old");
    EXPECT_EQ(listing(folder), "QZ8005.key;");
}

TEST(AtomicFile, ALinkIsReplacedOrWrittenThrough) {
    TempDir dir;
    WriteBytes(dir / "real.ini", "old");
    ASSERT_EQ(0, ::symlink("real.ini", (dir / "link.ini").c_str()));
    // With kModeOfTarget and true, the write goes through the link: the linked file gets the bytes
    // and the link stays a link.
    ASSERT_TRUE(sys::WriteFileAtomic(dir / "link.ini", "through", sys::AtomicFile::kModeOfTarget, true));
    EXPECT_EQ(ReadBytes(dir / "real.ini"), "through");
    struct stat st {};
    ASSERT_EQ(0, ::lstat((dir / "link.ini").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // With the default arguments, the link itself is replaced by a regular file, and the file it
    // pointed to keeps its bytes.
    ASSERT_TRUE(sys::WriteFileAtomic(dir / "link.ini", "instead"));
    EXPECT_EQ(ReadBytes(dir / "real.ini"), "through");
    EXPECT_EQ(ReadBytes(dir / "link.ini"), "instead");
    ASSERT_EQ(0, ::lstat((dir / "link.ini").c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // a name as long as a folder entry takes
    const std::string longName(255, 'n');
    // A 255-byte name, the usual limit for one folder entry. The write must still succeed and
    // leave no temporary behind.
    EXPECT_TRUE(sys::WriteFileAtomic(dir / longName, "long"));
    EXPECT_EQ(ReadBytes(dir / longName), "long");
    EXPECT_EQ(listing(dir.path()), "link.ini;" + longName + ";real.ini;");
}
