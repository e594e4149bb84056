// The operation commands of the main window: their refusals, the channels they start, the flags
// they set on those channels, and the address dialog with its read.
#include "core/app/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;

// The series numbers go to ApplyChip together with a chip name. The first belongs to the fixture's
// default chip, the second to the chip of the OTP case.
constexpr uint8_t kSeries16xx = 1;
constexpr uint8_t kSeriesSh77p = 5;

// A bench on which the table's commands can start: chip chosen, image marked as loaded, units on
// channels 0 to 2. Each constructor argument takes one of these conditions away, so a test shows
// in its first line what is missing.
struct DispatchFixture : BenchFixture {
    DispatchFixture(bool chip = true, bool data = true, std::initializer_list<int> units = {0, 1, 2},
                    int channelCount = 3) {
        if (chip) ApplyChip(b(), kSeries16xx, "SH79F161");
        // Set after the chip choice, so the flag has the requested value whatever that choice does
        // to it. Only the flag and the size are set; no image file is loaded, as these tests look
        // at commands and not at data bytes.
        b().ImageLoaded = data;
        b().img.DataSizeKiB = 8;
        test::ConnectChannels(*this, units, channelCount);
        // Drops what the set-up itself wrote, so a test can demand an empty memo or exactly one
        // box after its click.
        op.memo.clear();
        op.infoBoxes.clear();
    }
    // Lists channels in sending order and folds only neighbouring repeats: packets to 0, 0, 1, 0
    // give 0, 1, 0. Comparing with {0, 1, 2} therefore also checks the order of the starts and
    // that no channel is returned to later.
    std::vector<int> ChannelsSentTo() const {
        std::vector<int> out;
        for (const auto& p : ports.sent)
            if (out.empty() || out.back() != p.ch) out.push_back(p.ch);
        return out;
    }
    // Reads the last packet, which is the first one only as long as the channel has been sent a
    // single packet.
    int FirstCommand(int ch) const { return test::LastSent(ports, ch).command(); }
};

struct CommandCase {
    const char* name;
    // Also serves as the row's identity: the busy test compares it to pick out one command.
    void (*click)(Bench&);
    // When false, the command must start without an image, not merely skip the message.
    bool needsData;
    // Such a command uses channel 0 even if other units are connected, and it is refused when
    // channel 0 has none.
    bool channel0Only;
    int command;  // the first packet: command code and parameter (-1: the random scramble key)
    int parameter;
};

// Some rows share a first packet. 自动 and 查空 both open with 0x93 and 5 on the default chip, and are
// told apart by the AutoRun flag in a later test; 校验 and Read Chip Memory both send 0x9B and 0,
// and differ in the channels they use.
const CommandCase kCommands[] = {
    {"下载", SpdBtnDownLoadClick, true, false, 0x53, -1},
    {"自动", AutoSpdBtnClick, true, false, 0x93, 5},
    {"查空", SpdBtnBlankChkClick, false, false, 0x93, 5},
    {"擦除", SpdBtnEraseClick, false, false, 0x93, 3},
    {"编程", SpdBtnProgClick, true, false, 0x95, 0},
    {"校验", SpdBtnVerifyClick, true, false, 0x9B, 0},
    {"写用户数据", SpdBtnPrgLockClick, false, false, 0x96, 0},
    {"Read Chip Memory", ReadChipMemory1Click, false, true, 0x9B, 0},
    {"Read EEP Data", ReadEepData1Click, false, true, 0x9D, 0},
    {"Read Product Block", ReadChipInfoBlk1Click, false, true, 0x93, 55},
    {"Read Customer Block", ReadCustomerBlock1Click, false, true, 0x9C, 0},
    {"Read Option Bytes", ReadOptionBytes1Click, false, true, 0x93, 83},
    {"Read Password/Row Lines", ReadPasswordRowLines1Click, false, true, 0x93, 85},
};

