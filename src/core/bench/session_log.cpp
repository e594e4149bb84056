// The session log: the memo's lines appended to a file as they come (POSIX file I/O).
#include "core/bench/session_log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/replacing_file.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"

namespace quilor {

namespace {

// Lines wait in memory up to this many bytes while the file cannot be written (or before the
// start-up); beyond it the oldest are given up, and counted.
constexpr size_t kPendingLimit = 8u << 20;
// While the file can be written, lines are written at the latest when this many bytes wait.
constexpr size_t kPendingFlush = 64u << 10;
// The result records come first on a disk that is almost full: the session log leaves this much
// free space to them, and its lines wait in memory below it. Otherwise a disk that frees a little
// space gives it to the lines that waited for it (megabytes of them) and not to the next results.
constexpr int64_t kRecordsReserve = int64_t{16} << 20;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Reason(int error) { return std::strerror(error); }

// Says once that the file cannot be written, and why; the lines wait.
void Failed(Bench& bench, const std::string& why) {
    SessionLogState& s = bench.sessionLog;
    if (s.failing) return;
    s.failing = true;
    AddInfoLine(bench, Format(bench.Tr("core/bench", "The session log \"%s\" cannot be written (%s): the memo's lines "
                                                     "wait in memory and are written once it can be. Programming goes on."),
                              s.path.c_str(), why.c_str()));
}

void Failed(Bench& bench, int error) { Failed(bench, Reason(error)); }

// Gives up the oldest waiting lines beyond the bound (never the line the file ends inside), and
// moves the positions that pointed into them.
void DropOldestPending(SessionLogState& s) {
    if (s.pending.size() <= kPendingLimit) return;
    size_t keep = 0;
    if (s.midLine) {
        const size_t end = s.pending.find('\n');
        keep = end == std::string::npos ? s.pending.size() : end + 1;
    }
    const size_t excess = s.pending.size() - kPendingLimit / 2;
    if (keep + excess >= s.pending.size()) return;
    size_t cut = s.pending.find('\n', keep + excess);
    cut = cut == std::string::npos ? s.pending.size() : cut + 1;
    s.dropped += static_cast<uint64_t>(std::count(s.pending.begin() + static_cast<std::ptrdiff_t>(keep),
                                                  s.pending.begin() + static_cast<std::ptrdiff_t>(cut), '\n'));
    const uint64_t from = s.written + keep;
    const uint64_t gone = cut - keep;
    for (uint64_t* at : {&s.clearAt, &s.periodicFrom})
        if (*at > from) *at = *at >= from + gone ? *at - gone : from;
    s.pending.erase(keep, cut - keep);
}

// Makes a new session log in the Log folder under a name not yet taken (never through a link).
bool OpenSessionLog(Bench& bench) {
    SessionLogState& s = bench.sessionLog;
    const std::string folder = bench.AppDir + "Log";
    ::mkdir(folder.c_str(), 0777);  // the folder may have been removed meanwhile
    const std::string stem = folder + "/" + LogFileStem(bench, "Session_");
    int error = 0;
    for (int n = 1; n < 100; ++n) {
        const std::string name = stem + (n > 1 ? "_" + std::to_string(n) : "") + ".log";
        const int fd = ::open(name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);  // see StartSessionLog; a file system without locks changes nothing
            s.fd = fd;
            s.path = name;
            s.written = 0;
            s.midLine = false;
            return true;
        }
        error = errno;
        if (n == 1) s.path = name;
        if (error != EEXIST) break;
    }
    Failed(bench, error);
    return false;
}

}  // namespace

void StartSessionLog(Bench& bench) {
    SessionLogState& s = bench.sessionLog;
    if (s.started || bench.AppDir.empty()) return;
    s.started = true;
    if (OpenSessionLog(bench)) FlushSessionLog(bench);
}

EarlierSessionLogs FindEarlierSessionLogs(const Bench& bench) {
    EarlierSessionLogs found;
    if (bench.AppDir.empty()) return found;
    const std::string folder = bench.AppDir + "Log";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return found;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 12 && name.rfind("Session_", 0) == 0 && name.compare(name.size() - 4, 4, ".log") == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (path == bench.sessionLog.path) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                found.otherRunning = true;
            } else if ((st.st_mode & S_IWUSR) != 0) {
                // Still writable: its program never closed it. Read-only now, as a closed one.
                found.unclosed.push_back(path);
                ::fchmod(fd, st.st_mode & 07555);
            }
        }
        ::close(fd);
    }
    return found;
}

void AppendSessionLine(Bench& bench, const std::string& line) {
    SessionLogState& s = bench.sessionLog;
    ++s.linesSinceClear;
    if (s.finished) return;
    // Written before this line is added: a failure the write says goes to the memo before this
    // line, and so it must come before it here too.
    if (s.pending.size() >= kPendingFlush && !s.failing && s.started) FlushSessionLog(bench);
    s.pending += line;
    s.pending += "\r\n";
    DropOldestPending(s);
}

