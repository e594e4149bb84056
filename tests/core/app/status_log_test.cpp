// Status messages and result tallies: the unit result codes, the status reports of units working
// alone with their OK/NG counts, the totals line with its periodic log, and the closing log.
#include "core/bench/status_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/app/file_lines.h"
#include "core/fakes.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;

// One row of the result table: the same text is checked as the return of ResultText and as the end
// of the memo line that ReportResult adds.
struct ResultCase {
    uint8_t code;
    const char* text;
};

// The unit result codes and their messages, written out again.
const ResultCase kResults[] = {
    {0x00, "操作成功！"},
    {0x06, "操作成功！"},
    {0x02, "芯片没有响应！"},
    {0x07, "芯片没有响应！"},
    {0x10, "芯片已被写保护"},
    {0x13, "芯片已被读保护"},
    {0x15, "芯片未擦除！"},
    {0x1F, "Chip has been locked!"},
    {0x20, "数据包错误！"},
    {0x23, "数据包校验错误！"},
    {0x25, "不认识的命令！"},
    {0x2C, "Flash Memory错误！"},
    {0x2D, "写User Data 数据错误！"},
    {0x31, "数据校验错误！"},
    {0x34, "芯片校验和不正确！"},
    {0x36, "芯片类型不正确！"},
    {0x38, "芯片厂家型号不正确！"},
    {0x40, "命令执行超时"},
    {0x45, "命令执行错误"},
    {0x47, "写序列号数据错误"},
    {0x4F, "写保护数据位错误！"},
    {0x51, "Flash的大小与芯片不匹配"},
    {0x55, "地址空间超出芯片范围！"},
    {0x60, "初始化编程接口错误！"},
    {0xA6, "串口接收超时！"},
    {0xE0, "串口同通讯错误！"},
    {0x99, "操作失败！错误代码: 0x99/153"},
    {0xAB, "操作失败！错误代码: 0xAB/171"},
    {0x01, "操作失败！错误代码: 0x01/1"},
    {0x05, "操作失败！错误代码: 0x05/5"},
};

// Each code runs in a fresh fixture on channel index 2, which the memo shows as C3 because
// channels are numbered from zero inside and from one in text. Codes 0x00 and 0x06 both count as
// success here. Codes without a text of their own get a general message with the code in hex and
// decimal, so 0x99 reads 0x99/153.
TEST(ReportResult, EveryCodeItsTextAndColour) {
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(static_cast<int>(c.code));
        BenchFixture f;
        Bench& b = f.b();
        b.ct.Busy[2] = 1;
        b.ct.ChannelState[2] = state::Program;
        b.ct.RetryUsed[2] = 1;
        b.ct.AutoRun[2] = 1;
        // The bar starts part way and red, so a success has to turn it blue. For success and
        // failure alike it must run to its maximum: 7 of 64 becomes 64 of 64.
        b.gauges[2] = Gauge{7, 64, GaugeColour::Red};
        ReportResult(b, c.code, 2);
        EXPECT_EQ(ResultText(c.code), c.text);
        ASSERT_EQ(f.op.memo.size(), 1u);
        EXPECT_EQ(f.op.memo[0], std::string("> 14:05:09 C3 ") + c.text);
        const bool ok = c.code == 0 || c.code == 6;
        EXPECT_EQ(b.gauges[2].colour, ok ? GaugeColour::Blue : GaugeColour::Red);
        EXPECT_EQ(b.gauges[2].position, 64);
        EXPECT_EQ(b.gauges[2].maximum, 64);
        EXPECT_EQ(b.ct.Busy[2], 0);
        // The state, the retry flag and the automatic flag are left as they are.
        EXPECT_EQ(b.ct.ChannelState[2], state::Program);
        EXPECT_EQ(b.ct.RetryUsed[2], 1);
        EXPECT_EQ(b.ct.AutoRun[2], 1);
    }
}

// A plain line goes in as given, an info line gets the clock's time in front, and a channel line
// gets the time and the one-based channel tag, so index 9 becomes C10. The operator's display and
// the bench's own memo must hold the same lines, and clearing has to empty both.
TEST(MemoLines, PlainInfoAndChannelLines) {
    BenchFixture f;
    AddPlainLine(f.b(), "plain");
    AddInfoLine(f.b(), "info");
    ChannelLog(f.b(), "tagged", 9);
    EXPECT_EQ(f.op.memo, (std::vector<std::string>{"plain", "> 14:05:09 info", "> 14:05:09 C10 tagged"}));
    EXPECT_EQ(test::MemoLines(f.b()), f.op.memo);
    ClearInformation(f.b());
    EXPECT_TRUE(f.b().InfoMemo.empty());
    EXPECT_TRUE(f.op.memo.empty());
}

