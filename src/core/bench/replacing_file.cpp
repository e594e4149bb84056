// Replacing a file through a temporary file beside it (POSIX file I/O).
#include "core/bench/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace quilor {

namespace {

constexpr int kNameAttempts = 100;

FileWriteFunction g_write = nullptr;
FreeSpaceFunction g_freeSpace = nullptr;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr size_t kRandomDigits = 16;
constexpr char kTemporarySuffix[] = ".tmp";

// A name no other user can guess: 64 bits of the system's randomness (ReplacedFileOfTemporary
// reads it back).
std::string TemporaryName(const std::string& path, std::random_device& random) {
    const uint64_t bits = (uint64_t{random()} << 32) ^ random();
    char text[kRandomDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return path + "." + text + kTemporarySuffix;
}

// The new name is on the disk once its folder is; a folder that cannot be flushed changes nothing
// about the file written.
void FlushFolderOf(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path, FileAccess access) : path_(path), access_(access) {
    // O_EXCL with O_CREAT makes a new file or fails, also where a link of that name exists;
    // O_NOFOLLOW says so once more for systems that would follow it.
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName(path_, random);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = name;
            return;
        }
        if (errno != EEXIST) break;
    }
    fail("cannot create a temporary file beside it");
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacingFile::fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    error_ = what + " (" + std::strerror(errno) + ")";
}

bool ReplacingFile::write(const void* data, size_t size) {
    if (failed_ || fd_ < 0) return false;
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = FileWrite(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write it");
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes, gives the permissions and closes the temporary file; the caller renames it.
bool ReplacingFile::finish() {
    if (failed_ || fd_ < 0) return false;
    if (::fsync(fd_) != 0) {
        fail("cannot flush it to the disk");
        return false;
    }
    struct stat st {};
    if (access_ == FileAccess::ReadOnly && ::fstat(fd_, &st) == 0 && ::fchmod(fd_, st.st_mode & 07555) != 0) {
        fail("cannot make it read-only");
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("cannot write it");
        return false;
    }
    return true;
}

bool ReplacingFile::commit() {
    if (!finish()) return false;
    // A read-only file in a writable folder is replaced all the same: the rename replaces the name.
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        fail("cannot put it in place");
        return false;
    }
    temp_.clear();
    FlushFolderOf(path_);
    return true;
}

bool ReplacingFile::commitNew(bool& taken) {
    taken = false;
    if (!finish()) return false;
    if (!RenameWithoutReplacing(temp_, path_, taken)) {
        if (!taken) fail("cannot put it in place");
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    return true;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, bool& taken) {
    taken = false;
    // A hard link is made only where no file of that name exists, in one step: two programs that
    // end in the same second never get the same name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        FlushFolderOf(to);
        return true;
    }
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOTSUP && errno != EMLINK && errno != ENOSYS) return false;
    // A file system without hard links (FAT, some network shares): look, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        taken = true;
        return false;
    }
    if (errno != ENOENT) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    FlushFolderOf(to);
    return true;
}

std::string ReplacedFileOfTemporary(const std::string& name) {
    const size_t suffix = sizeof kTemporarySuffix - 1;
    if (name.size() < 1 + 1 + kRandomDigits + suffix) return {};
    if (name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0) return {};
    const size_t digits = name.size() - suffix - kRandomDigits;
    if (name[digits - 1] != '.') return {};
    for (size_t i = digits; i < digits + kRandomDigits; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return {};
    return name.substr(0, digits - 1);
}

bool ReplaceFileContents(const std::string& path, const void* data, size_t size, FileAccess access,
                         std::string& error) {
    ReplacingFile file(path, access);
    if (file.write(data, size) && file.commit()) return true;
    error = file.error();
    return false;
}

void PlaceFile(FilePlacer* placer, std::unique_ptr<ReplacingFile> file, FilePlacer::Done done) {
    if (placer) {
        placer->place(std::move(file), std::move(done));
        return;
    }
    const bool placed = file->commit();
    done(placed, file->error());
}

void SetFileWriteFunction(FileWriteFunction write) { g_write = write; }

ssize_t FileWrite(int fd, const void* data, size_t size) {
    return g_write ? g_write(fd, data, size) : ::write(fd, data, size);
}

void SetFreeSpaceFunction(FreeSpaceFunction freeSpace) { g_freeSpace = freeSpace; }

int64_t FreeSpace(int fd) {
    if (g_freeSpace) return g_freeSpace(fd);
    struct statvfs st {};
    if (::fstatvfs(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

}  // namespace quilor
