// Firmware upgrades run by the program on simulated units: the automatic upgrade of a unit with
// older firmware and the re-search after it, "--run upgrade", a unit that falls silent or rejects
// a block in mid-upgrade, and a damaged firmware file.
#include <gtest/gtest.h>

#include <QFile>

#include "harness.h"

namespace quilor::e2e {
namespace {

class Firmware : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(MakeFirmware(dir.path(), "V1.20"));
    }
    RunResult run(const QStringList& args) { return RunProgram(dir.path(), args); }
    static int IndexOf(const RunResult& r, const QString& text, int from = 0) {
        for (int i = from; i < r.lines.size(); ++i)
            if (r.lines[i].contains(text)) return i;
        return -1;
    }
    QTemporaryDir dir;
};

TEST_F(Firmware, OnlyTheOlderUnitIsUpgradedThenAllThreeAreFoundWithTheNewVersion) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:firmware=V1.00"}));
    const RunResult r = run({"--run", "search"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_FALSE(r.has("[message]")) << r.dump();
    EXPECT_EQ(r.count("开始升级编程器固件"), 1) << r.dump();
    const int completed = IndexOf(r, "C2 Firmware 1 Upgrade Completed!");
    ASSERT_GE(completed, 0) << r.dump();
    EXPECT_GT(IndexOf(r, "C2 开始升级编程器固件......"), -1) << r.dump();
    // The re-search finds every unit, the upgraded one with the file's version.
    for (int ch = 1; ch <= 3; ++ch)
        EXPECT_GT(IndexOf(r, QString("C%1 找到设备：Quilor200SH V1.20, Sim!").arg(ch), completed), completed)
            << ch << "\n"
            << r.dump();
    EXPECT_FALSE(r.has("C2 找到设备：Quilor200SH V1.00")) << r.dump();
}

TEST_F(Firmware, RunUpgradeUpgradesExactlyTheFoundUnits) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:silent"}));
    // --force: the units run the file's version already, which the console's upgrade leaves alone.
    const RunResult r = run({"--run", "upgrade", "--force", "--wait", "1"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("C1 Firmware 1 Upgrade Completed!")) << r.dump();
    EXPECT_TRUE(r.has("C3 Firmware 1 Upgrade Completed!")) << r.dump();
    EXPECT_FALSE(r.has("C2 开始升级")) << r.dump();
    EXPECT_EQ(r.count("开始升级编程器固件"), 2) << r.dump();
    const int completed = IndexOf(r, "Firmware 1 Upgrade Completed!");
    EXPECT_GT(IndexOf(r, "C1 找到设备", completed), completed) << r.dump();
    EXPECT_GT(IndexOf(r, "C3 找到设备", completed), completed) << r.dump();
}

TEST_F(Firmware, UnitSilentInMidUpgradeRestartsOnceFromBlockZero) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--fault", "2:firmware=V1.00", "--fault", "2:firmware-silent=1"}));
    const RunResult r = run({"--run", "search"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_EQ(r.count("C2 开始升级编程器固件......"), 2) << r.dump();
    EXPECT_EQ(r.count("C2 Firmware 1 Upgrade Completed!"), 1) << r.dump();
    EXPECT_FALSE(r.has("命令执行操作超时")) << r.dump();
    EXPECT_TRUE(r.has("C2 找到设备：Quilor200SH V1.20, Sim!")) << r.dump();
}

// A rejected block ends the upgrade as a failure; the unit, left in its loader, is not upgraded
// over and over by the re-search.
TEST_F(Firmware, RejectedBlockFailsTheUpgradeAndTheUnitIsNotUpgradedAgain) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--fault", "2:firmware=V1.00", "--fault", "2:firmware-fail=2"}));
    const RunResult r = run({"--run", "search", "--wait", "1"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has(
        "C2 Firmware 1 Upgrade Failed! 1 of 4 blocks not accepted, the first (block 1): Flash Memory错误！"))
        << r.dump();
    EXPECT_FALSE(r.has("Upgrade Completed")) << r.dump();
    // The upgrade's own end: C2's bar full and red (the re-search after it starts the bars anew).
    const int failed = IndexOf(r, "C2 Firmware 1 Upgrade Failed!");
    const int bar = IndexOf(r, "[gauge C2]", failed);
    ASSERT_GT(bar, failed) << r.dump();
    EXPECT_TRUE(r.lines[bar].endsWith("4/4 red")) << r.lines[bar].toStdString() << "\n" << r.dump();
    EXPECT_TRUE(r.has("C2 Quilor200XXX-XX still waits for its firmware after the upgrade!")) << r.dump();
    EXPECT_EQ(r.count("C2 开始升级编程器固件"), 1) << r.dump();
}

TEST_F(Firmware, DamagedFileGivesNoUpgradeAtAll) {
    QFile file(dir.path() + "/QLorSHX.FWR");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[4000] = static_cast<char>(bytes[4000] ^ 0x10);  // inside the image: the sum no longer matches
    file.seek(0);
    file.write(bytes);
    file.close();
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--fault", "2:firmware=V1.00"}));
    const RunResult r = run({"--run", "upgrade"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("[message] No Device is Connected!")) << r.dump();
    EXPECT_FALSE(r.has("开始升级")) << r.dump();
    EXPECT_TRUE(r.has("C2 找到设备：Quilor200SH V1.00, Sim!")) << r.dump();
}

}  // namespace
}  // namespace quilor::e2e
