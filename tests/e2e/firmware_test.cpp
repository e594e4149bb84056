// Firmware upgrades run by the program on simulated units: the automatic upgrade of a unit with
// older firmware and the re-search after it, "--run upgrade", a unit that falls silent or rejects
// a block in mid-upgrade (and what --run upgrade then says and returns), and firmware files the
// program refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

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
    // Why the unit is missing names the cause, not the firmware file.
    EXPECT_TRUE(r.has("C2: the upgrade failed, the unit's flash refused firmware block 1 of 4")) << r.dump();
    EXPECT_FALSE(r.has("did not start them")) << r.dump();
}

// The firmware file as the tool wrote it, changed by `change` and sealed again: the sum of what
// comes before it, where the program looks for it with the file's own PayloadLength.
void ChangeFirmwareFile(const QString& path, const std::function<void(QByteArray&)>& change) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    auto at = [&](int i) { return static_cast<uint8_t>(bytes[i]); };
    const uint16_t payload = static_cast<uint16_t>((at(23) | at(24) << 8) ^ (at(15) | at(16) << 8));
    const int sumAt = 3315 + (payload + 15) / 16 * 16 + 876;
    ASSERT_LE(sumAt + 4, bytes.size());
    uint32_t sum = 0;
    for (int i = 0; i < sumAt; ++i) sum += at(i);
    for (int i = 0; i < 4; ++i) bytes[sumAt + i] = static_cast<char>(sum >> (8 * i));
    file.seek(0);
    file.write(bytes);
}

// A firmware file the program refuses is bad input: --run upgrade ends with 2 before any unit is
// upgraded, and the unit keeps its firmware (a search afterwards finds it at its old version).
// Catches a file whose image has data in a fourth byte, which no unit gets, sent as a complete
// upgrade.
TEST_F(Firmware, RefusedFileIsBadInputAndNoUnitIsUpgraded) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
        QString refusal;
    };
    const Case cases[] = {
        {"a byte of the image changed, the sum not", nullptr, "refused: its sum is wrong!"},
        {"data in the fourth byte of a group", [](QByteArray& b) { b[3315 + 0x803] = static_cast<char>(b[3315 + 0x803] ^ 0x40); },
         "refused: its image has data in the fourth byte of a 4-byte group, which a unit is never sent, at offset 0x803!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(MakeFirmware(folder.path(), "V1.20"));
        const QString path = folder.path() + "/QLorSHX.FWR";
        if (c.change) {
            ChangeFirmwareFile(path, c.change);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            bytes[4000] = static_cast<char>(bytes[4000] ^ 0x10);  // inside the image
            file.seek(0);
            file.write(bytes);
        }
        SimProcess sim;
        ASSERT_TRUE(sim.start(2, folder.path(), {"--fault", "2:firmware=V1.00"}));
        const RunResult r = RunProgram(folder.path(), {"--run", "upgrade"});
        ASSERT_TRUE(r.finished) << r.dump();
        EXPECT_EQ(r.exitCode, 2) << r.dump();
        EXPECT_TRUE(r.has(c.refusal)) << r.dump();
        EXPECT_TRUE(r.has("--run upgrade needs a firmware file " + path + " the program takes; nothing was upgraded."))
            << r.dump();
        EXPECT_FALSE(r.has("开始升级")) << r.dump();
        const RunResult search = RunProgram(folder.path(), {"--run", "search"});
        EXPECT_EQ(search.exitCode, 0) << search.dump();
        EXPECT_TRUE(search.has("C2 找到设备：Quilor200SH V1.00, Sim!")) << search.dump();
        EXPECT_FALSE(search.has("开始升级")) << search.dump();
    }
}

// A unit whose flash refused a block during the search's own upgrade is left in its loader:
// --run upgrade fails naming it and the cause, and does not claim that no unit needed an
// upgrade. Trying again (a second run) upgrades it, and the summary counts what the search did.
TEST_F(Firmware, RunUpgradeFailsNamingTheUnitWhoseFlashRefusedABlockAndASecondRunUpgradesIt) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--fault", "2:firmware=V1.00", "--fault", "2:firmware-fail=2"}));
    const RunResult first = run({"--run", "upgrade", "--wait", "1"});
    ASSERT_TRUE(first.finished) << first.dump();
    EXPECT_EQ(first.exitCode, 1) << first.dump();
    EXPECT_TRUE(first.has("C2: the upgrade failed, the unit's flash refused firmware block 1 of 4 (Flash Memory错误！); "
                          "the unit waits in its loader (Quilor200XXX-XX). The firmware file is not at fault"))
        << first.dump();
    EXPECT_TRUE(first.has("Command failed on at least one unit.")) << first.dump();
    EXPECT_FALSE(first.has("none was upgraded")) << first.dump();

    const RunResult second = run({"--run", "upgrade", "--wait", "1"});
    ASSERT_TRUE(second.finished) << second.dump();
    EXPECT_EQ(second.exitCode, 0) << second.dump();
    EXPECT_TRUE(second.has("C2 Firmware 1 Upgrade Completed!")) << second.dump();
    EXPECT_TRUE(second.has("C2 找到设备：Quilor200SH V1.20, Sim!")) << second.dump();
    EXPECT_TRUE(second.has("Every unit runs firmware not older than the file's: the search upgraded 1 unit(s) (C2), "
                           "this command none"))
        << second.dump();
}

}  // namespace
}  // namespace quilor::e2e
