// The memo on the disk: the session log takes every memo line as it comes, the memo keeps only its
// latest lines, the periodic and closing logs are copied from the session log, and a disk that
// cannot be written is said once and written again once it can be.
#include "core/bench/session_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/app/file_lines.h"
#include "core/app/sequencing.h"
#include "core/app/startup.h"
#include "core/bench/replacing_file.h"
#include "core/bench/status_log.h"
#include "core/fakes.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using Lines = std::vector<std::string>;

// A bench whose session log runs (as after the start-up), and every line the operator was shown,
// also those a "Clear Information" took from the view.
struct SessionFixture : test::BenchFixture {
    SessionFixture() { StartSessionLog(b()); }
    void Report(int ch, uint8_t result) {
        const test::Bytes body = test::StatusReportBody(0xF0, result);
        std::copy(body.begin(), body.end(), b().ct.PacketBuffer[ch].begin());
        HandleStatusReport(b(), ch);
    }
    void Results(int n) {
        for (int i = 0; i < n; ++i) Report(i % 10, i % 7 ? 6 : 0x31);
    }
    // Every line shown so far, in order.
    Lines Shown() {
        Lines all = earlier;
        all.insert(all.end(), op.memo.begin(), op.memo.end());
        return all;
    }
    void Clear() {
        earlier = Shown();
        ClearInformation(b());
    }
    Lines earlier;  // lines shown before the last clearing
};

Lines Slice(const Lines& lines, size_t from, size_t to) {
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to));
}

Lines WithHeading(const std::string& heading, const Lines& lines) {
    Lines out{heading};
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

// Catches a log that loses, doubles or reorders lines where the memo let lines go, where a periodic
// log ended, or where the operator cleared the memo; and a closing log that is not the lines since
// the clearing (the session log becomes the closing log when nothing was cleared).
TEST(SessionLog, LogsHoldTheMemoLinesAcrossAPeriodicLogATrimAndAClear) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "not cleared");
        SessionFixture f;
        for (int i = 0; i < 16000; ++i) AddInfoLine(f.b(), "line " + std::to_string(i));
        f.Results(2000);  // the first periodic log, at 22,000 lines
        const size_t firstCut = f.Shown().size();
        ASSERT_GT(firstCut, kMemoKeptLines);
        EXPECT_EQ(test::MemoLines(f.b()), Slice(f.Shown(), firstCut - kMemoKeptLines, firstCut))
            << "the memo keeps its latest lines";

        f.clock.time = "15:00:00";
        f.Results(1000);
        if (clear) f.Clear();
        const size_t cleared = f.Shown().size();
        f.Results(1000);  // the second periodic log
        const size_t secondCut = f.Shown().size();
        for (int i = 0; i < 5; ++i) AddInfoLine(f.b(), "after " + std::to_string(i));
        const Lines all = f.Shown();
        const std::string session = f.b().sessionLog.path;
        ASSERT_FALSE(session.empty());
        FlushSessionLog(f.b());
        EXPECT_EQ(test::FileLines(session), all) << "the session log holds every line";

        EXPECT_EQ(test::FileLines(f.dir.file("SHx_2025_02_14_14_05_09.log")),
                  WithHeading("Periodic log: the memo's lines since the program started.", Slice(all, 0, firstCut)));
        EXPECT_EQ(test::FileLines(f.dir.file("SHx_2025_02_14_15_00_00.log")),
                  WithHeading("Periodic log: the memo's lines after those in SHx_2025_02_14_14_05_09.log.",
                              Slice(all, firstCut, secondCut)));

        f.clock.time = "16:00:00";
        FormClose(f.b());
        EXPECT_EQ(test::FilesIn(f.dir.file("Log")), Lines{"SHX_2025_02_14_16_00_00.log"})
            << "the session log went once the closing log held its lines";
        EXPECT_EQ(test::FileLines(f.dir.file("Log") / "SHX_2025_02_14_16_00_00.log"),
                  Slice(all, clear ? cleared : 0, all.size()));
        EXPECT_TRUE(f.op.errorBoxes.empty());
    }
}

