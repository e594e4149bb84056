// Chip operations run by the program on several simulated units at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "harness.h"

namespace quilor::e2e {
namespace {

// Runs the program against one to three simulated units and judges it by its exit code and the
// lines it prints. A test starts the simulator first, writes a hex file into the fixture's folder
// and then runs one or more commands there. What a run leaves in the chips is still there for the
// next run while the same SimProcess lives, and the verify and read-back tests depend on that.
// Faults are set per unit, and those tests also check that the units beside the faulty one
// succeed. Exit code 0 goes with success on all units, 1 with a failure on one of them.
class Operations : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is then not run, so a machine without
        // pseudo-terminals reports skipped tests, not failed ones.
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    RunResult run(const QStringList& args, int timeoutMs = 60000) { return RunProgram(dir.path(), args, timeoutMs); }
    // Each test has a fixture object of its own and so a new folder. The SimProcess in a test body
    // is destroyed before this member, so the folder outlasts the units that were given its path.
    QTemporaryDir dir;
};

// Only unit 2 starts with a written chip, so only it may report an erase, while units 1 and 3 pass
// the blank check. After that the three must do the same work up to the config setting.
TEST_F(Operations, AutomaticSequenceOnBlankAndWrittenChips) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:written"}));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x2345));
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "auto"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("C1 Current Chip is blank!")) << r.dump();
    EXPECT_TRUE(r.has("C3 Current Chip is blank!")) << r.dump();
    // The text is matched as the program prints it, so its spelling and double space must stay as
    // they are here.
    EXPECT_TRUE(r.has("C2  Mian Flash")) << r.dump();
    EXPECT_TRUE(r.has("C2 Chip has been erased!")) << r.dump();
    EXPECT_FALSE(r.has("C1 Chip has been erased!")) << r.dump();
    for (int ch = 1; ch <= 3; ++ch) {
        EXPECT_TRUE(r.has(QString("C%1 Main Flash Verify Success!").arg(ch))) << r.dump();
        EXPECT_TRUE(r.has(QString("C%1 Chip Config Setting write success!").arg(ch))) << r.dump();
    }
}

TEST_F(Operations, AutomaticSequenceWithEepromDataWritesAndVerifiesIt) {
    // SH79F3283 keeps its EEP data behind the 32 KiB ROM in object files.
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path()));
    // 0x8000 bytes fill the 32 KiB of ROM and the 0x800 after them are the EEP data: 32768 + 2048
    // = 34816 bytes. With the ROM part alone there would be no EEP data to write or verify.
    std::vector<uint8_t> data = Pattern(0x8000 + 0x800, 7);
    WriteIntelHex(file("with-eep.hex"), 0, data);
    const RunResult r = run({"--chip", "SH79F3283", "--load", file("with-eep.hex"), "--run", "auto"});
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    for (int ch = 1; ch <= 2; ++ch) {
        EXPECT_TRUE(r.has(QString("C%1 EEP Data write success!").arg(ch))) << r.dump();
        EXPECT_TRUE(r.has(QString("C%1 EEP Data verify success!").arg(ch))) << r.dump();
        EXPECT_TRUE(r.has(QString("C%1 Chip Config Setting write success!").arg(ch))) << r.dump();
    }
}

TEST_F(Operations, FlippedByteOnOneUnitFailsOnlyThatUnitsVerification) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:flip-verify=0x100"}));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x1800, 3));
    const RunResult program = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "program"});
    ASSERT_EQ(program.exitCode, 0) << program.dump();
    // The fault is already active in this run and still all three units report success, so the
    // flipped byte shows up in the verification run only. That run needs the chips as this one
    // leaves them.
    EXPECT_EQ(program.count("Programming Success!"), 3) << program.dump();

    const RunResult verify = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "verify"});
    EXPECT_EQ(verify.exitCode, 1) << verify.dump();
    // The address is printed with six hex digits, so the fault at 0x100 must appear as 0x000100.
    // The check ends at the equals sign and leaves the byte values open.
    EXPECT_TRUE(verify.has("[prompt] Buffer Address 0x000100 = ")) << verify.dump();
    EXPECT_TRUE(verify.has("C2 数据校验错误！")) << verify.dump();
    EXPECT_TRUE(verify.has("C1 Main Flash Verify Success!")) << verify.dump();
    EXPECT_TRUE(verify.has("C3 Main Flash Verify Success!")) << verify.dump();
}

TEST_F(Operations, DownloadWithAndWithoutEeprom) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path()));
    WriteIntelHex(file("plain.hex"), 0, Pattern(0x1400, 5));
    const RunResult plain = run({"--chip", "SH79F161", "--load", file("plain.hex"), "--run", "download"});
    EXPECT_EQ(plain.exitCode, 0) << plain.dump();
    // One line per unit is expected, so a count of 2 also catches a unit that reports twice or not
    // at all.
    EXPECT_EQ(plain.count("Download Success!"), 2) << plain.dump();
    EXPECT_FALSE(plain.has("Download EEP Data")) << plain.dump();

    WriteIntelHex(file("with-eep.hex"), 0, Pattern(0x8000 + 0x800, 9));
    const RunResult eep = run({"--chip", "SH79F3283", "--load", file("with-eep.hex"), "--run", "download"});
    EXPECT_EQ(eep.exitCode, 0) << eep.dump();
    EXPECT_EQ(eep.count("Download EEP Data ......"), 2) << eep.dump();
    EXPECT_EQ(eep.count("Download Success!"), 2) << eep.dump();
}

