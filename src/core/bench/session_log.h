// The memo on the disk. Every memo line is appended, as it comes, to the session log: a file in
// the Log folder made at the start-up ("Session_" + date + "_" + time + ".log"), written at least
// at every 10 ms tick that finds lines waiting and at every result, so a program that is killed
// loses no more than the moment before. The periodic logs and the closing log are copied from it
// (not from the memo, which keeps only its latest lines), so they never need the session's text
// in memory. A session log that cannot be written (disk full, folder removed) is said once; the
// lines wait in memory (up to a bound) and are written once it can be again. On a disk that is
// almost full the result records come first: the session log leaves them its last 16 MiB, so the
// space a full disk gets back goes to the next results before the lines that waited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quilor {

struct Bench;
class ReplacingFile;

/// Lines the memo keeps in memory (and the window shows); older lines are let go, the session
/// log keeps them.
inline constexpr size_t kMemoKeptLines = 20000;

struct SessionLogState {
    bool started = false;   // the start-up has made (or tried to make) the file
    bool finished = false;  // the program closed: nothing more is written
    int fd = -1;
    std::string path;       // the file (also while it cannot be made); empty before the start-up
    uint64_t written = 0;   // bytes in the file
    std::string pending;    // CR LF-ended lines not yet in the file (the first may have begun there)
    bool midLine = false;   // the file ends inside the first pending line
    uint64_t dropped = 0;   // lines given up while the file could not be written, not yet said
    bool failing = false;   // said that the file cannot be written
    bool flushing = false;
    // Positions in the stream of every line (file, then pending).
    uint64_t clearAt = 0;          // first line after the last "Clear Information"
    uint64_t linesSinceClear = 0;
    uint64_t periodicFrom = 0;     // first line of the next periodic log
    std::string lastPeriodic;      // file name of the last periodic log written
    bool periodicBusy = false;     // a periodic log is being put in place
    bool periodicFailing = false;  // said that the periodic log cannot be written
    uint64_t memoLetGo = 0;        // lines the memo let go since the last clearing
};

/// Makes the session log (start-up); the lines added before it are its first lines. The program
/// holds it locked while it runs (the lock goes with the process, however it ends), so that the
/// next start tells a running program's session log from one an earlier run left behind.
void StartSessionLog(Bench& bench);

/// The other session logs of the Log folder, found at the start-up.
struct EarlierSessionLogs {
    /// Those whose program ended without closing them (killed, or the machine stopped): each is
    /// made read-only, as a closed one is, so that it is named at one start only.
    std::vector<std::string> unclosed;
    /// A program running now holds one: it uses this program folder too.
    bool otherRunning = false;
};
EarlierSessionLogs FindEarlierSessionLogs(const Bench& bench);
/// A memo line for the session log (called for every line the memo gets).
void AppendSessionLine(Bench& bench, const std::string& line);
/// Writes the waiting lines; false when some still wait (the failure is said once).
bool FlushSessionLog(Bench& bench);
/// The 1 s tick: writes the waiting lines, and makes a new file when the old one was removed.
void CheckSessionLog(Bench& bench);
/// "Clear Information": the closing log starts after the lines so far.
void MarkSessionLogCleared(Bench& bench);
/// The position after the last line.
uint64_t SessionLogEnd(const Bench& bench);
/// Copies the lines between two positions into `out`; false when they cannot be read or written.
bool CopySessionLines(Bench& bench, uint64_t from, uint64_t to, ReplacingFile& out);
/// Puts the whole session log in place as `path` (flushed, renamed, the folder flushed) when it
/// holds exactly the lines since the last clearing and lies in the same folder; false otherwise
/// (nothing changed, or the file could not be flushed or renamed: it is then left as it was). A
/// file of that name is never replaced: false with `taken` set.
bool PlaceSessionLogAs(Bench& bench, const std::string& path, bool& taken);
/// The program ends: the session log is removed when `keep` is false (its lines are in the closing
/// log, or the design writes none), else closed, made read-only (it is finished) and left for the
/// operator.
void EndSessionLog(Bench& bench, bool keep);

}  // namespace quilor