// HandleStatusReport takes only the channel and reads the report from that channel's packet
// buffer, so the body is copied to the buffer's start first. The copy does not check the size: the
// body must fit.
struct ReportFixture : BenchFixture {
    void Report(int ch, const Bytes& body) {
        std::copy(body.begin(), body.end(), b().ct.PacketBuffer[ch].begin());
        HandleStatusReport(b(), ch);
    }
};

// What one report sent on channel index 1 must do to the memo and to that channel's bar.
struct StageCase {
    uint8_t stage;
    uint16_t progress, total;
    const char* text;  // nullptr: no line
    int position, maximum;
    bool blue;  // the colour becomes blue; otherwise it stays as it was (red here)
};

// Stages that report progress put the bar two steps ahead of it, with the total as maximum: 0 of
// 64 gives 2, 40 of 64 gives 42, and 3 of 8 gives 5. The other rows use a fixed position out of
// 100. The second 0x40 row expects no memo line, so main flash progress moves the bar without
// filling the memo. The texts carry their own "C2 :", which is why the channel tag appears twice
// in each line.
TEST(HandleStatusReport, StagesTextsAndBars) {
    const StageCase cases[] = {
        {0x10, 0, 0, "C2 : Initial Programming Interface ....", 5, 100, true},
        {0x20, 0, 0, "C2 : Chip Blank Checking....", 50, 100, false},
        {0x30, 0, 0, "C2 : Do Chip Erasing....", 50, 100, false},
        {0x40, 0, 64, "C2 : Do Main Flash Programming....", 2, 64, true},
        {0x40, 40, 64, nullptr, 42, 64, true},
        {0x4A, 0, 0, "C2 : Do Customer Data Programming....", 50, 100, true},
        {0x4C, 0, 0, "C2 : Do OTP Data Programming....", 70, 100, true},
        {0x50, 3, 8, "C2 : Do EEP Data Programming....", 5, 8, false},
        {0x70, 0, 0, "C2 : Do Main Flash Verification....", 50, 100, true},
        {0x7A, 0, 0, "C2 : Do Customer Data Verification....", 50, 100, true},
        {0x7C, 0, 0, "C2 : Do OTP Data Verification....", 70, 100, true},
        {0x80, 0, 0, "C2 : Do EEP Data Verification....", 50, 100, false},
        {0xA0, 0, 0, "C2 : Do Chip Option Byte Programming....", 50, 100, false},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        ReportFixture f;
        // No row expects position 1, so a report that left the bar alone would fail. Red at the
        // start tells the stages that set blue from those that keep the colour.
        f.b().gauges[1] = Gauge{1, 100, GaugeColour::Red};
        f.b().ct.Busy[1] = 1;
        f.b().ct.ChannelState[1] = state::Verify;
        f.Report(1, test::StatusReportBody(c.stage, 0, c.progress, c.total));
        if (c.text) {
            ASSERT_EQ(f.op.memo.size(), 1u);
            EXPECT_EQ(f.op.memo[0], std::string("> 14:05:09 C2 ") + c.text);
        } else {
            EXPECT_TRUE(f.op.memo.empty());
        }
        EXPECT_EQ(f.b().gauges[1].position, c.position);
        EXPECT_EQ(f.b().gauges[1].maximum, c.maximum);
        EXPECT_EQ(f.b().gauges[1].colour, c.blue ? GaugeColour::Blue : GaugeColour::Red);
        // A status report changes neither the busy flag nor the state.
        EXPECT_EQ(f.b().ct.Busy[1], 1);
        EXPECT_EQ(f.b().ct.ChannelState[1], state::Verify);
    }
}