// Each started channel got exactly the command's first packet, and no other channel got any.
void ExpectFirstPackets(const DispatchFixture& f, const CommandCase& c) {
    // Assumes units on channels 0 to 2, so callers must keep the fixture's default units.
    const std::vector<int> channels = c.channel0Only ? std::vector<int>{0} : std::vector<int>{0, 1, 2};
    EXPECT_EQ(f.ChannelsSentTo(), channels);
    for (int ch : channels) {
        const auto sent = test::SentPackets(f.ports, ch);
        // A failing ASSERT returns from this helper only, and the calling test carries on. The
        // size is checked first because sent[0] is read next.
        ASSERT_EQ(sent.size(), 1u) << "C" << ch + 1;
        EXPECT_TRUE(sent[0].wellFormed());
        EXPECT_EQ(sent[0].command(), c.command) << "C" << ch + 1;
        if (c.parameter >= 0) EXPECT_EQ(sent[0].P(), c.parameter) << "C" << ch + 1;
    }
}

TEST(Dispatch, RefusalsWithoutChipOrData) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        // Both the chip and the data are missing, yet one box is expected. This fixes the order of
        // the checks: the chip is asked for first and its refusal ends the command.
        DispatchFixture noChip(false, false);
        c.click(noChip.b());
        EXPECT_EQ(noChip.op.infoBoxes, std::vector<std::string>{"请选择并确认芯片型号！"});
        EXPECT_TRUE(noChip.ports.sent.empty());
        EXPECT_TRUE(noChip.op.memo.empty()) << "nothing gathered";

        DispatchFixture noData(true, false);
        c.click(noData.b());
        if (c.needsData) {
            EXPECT_EQ(noData.op.infoBoxes, std::vector<std::string>{"请加载目标文件！"});
            EXPECT_TRUE(noData.ports.sent.empty());
            EXPECT_TRUE(noData.op.memo.empty());
        } else {
            EXPECT_TRUE(noData.op.infoBoxes.empty());
            ExpectFirstPackets(noData, c);
        }
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(noChip.b().ct.ChannelState[ch], state::StateIdle);

        // The same click with nothing missing, which shows that the refusals above came from the
        // missing conditions.
        DispatchFixture ready;
        c.click(ready.b());
        EXPECT_TRUE(ready.op.infoBoxes.empty());
        ExpectFirstPackets(ready, c);
    }
}

TEST(Dispatch, SingleChannelReadsNeedAUnitOnChannelZero) {
    for (const CommandCase& c : kCommands) {
        if (!c.channel0Only) continue;
        SCOPED_TRACE(c.name);
        // Idle units on channels 1 and 2 must not stand in for the missing one on channel 0.
        DispatchFixture f(true, true, {1, 2});
        c.click(f.b());
        EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"请连接好设备！"});
        EXPECT_TRUE(f.ports.sent.empty());

        DispatchFixture ok;
        // A leftover count that a clearing command would set to 0; the multi-channel commands do
        // clear it, as a later test shows.
        ok.b().ct.RxCount[0] = 3;
        c.click(ok.b());
        EXPECT_EQ(ok.ChannelsSentTo(), std::vector<int>{0});
        EXPECT_EQ(ok.b().ct.RxCount[0], 3) << "the single-channel reads leave the receive buffer";
    }
}

TEST(Dispatch, NothingAtAllWhileChannelZeroIsBusy) {
    for (const CommandCase& c : kCommands) {
        // Besides the single-channel reads, 写用户数据 is included: it starts several channels, but a
        // busy channel 0 stops it altogether. The other multi-channel commands are left out.
        if (!c.channel0Only && c.click != SpdBtnPrgLockClick) continue;
        SCOPED_TRACE(c.name);
        DispatchFixture f(false, false);  // not even the refusal is shown
        f.b().ct.Busy[0] = 1;
        c.click(f.b());
        EXPECT_TRUE(f.ports.sent.empty());
        EXPECT_TRUE(f.op.infoBoxes.empty());
        EXPECT_TRUE(f.op.memo.empty());
    }
}

