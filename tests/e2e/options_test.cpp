// Option and security values from the command line reaching a simulated unit with the user/option
// block: the unit's stored customer block and option block, read back, hold exactly the bytes
// the values give; a refused value sends nothing.
#include <gtest/gtest.h>

#include "harness.h"

namespace quilor::e2e {
namespace {

class OptionValues : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    RunResult run(const QStringList& args) { return RunProgram(dir.path(), args, 60000); }
    /// The customer block the unit holds, read back through the program.
    std::vector<uint8_t> storedCustomer(const QString& chip) {
        const RunResult r = run({"--chip", chip, "--run", "read-customer", "--save-read", file("customer.bin")});
        EXPECT_EQ(r.exitCode, 0) << r.dump();
        return ReadAll(file("customer.bin"));
    }
    QTemporaryDir dir;
};

TEST_F(OptionValues, OptionFieldsSectorBitsAndUltraSecurityOfAn8051Chip) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    const RunResult write = run({"--chip", "SH79F9476Px", "--option", "OSC=1111", "--option", "OP_WDT=1010",
                                 "--option", "EESIZ=0011", "--security", "S1CP0=1", "--security", "S5CP3=1",
                                 "--security", "US1=1", "--run", "write-user"});
    ASSERT_EQ(write.exitCode, 0) << write.dump();
    EXPECT_TRUE(write.has("C1 Chip Config Setting write success!")) << write.dump();

    const std::vector<uint8_t> c = storedCustomer("SH79F9476Px");
    ASSERT_EQ(c.size(), 512u);
    // Option bytes 0..3 at 6, 4..7 at 256; forced bit 7 of bytes 3 and 7.
    EXPECT_EQ(c[6], 0x00);
    EXPECT_EQ(c[7], 0x00);
    EXPECT_EQ(c[8], 0x0F);
    EXPECT_EQ(c[9], 0x8A);
    EXPECT_EQ(c[256], 0x00);
    EXPECT_EQ(c[259], 0x83);
    // Sector 1 CP0 is bit 4 of byte 10; sector 5 CP3 bit 7 of byte 12; US1 bit 1 of byte 26.
    EXPECT_EQ(c[10], 0x10);
    EXPECT_EQ(c[11], 0x00);
    EXPECT_EQ(c[12], 0x80);
    EXPECT_EQ(c[26], 0x02);
}

TEST_F(OptionValues, ReadAndWriteProtectionOfAnArmChipAndLevelTwoOnlyWithYes) {
    ASSERT_TRUE(MakeDrivers(dir.path()));
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    const RunResult write = run({"--chip", "SH32F205P", "--security", "RDP=1", "--security", "WRP1=0x08",
                                 "--option", "OP_IWDT=0101", "--option", "OP_ISP=1", "--run", "write-user"});
    ASSERT_EQ(write.exitCode, 0) << write.dump();

    const RunResult option = run({"--chip", "SH32F205P", "--run", "read-option"});
    ASSERT_EQ(option.exitCode, 0) << option.dump();
    // Option block: AA 55 (level 1 and complement), WRP0 00 FF, WRP1 08 F7, WRP2 and WRP3 00 FF.
    EXPECT_TRUE(option.has("> 0x0FFFE000: AA 55 00 00  00 00 00 00  00 00 00 00  00 00 00 00")) << option.dump();
    EXPECT_TRUE(option.has("> 0x0FFFE010: 00 FF 08 F7  00 FF 00 FF  00 00 00 00  00 00 00 00")) << option.dump();
    const std::vector<uint8_t> c = storedCustomer("SH32F205P");
    ASSERT_EQ(c.size(), 1024u);
    EXPECT_EQ(c[8], 0x05);
    EXPECT_EQ(c[15], 0x80);

    // Level 2 without --yes is refused before any unit is contacted: the unit keeps level 1.
    const RunResult refused =
        run({"--chip", "SH32F205P", "--security", "WRP0=0xFF", "--security", "RDP=2", "--run", "write-user"});
    EXPECT_EQ(refused.exitCode, 2) << refused.dump();
    EXPECT_TRUE(refused.has("RDP=2: 警告：选择此设置芯片将不能再擦除和编程（OTP）!")) << refused.dump();
    EXPECT_FALSE(refused.has("Write Chip User/Option Block data")) << refused.dump();
    const RunResult after = run({"--chip", "SH32F205P", "--run", "read-option"});
    EXPECT_TRUE(after.has("> 0x0FFFE000: AA 55 00 00  00 00 00 00  00 00 00 00  00 00 00 00")) << after.dump();
    EXPECT_TRUE(after.has("> 0x0FFFE010: 00 FF 08 F7  00 FF 00 FF  00 00 00 00  00 00 00 00")) << after.dump();
}

TEST_F(OptionValues, WordRowLinesAndEncryptionOfAnSh69pChip) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    const RunResult write = run({"--chip", "SH69P43x", "--option", "OSC=110", "--option", "RST=1", "--security",
                                 "ROW1=11 22 33 44 55 66 77 88", "--security", "ROW2=9 a", "--security",
                                 "ENCRYPT=1", "--run", "write-user"});
    ASSERT_EQ(write.exitCode, 0) << write.dump();
    const std::vector<uint8_t> c = storedCustomer("SH69P43x");
    ASSERT_EQ(c.size(), 64u);
    const std::vector<uint8_t> word{0xFF, 0xC1, 0xFF, 0x3E};
    EXPECT_EQ(std::vector<uint8_t>(c.begin(), c.begin() + 4), word);
    EXPECT_EQ(c[16], 0x5A);
    EXPECT_EQ(c[17], 0x69);
    const std::vector<uint8_t> row1{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 24, c.begin() + 32), row1);
    EXPECT_EQ(c[32], 0x09);
    EXPECT_EQ(c[33], 0x0A);
    EXPECT_EQ(c[34], 0x00);
}

TEST_F(OptionValues, ShowOptionsListsWithoutContactingAUnit) {
    const RunResult r = run({"--chip", "SH79F084A", "--option", "LVRLE=10", "--show-options"});
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("    * 10: 3.7V LVR Level 2")) << r.dump();
    EXPECT_TRUE(r.has("  Option bytes OK writes: 0:00 1:40 2:00 3:80 (bytes 0-3 at customer offset 6)")) << r.dump();
    EXPECT_FALSE(r.has("Checking Device")) << r.dump();

    const RunResult unknown = run({"--chip", "SH79F084A", "--option", "LVRLE=11", "--show-options"});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.dump();
    EXPECT_TRUE(unknown.has("Code \"11\" does not fit LVRLE of SH79F084A: give one of 00, 10, 01.")) << unknown.dump();
}

}  // namespace
}  // namespace quilor::e2e
