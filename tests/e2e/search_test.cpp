// Device search and identification against simulated units: channel order, silent and foreign
// units, hang-ups and pulled adapters, and the status reports of units working alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "harness.h"

namespace quilor::e2e {
namespace {

class Search : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
    }
    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};

TEST_F(Search, UnitsAreFoundOnChannelsInTheTextOrderOfTheirPorts) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, path()));
    // List the ports in reverse text order: the channel order must not follow the file.
    QStringList sorted = sim.devices;
    std::sort(sorted.begin(), sorted.end());
    QFile ini(path() + "/ConfigQlg.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Connection]\r\nTOTDEV=3\r\n");
    for (int i = 2; i >= 0; --i) ini.write(QString("DEV%1=%2\r\n").arg(3 - i).arg(sorted[i]).toUtf8());
    ini.close();

    const RunResult r = RunProgram(path(), {"--run", "search"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.has(QString("Checking Device %1 In %2....").arg(i + 1).arg(sorted[i]))) << r.dump();
        EXPECT_TRUE(r.has(QString("C%1 找到设备：Quilor200SH V1.20").arg(i + 1))) << r.dump();
    }
}

// Catches a simulator that, given its folder as a relative path, lists its ports relative to its
// own working folder: the program, run elsewhere, then found no port at all.
TEST_F(Search, ASimulatorGivenARelativeFolderListsPortsTheProgramFinds) {
    SimProcess sim;
    sim.workingDirectory = path();
    ASSERT_TRUE(sim.start(2, "bench"));
    QFile ini(path() + "/bench/ConfigQlg.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QStringList ports =
        QString::fromUtf8(ini.readAll()).split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^DEV\\d+="));
    EXPECT_EQ(ports.size(), 2) << ports.join('\n').toStdString();
    for (const QString& line : ports)
        EXPECT_TRUE(line.section('=', 1).startsWith(path() + "/bench/ports/unit0")) << line.toStdString();

    const RunResult r = RunProgram(path() + "/bench", {"--run", "search", "--wait", "5"}, 30000);
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("C1 找到设备：Quilor200SH V1.20")) << r.dump();
    EXPECT_TRUE(r.has("C2 找到设备：Quilor200SH V1.20")) << r.dump();
}

TEST_F(Search, SilentUnitStaysNotConnectedAndTheSearchEndsWithStatusOne) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, path(), {"--fault", "2:silent"}));
    const RunResult r = RunProgram(path(), {"--run", "search", "--wait", "2"}, 30000);
    ASSERT_TRUE(r.finished) << "the search must end after its bounded wait\n" << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("C1 找到设备")) << r.dump();
    EXPECT_FALSE(r.has("C2 找到设备")) << r.dump();
    EXPECT_TRUE(r.has("C3 找到设备")) << r.dump();
}

TEST_F(Search, UnitWithAnotherNameIsNotFound) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, path(), {"--fault", "2:name=quilor200SH V1.20"}));
    const RunResult r = RunProgram(path(), {"--run", "search", "--wait", "2"}, 30000);
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("C1 找到设备")) << r.dump();
    EXPECT_TRUE(r.has("C2 未找到设备!")) << r.dump();
}

