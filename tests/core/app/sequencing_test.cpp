// Arming and ending channels, the timed bars, the time-outs with their single retry, the start-up
// search of the one-second timer and the unattended close.
#include "core/app/sequencing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/app/file_lines.h"
#include "core/app/startup.h"
#include "core/fakes.h"
#include "core/link/identify.h"
#include "core/app/receive.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;

// The exact bytes that must leave the port when a time-out sends its retry; the test compares the
// whole frame, so any changed byte fails it.
const Bytes kProbe = {0xC0, 0xA3, 0xA5, 0x35, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Calls the tick handler directly, so no real time passes and the fake clock stands still: memo
// lines written many ticks later still read 14:05:09. One tick stands for 10 ms, as the 500 ms
// wait before a repeated search takes 50 of them.
void Ticks(Bench& b, int n) {
    for (int i = 0; i < n; ++i) Timer1Timer(b);
}

// The counters, retry flag and red bar are filled with stale values first, so the checks show that
// arming a channel resets them rather than finding them already clear.
TEST(StartChannelOperation, TimedAndUntimed) {
    BenchFixture f;
    Bench& b = f.b();
    b.ct.BlockDone[0] = 9;
    b.ct.RetryUsed[0] = 1;
    b.ct.BlockTotal[0] = 33;
    b.gauges[0] = Gauge{0, 100, GaugeColour::Red};
    StartChannelOperation(b, 500, true, 0);
    EXPECT_EQ(b.ct.BlockDone[0], 0);
    EXPECT_EQ(b.ct.Watchdog[0], 600);
    EXPECT_EQ(b.ct.Busy[0], 1);
    EXPECT_EQ(b.ct.RetryUsed[0], 0);
    EXPECT_EQ(b.ct.TimedGauge[0], 1);
    // The old maximum of 100 leaves room for the timed start position of 50; a smaller old range
    // would cut it.
    EXPECT_EQ(b.gauges[0].position, 50);
    EXPECT_EQ(b.gauges[0].maximum, 500);
    EXPECT_EQ(b.gauges[0].colour, GaugeColour::Blue);

    StartChannelOperation(b, 16, false, 0);
    EXPECT_EQ(b.ct.TimedGauge[0], 0);
    EXPECT_EQ(b.ct.BlockTotal[0], 16);
    EXPECT_EQ(b.gauges[0].position, 4);
    EXPECT_EQ(b.gauges[0].maximum, 16);
}

// The position is set before the new maximum, so the previous range limits it.
TEST(StartChannelOperation, PositionLimitedByThePreviousRange) {
    BenchFixture f;
    Bench& b = f.b();
    // An untimed bar would start at 4, but the old maximum of 2 holds it at 2. Below, a timed bar
    // that would start at 50 is held at 16 in the same way.
    b.gauges[1] = Gauge{2, 2, GaugeColour::Blue};
    StartChannelOperation(b, 64, false, 1);
    EXPECT_EQ(b.gauges[1].position, 2);
    EXPECT_EQ(b.gauges[1].maximum, 64);
    b.gauges[1] = Gauge{16, 16, GaugeColour::Blue};
    StartChannelOperation(b, 500, true, 1);
    EXPECT_EQ(b.gauges[1].position, 16);
    EXPECT_EQ(b.gauges[1].maximum, 500);
}

// The timed bar starts at 50 and gains one per tick: 50 + 449 = 499, and the next tick reaches the
// maximum of 500.
TEST(Timer1Timer, TimedBlankCheckBarReaches500After450TicksThenStands) {
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0, 1});
    StartChannelOperation(b, 500, true, 0);
    StartChannelOperation(b, 8, false, 1);
    Ticks(b, 449);
    EXPECT_EQ(b.gauges[0].position, 499);
    Ticks(b, 1);
    EXPECT_EQ(b.gauges[0].position, 500);
    // This brings the total to 590 ticks, past the end of the bar but short of the 600 of the
    // watchdog, so the channel must still be busy with its bar standing full.
    Ticks(b, 140);
    EXPECT_EQ(b.gauges[0].position, 500);
    EXPECT_EQ(b.ct.Busy[0], 1);
    EXPECT_EQ(b.gauges[1].position, 4) << "an untimed bar does not move with the clock";
    // A bar that is not busy does not move either.
    b.ct.Busy[0] = 0;
    // A position well below the maximum, so that a wrong move would show; at 500 the limit would
    // hide it.
    b.gauges[0].position = 60;
    Ticks(b, 10);
    EXPECT_EQ(b.gauges[0].position, 60);
}