// Three bodies that must be ignored: a completion altered after it was built, a stage that is not
// known, and a known stage with altered progress. Two of them carry result 6, so a handler that
// accepted them as completions would raise the OK counts.
TEST(HandleStatusReport, UnknownStageAndBadCheckByteChangeNothing) {
    Bytes bad = test::StatusReportBody(0xF0, 6);
    bad[7] ^= 1;
    const Bytes unknown = test::StatusReportBody(0x99, 6);
    const Bytes badStage = [] {
        // Unaltered, this stage would add a memo line and set the bar to 5 of 100 in blue, as the
        // stage table expects, so the checks below would notice it.
        Bytes b = test::StatusReportBody(0x10, 0);
        b[3] = 1;  // progress changed, check byte not
        return b;
    }();
    for (const Bytes& body : {bad, unknown, badStage}) {
        ReportFixture f;
        f.b().gauges[0] = Gauge{9, 20, GaugeColour::Red};
        f.Report(0, body);
        EXPECT_TRUE(f.op.memo.empty());
        EXPECT_EQ(f.b().gauges[0].position, 9);
        EXPECT_EQ(f.b().gauges[0].maximum, 20);
        EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
        // One sum covers the channel's counts and the overall counts, since an ignored report may
        // not raise any of the four.
        EXPECT_EQ(f.b().ct.OkCount[0] + f.b().ct.NgCount[0] + f.b().TotalOk + f.b().TotalNg, 0);
        EXPECT_EQ(f.b().ResultsSinceSave, 0u);
    }
}

// Each completion adds three memo lines in a fixed order: the result, the channel's tally and the
// overall totals. The second report therefore starts at memo index 3 and the third at index 6.
// Unlike ReportResult, which takes 0 and 6 as success, a completion report is OK only with 6.
TEST(HandleStatusReport, CompletionCountsOkOnlyForSix) {
    ReportFixture f;
    f.b().gauges[0] = Gauge{3, 100, GaugeColour::Red};
    f.Report(0, test::StatusReportBody(0xF0, 6));
    EXPECT_EQ(f.b().ct.OkCount[0], 1);
    EXPECT_EQ(f.b().TotalOk, 1);
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Blue);
    EXPECT_EQ(f.b().gauges[0].position, 100);
    ASSERT_EQ(f.op.memo.size(), 3u);
    EXPECT_EQ(f.op.memo[0], "> 14:05:09 C1 C1 : Progrmming Completed : Successed !");
    EXPECT_EQ(f.op.memo[1], "> 14:05:09 C1 C1 : OK=1, NG=0.");
    EXPECT_EQ(f.op.memo[2], ">---------- Total OK Number is : 1, NG is 0 ----------");

    // Result 0 is a failure here.
    f.Report(0, test::StatusReportBody(0xF0, 0));
    EXPECT_EQ(f.b().ct.NgCount[0], 1);
    EXPECT_EQ(f.b().TotalNg, 1);
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
    ASSERT_EQ(f.op.memo.size(), 6u);
    EXPECT_EQ(f.op.memo[3], "> 14:05:09 C1 C1 : Progrmming Completed : Failed : Error=0x00!");
    EXPECT_EQ(f.op.memo[4], "> 14:05:09 C1 C1 : OK=1, NG=1.");
    EXPECT_EQ(f.op.memo[5], ">---------- Total OK Number is : 1, NG is 1 ----------");

    f.Report(0, test::StatusReportBody(0xF0, 0x2C));
    EXPECT_EQ(f.op.memo[6], "> 14:05:09 C1 C1 : Progrmming Completed : Failed : Error=0x2C!");
    // OK and NG results both count towards the next periodic log: one OK and two failures give 3.
    EXPECT_EQ(f.b().ResultsSinceSave, 3u);
}

// Channel index 4 gets one failure and two successes, and index 0 one success. The totals are the
// sums over the channels: 1 + 2 = 3 OK and 0 + 1 = 1 NG.
TEST(HandleStatusReport, ChannelsCountSeparatelyTotalsAddUp) {
    ReportFixture f;
    f.Report(0, test::StatusReportBody(0xF0, 6));
    f.Report(4, test::StatusReportBody(0xF0, 0x10));
    f.Report(4, test::StatusReportBody(0xF0, 6));
    f.Report(4, test::StatusReportBody(0xF0, 6));
    EXPECT_EQ(f.b().ct.OkCount[0], 1);
    EXPECT_EQ(f.b().ct.NgCount[0], 0);
    EXPECT_EQ(f.b().ct.OkCount[4], 2);
    EXPECT_EQ(f.b().ct.NgCount[4], 1);
    // The totals line always comes last in a completion, so the channel's tally is the line before
    // it.
    EXPECT_EQ(f.op.memo[f.op.memo.size() - 2], "> 14:05:09 C5 C5 : OK=2, NG=1.");
    EXPECT_EQ(f.op.memo.back(), ">---------- Total OK Number is : 3, NG is 1 ----------");
}

