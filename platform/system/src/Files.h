#pragma once
#include <string>
#include <string_view>

// File helpers shared by the settings writer and the file copy.
namespace sys::detail {

enum class ReadStatus { Ok, Missing, Failed };

// Reads a whole regular file. Missing when nothing is at the path.
ReadStatus readFile(const std::string& path, std::string& data);

// An exclusively created, empty file beside `target`, with a hidden temporary
// name; the mode is 0666 less the umask. fd < 0 when none could be made.
struct TempFile {
    int fd = -1;
    std::string path;
};
TempFile createTempBeside(const std::string& target);

// Writes all of `data` to fd, retrying short writes.
bool writeAll(int fd, std::string_view data);

// Replaces `path` (the file a symbolic link names, for a link) with `data`
// through a temporary file and a rename; an existing file keeps its mode.
bool replaceFile(const std::string& path, std::string_view data);

}  // namespace sys::detail
