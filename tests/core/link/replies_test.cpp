// Reply handling: the chain of every state driven by replies built in the test, the blank-check
// outcomes, the automatic sequence, verification with its mismatch boxes, the read displays, and
// the replies that must end a step (bad checksum, unit error, too little data) or change nothing.
#include "core/link/replies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/settings/gather.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/commands.h"
#include "core/link/driver_file.h"
#include "core/app/receive.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;
using test::Sent;

// Series numbers passed as the first argument of ApplyChip. Each must belong to the series of the
// chip name used beside it, as with SH79F161 and 1.
constexpr uint8_t kSeries08xx = 0;
constexpr uint8_t kSeries16xx = 1;
constexpr uint8_t kSeriesSh77p = 5;
constexpr uint8_t kSeriesSh69p = 6;
constexpr uint8_t kSeriesSh3x = 8;

// The expected texts are formatted here with the C library (upper-case %X written out).
template <typename... A>
std::string Fmt(const char* format, A... args) {
    // snprintf cuts anything longer than 255 characters, so an expected text must stay below that
    // or the comparison fails on the missing tail.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Command code and parameter of a sent packet, e.g. {0x95, 4}.
using Step = std::pair<int, int>;
using Steps = std::vector<Step>;

// Builds a bench with the chip selected, channels 0 to 2 connected and a known image loaded, so a
// test can start a command and feed it replies by hand. A reply is handled before Answer or
// AnswerData returns, so the checks can follow directly.
struct ReplyFixture : BenchFixture {
    ReplyFixture(uint8_t series, const char* chip, bool withDriver = false) {
        // The driver file has to be in the directory before the chip is applied, because the
        // flash-driver test expects DriverLoaded as soon as the constructor returns.
        if (withDriver)
            test::WriteFile(dir.file("TVDRVSH260x.WDR"), test::ScrambleDriver(test::PlainDriver({})));
        ApplyChip(b(), series, chip);
        test::ConnectChannels(*this, {0, 1, 2}, 3);
        b().ImageLoaded = true;
        // 8 KiB makes two blocks of 4 KiB. Block parameters count in KiB, which is why the
        // expected program and verify steps carry 0 and then 4.
        b().img.DataSizeKiB = 8;
        // The shifted term makes the two 4 KiB blocks differ: byte 0 is 0, while byte 4096 is 8,
        // since 4096 * 31 is 0 modulo 256 and 4096 >> 9 is 8. A reply compared with the wrong
        // block would therefore mismatch.
        for (size_t i = 0; i < 64 * 1024; ++i)
            b().img.MainBuffer[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
        for (size_t i = 0; i < 4096; ++i) b().img.EepBuffer[i] = static_cast<uint8_t>(i * 7 + 5);
        GatherSettings(b());
        // Drops whatever the setup reported, so that a test sees just the lines and boxes of its
        // own actions.
        op.memo.clear();
        op.infoBoxes.clear();
    }
    void Answer(int ch, uint8_t status) { test::Deliver(b(), ch, test::StatusReply(status)); }
    void AnswerData(int ch, const Bytes& data) { test::Deliver(b(), ch, test::DataReply(data)); }
    // Copies image bytes, which is what a correctly programmed chip would send back on a verify.
    // The caller must keep offset + n inside MainBuffer.
    Bytes Main(size_t offset, size_t n = 4096) const {
        const auto& m = b().img.MainBuffer;
        return Bytes(m.begin() + static_cast<std::ptrdiff_t>(offset),
                     m.begin() + static_cast<std::ptrdiff_t>(offset + n));
    }
    Bytes Eep() const { return Bytes(b().img.EepBuffer.begin(), b().img.EepBuffer.end()); }
    // Lists what was sent on the channel since the fixture was built, not since the last call, so
    // the expected lists hold the whole chain from its first packet. A malformed packet fails the
    // test but is still listed.
    Steps StepsOn(int ch) const {
        Steps out;
        for (const Sent& s : test::SentPackets(ports, ch)) {
            EXPECT_TRUE(s.wellFormed());
            out.push_back({s.command(), s.P()});
        }
        return out;
    }
    const Bench& b() const { return *bench; }
    Bench& b() { return *bench; }
    // A channel counts as finished when its state says so, it is no longer busy and its gauge
    // stands at its maximum. The colour tells success from failure: a blank check that finds data
    // also finishes, but in red.
    bool Finished(int ch, GaugeColour colour) const {
        const Bench& x = b();
        return x.ct.ChannelState[ch] == state::StateFinished && !x.ct.Busy[ch] &&
               x.gauges[ch].colour == colour && x.gauges[ch].position == x.gauges[ch].maximum;
    }
    // Channels count from 0 in the code and from 1 in the log, so channel 0 is looked up as " C1
    // ". The text may be just the start of the rest of the line.
    bool Line(int ch, const std::string& text) const {
        return op.hasLineContaining(" C" + std::to_string(ch + 1) + " " + text);
    }
};

// --- Download ------------------------------------------------------------------------------

TEST(DownloadReplies, WithoutEep) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    StartDownload(f.b(), 0);
    // Each reply acknowledges the packet sent last and makes the bench send the next one. This one
    // answers the start command and brings out block 0.
    f.Answer(0, 0);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::DownloadMain);
    // Status 6 is accepted like 0 here: the chain moves on to block 4.
    f.Answer(0, 6);
    EXPECT_EQ(f.b().gauges[0].position, 5) << "blocks done + 1";
    // Three replies lead to four packets. The closing 0x8A waits for no answer, so the channel is
    // finished as soon as it is sent.
    f.Answer(0, 0);
    const Steps steps = f.StepsOn(0);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].first, 0x53) << "the download start (its parameter is the random scramble key)";
    EXPECT_EQ(Steps(steps.begin() + 1, steps.end()), (Steps{{0x55, 0}, {0x55, 4}, {0x8A, 0x5251}}));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
    EXPECT_EQ(f.b().DownloadDoneCount, 1);
    EXPECT_TRUE(f.Line(0, "Download Success!"));
}

