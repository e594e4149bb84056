// The fault matrix: ten simulated units at once, nine of them each with a fault of its own and
// the tenth sending the reports of a stand-alone run while the program drives it. Every faulty
// channel must end with its own line and a red gauge, the healthy one must succeed, the run must
// end with status 1, and the closing log must hold every memo line.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

#include "harness.h"

namespace quilor::e2e {
namespace {

struct FaultCase {
    int unit;
    const char* fault;  // the simulator's --fault argument, without "U:"
    const char* line;   // a part of the channel's own memo line, after its "Cn " tag
};

// An OTP chip: its automatic sequence programs at once (no blank check, no erase), so a written
// or protected chip fails instead of being erased. 16 KiB are 4 program and 4 verify blocks.
constexpr const char* kChip = "SH77P1654A";
constexpr size_t kImageBytes = 0x4000;

const FaultCase kFaults[] = {
    {1, "silent", "No unit answered on port "},
    {2, "name=Quilor200SX V1.20", "未找到设备!"},
    {3, "bad-checksum", "数据包校验错误！"},
    {4, "result=0x95:0x2C", "Flash Memory错误！"},
    {5, "hangup-after=3", "lost (adapter unplugged or unit switched off): the command is ended!"},
    {6, "silent-after=6", "命令执行操作超时！"},  // answers 4 program and 2 verify blocks
    {7, "flip-verify=0x1234", "数据校验错误！"},
    {8, "protected", "芯片已被写保护"},
    {9, "written", "芯片未擦除！"},
};
constexpr int kReportingUnit = 10;

// A memo line of channel `ch` holding `text`.
bool HasChannelLine(const QStringList& lines, int ch, const char* text) {
    const QString tag = QString(" C%1 ").arg(ch);
    const QString part = QString::fromUtf8(text);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& l) { return l.startsWith('>') && l.contains(tag) && l.contains(part); });
}

// The last gauge line printed for channel `ch`, e.g. "[gauge C3] ########## 16/16 red".
QString LastGauge(const RunResult& r, int ch) {
    const QString prefix = QString("[gauge C%1] ").arg(ch);
    QString last;
    for (const QString& l : r.lines)
        if (l.startsWith(prefix)) last = l;
    return last;
}

bool EndsFullAndRed(const QString& gauge) {
    const QRegularExpression full(R"( (\d+)/(\d+) red$)");
    const auto m = full.match(gauge);
    return m.hasMatch() && m.captured(1) == m.captured(2);
}

TEST(FaultMatrix, TenUnitsEachFaultEndsOnlyItsOwnChannel) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList faults;
    for (const FaultCase& c : kFaults) faults << "--fault" << QString("%1:%2").arg(c.unit).arg(c.fault);
    SimProcess sim;
    ASSERT_TRUE(sim.start(10, dir.path(), faults));
    ASSERT_TRUE(MakeFirmware(dir.path(), "V1.20"));
    WriteIntelHex(dir.path() + "/code.hex", 0, Pattern(kImageBytes, 23));

    RunningProgram program;
    program.start(dir.path(), {"--chip", kChip, "--load", dir.path() + "/code.hex", "--run", "auto", "--wait", "3"});
    // Unit 10 runs a job of its own while the program drives it: its reports interleave with the
    // replies to the program's commands.
    ASSERT_TRUE(program.waitForLine(QString("C%1 Start Auto-Programming").arg(kReportingUnit), 30000));
    sim.control(QString("run %1 ok").arg(kReportingUnit));
    const RunResult r = program.wait(90000);
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();

    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(std::string("unit ") + std::to_string(c.unit) + " " + c.fault);
        EXPECT_TRUE(HasChannelLine(r.lines, c.unit, c.line)) << r.dump();
        EXPECT_TRUE(EndsFullAndRed(LastGauge(r, c.unit))) << LastGauge(r, c.unit).toStdString();
        EXPECT_FALSE(r.has(QString("C%1 Chip Config Setting write success!").arg(c.unit))) << r.dump();
        // No other fault's line appears on this channel.
        for (const FaultCase& other : kFaults) {
            if (other.unit == c.unit || QString::fromUtf8(other.line) == QString::fromUtf8(c.line)) continue;
            EXPECT_FALSE(HasChannelLine(r.lines, c.unit, other.line)) << other.fault;
        }
    }
    // The unit that reported its own run: both its report lines and the program's sequence ended well.
    const QString ch = QString("C%1 ").arg(kReportingUnit);
    EXPECT_TRUE(r.has(ch + "Main Flash Verify Success!")) << r.dump();
    EXPECT_TRUE(r.has(ch + "Chip Config Setting write success!")) << r.dump();
    EXPECT_TRUE(r.has(ch + QString("C%1 : Progrmming Completed : Successed !").arg(kReportingUnit))) << r.dump();
    EXPECT_TRUE(r.has(ch + QString("C%1 : OK=1, NG=0.").arg(kReportingUnit))) << r.dump();
    const QString last = LastGauge(r, kReportingUnit);
    EXPECT_TRUE(last.endsWith(" blue")) << last.toStdString();
    EXPECT_TRUE(r.has("Command failed on at least one unit.")) << r.dump();

    // The closing log holds every memo line the run showed, in order.
    const QStringList log = ClosingLogLines(dir.path());
    ASSERT_FALSE(log.isEmpty()) << "no closing log in " << dir.path().toStdString() << "/Log";
    QStringList shown;
    for (const QString& l : r.lines)
        if (l.startsWith('>')) shown << l;
    QStringList logged;
    for (const QString& l : log)
        if (l.startsWith('>')) logged << l;
    EXPECT_EQ(logged, shown) << "log:\n" << logged.join('\n').toStdString();
    for (const FaultCase& c : kFaults) EXPECT_TRUE(HasChannelLine(logged, c.unit, c.line)) << c.fault;
}

}  // namespace
}  // namespace quilor::e2e