TEST_F(Search, HangupClearsOnlyItsOwnChannel) {
    // Unit 2 hangs up once identified; the blank check that follows the search starts on the
    // channels still connected only. A fourth unit, played by the test, answers its probe only
    // once the program has closed unit 2's port: the search, and with it the blank check, cannot
    // end before the program has handled the hang-up.
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, path()));
    ManualUnit fourth;
    ASSERT_TRUE(fourth.open());
    const QStringList devices = sim.devices + QStringList{fourth.device()};
    WritePortList(path(), devices);
    const int hungUp = ChannelOf(sim.devices[1], devices);
    const int played = ChannelOf(fourth.device(), devices);

    RunningProgram program;
    program.start(path(), {"--chip", "SH79F161", "--run", "blank", "--wait", "30"});
    for (const QString& device : sim.devices)
        ASSERT_TRUE(program.waitForLine(QString("C%1 找到设备").arg(ChannelOf(device, devices))));
    EXPECT_EQ(fourth.readFrame(), QByteArray("\xA3\xA5\x35", 3)) << "the identify probe";
    sim.control("hangup 2");
    ASSERT_TRUE(WaitUntil([&] { return !ProcessHasOpen(program.pid(), sim.devices[1]); }, 10000))
        << "the program kept unit 2's port open";
    fourth.answerIdentify("Quilor200SH V1.20");
    const QByteArray blank = fourth.readFrame();
    ASSERT_GE(blank.size(), 8);
    EXPECT_EQ(uint8_t(blank[0]), 0x93) << "a chip operation";
    EXPECT_EQ(uint8_t(blank[1]) | uint8_t(blank[2]) << 8, 5) << "the blank check";
    fourth.answerStatus(0x93, 0);

    const RunResult r = program.wait();
    ASSERT_TRUE(r.finished) << r.dump();
    for (int ch = 1; ch <= 4; ++ch)
        EXPECT_EQ(r.has(QString("C%1 Do Chip blank checking").arg(ch)), ch != hungUp) << ch << "\n" << r.dump();
    EXPECT_TRUE(r.has(QString("C%1 Current Chip is blank!").arg(played))) << r.dump();
    EXPECT_EQ(r.count("Current Chip is blank!"), 3) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
}

TEST_F(Search, AdapterPulledInMidProgramEndsItsChannelAndTheRunWithStatusOne) {
    // Each reply comes 50 ms late, so that programming 64 KiB (16 blocks) outlasts the pull.
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, path(), {"--latency", "50"}));
    WriteIntelHex(path() + "/code.hex", 0, Pattern(0x10000));
    RunningProgram program;
    program.start(path(), {"--chip", "SH79F64", "--load", path() + "/code.hex", "--run", "program"});
    ASSERT_TRUE(program.waitForLine("C2 Starting Data programming"));
    sim.control("unplug 2");
    const RunResult r = program.wait();
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has(QString("C2 Port %1 lost").arg(sim.devices[1]))) << r.dump();
    EXPECT_TRUE(r.has("C1 Programming Success!")) << r.dump();
    EXPECT_TRUE(r.has("C3 Programming Success!")) << r.dump();
    EXPECT_FALSE(r.has("C2 Programming Success!")) << r.dump();
    EXPECT_FALSE(r.has("命令执行操作超时")) << r.dump();
}

TEST_F(Search, StatusReportsOfUnitsWorkingAloneAreCountedPerUnitAndInTotal) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, path(), {"--standalone", "1:3:1", "--standalone", "2:1"}));
    RunningProgram program;
    program.start(path(), {"--run", "monitor"});
    ASSERT_TRUE(program.waitForLine("Total OK Number is : 3, NG is 1", 30000));
    const RunResult r = program.stop();
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.count("C1 C1 : Progrmming Completed : Successed !"), 2) << r.dump();
    // A unit's failed cycle reports the data-check error.
    EXPECT_EQ(r.count("C1 C1 : Progrmming Completed : Failed : Error=0x31!"), 1) << r.dump();
    EXPECT_TRUE(r.has("C1 C1 : OK=2, NG=1.")) << r.dump();
    EXPECT_TRUE(r.has("C2 C2 : OK=1, NG=0.")) << r.dump();
    // The orderly shut-down wrote the closing log: the memo, totals included.
    const QStringList log = ClosingLogLines(path());
    ASSERT_FALSE(log.isEmpty()) << "no closing log in " << path().toStdString() << "/Log";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
        return l.endsWith("C2 C2 : OK=1, NG=0.");
    }));
    EXPECT_TRUE(log.contains(">---------- Total OK Number is : 3, NG is 1 ----------"));
}

}  // namespace
}  // namespace quilor::e2e
