// The console front end without units: choosing a chip, loading and saving object files, and the
// exit status of bad input.
#include <gtest/gtest.h>

#include <QFile>

#include "harness.h"

namespace quilor::e2e {
namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    RunResult run(const QStringList& args) { return RunProgram(dir.path(), args, 30000); }
    QTemporaryDir dir;
};

TEST_F(CommandLine, LoadsAHexFileAndSavesTheMainImageWithoutContactingAnyUnit) {
    const std::vector<uint8_t> code = Pattern(0x1234, 23);
    WriteIntelHex(file("code.hex"), 0, code);
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--save", file("out.bin")});
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("Object File of ")) << r.dump();
    EXPECT_TRUE(r.has("> Actual Chip Data Size is 0x1300(4864)Bytes.")) << r.dump();
    EXPECT_TRUE(r.has("Actual Data ACC CheckSum = 0x")) << r.dump();
    EXPECT_FALSE(r.has("Checking Device")) << r.dump();
    // The main image is saved from the start to the end address of the job, whole KiB: the data,
    // then blank bytes up to 0x13FF.
    const std::vector<uint8_t> saved = ReadAll(file("out.bin"));
    ASSERT_EQ(saved.size(), 0x1400u);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), saved.begin()));
    EXPECT_EQ(saved.back(), 0x00);
}

TEST_F(CommandLine, UnknownChipUnreadableFileAndBadSettingEndWithStatusTwo) {
    const RunResult chip = run({"--chip", "SH99X000"});
    EXPECT_EQ(chip.exitCode, 2) << chip.dump();
    EXPECT_TRUE(chip.has("Unknown chip \"SH99X000\".")) << chip.dump();

    const RunResult missing = run({"--chip", "SH79F161", "--load", file("absent.hex")});
    EXPECT_EQ(missing.exitCode, 2) << missing.dump();
    EXPECT_TRUE(missing.has("absent.hex")) << missing.dump();

    // A setting the command could not use is bad input: refused before any unit is searched.
    const RunResult setting = run({"--chip", "SH79F161", "--set", "SNEdit=0xZZ", "--run", "program"});
    EXPECT_EQ(setting.exitCode, 2) << setting.dump();
    EXPECT_TRUE(setting.has("Bad setting \"SNEdit=0xZZ\": '0xZZ' is not a valid integer value")) << setting.dump();
    EXPECT_FALSE(setting.has("Checking Device")) << setting.dump();
}

TEST_F(CommandLine, LineErrorsAreAbortedUnlessYesIsGiven) {
    QFile f(file("bad.hex"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(":0400000001020304F2\r\n:04000400050607080E\r\n:0400080009101112B8\r\n:00000001FF\r\n");
    f.close();
    const RunResult abort = run({"--chip", "SH79F161", "--load", file("bad.hex"), "--save", file("a.bin")});
    EXPECT_TRUE(abort.has("[prompt] Line 2 Data Error : 4. -> Abort")) << abort.dump();
    EXPECT_FALSE(abort.has("Line 3 Data Error")) << abort.dump();

    const RunResult yes = run({"--chip", "SH79F161", "--load", file("bad.hex"), "--yes", "--save", file("b.bin")});
    EXPECT_TRUE(yes.has("[prompt] Line 2 Data Error : 4. -> OK")) << yes.dump();
    EXPECT_EQ(yes.exitCode, 0) << yes.dump();
    // The third record was read after the operator chose OK.
    const std::vector<uint8_t> saved = ReadAll(file("b.bin"));
    ASSERT_EQ(saved.size(), 0x1000u) << "the job is at least 4 KiB";
    EXPECT_EQ(saved[8], 0x09);
}

}  // namespace
}  // namespace quilor::e2e
