// Files users keep are replaced whole: the new contents go to a temporary file in the same folder,
// which is flushed to the disk and then renamed over the old file, so a crash, a full disk or a
// reader polling for the file never meets a damaged or half-written one. The temporary file gets
// a name nobody can guess and is created anew, never opened through a link someone planted in a
// shared folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quilor {

/// Who may read the new file.
enum class FileAccess {
    Shared,     // as a new file of the user is made (the umask decides)
    ReadOnly,   // as Shared, without any write permission
    OwnerOnly,  // the owner alone may read and write (0600): files that hold a secret
};

/// A new version of `path`, written piece by piece and put in place by commit().
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path, FileAccess access = FileAccess::Shared);
    /// Removes the temporary file unless it was committed; the old file stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    /// False when the temporary file could not be created.
    bool isOpen() const { return fd_ >= 0; }
    /// Appends bytes; false (and every later call false) once a write failed.
    bool write(const void* data, size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    /// Flushes the file to the disk, gives it its permissions and renames it over `path`, then
    /// flushes the folder; false when any step before the rename failed (the old file is then
    /// untouched and the temporary file removed).
    bool commit();
    /// As commit(), but never replaces a file: when `path` exists already (or is made meanwhile by
    /// another program), false with `taken` set, the existing file untouched and the temporary file
    /// removed.
    bool commitNew(bool& taken);
    /// Why the last step failed, for a message.
    const std::string& error() const { return error_; }

private:
    bool finish();
    void fail(const std::string& what);
    std::string path_;
    std::string temp_;
    FileAccess access_;
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

/// Renames `from` to `to` unless `to` exists: false with `taken` set when it does (nothing is
/// changed then), false with `taken` clear when the rename failed. Where the file system has no hard
/// links the name is checked first and the rename may still meet a file made in between.
bool RenameWithoutReplacing(const std::string& from, const std::string& to, bool& taken);

/// The name of the file a temporary file of ReplacingFile stands for ("a.log" for
/// "a.log.0123456789abcdef.tmp"); empty for any other name.
std::string ReplacedFileOfTemporary(const std::string& name);

/// Writes `size` bytes to `path` through a ReplacingFile; false with `error` when it failed.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size, FileAccess access,
                         std::string& error);

/// Puts finished files in place. Without one a file is committed at once, on the calling thread;
/// the platform gives one that flushes and renames on a thread of its own, so that the thread that
/// drives the core does not wait for the disk.
class FilePlacer {
public:
    /// The outcome: true when the file is in place; else why not.
    using Done = std::function<void(bool placed, const std::string& error)>;
    virtual ~FilePlacer() = default;
    /// Commits `file` and later calls `done`, on the thread that drives the core, with the outcome.
    virtual void place(std::unique_ptr<ReplacingFile> file, Done done) = 0;
};

/// Commits `file` through `placer`, or at once (calling `done` before it returns) without one.
void PlaceFile(FilePlacer* placer, std::unique_ptr<ReplacingFile> file, FilePlacer::Done done);

/// The one write(2) of kept files and of the session log. A test replaces it to play a full disk;
/// nullptr restores the system's.
using FileWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetFileWriteFunction(FileWriteFunction write);
ssize_t FileWrite(int fd, const void* data, size_t size);

/// The bytes a user may still write on the file system of the open file `fd` (fstatvfs); -1 when
/// it cannot tell. A test replaces it, with the write, to play a disk of so many bytes; nullptr
/// restores the system's.
using FreeSpaceFunction = int64_t (*)(int fd);
void SetFreeSpaceFunction(FreeSpaceFunction freeSpace);
int64_t FreeSpace(int fd);

}  // namespace quilor