bool FlushSessionLog(Bench& bench) {
    SessionLogState& s = bench.sessionLog;
    if (s.pending.empty()) return true;
    if (!s.started || s.finished || s.flushing) return false;
    s.flushing = true;
    if (s.fd < 0 && !OpenSessionLog(bench)) {
        s.flushing = false;
        return false;
    }
    // As much as leaves the records their share of the disk (all of it when the disk cannot tell).
    size_t allowed = s.pending.size();
    if (const int64_t free = FreeSpace(s.fd); free >= 0)
        allowed = static_cast<size_t>(std::clamp<int64_t>(free - kRecordsReserve, 0, static_cast<int64_t>(allowed)));
    size_t done = 0;
    int error = 0;
    while (done < allowed) {
        const ssize_t n = FileWrite(s.fd, s.pending.data() + done, allowed - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (done > 0) {
        s.midLine = s.pending[done - 1] != '\n';
        s.written += done;
        s.pending.erase(0, done);
    }
    s.flushing = false;
    if (error) {
        Failed(bench, error);
        return false;
    }
    if (!s.pending.empty()) {
        Failed(bench, Format(bench.Tr("core/bench", "less than %d MiB of the disk are free, and those are kept for the "
                                                    "result records"),
                             static_cast<int>(kRecordsReserve >> 20)));
        return false;
    }
    if (s.failing) {
        s.failing = false;
        std::string line = Format(bench.Tr("core/bench", "The session log \"%s\" is written again."), s.path.c_str());
        if (s.dropped)
            line += Format(bench.Tr("core/bench", " %llu memo line(s) of the time between could not be kept and are not in it."),
                           static_cast<unsigned long long>(s.dropped));
        s.dropped = 0;
        AddInfoLine(bench, line);
    }
    return true;
}

void CheckSessionLog(Bench& bench) {
    SessionLogState& s = bench.sessionLog;
    if (!s.started || s.finished) return;
    struct stat st {};
    if (s.fd >= 0 && ::fstat(s.fd, &st) == 0 && st.st_nlink == 0) {
        // Removed (with its folder, perhaps): its lines are gone. The next ones go to a new file;
        // the positions start again with it.
        const std::string old = s.path;
        ::close(s.fd);
        s.fd = -1;
        for (uint64_t* at : {&s.clearAt, &s.periodicFrom}) *at = *at > s.written ? *at - s.written : 0;
        s.written = 0;
        s.midLine = false;
        if (OpenSessionLog(bench))
            AddInfoLine(bench, Format(bench.Tr("core/bench", "The session log \"%s\" was removed: the memo's lines go on in \"%s\"."),
                                      old.c_str(), s.path.c_str()));
    }
    FlushSessionLog(bench);
}

void MarkSessionLogCleared(Bench& bench) {
    SessionLogState& s = bench.sessionLog;
    s.clearAt = SessionLogEnd(bench);
    s.linesSinceClear = 0;
    s.memoLetGo = 0;
}

uint64_t SessionLogEnd(const Bench& bench) {
    return bench.sessionLog.written + bench.sessionLog.pending.size();
}

bool CopySessionLines(Bench& bench, uint64_t from, uint64_t to, ReplacingFile& out) {
    SessionLogState& s = bench.sessionLog;
    to = std::min(to, SessionLogEnd(bench));
    std::array<char, 65536> chunk;
    while (from < to && from < s.written) {
        if (s.fd < 0) return false;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), std::min(to, s.written) - from));
        const ssize_t n = ::pread(s.fd, chunk.data(), want, static_cast<off_t>(from));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !out.write(chunk.data(), static_cast<size_t>(n))) return false;
        from += static_cast<uint64_t>(n);
    }
    if (from < to) return out.write(s.pending.data() + (from - s.written), static_cast<size_t>(to - from));
    return true;
}

bool PlaceSessionLogAs(Bench& bench, const std::string& path, bool& taken) {
    taken = false;
    SessionLogState& s = bench.sessionLog;
    if (s.fd < 0 || !s.pending.empty() || s.clearAt != 0 || FolderOf(s.path) != FolderOf(path)) return false;
    if (::fsync(s.fd) != 0 || !RenameWithoutReplacing(s.path, path, taken)) return false;
    ::close(s.fd);
    s.fd = -1;
    s.path.clear();
    s.finished = true;
    return true;
}

void EndSessionLog(Bench& bench, bool keep) {
    SessionLogState& s = bench.sessionLog;
    if (keep && s.fd >= 0) {
        AddInfoLine(bench, Format(bench.Tr("core/bench", "The session's memo lines are kept in \"%s\"."), s.path.c_str()));
        FlushSessionLog(bench);
    }
    s.finished = true;
    if (s.fd >= 0) {
        // A kept session log is finished: read-only, which tells the next start it was closed.
        struct stat st {};
        if (keep && ::fstat(s.fd, &st) == 0) ::fchmod(s.fd, st.st_mode & 07555);
        ::close(s.fd);
        s.fd = -1;
        if (!keep) ::unlink(s.path.c_str());
    }
}

}  // namespace quilor