// The limit counts results of all channels together, here spread over three of them.
TEST(AddTotalsLine, PeriodicLogEvery2000Results) {
    ReportFixture f;
    f.clock.date = "2025-02-14";
    // Odd values of i are OK and even ones fail, so 0 to 1998 gives 999 OK and 1000 NG. The OK
    // result that follows is the 2000th and makes the totals 1000 and 1000.
    for (int i = 0; i < 1999; ++i) f.Report(i % 3, test::StatusReportBody(0xF0, i % 2 ? 6 : 0x31));
    EXPECT_TRUE(test::FilesIn(f.dir.path()).empty());
    f.Report(0, test::StatusReportBody(0xF0, 6));
    EXPECT_EQ(f.b().ResultsSinceSave, 0u);
    ASSERT_EQ(test::FilesIn(f.dir.path()), std::vector<std::string>{"SHx_2025_02_14_14_05_09.log"});
    auto lines = test::FileLines(f.dir.file("SHx_2025_02_14_14_05_09.log"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Periodic log: the memo's lines since the program started.");
    // The heading exists only in the file, not in the memo, so it is taken off before the two are
    // compared.
    lines.erase(lines.begin());
    EXPECT_EQ(lines, test::MemoLines(f.b())) << "every memo line, the new totals line included";
    EXPECT_EQ(lines.back(), ">---------- Total OK Number is : 1000, NG is 1000 ----------");
    EXPECT_TRUE(test::FilesIn(f.dir.file("Log")).empty());

    // The 4000th result writes a second file with the later time in its name: the lines since the
    // first, which it names.
    f.clock.time = "15:30:00";
    // The date now uses slashes where it had dashes; both must become underscores, as neither the
    // file name nor its order may depend on the date's format.
    f.clock.date = "2025/02/14";
    // Saving does not clear the memo, so its size at this point marks where the second file has to
    // begin.
    const size_t before = f.b().InfoMemo.size();
    for (int i = 0; i < 2000; ++i) f.Report(1, test::StatusReportBody(0xF0, 6));
    EXPECT_EQ(test::FilesIn(f.dir.path()),
              (std::vector<std::string>{"SHx_2025_02_14_14_05_09.log", "SHx_2025_02_14_15_30_00.log"}));
    lines = test::FileLines(f.dir.file("SHx_2025_02_14_15_30_00.log"));
    const auto memo = test::MemoLines(f.b());
    std::vector<std::string> expected{"Periodic log: the memo's lines after those in SHx_2025_02_14_14_05_09.log."};
    expected.insert(expected.end(), memo.begin() + static_cast<std::ptrdiff_t>(before), memo.end());
    EXPECT_EQ(lines, expected);
}

// Fills the memo with a given number of lines, since the line count decides whether the standard
// closing log is written.
struct ClosingLogFixture : BenchFixture {
    void Lines(int n) {
        for (int i = 0; i < n; ++i) AddInfoLine(b(), "line " + std::to_string(i));
    }
};

// The first call creates the Log folder although six lines are too few for a log. One more line
// reaches the limit, and the file then holds the memo alone, without the heading a periodic log
// has.
TEST(WriteClosingLog, SixLinesWriteNothingSevenWriteTheLog) {
    ClosingLogFixture f;
    f.Lines(6);
    WriteClosingLog(f.b());
    EXPECT_TRUE(std::filesystem::is_directory(f.dir.file("Log")));
    EXPECT_TRUE(test::FilesIn(f.dir.file("Log")).empty());
    EXPECT_TRUE(test::FilesIn(f.dir.path()).empty());

    f.Lines(1);
    f.clock.date = "2025-02-14";
    WriteClosingLog(f.b());
    ASSERT_EQ(test::FilesIn(f.dir.file("Log")), std::vector<std::string>{"SHX_2025_02_14_14_05_09.log"});
    EXPECT_EQ(test::FileLines(f.dir.file("Log") / "SHX_2025_02_14_14_05_09.log"), test::MemoLines(f.b()));
    EXPECT_TRUE(f.op.errorBoxes.empty());
}

// A regular file named Log stops the folder from being created, so the save has to fail. Seven
// lines are needed, because with fewer no save would be tried.
TEST(WriteClosingLog, SaveFailureShowsTheMessage) {
    ClosingLogFixture f;
    std::ofstream(f.dir.file("Log")) << "a file where the folder should be";
    f.Lines(7);
    WriteClosingLog(f.b());
    EXPECT_EQ(f.op.errorBoxes, std::vector<std::string>{"Write Log File error!"});
}

// With RadioGrpCreat at 1 the log goes to the operator's file and no Log folder is made. Three
// lines are enough here: the limit of seven applies only to the standard log. Modes 0 and 1 leave
// just the memo in the file, while mode 2 adds the memo after the old lines, or after a heading
// line when the file is new.
TEST(WriteClosingLog, OperatorGivenFileModes) {
    struct Case {
        int mode;
        bool exists;
        std::vector<std::string> expected;  // before the memo lines
    };
    const Case cases[] = {
        {0, true, {}},
        {1, true, {}},
        {0, false, {}},
        {2, true, {"old 1", "old 2"}},
        {2, false, {"Tarvex Log File!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ClosingLogFixture f;
        f.b().logConfig.RadioGrpCreat = 1;
        f.b().logConfig.RadioGrpMod = c.mode;
        f.b().logConfig.EditLogName = "custom.log";
        if (c.exists) std::ofstream(f.dir.file("custom.log"), std::ios::binary) << "old 1\r\nold 2\r\n";
        f.Lines(3);
        WriteClosingLog(f.b());
        std::vector<std::string> expected = c.expected;
        // The memo is read after the call because mode 0 may add a line about the kept earlier
        // file, and that line is part of the log.
        expected.insert(expected.end(), f.b().InfoMemo.begin(), f.b().InfoMemo.end());
        EXPECT_EQ(test::FileLines(f.dir.file("custom.log")), expected);
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("Log")));
    }
}

// An absolute name is used as it stands instead of being placed under the program folder. With an
// empty name nothing is written, and the standard log does not step in, although eight lines would
// be enough for it.
TEST(WriteClosingLog, OperatorGivenFileWithAbsolutePathOrWithoutName) {
    ClosingLogFixture f;
    test::TempDir other;
    f.b().logConfig.RadioGrpCreat = 1;
    f.b().logConfig.EditLogName = other.file("abs.log").string();
    f.Lines(8);
    WriteClosingLog(f.b());
    EXPECT_EQ(test::FileLines(other.file("abs.log")).size(), 8u);

    ClosingLogFixture empty;
    empty.b().logConfig.RadioGrpCreat = 1;
    empty.b().logConfig.EditLogName = "";
    empty.Lines(8);
    WriteClosingLog(empty.b());
    EXPECT_TRUE(test::FilesIn(empty.dir.path()).empty());
    EXPECT_FALSE(std::filesystem::exists(empty.dir.file("Log")));
}

// "生成新的文件" keeps an earlier log of the same name under its own time stamp (the test clock
// writes file times in UTC) instead of replacing it; a second earlier file gets "_2".
TEST(WriteClosingLog, NewFileModeKeepsTheEarlierFile) {
    ClosingLogFixture f;
    f.b().logConfig.RadioGrpCreat = 1;
    f.b().logConfig.RadioGrpMod = 0;
    f.b().logConfig.EditLogName = "custom.log";
    const auto at = [](int64_t seconds) {
        return std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{seconds}});
    };
    const int64_t kFeb14 = 1739541909;  // 2025-02-14 14:05:09 UTC
    // Both passes share one fixture and give the old file the same time. The second pass therefore
    // finds the stamped name taken and must move on to "_2" without touching the first kept file.
    for (const char* kept : {"custom_2025_02_14_14_05_09.log", "custom_2025_02_14_14_05_09_2.log"}) {
        SCOPED_TRACE(kept);
        std::ofstream(f.dir.file("custom.log"), std::ios::binary) << "old 1\r\nold 2\r\n";
        // The time is set after writing, because writing the file would change it again.
        std::filesystem::last_write_time(f.dir.file("custom.log"), at(kFeb14));
        f.Lines(3);
        WriteClosingLog(f.b());
        EXPECT_EQ(test::FileLines(f.dir.file(kept)), (std::vector<std::string>{"old 1", "old 2"}));
        EXPECT_EQ(test::FileLines(f.dir.file("custom.log")), test::MemoLines(f.b()));
        EXPECT_EQ(f.b().InfoMemo.back(),
                  "> 14:05:09 The earlier log file is kept as \"" + f.dir.file(kept).string() + "\".");
    }
    EXPECT_EQ(test::FilesIn(f.dir.path()),
              (std::vector<std::string>{"custom.log", "custom_2025_02_14_14_05_09.log",
                                        "custom_2025_02_14_14_05_09_2.log"}));
    EXPECT_TRUE(f.op.errorBoxes.empty());
}