// Each pass starts with the colour opposite to the expected one, so the colour has to be set by
// the call. The bar is filled to its maximum on failure too; only the colour tells the two ends
// apart.
TEST(FinishChannel, FailedAndOk) {
    for (bool failed : {true, false}) {
        BenchFixture f;
        Bench& b = f.b();
        b.ct.Busy[3] = 1;
        b.ct.RetryUsed[3] = 1;
        b.ct.ChannelState[3] = state::Erase;
        b.gauges[3] = Gauge{100, 800, failed ? GaugeColour::Blue : GaugeColour::Red};
        FinishChannel(b, failed, 3);
        EXPECT_EQ(b.ct.Busy[3], 0);
        EXPECT_EQ(b.ct.RetryUsed[3], 0);
        EXPECT_EQ(b.ct.ChannelState[3], state::StateFinished);
        EXPECT_EQ(b.gauges[3].position, 800);
        EXPECT_EQ(b.gauges[3].colour, failed ? GaugeColour::Red : GaugeColour::Blue);
    }
}

TEST(HandleTimeout, ConnectedChannelFailsAtOnce) {
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0, 1});
    b.ct.ChannelState[0] = state::Program;
    StartChannelOperation(b, 16, false, 0);
    // The watchdog is armed with 600, so tick 599 must leave the channel busy and silent, and tick
    // 600 ends it.
    Ticks(b, 599);
    EXPECT_EQ(b.ct.Busy[0], 1);
    EXPECT_TRUE(f.op.memo.empty());
    Ticks(b, 1);
    EXPECT_EQ(b.ct.Busy[0], 0);
    ASSERT_EQ(f.op.memo.size(), 1u);
    EXPECT_EQ(f.op.memo[0], "> 14:05:09 C1 命令执行操作超时！");
    EXPECT_EQ(b.gauges[0].colour, GaugeColour::Red);
    EXPECT_EQ(b.gauges[0].position, 16);
    EXPECT_EQ(b.ct.ChannelState[0], state::StateFinished);
    EXPECT_TRUE(f.ports.sent.empty()) << "no retry for a connected channel";
    // Far longer than another watchdog period: an ended channel must not time out again and add a
    // second line.
    Ticks(b, 2000);
    EXPECT_EQ(f.op.memo.size(), 1u);
}

// A busy channel whose unit went away gets one identify probe at its first time-out, and fails at
// the next one.
TEST(HandleTimeout, UnconnectedChannelRetriesOnceWithTheProbe) {
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {2});
    b.ct.ChannelState[2] = state::Verify;
    // The channel is armed while still connected and loses its connection only afterwards, which
    // is the state that earns a retry instead of an immediate failure.
    StartChannelOperation(b, 16, false, 2);
    b.ct.Connected[2] = 0;  // what the hang-up does (its port stays open here, so the probe can be seen)
    Ticks(b, 600);
    ASSERT_EQ(f.ports.sent.size(), 1u);
    EXPECT_EQ(f.ports.sent[0].ch, 2);
    EXPECT_EQ(f.ports.sent[0].bytes, kProbe);
    EXPECT_TRUE(f.op.memo.empty());
    EXPECT_EQ(b.ct.Busy[2], 1);
    EXPECT_EQ(b.ct.RetryUsed[2], 1);
    // The retry waits 500 ticks for an answer before failing.
    Ticks(b, 499);
    EXPECT_EQ(b.ct.Busy[2], 1);
    Ticks(b, 1);
    EXPECT_EQ(f.ports.sent.size(), 1u) << "one retry only";
    ASSERT_EQ(f.op.memo.size(), 1u);
    EXPECT_EQ(f.op.memo[0], "> 14:05:09 C3 命令执行操作超时！");
    EXPECT_EQ(b.gauges[2].colour, GaugeColour::Red);
    EXPECT_EQ(b.gauges[2].position, b.gauges[2].maximum);
    EXPECT_EQ(b.ct.ChannelState[2], state::StateFinished);
}