// Catches a periodic log that replaces an earlier one of the same name (two within a second, or
// an earlier run's): each holds only its own lines, so the second takes the next free name.
TEST(SessionLog, PeriodicLogsOfTheSameSecondAreBothKept) {
    SessionFixture f;
    f.Results(4000);
    EXPECT_EQ(test::FilesIn(f.dir.path()), (Lines{"SHx_2025_02_14_14_05_09.log", "SHx_2025_02_14_14_05_09_2.log"}));
    const Lines second = test::FileLines(f.dir.file("SHx_2025_02_14_14_05_09_2.log"));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0], "Periodic log: the memo's lines after those in SHx_2025_02_14_14_05_09.log.");
    EXPECT_EQ(test::FileLines(f.dir.file("SHx_2025_02_14_14_05_09.log")).size() + second.size() - 2,
              f.Shown().size());
}

// Catches closing logs of programs that end in the same second (console conversions one after the
// other) replacing each other, so that one log named only the last run's file: each run's log is
// kept under the next free name with its own lines, whether the session log becomes the closing log
// or, after a clearing, its lines are copied.
TEST(SessionLog, ClosingLogsOfTheSameSecondAreAllKept) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "not cleared");
        test::TempDir folder;
        std::vector<Lines> expected;
        for (int run = 1; run <= 3; ++run) {
            test::BenchFixture f;
            f.b().AppDir = folder.path();
            f.clock.time = "16:00:00";
            StartSessionLog(f.b());
            if (clear) {
                AddInfoLine(f.b(), "before the clearing");
                ClearInformation(f.b());
            }
            for (int i = 0; i < 7; ++i) AddInfoLine(f.b(), "run " + std::to_string(run) + " line " + std::to_string(i));
            AddInfoLine(f.b(), "Saved the main image to /out/file" + std::to_string(run) + ".bin as binary.");
            expected.push_back(test::MemoLines(f.b()));
            FormClose(f.b());
            EXPECT_TRUE(f.op.errorBoxes.empty());
        }
        const Lines names{"SHX_2025_02_14_16_00_00.log", "SHX_2025_02_14_16_00_00_2.log",
                          "SHX_2025_02_14_16_00_00_3.log"};
        ASSERT_EQ(test::FilesIn(folder.file("Log")), names);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(test::FileLines(folder.file("Log") / names[i]), expected[i]) << names[i];
    }
}

// A placer that holds each file until told: the platform's places them on a thread of its own, so
// lines keep coming between the hand-over and the outcome.
class HeldPlacer : public FilePlacer {
public:
    void place(std::unique_ptr<ReplacingFile> file, Done done) override {
        held.emplace_back(std::move(file), std::move(done));
    }
    void Complete() {
        auto files = std::move(held);
        held.clear();
        for (auto& [file, done] : files) {
            const bool placed = file->commit();
            const std::string error = file->error();
            file.reset();
            done(placed, error);
        }
    }
    std::vector<std::pair<std::unique_ptr<ReplacingFile>, Done>> held;
};

// Catches lines that fall between two periodic logs when one is put in place later than it was
// handed over: the next periodic log starts where the earlier one ended, not where the memo was
// when it came to be in place, so every line is in exactly one periodic log.
TEST(SessionLog, LinesAddedWhileAPeriodicLogIsPlacedAreInTheNext) {
    SessionFixture f;
    HeldPlacer placer;
    f.b().filePlacer = &placer;
    f.Results(2000);
    ASSERT_EQ(placer.held.size(), 1u);
    const size_t firstCut = f.Shown().size();
    for (int i = 0; i < 5; ++i) AddInfoLine(f.b(), "while placed " + std::to_string(i));
    placer.Complete();
    f.clock.time = "15:00:00";
    f.Results(2000);
    ASSERT_EQ(placer.held.size(), 1u);
    const size_t secondCut = f.Shown().size();
    AddInfoLine(f.b(), "while the second is placed");
    placer.Complete();
    const Lines all = f.Shown();
    EXPECT_EQ(test::FileLines(f.dir.file("SHx_2025_02_14_14_05_09.log")),
              WithHeading("Periodic log: the memo's lines since the program started.", Slice(all, 0, firstCut)));
    EXPECT_EQ(test::FileLines(f.dir.file("SHx_2025_02_14_15_00_00.log")),
              WithHeading("Periodic log: the memo's lines after those in SHx_2025_02_14_14_05_09.log.",
                          Slice(all, firstCut, secondCut)));
    f.b().filePlacer = nullptr;
}