TEST(DownloadReplies, WithEep) {
    ReplyFixture f(kSeries16xx, "SH79F1611");  // 2 KiB EEPROM
    f.b().settings.CheckBoxEep = true;
    // The fixture gathered the settings before the check box was set, so they are gathered again
    // before StartDownload is called directly.
    GatherSettings(f.b());
    StartDownload(f.b(), 0);
    // The four replies answer the start, main blocks 0 and 4, and the EEPROM block. The fifth
    // packet, 0x8A, needs none.
    for (int i = 0; i < 4; ++i) f.Answer(0, 0);
    const Steps steps = f.StepsOn(0);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(Steps(steps.begin() + 1, steps.end()),
              (Steps{{0x55, 0}, {0x55, 4}, {0x5A, 0}, {0x8A, 0x5251}}));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
    EXPECT_EQ(f.b().DownloadDoneCount, 1);
}

// The replies of the two channels are interleaved, with channel 1 ahead, to show that each channel
// keeps its own place in the chain while both add to one DownloadDoneCount.
TEST(DownloadReplies, WithFlashDriverOnTwoChannelsAtOnce) {
    ReplyFixture f(kSeriesSh3x, "SH32F205P", true);
    // Stops here if the driver was not loaded, since the expected 0x5F step depends on it.
    ASSERT_TRUE(f.b().driver.DriverLoaded);
    StartDownload(f.b(), 0);
    StartDownload(f.b(), 1);
    // One reply more than without a driver and EEPROM, because the 0x5F step comes between the
    // start and main block 0.
    for (int i = 0; i < 4; ++i) {
        f.Answer(1, 0);
        f.Answer(0, 0);
    }
    for (int ch : {0, 1}) {
        const Steps steps = f.StepsOn(ch);
        ASSERT_EQ(steps.size(), 5u);
        EXPECT_EQ(steps[0].first, 0x53);
        EXPECT_EQ(Steps(steps.begin() + 1, steps.end()),
                  (Steps{{0x5F, 604}, {0x55, 0}, {0x55, 4}, {0x8A, 0x5251}}));
        EXPECT_TRUE(f.Finished(ch, GaugeColour::Blue));
    }
    EXPECT_EQ(f.b().DownloadDoneCount, 2);
}

TEST(DownloadReplies, ErrorEndsTheDownload) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    StartDownload(f.b(), 0);
    // An error status to the start command ends the chain at once: no block is sent, the count of
    // downloads stays 0 and the channel is released.
    f.Answer(0, 0x36);
    EXPECT_EQ(f.StepsOn(0).size(), 1u);
    EXPECT_TRUE(f.Line(0, "芯片类型不正确！"));
    EXPECT_EQ(f.b().ct.Busy[0], 0);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::DownloadStart) << "the failed command stays";
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
    EXPECT_EQ(f.b().DownloadDoneCount, 0);
}

// --- Blank check ---------------------------------------------------------------------------

struct BlankCase {
    uint8_t status;
    int area;  // -1: a plain status reply
    const char* line;
    int outcome;  // 0 blank, 1 protected or not blank, 2 unit error
};