// A firmware upgrade is restarted once at its first time-out (here without a firmware file, so
// nothing is sent) and fails at the next.
TEST(HandleTimeout, FirmwareUpgradeGetsOneRestart) {
    // Unlike an ordinary command, an upgrade gets its second chance although the channel is still
    // connected; the channel state decides it. A watchdog of 1 makes the very first tick the
    // time-out, without 600 ticks of waiting.
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0});
    b.ct.Busy[0] = 1;
    b.ct.ChannelState[0] = state::StateFirmware;
    b.ct.Watchdog[0] = 1;
    Timer1Timer(b);
    EXPECT_EQ(b.ct.RetryUsed[0], 1);
    EXPECT_TRUE(f.op.memo.empty());
    EXPECT_EQ(b.ct.Busy[0], 1);
    Ticks(b, 499);
    EXPECT_EQ(b.ct.Busy[0], 1) << "the restart waits 500 ticks";
    Ticks(b, 1);
    EXPECT_EQ(b.ct.Busy[0], 0);
    EXPECT_EQ(f.op.memo, std::vector<std::string>{"> 14:05:09 C1 命令执行操作超时！"});
}

TEST(HandleTimeout, HangupInTheMiddleOfACommandEndsItWithoutATimeout) {
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0, 1});
    StartChannelOperation(b, 16, false, 1);
    OnHangup(b, 1);
    EXPECT_EQ(b.ct.Busy[1], 0);
    // Longer than the first time-out and the retry's wait together (600 + 500), so a channel left
    // armed would have shown both a probe and a time-out line. The single memo line comes from the
    // hang-up.
    Ticks(b, 3000);
    ASSERT_EQ(f.op.memo.size(), 1u);
    EXPECT_NE(f.op.memo[0].find("C2 Port"), std::string::npos) << f.op.memo[0];
    EXPECT_TRUE(f.ports.sent.empty()) << "the probe went to a closed port";
    EXPECT_EQ(b.ct.Connected[0], 1);
}

// A pending search waits while an upgrade is marked busy, so a lost port has to clear that mark as
// well as the busy flag, or the search would never start.
TEST(HandleTimeout, HangupInMidUpgradeNoLongerHoldsUpTheResearch) {
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0});
    b.ct.Busy[0] = 1;
    b.ct.FirmwareBusy[0] = 1;
    b.ct.ChannelState[0] = state::StateFirmware;
    OnHangup(b, 0);
    EXPECT_EQ(b.ct.Busy[0], 0);
    EXPECT_EQ(b.ct.FirmwareBusy[0], 0);
}

TEST(HandleTimeout, AnswerToTheRetryReloadsTheWatchdog) {
    BenchFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0});
    StartChannelOperation(b, 16, false, 0);
    b.ct.Connected[0] = 0;
    Ticks(b, 600);
    ASSERT_EQ(f.ports.sent.size(), 1u);
    test::Deliver(b, 0, test::Frame(test::IdentifyBody("Quilor200SH V1.10")));
    EXPECT_EQ(b.ct.Connected[0], 1);
    EXPECT_EQ(b.ct.Watchdog[0], 500) << "the identification's reload follows the bytes' 1000";
}

