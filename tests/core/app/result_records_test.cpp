// Result records: every kind of channel result (each command's end, a unit's failure code, a
// time-out, a lost port, the stand-alone OK and NG reports) reaches the recorder once, with the
// fields a factory asks for.
#include "core/bench/result_records.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/bench/bench.h"
#include "core/app/batch.h"
#include "core/app/dispatch.h"
#include "core/settings/gather.h"
#include "core/app/sequencing.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/identify.h"
#include "core/app/receive.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::Bytes;

constexpr uint8_t kSeries16xx = 1;
constexpr int64_t kStartMs = 1739541909000;

struct RecordFixture : test::BenchFixture {
    RecordFixture() {
        b().recorder = &recorder;
        b().StationName = "bench-7";
        ApplyChip(b(), kSeries16xx, "SH79F161");
        test::ConnectChannels(*this, {0, 1}, 2);
        b().PortList = {"PORT0", "PORT1"};
        b().records[0].unitName = "Quilor200SH V2.10";
        b().records[1].unitName = "Quilor200SH V2.07";
        b().ImageLoaded = true;
        b().ObjectFileName = "motor.hex";
        b().img.DataSizeKiB = 8;
        for (size_t i = 0; i < 8192; ++i) b().img.MainBuffer[i] = static_cast<uint8_t>(i * 31 + 1);
        b().img.ChipCrc16 = 0x1234;
        b().img.ChipAcc16 = 0xABCD;
        b().img.ChipChecksum32 = 0x0012ABCD;
        GatherSettings(b());
    }
    void Answer(int ch, uint8_t status) { test::Deliver(b(), ch, test::StatusReply(status)); }
    void AnswerData(int ch, size_t offset, size_t n = 4096) {
        const auto& m = b().img.MainBuffer;
        test::Deliver(b(), ch, test::DataReply(Bytes(m.begin() + static_cast<std::ptrdiff_t>(offset),
                                                      m.begin() + static_cast<std::ptrdiff_t>(offset + n))));
    }
    void Later(int64_t ms) { clock.nowMs += ms; }
    test::RecordingRecorder recorder;
};

// The fields every record of a command carries, whatever its result.
void ExpectCommandFields(const ResultRecord& r, int channel, const char* unit, const char* version) {
    EXPECT_EQ(r.station, "bench-7");
    EXPECT_EQ(r.channel, channel);
    EXPECT_EQ(r.unitName, unit);
    EXPECT_EQ(r.unitVersion, version);
    EXPECT_EQ(r.chip, "SH79F161");
    EXPECT_EQ(r.job, "motor.hex");
    EXPECT_EQ(r.chipCrc16, 0x1234);
    EXPECT_EQ(r.chipAcc16, 0xABCD);
    EXPECT_EQ(r.chipChecksum32, 0x0012ABCDu);
}

struct CommandCase {
    const char* name;
    std::function<void(Bench&)> command;
    std::function<void(RecordFixture&)> replies;  // on channel 0 only; channel 1 gets no answer
    const char* operation;
};

// Every command ends in one OK record per channel that answered, named after the command.
TEST(ResultRecords, EachCommandEndsInOneOkRecord) {
    const CommandCase cases[] = {
        {"blank", SpdBtnBlankChkClick, [](RecordFixture& f) { f.Answer(0, 0); }, "blank"},
        {"erase", SpdBtnEraseClick, [](RecordFixture& f) { f.Answer(0, 0); }, "erase"},
        {"program", SpdBtnProgClick, [](RecordFixture& f) { f.Answer(0, 0); f.Answer(0, 6); }, "program"},
        {"verify", SpdBtnVerifyClick, [](RecordFixture& f) { f.AnswerData(0, 0); f.AnswerData(0, 4096); }, "verify"},
        {"write-user", SpdBtnPrgLockClick, [](RecordFixture& f) { f.Answer(0, 0); }, "write-user"},
        {"download", SpdBtnDownLoadClick, [](RecordFixture& f) { for (int i = 0; i < 3; ++i) f.Answer(0, 0); },
         "download"},
        {"auto", AutoSpdBtnClick,
         [](RecordFixture& f) {
             f.Answer(0, 0);  // blank
             f.Answer(0, 0);  // program blocks 0 and 4
             f.Answer(0, 0);
             f.AnswerData(0, 0);  // verification
             f.AnswerData(0, 4096);
             f.Answer(0, 0);  // user/option block
         },
         "auto"},
        {"read-option", ReadOptionBytes1Click, [](RecordFixture& f) { f.AnswerData(0, 0, 8); }, "read-option"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFixture f;
        c.command(f.b());
        f.Later(2500);
        c.replies(f);
        ASSERT_EQ(f.recorder.records.size(), 1u);
        const ResultRecord& r = f.recorder.records[0];
        ExpectCommandFields(r, 1, "Quilor200SH V2.10", "V2.10");
        EXPECT_EQ(r.operation, c.operation);
        EXPECT_EQ(r.resultCode, 0);
        EXPECT_EQ(r.resultText, "操作成功！");
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.timeUtcMs, kStartMs + 2500);
        EXPECT_EQ(r.durationMs, 2500);
        EXPECT_FALSE(r.hasSerial) << "the serial-number feature is off";
    }
}