TEST(Dispatch, EligibleChannelsOnly) {
    // Units on 0, 1 and 3 of four channels; a unit on channel 5 lies beyond the channel count.
    DispatchFixture f(true, true, {0, 1, 3, 5}, 4);
    SpdBtnBlankChkClick(f.b());
    EXPECT_EQ(f.ChannelsSentTo(), (std::vector<int>{0, 1, 3}));
    for (int ch : {0, 1, 3}) EXPECT_EQ(f.b().ct.ChannelState[ch], state::BlankCheck);
    // Channel 2 has no unit and must keep its 255 instead of moving to BlankCheck with its
    // neighbours.
    EXPECT_EQ(f.b().ct.ChannelState[2], 255);
    // One gathering for the whole command.
    const auto controlLines = std::count_if(f.op.memo.begin(), f.op.memo.end(), [](const std::string& l) {
        return l.rfind("> Control Setting(Hex): ", 0) == 0;
    });
    // Three channels start but the settings line appears once, so gathering belongs to the command
    // and not to the channel loop.
    EXPECT_EQ(controlLines, 1);
}

// A caller that chose channels (the service: "channels 1 and 3") narrows every multi-channel
// command to them; would catch a channel loop that ignores the choice and starts every unit.
TEST(Dispatch, OfferedChannelsOnly) {
    for (const CommandCase& c : kCommands) {
        if (c.channel0Only) continue;
        DispatchFixture f;
        // One bit per channel, lowest bit first: 0b101 has bits 0 and 2 set, so channel 1 is
        // passed over although its unit is idle.
        f.b().OfferedChannels = 0b101;
        c.click(f.b());
        EXPECT_EQ(f.ChannelsSentTo(), (std::vector<int>{0, 2})) << c.name;
        EXPECT_FALSE(f.b().ct.Busy[1]) << c.name;
    }
}

TEST(Dispatch, BusyChannelGoesOnUndisturbed) {
    DispatchFixture f;
    // The planted progress values are not zero, so a start that reset this channel along with the
    // others would show.
    f.b().ct.Busy[1] = 1;
    f.b().ct.ChannelState[1] = state::Program;
    f.b().ct.BlockDone[1] = 4;
    f.b().ct.RxCount[1] = 7;
    SpdBtnProgClick(f.b());
    EXPECT_EQ(f.ChannelsSentTo(), (std::vector<int>{0, 2}));
    EXPECT_EQ(f.b().ct.BlockDone[1], 4);
    EXPECT_EQ(f.b().ct.RxCount[1], 7);
}

TEST(Dispatch, ReceiveBufferAndAutoRunOfTheStartedChannels) {
    struct Case {
        void (*click)(Bench&);
        int autoRunAfter;  // -1: left as it was
    };
    const Case cases[] = {
        {SpdBtnBlankChkClick, 0}, {SpdBtnEraseClick, 0}, {SpdBtnProgClick, 0},      {SpdBtnVerifyClick, 0},
        {SpdBtnPrgLockClick, 0},  {AutoSpdBtnClick, 1},  {SpdBtnDownLoadClick, -1},
    };
    for (const Case& c : cases) {
        // Both starting values are needed to tell "set" from "left alone". For 下载 the flag must
        // stay 0 from 0 and 1 from 1; a command that clears it must turn 1 into 0.
        for (uint8_t before : {0, 1}) {
            DispatchFixture f;
            f.b().ct.RxCount[2] = 9;
            f.b().ct.RxBuffer[2][0] = 0xC0;
            f.b().ct.AutoRun[2] = before;
            c.click(f.b());
            EXPECT_EQ(f.b().ct.RxCount[2], 0);
            EXPECT_EQ(f.b().ct.AutoRun[2], c.autoRunAfter < 0 ? before : c.autoRunAfter);
        }
    }
}

TEST(Dispatch, AutoStartsWithBlankCheckOrWithProgrammingOnOtp) {
    DispatchFixture flash;
    AutoSpdBtnClick(flash.b());
    EXPECT_EQ(flash.FirstCommand(0), 0x93);
    EXPECT_EQ(test::LastSent(flash.ports, 0).P(), 5);
    EXPECT_TRUE(flash.op.hasLineContaining(" C1 Start Auto-Programming......"));

    DispatchFixture otp;
    // Replaces the chip the fixture applied, so the image flag is set once more afterwards.
    ApplyChip(otp.b(), kSeriesSh77p, "SH77P1651");
    otp.b().ImageLoaded = true;
    AutoSpdBtnClick(otp.b());
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(otp.FirstCommand(ch), 0x95);
    EXPECT_EQ(otp.b().ct.ChannelState[0], state::Program);
}