// Runs every case twice, as a single blank check and as part of the automatic sequence. The log
// line is the same in both; what differs is whether the channel finishes or goes on to its next
// command.
TEST(BlankCheckReplies, Outcomes) {
    // Statuses 0 and 6 both report a blank chip, 16 and 19 a protected one. With 21 the area byte
    // picks the text: 21, 3 and 5 lead to lines naming the areas, 9 to the general one. The
    // leading space in three of the texts belongs to them and is matched too.
    const BlankCase cases[] = {
        {0, -1, "Current Chip is blank!", 0},
        {6, -1, "Current Chip is blank!", 0},
        {16, -1, "Chip is Protected!", 1},
        {19, -1, "Chip is Protected!", 1},
        {21, 21, " Mian Flash & Data EEP Are not Blank!", 1},
        {21, 3, " Mian Flash is not blank, Data EEP is Blank!", 1},
        {21, 5, " Mian Flash is Blank, Data EEP is not blank!", 1},
        {21, 9, "Chip is not blank!", 1},
        {0x40, -1, "命令执行超时", 2},
    };
    for (const BlankCase& c : cases) {
        for (bool autoRun : {false, true}) {
            SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.area) + (autoRun ? " auto" : ""));
            ReplyFixture f(kSeries16xx, "SH79F161");
            // Set by hand on channel 1, so that the sequence continues there without starting the
            // other channels.
            f.b().ct.AutoRun[1] = autoRun;
            StartBlankCheck(f.b(), 1);
            if (c.area < 0)
                f.Answer(1, c.status);
            else  // the area byte follows the status byte inside a reply of length 1
                test::Deliver(
                    f.b(), 1,
                    test::Frame(test::PacketBody(0x93, 1, {c.status, static_cast<uint8_t>(c.area)})));
            EXPECT_TRUE(f.Line(1, c.line));
            const Steps steps = f.StepsOn(1);
            // A unit error stops the channel with or without the automatic sequence. The state
            // stays at BlankCheck rather than StateFinished, and the red gauge and cleared Busy
            // flag mark the end.
            if (c.outcome == 2) {
                EXPECT_EQ(steps.size(), 1u);
                EXPECT_EQ(f.b().ct.ChannelState[1], state::BlankCheck);
                EXPECT_EQ(f.b().gauges[1].colour, GaugeColour::Red);
                EXPECT_EQ(f.b().ct.Busy[1], 0);
            } else if (autoRun) {
                ASSERT_EQ(steps.size(), 2u);
                // A blank chip goes straight to programming block 0. A protected or written one is
                // erased first, with 0x93 and parameter 3.
                EXPECT_EQ(steps[1], c.outcome == 0 ? Step(0x95, 0) : Step(0x93, 3));
                EXPECT_EQ(f.b().ct.Busy[1], 1);
            } else {
                EXPECT_EQ(steps.size(), 1u);
                // A single check finishes in either case, because the question was answered. Red
                // says that the answer was not blank.
                EXPECT_TRUE(f.Finished(1, c.outcome == 0 ? GaugeColour::Blue : GaugeColour::Red));
            }
        }
    }
}

// --- Automatic sequence --------------------------------------------------------------------

TEST(AutoSequence, BlankChip) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    // Starts the sequence on all connected channels. This test answers channel 0 alone and leaves
    // the others waiting.
    AutoSpdBtnClick(f.b());
    f.Answer(0, 0);                 // blank
    f.Answer(0, 0);                 // program block 0
    f.Answer(0, 6);                 // program block 4
    f.AnswerData(0, f.Main(0));     // verify block 0
    f.AnswerData(0, f.Main(4096));  // verify block 4
    f.Answer(0, 0);                 // user/option block
    // Six replies for six packets: unlike the 0x8A that closes a download, the final 0x96 has to
    // be answered before the channel finishes.
    EXPECT_EQ(f.StepsOn(0), (Steps{{0x93, 5}, {0x95, 0}, {0x95, 4}, {0x9B, 0}, {0x9B, 4}, {0x96, 0}}));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
    EXPECT_TRUE(f.Line(0, "Start Auto-Programming......"));
    EXPECT_TRUE(f.Line(0, "Main Flash Verify Success!"));
    EXPECT_TRUE(f.Line(0, "Chip Config Setting write success!"));
    EXPECT_TRUE(f.op.yesAbortBoxes.empty());
}

TEST(AutoSequence, WrittenChipIsErasedFirst) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    AutoSpdBtnClick(f.b());
    // Status 21 with area 3 means that the main flash holds data, which puts an erase between the
    // blank check and the first program block.
    test::Deliver(f.b(), 2, test::Frame(test::PacketBody(0x93, 1, {21, 3})));
    f.Answer(2, 0);  // erase
    f.Answer(2, 0);
    f.Answer(2, 0);
    f.AnswerData(2, f.Main(0));
    f.AnswerData(2, f.Main(4096));
    f.Answer(2, 0);
    // After the erase the chain goes directly to programming; the blank check is not repeated.
    EXPECT_EQ(f.StepsOn(2),
              (Steps{{0x93, 5}, {0x93, 3}, {0x95, 0}, {0x95, 4}, {0x9B, 0}, {0x9B, 4}, {0x96, 0}}));
    EXPECT_TRUE(f.Line(2, "Chip has been erased!"));
    EXPECT_TRUE(f.Finished(2, GaugeColour::Blue));
}

TEST(AutoSequence, WithEepWrite) {
    ReplyFixture f(kSeries16xx, "SH79F1611");
    f.b().settings.CheckBoxEep = true;
    // GatherSettings is not called after the check box is set, so the click itself has to take the
    // new setting into account.
    AutoSpdBtnClick(f.b());
    f.Answer(0, 0);
    f.Answer(0, 0);
    f.Answer(0, 0);
    f.Answer(0, 0);  // EEPROM write
    f.AnswerData(0, f.Main(0));
    f.AnswerData(0, f.Main(4096));
    // The reply carries the whole EEPROM buffer, more than the 2 KiB of this chip. The bytes above
    // that size take no part in the comparison.
    f.AnswerData(0, f.Eep());  // EEPROM verification
    f.Answer(0, 0);
    EXPECT_EQ(
        f.StepsOn(0),
        (Steps{{0x93, 5}, {0x95, 0}, {0x95, 4}, {0x99, 0}, {0x9B, 0}, {0x9B, 4}, {0x9D, 0}, {0x96, 0}}));
    EXPECT_TRUE(f.Line(0, "EEP Data write success!"));
    EXPECT_TRUE(f.Line(0, "EEP Data verify success!"));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
}