struct FailureCase {
    const char* name;
    std::function<void(RecordFixture&)> run;  // on channel 1
    int code;
    const char* text;
    const char* operation;
};

TEST(ResultRecords, FailuresCarryTheirCodeAndText) {
    const FailureCase cases[] = {
        {"unit error code", [](RecordFixture& f) { AutoSpdBtnClick(f.b()); f.Answer(1, 0); f.Answer(1, 0x2C); },
         0x2C, "Flash Memory错误！", "auto"},
        {"chip not blank", [](RecordFixture& f) { SpdBtnBlankChkClick(f.b()); f.Answer(1, 21); }, 21, "芯片未擦除！",
         "blank"},
        {"verification mismatch",
         [](RecordFixture& f) {
             f.op.answerYes = false;
             SpdBtnVerifyClick(f.b());
             test::Deliver(f.b(), 1, test::DataReply(Bytes(4096, 0xEE)));
         },
         49, "数据校验错误！", "verify"},
        {"time-out",
         [](RecordFixture& f) {
             SpdBtnEraseClick(f.b());
             f.Answer(0, 0);
             for (int i = 0; i < 1000 && f.b().ct.Busy[1]; ++i) Timer1Timer(f.b());
         },
         kResultTimeout, "命令执行操作超时！", "erase"},
        {"port lost", [](RecordFixture& f) { SpdBtnProgClick(f.b()); f.Answer(0, 0); f.Answer(0, 0); OnHangup(f.b(), 1); },
         kResultPortLost, "Port PORT1 lost", "program"},
        {"cut off by the operator's search",
         [](RecordFixture& f) { AutoSpdBtnClick(f.b()); f.Answer(1, 0); BitBtnFindDevClick(f.b()); },
         kResultCutOff, "Cut off by a device search", "auto"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFixture f;
        c.run(f);
        const ResultRecord* failed = nullptr;
        int onChannel2 = 0;
        for (const ResultRecord& r : f.recorder.records)
            if (r.channel == 2) {
                failed = &r;
                ++onChannel2;
            }
        ASSERT_EQ(onChannel2, 1);
        ExpectCommandFields(*failed, 2, "Quilor200SH V2.07", "V2.07");
        EXPECT_EQ(failed->resultCode, c.code);
        EXPECT_EQ(failed->resultText, c.text);
        EXPECT_EQ(failed->operation, c.operation);
        EXPECT_FALSE(failed->ok);
    }
}

// Catches a device search pressed while a command runs that reset the channels as if nothing had
// run: the run then had a channel with no result and a blue bar, which the console's rule counted
// as OK. The channel cut off is a failed channel of its run; one that ended before keeps its result.
TEST(ResultRecords, SearchDuringARunFailsTheChannelsItCutsOff) {
    RecordFixture f;
    SpdBtnProgClick(f.b());
    const std::vector<int> started = BusyChannels(f.b());
    ASSERT_EQ(started, (std::vector<int>{0, 1}));
    f.Answer(0, 0);
    f.Answer(0, 6);  // C1 has ended well; C2 has not answered yet
    ASSERT_EQ(f.b().ct.Busy[1], 1);
    BitBtnFindDevClick(f.b());

    ASSERT_EQ(f.recorder.records.size(), 2u);
    EXPECT_TRUE(f.recorder.records[0].ok);
    const ResultRecord& cut = f.recorder.records[1];
    EXPECT_EQ(cut.channel, 2);
    EXPECT_EQ(cut.operation, "program");
    EXPECT_EQ(cut.resultCode, kResultCutOff);
    EXPECT_FALSE(cut.ok);
    EXPECT_TRUE(f.op.hasLineContaining("C2 The device search cut the command off: it has failed!"));
    EXPECT_FALSE(f.op.hasLineContaining("C1 The device search cut"));
    EXPECT_EQ(f.b().records[1].outcome, ChannelOutcome::Failed);
    EXPECT_FALSE(CommandSucceeded(f.b(), "program", started)) << "the console's run ends with status 1";
    EXPECT_EQ(f.b().gauges[1].colour, GaugeColour::Red) << "the bar of the channel cut off is not blue";
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Blue);
    // A search with nothing running records nothing.
    BitBtnFindDevClick(f.b());
    EXPECT_EQ(f.recorder.records.size(), 2u);
}

// Catches the console's success rule reading the bars: a started channel whose command ended
// without a result did not end well, however blue and full its bar is.
TEST(ResultRecords, TheSuccessRuleReadsTheResultsNotTheBars) {
    RecordFixture f;
    SpdBtnProgClick(f.b());
    const std::vector<int> started = BusyChannels(f.b());
    f.Answer(0, 0);
    f.Answer(0, 6);
    f.Answer(1, 0);
    f.Answer(1, 6);
    ASSERT_TRUE(CommandSucceeded(f.b(), "program", started));
    SpdBtnProgClick(f.b());
    f.Answer(0, 0);
    f.Answer(0, 6);
    // C2's command ends with no result at all; its bar is the blue, full bar of an end.
    f.b().ct.Busy[1] = 0;
    f.b().gauges[1] = Gauge{64, 64, GaugeColour::Blue};
    EXPECT_FALSE(CommandSucceeded(f.b(), "program", started));
}