struct SearchStart : BenchFixture {
    explicit SearchStart(std::vector<std::string> args = {}) {
        // The settings file must exist before FormShow runs, because the two ports listed in it
        // give the channel count of 2.
        std::ofstream(dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=COM1\nDEV2=COM2\n";
        FormShow(b(), args);
    }
    void Identify(int ch) { test::Deliver(b(), ch, test::Frame(test::IdentifyBody("Quilor200SH V1.10"))); }
};

TEST(Timer2Timer, StartupSearchThenDisablesOnceAllUnitsAreFound) {
    SearchStart f;
    Bench& b = f.b();
    EXPECT_TRUE(b.SearchPending);
    EXPECT_TRUE(b.Timer2Enabled);
    EXPECT_EQ(b.ChannelCount, 2);
    Timer2Timer(b);
    EXPECT_FALSE(b.SearchPending);
    EXPECT_EQ(f.ports.openCalls.size(), 2u);
    // Opening the ports does not send the probes at once; they go out during the following ticks,
    // one for each port.
    Ticks(b, 20);
    EXPECT_EQ(f.ports.sent.size(), 2u);
    f.Identify(0);
    Timer2Timer(b);
    EXPECT_TRUE(b.Timer2Enabled) << "one of two units found";
    EXPECT_EQ(f.ports.openCalls.size(), 2u) << "the search runs once";
    f.Identify(1);
    Timer2Timer(b);
    EXPECT_FALSE(b.Timer2Enabled);
    EXPECT_EQ(f.op.infoBoxes.size(), 1u) << "only the firmware-file box of the start-up";
}

TEST(Timer2Timer, DisabledTimerDoesNothing) {
    BenchFixture f;
    f.b().SearchPending = true;
    f.b().Timer2Enabled = false;
    Timer2Timer(f.b());
    EXPECT_TRUE(f.b().SearchPending);
}

TEST(Timer2Timer, MissingProjectFileOfTheUnattendedDownload) {
    SearchStart f({"/nonexistent/job.ptv", "OFF"});
    Bench& b = f.b();
    Timer2Timer(b);
    Ticks(b, 20);
    f.Identify(0);
    f.Identify(1);
    // Drops the boxes shown during start-up, so the comparison below sees only what the second
    // timer call adds.
    f.op.infoBoxes.clear();
    Timer2Timer(b);
    EXPECT_FALSE(b.Timer2Enabled);
    EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"File of /nonexistent/job.ptv is not found!"});
    EXPECT_TRUE(f.op.hasLineContaining("File of /nonexistent/job.ptv is not found!"));
}

TEST(Timer2Timer, ResearchAfterTheLastFirmwareUpgradeEnds) {
    BenchFixture f;
    Bench& b = f.b();
    std::ofstream(f.dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=COM1\nDEV2=COM2\n";
    b.ChannelCount = 2;
    b.FoundCount = 1;
    b.Timer2Enabled = true;
    b.ResearchPending = true;
    // The upgrade runs on the second channel, so looking at the first one alone would not hold the
    // search back.
    b.ct.FirmwareBusy[1] = 1;
    Timer2Timer(b);
    // Twice the 500 ms wait: had the wait begun despite the running upgrade, the ports would be
    // open by now.
    Ticks(b, 100);
    EXPECT_TRUE(b.ResearchPending);
    EXPECT_TRUE(f.ports.openCalls.empty());
    b.ct.FirmwareBusy[1] = 0;
    Timer2Timer(b);
    EXPECT_FALSE(b.ResearchPending);
    Ticks(b, 49);
    EXPECT_TRUE(f.ports.openCalls.empty()) << "500 ms pass first";
    Ticks(b, 2);  // the search follows on the tick that ends the wait
    EXPECT_EQ(f.ports.openCalls.size(), 2u);
    EXPECT_EQ(b.ct.ChannelState[0], state::StateIdle);
}

TEST(Timer1Timer, AutoCloseWritesResDwWhenEveryFoundUnitIsDone) {
    BenchFixture f;
    Bench& b = f.b();
    b.AutoClose = true;
    // With 3 of 4 units done nothing may be written or closed; the result file and the close
    // request come on the first tick that finds the counts equal.
    b.FoundCount = 4;
    b.DownloadDoneCount = 3;
    Ticks(b, 5);
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("ResDW.Txt")));
    EXPECT_EQ(f.op.closeRequests, 0);
    b.DownloadDoneCount = 4;
    Timer1Timer(b);
    EXPECT_EQ(test::FileLines(f.dir.file("ResDW.Txt")), std::vector<std::string>{"Download Success"});
    EXPECT_EQ(f.op.closeRequests, 1);
    Ticks(b, 5);
    EXPECT_EQ(f.op.closeRequests, 1) << "asked once";
}

TEST(Timer1Timer, NoAutoCloseWithoutTheFlagOrWithoutDownloads) {
    BenchFixture f;
    Bench& b = f.b();
    b.FoundCount = 2;
    b.DownloadDoneCount = 2;
    Ticks(b, 3);
    // The first half had equal counts of 2 without the flag. Now the flag is set but both counts
    // are 0: they are equal too, yet no download took place, so success must not be reported.
    b.AutoClose = true;
    b.FoundCount = 0;
    b.DownloadDoneCount = 0;
    Ticks(b, 3);
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("ResDW.Txt")));
    EXPECT_EQ(f.op.closeRequests, 0);
}

}  // namespace
}  // namespace quilor
