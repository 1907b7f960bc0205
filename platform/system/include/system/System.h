#pragma once
#include <string>

namespace sys {

// Paths use "/"; every folder returned ends with "/".

// Login name of the real user (passwd entry), else $USER, else "".
std::string UserName();
// Host name up to its first dot; "" when none.
std::string ComputerName();

void Sleep(unsigned milliseconds);

// Creates one folder. False when it already exists, its parent is missing or it
// cannot be made.
bool CreateDirectory(const std::string& path);

// Copies the regular file `from` to `to` through an AtomicFile: a failed copy
// leaves no partial file, and a done one is on the disk with the folder's
// entry. With failIfExists an existing `to` is kept and false returned;
// otherwise it is replaced. On failure *error (when given) holds the errno of
// the step that failed.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists, int* error = nullptr);

std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

// Folder of the running executable.
std::string ProgramFolder();
// Folder of the shared object (or executable) that holds the given address;
// "" when the address belongs to none.
std::string LibraryFolder(const void* addressInLibrary);

// True for an existing entry that is not a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

}  // namespace sys