// Takes the three channels to different points: channel 0 goes on, channel 1 fails while
// programming, and channel 2 gets no reply and must still be in its blank check at the end.
TEST(AutoSequence, AnyFailureStopsTheChainAndOnlyThatChannel) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    AutoSpdBtnClick(f.b());
    f.Answer(0, 0);
    f.Answer(1, 0);
    f.Answer(1, 0x2C);  // program block fails on channel 1
    EXPECT_TRUE(f.Line(1, "Flash Memory错误！"));
    EXPECT_EQ(f.b().ct.Busy[1], 0);
    EXPECT_EQ(f.StepsOn(1), (Steps{{0x93, 5}, {0x95, 0}}));
    EXPECT_EQ(f.b().gauges[1].colour, GaugeColour::Red);
    EXPECT_EQ(f.b().ct.Busy[0], 1);
    // Channel 0 is answered after the failure on channel 1, which shows that its chain still
    // advances to block 4.
    f.Answer(0, 0);
    EXPECT_EQ(f.StepsOn(0).back(), Step(0x95, 4));
    EXPECT_EQ(f.b().ct.ChannelState[2], state::BlankCheck);
}

// --- Program and verify --------------------------------------------------------------------

TEST(ProgramReplies, EndsWithProgrammingSuccess) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    SpdBtnProgClick(f.b());
    f.Answer(0, 0);
    EXPECT_EQ(f.b().gauges[0].position, 4);
    // No timer tick runs in this test, so the watchdog still shows the full value it was set to
    // for the wait.
    EXPECT_EQ(f.b().ct.Watchdog[0], 500);
    f.Answer(0, 0);
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
    EXPECT_TRUE(f.Line(0, "Programming Success!"));
    // A program command on its own ends after the last block, with neither verification nor an
    // option write.
    EXPECT_EQ(f.StepsOn(0), (Steps{{0x95, 0}, {0x95, 4}}));
}

// Takes the bytes by value, so the image stays unchanged. XOR with 0x5A changes any byte, but an
// offset listed twice would be restored. Offsets count from the start of the block and must lie
// inside it.
Bytes WithDifferences(Bytes b, std::initializer_list<size_t> at) {
    for (size_t i : at) b[i] ^= 0x5A;
    return b;
}

// Yes continues the comparison, so each of the three differing bytes opens its own box, yet the
// verification still ends as failed.
TEST(VerifyReplies, MismatchAnsweredYesStillFails) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    SpdBtnVerifyClick(f.b());
    f.AnswerData(0, f.Main(0));
    // Has to be set before the reply is delivered, since the boxes are opened and answered while
    // the reply is being handled.
    f.op.answerYes = true;
    f.AnswerData(0, WithDifferences(f.Main(4096), {0x10, 0x20, 0xFFF}));
    ASSERT_EQ(f.op.yesAbortBoxes.size(), 3u);
    // Address 4112 holds 0xF8: 4112 * 31 is 240 modulo 256, plus 8 from the shifted term. The
    // altered chip byte is 0xF8 ^ 0x5A = 0xA2, so the box reads "Buffer Address 0x001010 = 0xF8,
    // Chip = 0xA2".
    const uint8_t image = f.b().img.MainBuffer[4096 + 0x10];
    EXPECT_EQ(f.op.yesAbortBoxes[0],
              Fmt("Buffer Address 0x%.6X = 0x%.2X, Chip = 0x%.2X", 4096 + 0x10, image, image ^ 0x5A));
    // Offset 0xFFF in the block that starts at 0x1000 must be reported as image address 0x1FFF,
    // not as an offset in the reply.
    EXPECT_NE(f.op.yesAbortBoxes[2].find("0x001FFF"), std::string::npos);
    EXPECT_TRUE(f.Line(0, "数据校验错误！"));
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
    EXPECT_EQ(f.StepsOn(0).size(), 2u) << "nothing more is sent";
    EXPECT_FALSE(f.Line(0, "Main Flash Verify Success!"));
}

TEST(VerifyReplies, MismatchAnsweredAbortStopsComparing) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    SpdBtnVerifyClick(f.b());
    f.op.answerYes = false;
    f.AnswerData(0, WithDifferences(f.Main(0), {1, 2, 3}));
    // Three bytes differ, but Abort at the first leaves the other two unreported, and block 4 is
    // not requested.
    EXPECT_EQ(f.op.yesAbortBoxes.size(), 1u);
    EXPECT_TRUE(f.Line(0, "数据校验错误！"));
    EXPECT_EQ(f.b().ct.Busy[0], 0);
    EXPECT_EQ(f.StepsOn(0).size(), 1u);
}

// SH79F082: 8128 bytes of flash whose top 64 bytes are the customer block; a verify block that
// reaches past the limit compares only the bytes below it.
TEST(VerifyReplies, BytesBeyondTheLimitAreNotCompared) {
    ReplyFixture f(kSeries08xx, "SH79F082");
    ASSERT_EQ(f.b().chip.d.romSize - f.b().chip.d.customerBlockSize, 8064u);
    SpdBtnVerifyClick(f.b());
    f.AnswerData(0, f.Main(0));
    // The second block covers addresses 4096 to 8191. Index 3968 is address 8064, the first one
    // past the limit, and index 4095 is the last byte of the reply; neither may open a box.
    f.AnswerData(0, WithDifferences(f.Main(4096), {8064 - 4096, 4095}));
    EXPECT_TRUE(f.op.yesAbortBoxes.empty());
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
    f.op.memo.clear();
    SpdBtnVerifyClick(f.b());
    f.AnswerData(0, f.Main(0));
    // Address 8063, index 3967, is the last byte below the limit, so a difference there must be
    // found. Together with the pass above this pins the limit to the exact byte.
    f.AnswerData(0, WithDifferences(f.Main(4096), {8063 - 4096}));
    EXPECT_EQ(f.op.yesAbortBoxes.size(), 1u);
}