// With the serial-number feature on, every chip an automatic run or a program command writes
// takes the next number (start, start + increment, ...); reads and checks take none.
TEST(ResultRecords, SerialNumbersFollowOneAnotherAcrossChannelsAndRuns) {
    RecordFixture f;
    f.b().settings.CheckBoxSN = true;
    f.b().settings.SNEdit = "0x00001000";
    f.b().settings.GainEdit = "0x02";
    for (int run = 0; run < 2; ++run) {
        AutoSpdBtnClick(f.b());
        for (int ch = 0; ch < 2; ++ch) {
            f.Answer(ch, 0);
            f.Answer(ch, 0);
            f.Answer(ch, 0);
            f.AnswerData(ch, 0);
            f.AnswerData(ch, 4096);
            f.Answer(ch, 0);
        }
    }
    SpdBtnBlankChkClick(f.b());
    f.Answer(0, 0);
    ASSERT_EQ(f.recorder.records.size(), 5u);
    const uint32_t expected[] = {0x1000, 0x1002, 0x1004, 0x1006};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.recorder.records[i].hasSerial);
        EXPECT_EQ(f.recorder.records[i].serial, expected[i]) << i;
    }
    EXPECT_FALSE(f.recorder.records[4].hasSerial) << "a blank check writes no chip";
    // A new start value counts from itself again.
    f.b().settings.SNEdit = "0x00000001";
    AutoSpdBtnClick(f.b());
    f.Answer(0, 0x2C);
    ASSERT_EQ(f.recorder.records.size(), 6u);
    EXPECT_EQ(f.recorder.records[5].serial, 1u);
}

struct StandAloneCase {
    uint8_t result;
    bool ok;
    const char* text;
};

// A unit working alone reports its chips; each end is a stand-alone record of the job this program
// downloaded to it, timed from the run's first stage report.
TEST(ResultRecords, StandAloneReportsOkAndNg) {
    const StandAloneCase cases[] = {{6, true, "Successed !"}, {0x31, false, "Failed : Error=0x31!"}};
    for (const StandAloneCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        RecordFixture f;
        SpdBtnDownLoadClick(f.b());
        for (int i = 0; i < 3; ++i) f.Answer(1, 0);
        ASSERT_EQ(f.recorder.records.size(), 1u);
        EXPECT_EQ(f.recorder.records[0].operation, "download");
        // The window's job changes afterwards; the unit keeps the downloaded one.
        f.b().ObjectFileName = "other.hex";
        f.b().img.ChipCrc16 = 0x5555;
        f.b().ct.ChannelState[1] = state::StateIdle;
        test::Deliver(f.b(), 1, test::Frame(test::StatusReportBody(0x10, 0)));
        f.Later(1800);
        test::Deliver(f.b(), 1, test::Frame(test::StatusReportBody(0xF0, c.result)));
        ASSERT_EQ(f.recorder.records.size(), 2u);
        const ResultRecord& r = f.recorder.records[1];
        EXPECT_EQ(r.station, "bench-7");
        EXPECT_EQ(r.channel, 2);
        EXPECT_EQ(r.unitName, "Quilor200SH V2.07");
        EXPECT_EQ(r.chip, "SH79F161");
        EXPECT_EQ(r.job, "motor.hex");
        EXPECT_EQ(r.chipCrc16, 0x1234);
        EXPECT_EQ(r.operation, "stand-alone");
        EXPECT_EQ(r.resultCode, c.result);
        EXPECT_EQ(r.resultText, c.text);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.durationMs, 1800);
        EXPECT_EQ(r.ok ? f.b().ct.OkCount[1] : f.b().ct.NgCount[1], 1) << "the record counts as the tally does";
    }
}

// A unit that nobody downloaded a job to still reports: the row names no job.
TEST(ResultRecords, StandAloneReportOfAnUnknownJobNamesNone) {
    RecordFixture f;
    test::Deliver(f.b(), 0, test::Frame(test::StatusReportBody(0xF0, 6)));
    ASSERT_EQ(f.recorder.records.size(), 1u);
    EXPECT_EQ(f.recorder.records[0].job, "");
    EXPECT_EQ(f.recorder.records[0].chip, "");
    EXPECT_EQ(f.recorder.records[0].durationMs, 0);
}

// Without a recorder the results are shown and counted as before.
TEST(ResultRecords, NoRecorderChangesNothing) {
    RecordFixture f;
    f.b().recorder = nullptr;
    SpdBtnBlankChkClick(f.b());
    f.Answer(0, 0);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
    EXPECT_TRUE(f.recorder.records.empty());
}

}  // namespace
}  // namespace quilor