// Catches a result record that reaches the recorder before the memo's lines up to it reach the
// disk (a reader of the records, or a power cut, would meet a result the session log does not
// tell): the recorder reads the session log as each result is told.
TEST(SessionLog, TheMemoLinesOfAResultAreOnTheDiskBeforeItsRecord) {
    SessionFixture f;
    struct Reader : Recorder {
        explicit Reader(SessionFixture& f) : f(f) {}
        void resultRecorded(const ResultRecord&) override {
            onDisk.push_back(test::FileLines(f.b().sessionLog.path));
            shown.push_back(f.Shown());
        }
        SessionFixture& f;
        std::vector<Lines> onDisk, shown;
    } reader(f);
    f.b().recorder = &reader;
    AddInfoLine(f.b(), "before the results");
    f.Results(3);
    ASSERT_EQ(reader.onDisk.size(), 3u);
    for (size_t i = 0; i < reader.onDisk.size(); ++i) EXPECT_EQ(reader.onDisk[i], reader.shown[i]) << "result " << i;
    f.b().recorder = nullptr;
}

// The file layer's write, failing while `full` is set.
bool g_diskFull = false;
ssize_t FullDiskWrite(int fd, const void* data, size_t size) {
    if (g_diskFull) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

struct FullDiskFixture : SessionFixture {
    FullDiskFixture() { SetFileWriteFunction(&FullDiskWrite); }
    ~FullDiskFixture() {
        SetFileWriteFunction(nullptr);
        g_diskFull = false;
    }
    int Said(const std::string& text) {
        const Lines shown = Shown();
        return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

// Catches a full disk that stops the counting, is said at every line or result, loses the lines
// of its time, or is never left: the session log and the periodic log are each said once, and
// once there is space the waiting lines are written in order and the periodic log is made.
TEST(SessionLog, AFullDiskIsSaidOnceAndWritingResumes) {
    FullDiskFixture f;
    f.Results(10);
    g_diskFull = true;
    f.Results(2100);
    Timer1Timer(f.b());
    Timer2Timer(f.b());
    EXPECT_EQ(f.b().TotalOk + f.b().TotalNg, 2110) << "the results are still counted";
    const std::string session = f.b().sessionLog.path;
    EXPECT_EQ(f.Said("The session log \"" + session + "\" cannot be written (No space left on device)"), 1);
    EXPECT_EQ(f.Said("Write Log File error: \"" + f.dir.path() + "SHx_2025_02_14_14_05_09.log\" (cannot write it (No "
                     "space left on device))"),
              1);
    EXPECT_EQ(f.op.errorBoxes.size(), 1u);
    EXPECT_TRUE(test::FilesIn(f.dir.path()).empty()) << "no periodic log and no temporary file";

    g_diskFull = false;
    f.Results(1);
    EXPECT_EQ(f.Said("The session log \"" + session + "\" is written again."), 1);
    EXPECT_EQ(f.Said("The periodic log \"" + f.dir.path() + "SHx_2025_02_14_14_05_09.log\" is written"), 1);
    FlushSessionLog(f.b());
    const Lines all = f.Shown();
    EXPECT_EQ(test::FileLines(session), all) << "every line, in order, nothing lost";
    const Lines periodic = test::FileLines(f.dir.file("SHx_2025_02_14_14_05_09.log"));
    ASSERT_GT(periodic.size(), 6000u);
    EXPECT_EQ(Slice(periodic, 1, periodic.size()), Slice(all, 0, periodic.size() - 1));
    EXPECT_EQ(f.b().ResultsSinceSave, 0u);
}

// Catches memory that grows without bound while the disk stays full, and lines given up without
// a word: the oldest waiting lines go (the newest are kept) and their number is said.
TEST(SessionLog, LinesWaitingForAFullDiskAreBounded) {
    FullDiskFixture f;
    AddInfoLine(f.b(), "first");
    FlushSessionLog(f.b());
    g_diskFull = true;
    const std::string text(100, 'x');
    for (int i = 0; i < 120000; ++i) AddPlainLine(f.b(), text + std::to_string(i));  // 12 MB
    FlushSessionLog(f.b());
    EXPECT_LT(f.b().sessionLog.pending.size(), 9u << 20);
    g_diskFull = false;
    ASSERT_TRUE(FlushSessionLog(f.b()));
    FlushSessionLog(f.b());  // the line saying so
    const Lines written = test::FileLines(f.b().sessionLog.path);
    const Lines all = f.Shown();
    ASSERT_GT(written.size(), 2u);
    const size_t lost = all.size() - written.size();
    EXPECT_GT(lost, 30000u);
    EXPECT_NE(written.back().find(std::to_string(lost) + " memo line(s) of the time between could not be kept"),
              std::string::npos)
        << written.back();
    // The line written before, then the newest lines without a gap, the line saying so the last.
    EXPECT_EQ(written[0], all[0]);
    EXPECT_EQ(Slice(written, 1, written.size()), Slice(all, lost + 1, all.size()));
}

// A disk of so many bytes, shared by the session log (the file layer's write) and the result
// records (a record takes a page of the records file, as a SQLite commit adds one to its log).
int64_t g_diskLeft = 0;
ssize_t SmallDiskWrite(int fd, const void* data, size_t size) {
    if (g_diskLeft <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = std::min<size_t>(size, static_cast<size_t>(g_diskLeft));
    const ssize_t written = ::write(fd, data, n);
    if (written > 0) g_diskLeft -= written;
    return written;
}
int64_t SmallDiskFree(int) { return g_diskLeft; }

struct SmallDiskRecords : Recorder {
    void resultRecorded(const ResultRecord&) override {
        constexpr int64_t kPage = 4096;
        if (g_diskLeft < kPage) {
            ++lost;
            return;
        }
        g_diskLeft -= kPage;
        ++recorded;
    }
    int recorded = 0;
    int lost = 0;
};

// Catches the session log's waiting lines taking the space a full disk gets back before the result
// records do (thousands of results went unrecorded that way): the records take it first, the
// lines wait until there is room for them and the records' share, and then none of them is lost.
TEST(SessionLog, SpaceAFullDiskGetsBackGoesToTheRecordsFirst) {
    SessionFixture f;
    SmallDiskRecords records;
    f.b().recorder = &records;
    SetFileWriteFunction(&SmallDiskWrite);
    SetFreeSpaceFunction(&SmallDiskFree);
    struct Restore {
        ~Restore() {
            SetFileWriteFunction(nullptr);
            SetFreeSpaceFunction(nullptr);
        }
    } restore;
    g_diskLeft = int64_t{1} << 30;
    f.Results(10);
    ASSERT_EQ(records.recorded, 10);

    g_diskLeft = 0;  // full: lines wait in memory, results go unrecorded
    const std::string text(100, 'x');
    for (int i = 0; i < 50000; ++i) AddPlainLine(f.b(), text + std::to_string(i));  // 5 MB waiting
    f.Results(100);
    EXPECT_EQ(records.lost, 100);

    g_diskLeft = int64_t{4} << 20;  // a little space comes back: less than the lines waiting
    Timer1Timer(f.b());
    Timer2Timer(f.b());
    f.Results(500);
    Timer1Timer(f.b());
    EXPECT_EQ(records.recorded, 10 + 500) << "every result since the space came back is recorded";
    EXPECT_EQ(records.lost, 100);

    g_diskLeft = int64_t{1} << 30;  // room for everything again
    Timer1Timer(f.b());
    FlushSessionLog(f.b());
    EXPECT_EQ(test::FileLines(f.b().sessionLog.path), f.Shown()) << "every line, in order, nothing lost";
}

// Catches lines written on into a file that was removed (with its folder): the 1 s tick notices,
// says so once and goes on in a new file.
TEST(SessionLog, ARemovedSessionLogGoesOnInANewFile) {
    SessionFixture f;
    AddInfoLine(f.b(), "before");
    FlushSessionLog(f.b());
    const std::string old = f.b().sessionLog.path;
    std::filesystem::remove_all(f.dir.file("Log"));
    f.clock.time = "15:00:00";
    Timer2Timer(f.b());
    const std::string now = f.b().sessionLog.path;
    EXPECT_NE(now, old);
    AddInfoLine(f.b(), "after");
    Timer1Timer(f.b());
    EXPECT_EQ(test::FileLines(now),
              (Lines{"> 15:00:00 The session log \"" + old + "\" was removed: the memo's lines go on in \"" + now + "\".",
                     "> 15:00:00 after"}));
}

}  // namespace
}  // namespace quilor