// The first row fails on the standard log, which shows a fixed message; the others fail on the
// operator's file in each mode, where the box must contain the full path. In every case the path
// also goes into the memo as its last line.
TEST(WriteClosingLog, EveryFailedWriteIsReportedInTheMemo) {
    struct Case {
        int creat, mode;
        const char* box;  // "" the file name's message
    };
    const Case cases[] = {{0, 0, "Write Log File error!"}, {1, 0, ""}, {1, 1, ""}, {1, 2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.creat) + "/" + std::to_string(c.mode));
        ClosingLogFixture f;
        std::ofstream(f.dir.file("Log")) << "a file where the folder should be";
        f.b().logConfig.RadioGrpCreat = c.creat;
        f.b().logConfig.RadioGrpMod = c.mode;
        f.b().logConfig.EditLogName = "Log/custom.log";  // inside a folder that cannot exist
        // Seven lines let the first row reach its save; the other rows would try with fewer.
        f.Lines(7);
        WriteClosingLog(f.b());
        const std::string path =
            c.creat == 0 ? f.dir.path() + "Log/SHX_2025_02_14_14_05_09.log" : f.dir.path() + "Log/custom.log";
        EXPECT_EQ(f.b().InfoMemo.back(), "> 14:05:09 Write Log File error: \"" + path + "\".");
        EXPECT_EQ(f.op.memo.back(), f.b().InfoMemo.back()) << "shown as it is added (on the console too)";
        ASSERT_EQ(f.op.errorBoxes.size(), 1u);
        if (*c.box)
            EXPECT_EQ(f.op.errorBoxes[0], c.box);
        else
            EXPECT_NE(f.op.errorBoxes[0].find(path), std::string::npos) << f.op.errorBoxes[0];
        EXPECT_EQ(test::FilesIn(f.dir.path()), std::vector<std::string>{"Log"})
            << "no temporary file is left";
    }
}

