// The console's ends: a load answered Abort ends with status 2 before any unit or file is touched,
// --yes goes on and says so; a plain --chip/--load ends after the load with its checksums; nothing
// to do is bad input; --run monitor watches the units' own reports until interrupted; the start
// after a killed run tidies what it left.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>

#include "harness.h"

namespace quilor::e2e {
namespace {

class Console : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    RunResult run(const QStringList& args, int timeoutMs = 30000) {
        return RunProgram(dir.path(), args, timeoutMs);
    }
    // Three data records of four bytes, the second with a wrong checksum.
    QString badHex() {
        QFile f(file("bad.hex"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(":0400000001020304F2\r\n:04000400050607080E\r\n:0400080009101112B8\r\n:00000001FF\r\n");
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(Console, LoadAnsweredAbortEndsWithStatusTwoAndTouchesNoUnitAndNoFile) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path()));
    const QString bad = badHex();
    const RunResult r = run(
        {"--chip", "SH79F161", "--load", bad, "--save", file("copy.bin"), "--run", "program", "--wait", "2"});
    EXPECT_EQ(r.exitCode, 2) << r.dump();
    EXPECT_TRUE(r.has("[prompt] Line 2 Data Error : 4. -> Abort")) << r.dump();
    EXPECT_TRUE(r.has("The load of " + bad + " was aborted at line 2: no command runs and nothing is saved."))
        << r.dump();
    EXPECT_FALSE(r.has("Checking Device")) << r.dump();
    EXPECT_FALSE(r.has("Starting Data programming")) << r.dump();
    EXPECT_FALSE(QFile::exists(file("copy.bin")));
}

TEST_F(Console, YesGoesOnPastLineErrorsAndSaysSo) {
    const QString bad = badHex();
    const RunResult r = run({"--chip", "SH79F161", "--load", bad, "--yes", "--save", file("copy.bin")});
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("[prompt] Line 2 Data Error : 4. -> OK")) << r.dump();
    EXPECT_TRUE(r.has("1 line(s) of " + bad +
                      " had errors and were answered OK: the load went on with the lines "
                      "after them."))
        << r.dump();
    const std::vector<uint8_t> saved = ReadAll(file("copy.bin"));
    ASSERT_GE(saved.size(), 12u);
    EXPECT_EQ(saved[8], 0x09);
}

// Without --run and --save the console ends once the file is loaded, with its checksums; no port is
// opened and no unit searched.
TEST_F(Console, PlainLoadEndsAfterTheLoadWithItsChecksums) {
    const std::vector<uint8_t> code = Pattern(0x800, 5);
    WriteIntelHex(file("code.hex"), 0, code);
    uint32_t sum = 0;
    for (uint8_t b : code) sum += b;
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex")}, 20000);
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    const QString expected = QString::asprintf(
        "File checksum 0x%08X, chip checksum 0x%08X (ACC 0x%04X, CRC 0x", sum, sum, sum & 0xFFFF);
    EXPECT_TRUE(r.has(expected)) << expected.toStdString() << "\n" << r.dump();
    EXPECT_FALSE(r.has("Checking Device")) << r.dump();
}

TEST_F(Console, NothingToDoIsBadInput) {
    const RunResult r = run({});
    EXPECT_EQ(r.exitCode, 2) << r.dump();
    EXPECT_TRUE(r.has("Nothing to do: give --run CMD")) << r.dump();
    EXPECT_FALSE(r.has("Hello Quilor200SH User!")) << "nothing started";
}

// --run monitor searches, then shows and counts the reports of units working alone until it is
// interrupted; the tally decides the status (an NG chip: 1).
TEST_F(Console, MonitorWatchesReportsUntilInterrupted) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--standalone", "2:3:1"}));
    RunningProgram p;
    p.start(dir.path(), {"--run", "monitor", "--wait", "5"});
    ASSERT_TRUE(p.waitForLine("Watching 2 unit(s) for their own reports; interrupt (Ctrl+C) to end."));
    ASSERT_TRUE(p.waitForLine(">---------- Total OK Number is : 2, NG is 1 ----------", 30000));
    const RunResult r = p.stop();
    EXPECT_TRUE(r.finished) << r.dump();
    // Which channel the failing unit is depends on how its device path sorts among the others.
    EXPECT_EQ(r.count(" : Progrmming Completed : Failed : Error=0x31!"), 1) << r.dump();
    EXPECT_EQ(r.count(" : Progrmming Completed : Successed !"), 2) << r.dump();
    EXPECT_TRUE(r.has("Monitor ended: OK 2, NG 1.")) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
}

TEST_F(Console, MonitorWithoutUnitsEnds) {
    // A port list without ports: no unit can answer.
    QFile f(file("ConfigQlg.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\n");
    f.close();
    const RunResult r = run({"--run", "monitor", "--wait", "1"});
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("No unit answered.")) << r.dump();
}

// Catches a start that neither names the session log of a killed run nor removes the temporary
// file of a write the kill cut off. The program is killed with SIGKILL while it serves; the
// temporary file of a periodic log is made here, since a kill lands inside a write only by chance.
TEST_F(Console, TheStartAfterAKilledRunNamesItsSessionLogAndRemovesItsTemporaryFile) {
    QFile f(file("ConfigQlg.ini"));  // no port: no unit is needed
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\n");
    f.close();
    RunningProgram killed;
    killed.start(dir.path(), {"--serve", "0"});
    ASSERT_TRUE(killed.waitForLine("http://127.0.0.1:", 30000)) << killed.stop().dump();
    const QStringList sessions = QDir(file("Log")).entryList({"Session_*.log"}, QDir::Files);
    ASSERT_EQ(sessions.size(), 1) << sessions.join(' ').toStdString();
    ::kill(static_cast<pid_t>(killed.pid()), SIGKILL);
    killed.wait(10000);
    const QString temporary = file("SHx_2025_02_14_14_05_09.log.0123456789abcdef.tmp");
    QFile cut(temporary);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("> 14:05:09 half a line");
    cut.close();

    const RunResult next = run({"--run", "search", "--wait", "1"});
    const QString session = file("Log/" + sessions[0]);
    EXPECT_TRUE(next.has("The session log \"" + session + "\" of an earlier run was never closed")) << next.dump();
    EXPECT_TRUE(next.has("Removed \"" + temporary + "\"")) << next.dump();
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_TRUE(QFile::exists(session)) << "its lines are kept";
}

}  // namespace
}  // namespace quilor::e2e