TEST(VerifyReplies, EepMismatchFails) {
    ReplyFixture f(kSeries16xx, "SH79F1611");  // 2048 bytes of EEPROM
    StartVerifyEep(f.b(), 0);
    f.op.answerYes = true;
    f.AnswerData(0, WithDifferences(f.Eep(), {100, 3000}));
    ASSERT_EQ(f.op.yesAbortBoxes.size(), 1u) << "byte 3000 lies beyond the EEPROM";
    // Byte 100 of the EEPROM image is 100 * 7 + 5 = 705, or 0xC1 modulo 256, so the chip value in
    // the box is 0xC1 ^ 0x5A = 0x9B. EEPROM addresses are written with four digits, main flash
    // addresses with six.
    const uint8_t image = f.b().img.EepBuffer[100];
    EXPECT_EQ(f.op.yesAbortBoxes[0],
              Fmt("EEP Buffer Address 0x0064 = 0x%.2X, Chip = 0x%.2X", image, image ^ 0x5A));
    EXPECT_TRUE(f.Line(0, "数据校验错误！"));
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
}

// --- Reads ---------------------------------------------------------------------------------

Bytes Counting(size_t n, uint8_t start = 0) {
    // Values wrap after 255: Counting(256, 0xF0) runs from F0 to FF and then from 00 to EF.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i);
    return b;
}

// Formats sixteen bytes as a display row. Grouping adds a second space after every fourth byte,
// the last included, so a grouped row ends in two spaces. The data must reach at least from + 16.
std::string Row(const Bytes& d, size_t from, bool grouped) {
    std::string s;
    for (size_t i = 0; i < 16; ++i) s += Fmt(grouped && i % 4 == 3 ? "%.2X  " : "%.2X ", d[from + i]);
    return s;
}

TEST(ReadReplies, MainFlashIntoTheReadImage) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    ReadChipMemory1Click(f.b());
    // Each block starts 16 higher than the one before, so a block stored at the wrong place would
    // show. Four blocks are read although the loaded image has 8 KiB, so the length of a read does
    // not follow the image.
    for (int block = 0; block < 4; ++block) f.AnswerData(0, Counting(4096, static_cast<uint8_t>(block * 16)));
    EXPECT_EQ(f.StepsOn(0), (Steps{{0x9B, 0}, {0x9B, 4}, {0x9B, 8}, {0x9B, 12}}));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
    EXPECT_TRUE(f.Line(0, "Data has been read out!"));
    // Block 3 starts at 3 * 16 = 48, which makes its second byte 49.
    EXPECT_EQ(f.b().img.ReadBuffer[3 * 4096 + 1], 49);
    EXPECT_NE(std::find(f.op.views.begin(), f.op.views.end(), View::ReadGrid), f.op.views.end());
}

TEST(ReadReplies, EepIntoTheEepImage) {
    ReplyFixture f(kSeries16xx, "SH79F1611");
    ReadEepData1Click(f.b());
    f.AnswerData(0, Counting(4096, 9));
    EXPECT_EQ(f.b().img.EepBuffer[0], 9);
    // All 4096 bytes of the reply are stored, beyond the 2 KiB of this chip. The last one is (9 +
    // 4095) modulo 256 = 8.
    EXPECT_EQ(f.b().img.EepBuffer[4095], static_cast<uint8_t>(9 + 4095));
    EXPECT_TRUE(f.Line(0, "Read Out EEP Data Success!"));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
}

TEST(ReadReplies, CustomerBlock8051) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    ReadCustomerBlock1Click(f.b());
    // Cleared after the command has started, so that m[0] is the first line written by the reply.
    f.op.memo.clear();
    // Starting at 0xF0 gives bytes 6 to 9 the values F6 to F9, which the option line shows with
    // the highest byte first, as 0xF9F8F7F6.
    const Bytes d = Counting(256, 0xF0);
    f.AnswerData(0, d);
    // The customer view adds its own line (option bytes 6..9) before the closing one.
    const auto& m = f.op.memo;
    // An empty line, a title, sixteen rows, the option line and the closing line.
    ASSERT_EQ(m.size(), 20u);
    EXPECT_EQ(m[0], "");
    EXPECT_EQ(m[1], "> 14:05:09 C1 -----Show Read Chip Customer Block Data-----");
    EXPECT_EQ(m[2], "> 0x000: F0 F1 F2 F3  F4 F5 F6 F7  F8 F9 FA FB  FC FD FE FF  ");
    EXPECT_EQ(m[17], "> 0x0F0: " + Row(d, 240, true));
    EXPECT_EQ(m[18], "> 14:05:09 Chip Option Set is : 0xF9F8F7F6");
    EXPECT_EQ(m.back(), "> 14:05:09 C1 ---------------------------------------------");
    EXPECT_TRUE(std::equal(d.begin(), d.end(), f.b().img.CustomerBuffer.begin()));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
}