TEST_F(Operations, ArmChipCommandsCarryTheirFlashDriverSections) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path()));
    WriteIntelHex(file("arm.hex"), 0, Pattern(0x3000, 11));
    // Without a driver file the chip commands go out without sections, which the units refuse.
    const RunResult without = run({"--chip", "SH30F9621Qxx", "--load", file("arm.hex"), "--run", "blank"});
    EXPECT_EQ(without.exitCode, 1) << without.dump();
    // The missing driver file is named, but the run still goes on to the units, as the refusal
    // checked next comes from unit 1.
    EXPECT_TRUE(without.has("is not exists, please check it!")) << without.dump();
    EXPECT_TRUE(without.has("C1 数据包错误！")) << without.dump();

    // The drivers must not exist before this point, or the run above would find them and nothing
    // would be refused. The same simulated units serve all three runs, so they must still work
    // after refusing a command.
    ASSERT_TRUE(MakeDrivers(dir.path()));
    const RunResult autoRun = run({"--chip", "SH30F9621Qxx", "--load", file("arm.hex"), "--run", "auto"});
    EXPECT_EQ(autoRun.exitCode, 0) << autoRun.dump();
    EXPECT_EQ(autoRun.count("Chip Config Setting write success!"), 2) << autoRun.dump();

    const RunResult download = run({"--chip", "SH30F9621Qxx", "--load", file("arm.hex"), "--run", "download"});
    EXPECT_EQ(download.exitCode, 0) << download.dump();
    EXPECT_EQ(download.count("Download Success!"), 2) << download.dump();
}

TEST_F(Operations, ReadCommandsShowAndSaveWhatTheChipHolds) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    const std::vector<uint8_t> code = Pattern(0x1000, 13);
    WriteIntelHex(file("code.hex"), 0, code);
    ASSERT_EQ(run({"--chip", "SH79F1611", "--load", file("code.hex"), "--run", "program"}).exitCode, 0);

    // No file is loaded in this run, so the bytes saved to read.bin can only come from the unit.
    const RunResult main = run({"--chip", "SH79F1611", "--run", "read-main", "--save-read", file("read.bin")});
    EXPECT_EQ(main.exitCode, 0) << main.dump();
    EXPECT_TRUE(main.has("C1 Data has been read out!")) << main.dump();
    const std::vector<uint8_t> read = ReadAll(file("read.bin"));
    // The read covers 16 KiB, although only 0x1000 bytes were programmed. The size check has to be
    // fatal: std::equal takes 4096 bytes from read without knowing where it ends, so a shorter
    // file would be read past its end.
    ASSERT_EQ(read.size(), 16384u);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), read.begin()));

    struct Case {
        const char* command;
        const char* line;
    } cases[] = {
        {"read-eep", "C1 Read Out EEP Data Success!"},
        {"read-customer", "-----Show Read Chip Customer Block Data-----"},
        {"read-product", "-------Show Chip Product Block Data --------"},
        {"read-option", "--------Show Read Chip Option Byte ---------"},
        {"read-password", "----- Show Chip Password/Row Line Data -----"},
    };
    // Each command is a separate program run on the same unit. The command is put into the failure
    // messages because all five cases share these lines.
    for (const Case& c : cases) {
        const RunResult r = run({"--chip", "SH79F1611", "--run", c.command});
        EXPECT_EQ(r.exitCode, 0) << c.command << "\n" << r.dump();
        EXPECT_TRUE(r.has(c.line)) << c.command << "\n" << r.dump();
    }
}

TEST_F(Operations, UnitErrorCodeEndsOnlyThatUnit) {
    SimProcess sim;
    // Unit 2 answers with result code 0x2C, which the program prints as "Flash Memory错误！". One
    // failed unit out of three is enough for exit code 1.
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:result=0x95:0x2C"}));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x1000, 17));
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "program"});
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("C2 Flash Memory错误！")) << r.dump();
    EXPECT_TRUE(r.has("C1 Programming Success!")) << r.dump();
    EXPECT_TRUE(r.has("C3 Programming Success!")) << r.dump();
}

TEST_F(Operations, UnitSilentMidProgramTimesOutWhileTheOthersSucceed) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:silent-after=2"}));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x3F00, 19));
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "program"});
    // A silent unit sends no error, so the program has to give up on it by a time limit of its
    // own. This check shows that it does so within the 60000 ms that run() allows.
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("C2 命令执行操作超时！")) << r.dump();
    EXPECT_TRUE(r.has("C1 Programming Success!")) << r.dump();
    EXPECT_TRUE(r.has("C3 Programming Success!")) << r.dump();
}

}  // namespace
}  // namespace quilor::e2e