TEST(Dispatch, SettingsTextThatIsNotANumberStartsNothing) {
    DispatchFixture f;
    // Settings text is turned into numbers before any channel starts, so one bad field must stop
    // the command on every unit.
    f.b().settings.GainEdit = "0xZZ";
    SpdBtnBlankChkClick(f.b());
    ASSERT_EQ(f.op.errorBoxes.size(), 1u);
    EXPECT_NE(f.op.errorBoxes[0].find("0xZZ"), std::string::npos);
    EXPECT_TRUE(f.ports.sent.empty());
    for (int ch = 0; ch < 3; ++ch) {
        // A channel marked busy before the failure would stay so with no packet under way, and a
        // busy channel 0 silences the single-channel reads.
        EXPECT_EQ(f.b().ct.Busy[ch], 0);
        EXPECT_EQ(f.b().ct.ChannelState[ch], state::StateIdle);
    }
    // The gain is made valid first, so the second error can come only from the customer ID.
    f.b().settings.GainEdit = "1";
    f.b().settings.CustIDEdit = "customer";
    ReadChipMemory1Click(f.b());
    // The boxes add up over both clicks: one from the gain, one from the customer ID.
    EXPECT_EQ(f.op.errorBoxes.size(), 2u);
    EXPECT_TRUE(f.ports.sent.empty());
}

TEST(AddressDialog, AddressRoundedDownLengthKept) {
    DispatchFixture f;
    EXPECT_EQ(SetAddressFormShow(f.b()).EditAddr, "0x00000000");
    EXPECT_EQ(SetAddressFormShow(f.b()).SpinEditRD, 16) << "the field's minimum applies";
    // Addresses are cut to a multiple of 16 by dropping the last hexadecimal digit: 0x12345
    // becomes 0x12340. The length of 64 is not adjusted for the 5 bytes gained in front.
    SetAddressOKClick(f.b(), "0x12345", 64);
    EXPECT_EQ(f.b().ReadAddress, 0x12340u);
    EXPECT_EQ(f.b().ReadLength, 64);
    const AddressDialogState s = SetAddressFormShow(f.b());
    EXPECT_EQ(s.EditAddr, "0x00012340");
    EXPECT_EQ(s.SpinEditRD, 64);
    // The $ prefix is read as hexadecimal too. At the top of the range, rounding down gives
    // 0xFFFFFFF0 without wrapping, and the length 5000 is cut to 1024.
    SetAddressOKClick(f.b(), "$FFFFFFFF", 5000);
    EXPECT_EQ(f.b().ReadAddress, 0xFFFFFFF0u);
    EXPECT_EQ(f.b().ReadLength, 1024);
    // A trailing h is not accepted. The exception must come before the address is stored, so the
    // previous one is still there afterwards.
    EXPECT_THROW(SetAddressOKClick(f.b(), "12345h", 16), CoreError);
    EXPECT_EQ(f.b().ReadAddress, 0xFFFFFFF0u);
}

TEST(AddressDialog, ReadRunsWithoutChipUnitOrIdleChannel) {
    DispatchFixture f(false, false, {});
    std::string error;
    // With no units connected the fixture has opened nothing for this channel, so the port is
    // opened by hand; an open port is all this read is given.
    f.ports.open(0, "COM1", error);
    f.b().ct.Busy[0] = 1;
    ReadAddressMemory(f.b());
    ASSERT_EQ(f.ports.sent.size(), 1u);
    EXPECT_EQ(f.FirstCommand(0), 0x93);
    EXPECT_EQ(test::LastSent(f.ports, 0).P(), 121);
    // The state changes even though Busy was already set, unlike the other single-channel reads,
    // which do nothing in that case.
    EXPECT_EQ(f.b().ct.ChannelState[0], state::ReadAddressRange);
    EXPECT_TRUE(f.op.infoBoxes.empty());
    EXPECT_TRUE(f.op.memo.empty()) << "no gathering";
}

}  // namespace
}  // namespace quilor