TEST(ReadReplies, CustomerBlockOtpAndArm) {
    ReplyFixture otp(kSeriesSh77p, "SH77P1651");
    StartReadCustomer(otp.b(), 0);
    otp.op.memo.clear();
    otp.AnswerData(0, Counting(128));
    // Counts the address rows by their prefix. Of the 128 bytes in the reply, just the first two
    // rows are shown for this chip.
    const auto rows = std::count_if(otp.op.memo.begin(), otp.op.memo.end(),
                                    [](const std::string& l) { return l.rfind("> 0x0", 0) == 0; });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(otp.op.memo[3].substr(0, 9), "> 0x010: ");

    ReplyFixture arm(kSeriesSh3x, "SH32F205P");
    StartReadCustomer(arm.b(), 0);
    arm.op.memo.clear();
    const Bytes d = Counting(1024);
    arm.AnswerData(0, d);
    // Besides the rows there are an empty line, a title and the closing line, with no option line
    // as on the 8051 chip. The last row starts at byte 1008 = 0x3F0, hence address 0x0FFFEBF0.
    ASSERT_EQ(arm.op.memo.size(), 67u) << "64 rows";
    EXPECT_EQ(arm.op.memo[2], "> 0x0FFFE800: " + Row(d, 0, true));
    EXPECT_EQ(arm.op.memo[65], "> 0x0FFFEBF0: " + Row(d, 1008, true));
}

TEST(ReadReplies, ProductBlock8051AndOtp) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    ReadChipInfoBlk1Click(f.b());
    f.op.memo.clear();
    const Bytes d = Counting(256);
    f.AnswerData(0, d);
    // One line fewer than the customer block of the same size, because no option line is added.
    ASSERT_EQ(f.op.memo.size(), 19u);
    EXPECT_EQ(f.op.memo[1], "> 14:05:09 C1 -------Show Chip Product Block Data --------");
    EXPECT_EQ(f.op.memo[3], "> 0x010: " + Row(d, 16, true));
    EXPECT_EQ(f.op.memo[18], "> 14:05:09 C1 -------------------------------------------");

    ReplyFixture otp(kSeriesSh77p, "SH77P1651");
    StartReadProduct(otp.b(), 0);
    otp.op.memo.clear();
    otp.AnswerData(0, Counting(128));
    // The product block shows all 128 bytes, where the customer block of the same chip stops after
    // two rows. Three more lines frame the rows.
    EXPECT_EQ(otp.op.memo.size(), 11u) << "eight rows";
}

TEST(ReadReplies, ProductAndOptionBlockArm) {
    ReplyFixture f(kSeriesSh3x, "SH32F205P");
    StartReadProduct(f.b(), 0);
    f.op.memo.clear();
    // One reply carries both blocks: 2048 bytes of product data followed by 256 option bytes at
    // offset 2048.
    Bytes d(2048 + 256, 0);
    // Exactly sixteen characters, which fill the first row. The "." before the "x" is shown as
    // itself, while "x" and 0x01 are replaced, so the text column ends in three dots.
    const std::string text = "SH32F205P rev.x\x01";
    std::copy(text.begin(), text.end(), d.begin());
    for (size_t i = 0; i < 256; ++i) d[2048 + i] = static_cast<uint8_t>(0xA0 + i);
    f.AnswerData(0, d);
    const auto& m = f.op.memo;
    // Each block has an empty line, a title and sixteen rows, and one closing line follows both.
    // Of the 2048 product bytes, the first 256 are shown.
    ASSERT_EQ(m.size(), 2u + 16 + 2 + 16 + 1);
    // Bytes below 0x20 and from 0x78 ("x") up are shown as ".".
    EXPECT_EQ(m[2], "> 0x0FFFF000: " + Row(d, 0, true) + "; SH32F205P rev...");
    EXPECT_EQ(m[18], "");
    EXPECT_EQ(m[19], "> 14:05:09 C1 -------Show Chip Option Block Data --------");
    EXPECT_EQ(m[20], "> 0x0FFFE000: " + Row(d, 2048, false));
    EXPECT_EQ(m[35], "> 0x0FFFE0F0: " + Row(d, 2048 + 240, false));
}

TEST(ReadReplies, OptionBytes) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    ReadOptionBytes1Click(f.b());
    f.op.memo.clear();
    f.AnswerData(0, Bytes{0x11, 0x22, 0x33, 0x44, 0xA5, 0x5A, 0x00, 0xFF});
    EXPECT_EQ(f.op.memo,
              (std::vector<std::string>{"> 14:05:09 C1 --------Show Read Chip Option Byte ---------",
                                        "> Option Line : 11 22 33 44  A5 5A 00 FF  ",
                                        "> 14:05:09 C1 ---------------------------------------------"}));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));

    ReplyFixture arm(kSeriesSh3x, "SH32F205P");
    StartReadOption(arm.b(), 0);
    arm.op.memo.clear();
    const Bytes d = Counting(64, 0x40);
    arm.AnswerData(0, d);
    // A title, four rows and the closing line; unlike the customer and product views, there is no
    // empty line in front.
    ASSERT_EQ(arm.op.memo.size(), 6u);
    EXPECT_EQ(arm.op.memo[1], "> 0x0FFFE000: " + Row(d, 0, true));
    EXPECT_EQ(arm.op.memo[4], "> 0x0FFFE030: " + Row(d, 48, true));
}

