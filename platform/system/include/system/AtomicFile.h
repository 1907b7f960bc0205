#pragma once
#include <string>
#include <string_view>

namespace sys {

// A file written whole: the bytes go to a new hidden file beside the target
// (".NAME.xxxxxxxx", a unique name), which takes the target's name only once
// they are all written and on the disk. Until Commit the target is untouched;
// a file abandoned, or left when the object goes, is removed. Every failure
// keeps the errno of the step that failed.
class AtomicFile {
public:
    // Modes of the new file, besides an exact mode such as 0600.
    static constexpr int kModeNew = -1;       // 0666 less the umask, as any new file
    static constexpr int kModeOfTarget = -2;  // an existing target's mode, else kModeNew

    AtomicFile() = default;
    ~AtomicFile() { Abandon(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file with its final mode, before any byte is in
    // it. A target that is a symbolic link is replaced by the file, or with
    // throughLink the file that the link names is.
    bool Open(const std::string& target, int mode = kModeNew, bool throughLink = false);
    // Writes all of the bytes, through short writes and interruptions. After a
    // failure nothing more is written and Commit fails.
    bool Write(std::string_view data);
    // Flushes the file to the disk, renames it over the target (with
    // noReplace, EEXIST when a target exists) and flushes the folder. A
    // failure before the rename leaves the target as it was and no temporary
    // file; a failure to flush the folder after it is reported too.
    bool Commit(bool noReplace = false);
    // Removes the temporary file; the target stays as it was.
    void Abandon();
    // For an intermediate file, made again whenever it is needed: Commit
    // renames it whole but does not wait for the disk.
    void Intermediate() { sync_ = false; }

    bool IsOpen() const { return fd_ >= 0; }
    // For writers that need the file itself (seeks, kernel copies); a failure
    // of theirs is told with Fail, so that Commit refuses.
    int Descriptor() const { return fd_; }
    bool Fail(int error);
    const std::string& TemporaryPath() const { return temporary_; }
    // The errno of the step that failed; 0 while none did.
    int Error() const { return error_; }

private:
    std::string target_, temporary_;
    int fd_ = -1;
    int error_ = 0;
    bool sync_ = true;
};

// Replaces `target` with `data` through an AtomicFile. False on failure, with
// *error (when given) its errno and the target as it was.
bool WriteFileAtomic(const std::string& target, std::string_view data, int mode = AtomicFile::kModeNew,
                     bool throughLink = false, int* error = nullptr);

}  // namespace sys