// A periodic log that cannot be saved is reported once, and the count is not reset: every further
// result tries again (one error box, one memo line) until a save succeeds, which holds every line
// since the start and says that the logs go on.
TEST(AddTotalsLine, FailedPeriodicLogIsRetriedUntilSaved) {
    ReportFixture f;
    // The folder is missing on purpose, so each save fails until the test creates it. The trailing
    // slash is needed because file names are joined directly to AppDir.
    f.b().AppDir = f.dir.path() + "missing/";
    for (int i = 0; i < 2000; ++i) f.Report(0, test::StatusReportBody(0xF0, 6));
    const std::string path = f.dir.path() + "missing/SHx_2025_02_14_14_05_09.log";
    const std::string failure = "> 14:05:09 Write Log File error: \"" + path +
                                "\" (cannot create a temporary file beside it (No such file or directory)): the "
                                "periodic log is tried again at every result. Programming goes on.";
    EXPECT_EQ(f.b().ResultsSinceSave, 2000u);
    EXPECT_EQ(f.op.errorBoxes, std::vector<std::string>{"Cannot create file \"" + path + "\"."});
    EXPECT_EQ(f.op.memo.back(), failure);

    // Result 2001 tries and fails again, but the operator sees no second box and the memo gets no
    // second failure line.
    f.Report(0, test::StatusReportBody(0xF0, 6));
    EXPECT_EQ(f.b().ResultsSinceSave, 2001u);
    EXPECT_EQ(f.op.errorBoxes.size(), 1u);
    EXPECT_EQ(std::count(f.op.memo.begin(), f.op.memo.end(), failure), 1);

    std::filesystem::create_directory(f.dir.file("missing"));
    // Result 2002 is the first that can be saved. The clock has not moved, so the file has the
    // same name as in the failed tries.
    f.Report(0, test::StatusReportBody(0xF0, 6));
    EXPECT_EQ(f.b().ResultsSinceSave, 0u);
    auto lines = test::FileLines(path);
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());
    auto memo = test::MemoLines(f.b());
    EXPECT_EQ(memo.back(), "> 14:05:09 The periodic log \"" + path + "\" is written: the periodic logs go on.");
    // The line about the successful save is added only after the file is written, so the memo has
    // it and the file does not. The earlier failure line is in both.
    memo.pop_back();
    EXPECT_EQ(lines, memo);
    EXPECT_EQ(test::FilesIn(f.dir.file("missing")), std::vector<std::string>{"SHx_2025_02_14_14_05_09.log"});
}

}  // namespace
}  // namespace quilor