TEST(ReadReplies, PasswordAndRowLines) {
    ReplyFixture f(kSeriesSh69p, "SH69P42x");
    ReadPasswordRowLines1Click(f.b());
    f.op.memo.clear();
    // Two password bytes followed by two row lines of sixteen bytes, so the lines start at offsets
    // 2 and 18.
    const Bytes d = Counting(34, 1);
    f.AnswerData(0, d);
    EXPECT_EQ(f.op.memo, (std::vector<std::string>{
                             "> 14:05:09 C1 ----- Show Chip Password/Row Line Data -----",
                             "> Password Data : 01 02 ",
                             "> Row Line Data 0 : " + Row(d, 2, false),
                             "> Row Line Data 1 : " + Row(d, 18, false),
                             "> 14:05:09 C1 -------------------------------------------",
                         }));
}

TEST(ReadReplies, AddressRange) {
    ReplyFixture f(kSeriesSh3x, "SH32F205P");
    // The start 0x0FFFE805 is shown from 0x0FFFE800, the row boundary below it, and a length of 40
    // gives two whole rows. The reply holds 64 bytes, so the request limits the display here, not
    // the data.
    SetAddressOKClick(f.b(), "0x0FFFE805", 40);
    ReadAddressMemory(f.b());
    f.op.memo.clear();
    const Bytes d = Counting(64, 0x80);
    f.AnswerData(0, d);
    EXPECT_EQ(f.op.memo, (std::vector<std::string>{
                             "> Read Address Memory Data below: ", "0x0FFFE800 : " + Row(d, 0, false),
                             "0x0FFFE810 : " + Row(d, 16, false)}));
    EXPECT_TRUE(f.Finished(0, GaugeColour::Blue));
}

// --- Replies that end a step or change nothing ----------------------------------------------

TEST(ReplyChecks, BadChecksumEndsWithThePacketChecksumError) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    StartProgram(f.b(), 1);
    Bytes body = test::PacketBody(0x95, 1, {0});
    // One bit is flipped after the body is complete and before it is framed, so the frame arrives
    // whole and the check of its content has to reject it. The status inside is 0, which would
    // otherwise send block 4.
    body.back() ^= 0x01;
    test::Deliver(f.b(), 1, test::Frame(body));
    EXPECT_TRUE(f.Line(1, "数据包校验错误！"));
    EXPECT_EQ(f.b().ct.Busy[1], 0);
    EXPECT_EQ(f.b().gauges[1].colour, GaugeColour::Red);
    EXPECT_EQ(f.StepsOn(1).size(), 1u);
}

// Gives each command less data than it needs and checks that nothing of it is used: the buffers
// keep their content, no comparison starts, and the packet error is the one line written.
TEST(ReplyChecks, ShortDataReplyIsAPacketErrorNotStaleData) {
    struct Case {
        void (*start)(Bench&, int);
        size_t given;
    };
    const Case cases[] = {
        {StartReadEep, 4095},    {StartReadMain, 100}, {StartVerify, 4000},    {StartReadCustomer, 255},
        {StartReadProduct, 200}, {StartReadOption, 7}, {StartVerifyEep, 2000},
    };
    for (const Case& c : cases) {
        ReplyFixture f(kSeries16xx, "SH79F1611");
        const auto eepBefore = f.b().img.EepBuffer;
        const auto customerBefore = f.b().img.CustomerBuffer;
        c.start(f.b(), 0);
        // Placed after the start, so that the state in the trace tells which command the failing
        // case ran.
        SCOPED_TRACE(static_cast<int>(f.b().ct.ChannelState[0]));
        f.op.memo.clear();
        // The filler 0xEE differs from the 0 expected in ReadBuffer, so a partly stored main flash
        // read would be noticed.
        f.AnswerData(0, Bytes(c.given, 0xEE));
        EXPECT_EQ(f.op.memo, std::vector<std::string>{"> 14:05:09 C1 数据包错误！"});
        EXPECT_EQ(f.b().ct.Busy[0], 0);
        EXPECT_EQ(f.b().img.EepBuffer, eepBefore);
        EXPECT_EQ(f.b().img.CustomerBuffer, customerBefore);
        EXPECT_EQ(f.b().img.ReadBuffer[0], 0);
        EXPECT_TRUE(f.op.yesAbortBoxes.empty());
    }
}

TEST(ReplyChecks, ShortAddressRangeReplyShowsOnlyWhatItCarries) {
    ReplyFixture f(kSeriesSh3x, "SH32F205P");
    SetAddressOKClick(f.b(), "0", 256);
    ReadAddressMemory(f.b());
    f.op.memo.clear();
    // 40 bytes hold two rows and 8 bytes more. The incomplete row is left out, which gives the
    // heading and two rows.
    f.AnswerData(0, Counting(40));
    EXPECT_EQ(f.op.memo.size(), 3u) << "two whole rows of sixteen";
}

TEST(ReplyChecks, StatusReportDuringAChainLeavesItRunning) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    SpdBtnProgClick(f.b());
    // The report comes while block 0 waits for its answer. It must not be taken for that answer,
    // so the state stays at Program and the next real reply brings out block 4.
    test::Deliver(f.b(), 0, test::Frame(test::StatusReportBody(0x10, 0)));
    EXPECT_EQ(f.b().ct.ChannelState[0], state::Program);
    f.Answer(0, 0);
    EXPECT_EQ(f.StepsOn(0).back(), Step(0x95, 4));
}

