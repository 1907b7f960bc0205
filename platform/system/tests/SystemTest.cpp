/*
 * Checks the sys layer's file, folder, copy, working-directory and location calls against real
 * files in a fresh TempDir per test. Each test builds its fixtures with WriteBytes and checks
 * results with ReadBytes and listing, which lists a folder's entries sorted and joined with ";".
 * CurrentDirectory changes process-wide state, so that test restores the starting folder before it
 * ends.
 */
#include "system/System.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <cerrno>

#include "Listing.h"

TEST(System, CreateDirectoryMakesOneFolder) {
    TempDir dir;
    EXPECT_TRUE(sys::CreateDirectory(dir / "ENVIOS"));
    EXPECT_TRUE(sys::FolderExists(dir / "ENVIOS"));
    // CreateDirectory makes one level only: a second call on the same name, a missing parent and
    // an empty path all fail.
    EXPECT_FALSE(sys::CreateDirectory(dir / "ENVIOS"));  // exists
    EXPECT_FALSE(sys::CreateDirectory(dir / "missing/ENVIOS"));
    EXPECT_FALSE(sys::FolderExists(dir / "missing"));
    EXPECT_FALSE(sys::CreateDirectory(""));
}

TEST(System, FileAndFolderExistence) {
    TempDir dir;
    WriteBytes(dir / "a.txt", "x");
    EXPECT_TRUE(sys::FileExists(dir / "a.txt"));
    EXPECT_FALSE(sys::FolderExists(dir / "a.txt"));
    EXPECT_TRUE(sys::FolderExists(dir.path()));
    EXPECT_FALSE(sys::FileExists(dir.path()));
    EXPECT_FALSE(sys::FileExists(dir / "none"));
    EXPECT_FALSE(sys::FolderExists(dir / "none"));
}

TEST(System, CopyFile) {
    TempDir dir;
    const std::string src = dir / "BSQZ80.zip";
    // The data is 6 + 200000 = 200006 bytes and holds a zero byte, so a copy that stops early or
    // at a NUL fails the comparison.
    const std::string data = std::string("PK\x03\x04\0\xff", 6) + std::string(200000, 'z');
    WriteBytes(src, data);

    EXPECT_TRUE(sys::CopyFile(src, dir / "copy.zip", true));
    EXPECT_EQ(ReadBytes(dir / "copy.zip"), data);

    WriteBytes(dir / "kept.zip", "old");
    // With the third argument true, an existing target is refused and left as it was; false
    // overwrites it.
    EXPECT_FALSE(sys::CopyFile(src, dir / "kept.zip", true));
    EXPECT_EQ(ReadBytes(dir / "kept.zip"), "old");
    EXPECT_TRUE(sys::CopyFile(src, dir / "kept.zip", false));
    EXPECT_EQ(ReadBytes(dir / "kept.zip"), data);
    EXPECT_EQ(listing(dir.path()), "BSQZ80.zip;copy.zip;kept.zip;");
}

TEST(System, FailedCopyLeavesNoFile) {
    TempDir dir;
    WriteBytes(dir / "src.zip", "data");
    ASSERT_TRUE(sys::CreateDirectory(dir / "out"));
    ASSERT_TRUE(sys::CreateDirectory(dir / "out/taken"));
    struct Case {
        std::string from;
        std::string to;
        int error;
    } cases[] = {
        {dir / "none.zip", dir / "out/a.zip", ENOENT},   // missing source
        {dir / "out", dir / "out/a.zip", EISDIR},        // source is a folder
        {dir / "src.zip", dir / "out/x/a.zip", ENOENT},  // missing target folder
        {dir / "src.zip", dir / "out/taken", EISDIR},    // target is a folder: fails after copying
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that CopyFile itself writes the errno value through the pointer.
        int error = -1;
        EXPECT_FALSE(sys::CopyFile(c.from, c.to, false, &error)) << c.from << " -> " << c.to;
        EXPECT_EQ(error, c.error) << c.from << " -> " << c.to;
        // After every failure, including one that fails only after writing, no partial a.zip may
        // remain.
        EXPECT_EQ(listing(dir / "out"), "taken;") << c.from << " -> " << c.to;
    }
}

TEST(System, CurrentDirectory) {
    TempDir dir;
    const std::string before = sys::CurrentDirectory();
    ASSERT_EQ(before.back(), '/');
    ASSERT_TRUE(sys::SetCurrentDirectory(dir.path()));
    // The temporary path may go through symbolic links, and CurrentDirectory is expected to give
    // the resolved one.
    char* real = ::realpath(dir.path().c_str(), nullptr);
    EXPECT_EQ(sys::CurrentDirectory(), std::string(real) + "/");
    ::free(real);
    EXPECT_FALSE(sys::SetCurrentDirectory(dir / "none"));
    // Restores the starting folder so later tests do not run inside a folder that TempDir deletes.
    EXPECT_TRUE(sys::SetCurrentDirectory(before));
}

TEST(System, ProgramAndLibraryFolders) {
    const std::string program = sys::ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
    EXPECT_TRUE(sys::FileExists(program + "system_tests"));
    // The build puts the library beside the executables.
    EXPECT_EQ(sys::LibraryFolder(reinterpret_cast<const void*>(&sys::UserName)), program);
    // A static object lives in the executable's image, so its folder is the program folder.
    static int local;
    EXPECT_EQ(sys::LibraryFolder(&local), program);
    const std::string libc = sys::LibraryFolder(reinterpret_cast<const void*>(&::fopen));
    EXPECT_TRUE(sys::FileExists(libc + "libc.so.6")) << libc;
    EXPECT_EQ(sys::LibraryFolder(nullptr), "");
}

TEST(System, MachineNames) {
    EXPECT_EQ(sys::ComputerName().find('.'), std::string::npos);
    EXPECT_FALSE(sys::ComputerName().empty());
    EXPECT_FALSE(sys::UserName().empty());
}