TEST(ReplyChecks, ReplyOnAFinishedChannelGoesToTheStatusReport) {
    ReplyFixture f(kSeries16xx, "SH79F161");
    f.b().ct.ChannelState[0] = state::StateFinished;
    // Unusual gauge values serve as a marker: any handling of the dropped reply that touched the
    // gauge would move it from 9.
    f.b().gauges[0] = Gauge{9, 20, GaugeColour::Red};
    f.Answer(0, 0);  // its first eight bytes do not sum to 0: dropped
    EXPECT_TRUE(f.op.memo.empty());
    EXPECT_EQ(f.b().gauges[0].position, 9);
    // A frame whose first eight bytes read as a report is shown as one.
    Bytes body = test::StatusReportBody(0x10, 0, 0, 0, 0x0C);
    test::Deliver(f.b(), 0, test::Frame(body));
    // The channel appears twice because the log puts its own stamp in front of a report text that
    // names the channel itself.
    EXPECT_EQ(f.op.memo, std::vector<std::string>{"> 14:05:09 C1 C1 : Initial Programming Interface ...."});
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
    EXPECT_TRUE(f.ports.sent.empty());
    // A channel in any of these states also treats the frame as a report and writes exactly one
    // line.
    for (uint8_t st : {state::StateIdle, state::StateNone, state::ReadProgrammerInfo}) {
        f.op.memo.clear();
        f.b().ct.ChannelState[1] = st;
        test::Deliver(f.b(), 1, test::Frame(body));
        EXPECT_EQ(f.op.memo.size(), 1u);
    }
}

// --- Bytes that arrive while a verification box is open --------------------------------------

// The box's own message loop delivers received bytes: those on the same channel are kept and
// handled after the reply that opened the box; those on other channels are handled at once.
class ModalOperator : public test::RecordingOperator {
public:
    // The callback is moved out and cleared before it runs, so it runs once even if further boxes
    // open, including during the callback itself. The explicit nullptr is needed because a
    // moved-from std::function is left in an unspecified state.
    bool askYesAbort(const std::string& text) override {
        auto during = std::move(duringBox);
        duringBox = nullptr;
        if (during) during();
        return RecordingOperator::askYesAbort(text);
    }
    std::function<void()> duringBox;
};

TEST(ReplyChecks, BytesArrivingDuringTheMismatchBox) {
    test::FakePorts ports;
    ModalOperator op;
    test::FixedClock clock;
    test::CountingRandom random;
    test::TempDir dir;
    // The bench is given this operator on construction, so the setup is done here by hand. Being
    // declared last, it is destroyed before the ports, operator, clock and random source handed to
    // it.
    auto bench = std::make_unique<Bench>(ports, op, clock, random);
    Bench& b = *bench;
    b.AppDir = dir.path();
    ApplyChip(b, kSeries16xx, "SH79F161");
    b.ImageLoaded = true;
    b.img.DataSizeKiB = 8;
    b.ChannelCount = 2;
    for (int ch : {0, 1}) {
        std::string error;
        ports.open(ch, "COM" + std::to_string(ch + 1), error);
        b.ct.Connected[ch] = 1;
    }
    SpdBtnVerifyClick(b);
    op.memo.clear();

    Bytes block(b.img.MainBuffer.begin(), b.img.MainBuffer.begin() + 4096);
    block[7] ^= 0xFF;
    const Bytes report = test::Frame(test::StatusReportBody(0x10, 0));
    Bytes chunk = test::DataReply(block);
    // The reply and the first four bytes of the report arrive in one delivery, so unread bytes are
    // already waiting behind the reply when the box opens.
    chunk.insert(chunk.end(), report.begin(), report.begin() + 4);  // half a status report follows
    op.answerYes = false;
    op.duringBox = [&] {
        // Enters the receive code again for channel 0 while its verify reply is still being
        // handled. These bytes must be joined to the four already waiting, in order, or the report
        // cannot be read.
        OnReceiveData(b, 0, report.data() + 4, report.size() - 4);
        // The check follows inside the callback, so it proves that channel 1 is served before the
        // box is answered and not afterwards.
        test::Deliver(b, 1, test::Frame(test::StatusReportBody(0x20, 0)));
        EXPECT_TRUE(op.hasLineContaining(" C2 C2 : Chip Blank Checking....")) << "other channels go on";
    };
    test::Deliver(b, 0, chunk);
    EXPECT_EQ(op.yesAbortBoxes.size(), 1u);
    EXPECT_TRUE(op.hasLineContaining(" C1 数据校验错误！"));
    const auto reports = std::count_if(op.memo.begin(), op.memo.end(), [](const std::string& l) {
        return l.find(" C1 C1 : Initial Programming Interface ....") != std::string::npos;
    });
    // A count of 0 would mean that the split report was lost, and 2 that the same bytes were read
    // by both the inner and the outer call.
    EXPECT_EQ(reports, 1) << "the report completed during the box is handled once";
    // No bytes are left over that could be put in front of the next reply on this channel.
    EXPECT_EQ(b.ct.RxCount[0], 0);
    EXPECT_EQ(test::SentPackets(ports, 0).size(), 1u);
}

}  // namespace
}  // namespace quilor
