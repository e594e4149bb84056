// Firmware upgrade: the firmware file's checks and refusals, the block and end commands taken
// apart by their restated layout, the upgrade driven by replies (failures, time-outs, restarts),
// the menu command, the automatic upgrade at identification and the re-search after upgrades.
#include "core/maint/firmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/app/sequencing.h"
#include "core/app/startup.h"
#include "core/fakes.h"
#include "core/link/driver_file.h"
#include "core/link/identify.h"
#include "core/link/wire_helpers.h"
#include "core/maint/firmware_layout.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;
using test::FirmwareLayout;
using test::Sent;

// ImageEnd of a file whose image fills `blocks` blocks of 1024 addresses from 0x1000.
uint16_t ImageEndFor(int blocks) {
    return static_cast<uint16_t>(0x1000 + blocks * 0x400 - 1);
}

FirmwareLayout Layout(int blocks, const std::string& version = "V1.20") {
    FirmwareLayout l;
    l.version = version;
    l.imageEnd = ImageEndFor(blocks);
    l.image = test::FirmwareImagePattern(size_t(blocks) * 2048);
    return l;
}

// The image bytes a block carries, recovered as a unit does: each data byte XOR the byte 2048
// places on, then the key (low, high, low) over the first three bytes of every group.
struct Recovered {
    Bytes image;                  // 2048 bytes, the fourth of every group left 0
    bool groupsEndInZero = true;  // the fourth byte of every data and filler group is 0
};

Recovered Recover(const Sent& block) {
    Recovered r;
    r.image.assign(2048, 0);
    const uint8_t* d = block.data();
    const uint16_t key = test::Le16(&block.body[2]);
    const uint8_t lanes[3] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                              static_cast<uint8_t>(key)};
    for (size_t i = 0; i < 2048; i += 4) {
        for (size_t k = 0; k < 3; ++k) r.image[i + k] = d[i + k] ^ d[2048 + i + k] ^ lanes[k];
        if (d[i + 3] != 0 || d[2048 + i + 3] != 0) r.groupsEndInZero = false;
    }
    for (size_t i = 2048; i < 4128; i += 4)
        if (d[i + 3] != 0) r.groupsEndInZero = false;
    return r;
}

struct FirmwareFixture : BenchFixture {
    std::string path() const { return dir.file("QLorSHX.FWR").string(); }
    void Write(const Bytes& file) { test::WriteFile(dir.file("QLorSHX.FWR"), file); }
    bool Load(const FirmwareLayout& l) {
        Write(test::MakeFirmwareFile(l));
        LoadFirmwareFile(b(), path());
        return b().FirmwareValid;
    }
    void Reply(int ch, uint8_t status = 0) { test::Deliver(b(), ch, test::StatusReply(status)); }
    std::vector<test::Sent> SentWith(int ch, uint8_t command) const {
        std::vector<test::Sent> out;
        for (const test::Sent& s : test::SentPackets(ports, ch))
            if (s.command() == command) out.push_back(s);
        return out;
    }
    std::vector<test::Sent> Blocks(int ch) const { return SentWith(ch, 0xB7); }
    // Answers every block with `status` until the channel stops asking.
    void AnswerAll(int ch, uint8_t status = 0) {
        for (int i = 0; i < 64 && b().ct.ChannelState[ch] == state::StateFirmware; ++i) Reply(ch, status);
    }
};

// --- The firmware file -----------------------------------------------------------------------

TEST(LoadFirmwareFile, AcceptedFileGivesImageVersionAndImageEnd) {
    FirmwareFixture f;
    FirmwareLayout l = Layout(2);
    ASSERT_TRUE(f.Load(l));
    EXPECT_EQ(f.b().MinimumFirmwareVersion, "V1.20");
    EXPECT_EQ(f.b().firmware.ImageEnd, 0x17FF);
    EXPECT_TRUE(std::equal(l.image.begin(), l.image.end(), f.b().firmware.FirmwareImage.begin()));
    EXPECT_TRUE(f.op.memo.empty());
}

TEST(LoadFirmwareFile, ChecksAndRefusals) {
    struct Case {
        const char* what;
        FirmwareLayout layout;
        std::function<void(Bytes&)> damage;
        bool valid;
        const char* memo;  // a line that must be written, or nullptr for none at all
        const char* minimum;
    };
    auto layout = [](std::function<void(FirmwareLayout&)> change) {
        FirmwareLayout l = Layout(2);
        change(l);
        return l;
    };
    const auto none = [](Bytes&) {};
    const Case cases[] = {
        {"stored sum one too high", layout([](FirmwareLayout& l) { l.sumAdjust = 1; }), none, false,
         "its sum is wrong!", ""},
        {"stored sum one too low", layout([](FirmwareLayout& l) { l.sumAdjust = -1; }), none, false,
         "its sum is wrong!", ""},
        {"wrong signature", Layout(2), [](Bytes& b) { b[3] ^= 0x01; }, false, "its signature is wrong!", ""},
        {"signature not masked", Layout(2), [](Bytes& b) { std::copy_n("QuiFmWr", 7, b.begin()); }, false,
         "its signature is wrong!", ""},
        {"version without V", layout([](FirmwareLayout& l) { l.version = "1.20"; }), none, true, nullptr, ""},
        {"version of eight characters", layout([](FirmwareLayout& l) { l.version = "V1.20.33"; }), none, true,
         nullptr, "V1.20.33"},
        {"ImageEnd below 4096", layout([](FirmwareLayout& l) { l.imageEnd = 0x0FFF; }), none, false,
         "its ImageEnd 0x0FFF gives 0 blocks, the image holds 32!", ""},
        {"ImageEnd 0 ", layout([](FirmwareLayout& l) { l.imageEnd = 0; }), none, false, "refused", ""},
        {"33 blocks", layout([](FirmwareLayout& l) { l.imageEnd = 0x9000; }), none, false,
         "its ImageEnd 0x9000 gives 33 blocks, the image holds 32!", ""},
        // The most blocks a file within the 64 KiB buffer can fill: 30, the last one in part.
        {"largest ImageEnd",
         layout([](FirmwareLayout& l) {
             l.imageEnd = 0x87FF;
             l.image = test::FirmwareImagePattern(61328);
         }),
         none, true, nullptr, "V1.20"},
        // ImageEnd and PayloadLength agree both ways: (blocks - 1) * 2048 < PayloadLength <= blocks * 2048.
        {"last block partly filled", layout([](FirmwareLayout& l) { l.image = test::FirmwareImagePattern(2049); }),
         none, true, nullptr, "V1.20"},
        {"payload ends where the last block begins",
         layout([](FirmwareLayout& l) { l.image = test::FirmwareImagePattern(2048); }), none, false,
         "its ImageEnd 0x17FF gives 2 blocks of 2048 bytes, its payload holds 2048 bytes!", ""},
        {"no payload, 32 blocks",
         layout([](FirmwareLayout& l) {
             l.imageEnd = 0x8FFF;
             l.image.clear();
         }),
         none, false, "its ImageEnd 0x8FFF gives 32 blocks of 2048 bytes, its payload holds 0 bytes!", ""},
        {"4-block payload, 32 blocks",
         layout([](FirmwareLayout& l) {
             l.imageEnd = 0x8FFF;
             l.image = test::FirmwareImagePattern(4 * 2048);
         }),
         none, false, "its ImageEnd 0x8FFF gives 32 blocks of 2048 bytes, its payload holds 8192 bytes!", ""},
        {"one block for a 61328-byte payload",
         layout([](FirmwareLayout& l) {
             l.imageEnd = 0x1000;
             l.image = test::FirmwareImagePattern(61328);
         }),
         none, false, "its ImageEnd 0x1000 gives 1 blocks of 2048 bytes, its payload holds 61328 bytes!", ""},
        {"payload one byte beyond its blocks",
         layout([](FirmwareLayout& l) { l.image = test::FirmwareImagePattern(4097); }), none, false,
         "its payload holds 4097 bytes!", ""},
        // The fourth byte of a group never reaches a unit: data there is refused, named by its
        // offset in the image; 0xFF there is erased flash only in the run that ends the image.
        {"data in a fourth byte", layout([](FirmwareLayout& l) { l.image[0x7] = 0x40; }), none, false,
         "its image has data in the fourth byte of a 4-byte group, which a unit is never sent, at offset 0x7!", ""},
        {"data in five fourth bytes",
         layout([](FirmwareLayout& l) {
             for (size_t at : {0x3, 0x7, 0x803, 0xFF3, 0xFFF}) l.image[at] = 0x01;
         }),
         none, false, "at offset 0x3, 0x7, 0x803, 0xFF3 and 1 more!", ""},
        {"0xFF in a fourth byte before the end", layout([](FirmwareLayout& l) { l.image[0x803] = 0xFF; }), none,
         false, "which a unit is never sent, at offset 0x803!", ""},
        {"0xFF ends the image, fourth bytes too",
         layout([](FirmwareLayout& l) { std::fill(l.image.begin() + 0xF00, l.image.end(), 0xFF); }), none, true,
         nullptr, "V1.20"},
        {"0xFF ends a short payload, the last block's rest padded",
         layout([](FirmwareLayout& l) {
             l.image = test::FirmwareImagePattern(2100);
             std::fill(l.image.begin() + 2090, l.image.end(), 0xFF);
         }),
         none, true, nullptr, "V1.20"},
        // A version text starting with "V" must be one a unit's version word can be compared with.
        {"version V alone", layout([](FirmwareLayout& l) { l.version = "V"; }), none, false,
         "its version text is not \"V\" followed by printable characters!", ""},
        {"version with a control byte", layout([](FirmwareLayout& l) { l.version = "V1.2\x01"; }), none, false,
         "its version text is not", ""},
        {"version with a blank", layout([](FirmwareLayout& l) { l.version = "V1 2"; }), none, false,
         "its version text is not", ""},
        {"version with a comma", layout([](FirmwareLayout& l) { l.version = "V1,2"; }), none, false,
         "its version text is not", ""},
        {"cut inside the trailer", Layout(2), [](Bytes& b) { b.resize(b.size() - 10); }, false,
         "it is shorter than its payload!", ""},
        {"payload longer than the file", layout([](FirmwareLayout& l) { l.payloadLength = 4096; }),
         [](Bytes& b) { b.resize(3315 + 2048); }, false, "it is shorter than its payload!", ""},
        {"shorter than its header", Layout(2), [](Bytes& b) { b.resize(3000); }, false,
         "it is shorter than its header!", ""},
        {"only a signature", Layout(2), [](Bytes& b) { b.resize(7); }, false,
         "it is shorter than its header!", ""},
        {"shorter than the signature", Layout(2), [](Bytes& b) { b.resize(6); }, false,
         "its signature is wrong!", ""},
        {"empty file", Layout(2), [](Bytes& b) { b.clear(); }, false, "its signature is wrong!", ""},
        // 62,000 image bytes make a file beyond 64 KiB: only its first 65536 bytes are read.
        {"longer than 64 KiB", layout([](FirmwareLayout& l) { l.image = test::FirmwareImagePattern(62000); }),
         none, false, "it is shorter than its payload!", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareFixture f;
        f.b().MinimumFirmwareVersion = "stale";
        Bytes file = test::MakeFirmwareFile(c.layout);
        c.damage(file);
        f.Write(file);
        LoadFirmwareFile(f.b(), f.path());
        EXPECT_EQ(f.b().FirmwareValid, c.valid);
        EXPECT_EQ(f.b().MinimumFirmwareVersion, c.valid ? (*c.minimum ? c.minimum : "") : "");
        if (c.memo) {
            ASSERT_EQ(f.op.memo.size(), 1u);
            EXPECT_NE(f.op.memo[0].find("> 14:05:09 Firmware file \"" + f.path() + "\" refused: "),
                      std::string::npos)
                << f.op.memo[0];
            EXPECT_NE(f.op.memo[0].find(c.memo), std::string::npos) << f.op.memo[0];
        } else {
            EXPECT_TRUE(f.op.memo.empty());
        }
        EXPECT_TRUE(f.op.infoBoxes.empty());
    }
}

TEST(LoadFirmwareFile, MissingFileIsInvalid) {
    FirmwareFixture f;
    LoadFirmwareFile(f.b(), f.dir.file("nothing.FWR").string());
    EXPECT_FALSE(f.b().FirmwareValid);
}

// A reload that fails leaves the image a running upgrade reads: its later blocks are the old
// file's, never the damaged file's bytes.
TEST(LoadFirmwareFile, RefusedReloadKeepsTheImageOfARunningUpgrade) {
    FirmwareFixture f;
    test::ConnectChannels(f, {0});
    FirmwareLayout good = Layout(2);
    ASSERT_TRUE(f.Load(good));
    StartFirmwareUpgrade(f.b(), 0);
    FirmwareLayout damaged = Layout(2);
    damaged.image = test::FirmwareImagePattern(8192);
    std::reverse(damaged.image.begin(), damaged.image.end());
    damaged.sumAdjust = 1;
    EXPECT_FALSE(f.Load(damaged));
    f.Reply(0);
    const auto blocks = f.Blocks(0);
    ASSERT_EQ(blocks.size(), 2u);
    const Recovered r = Recover(blocks[1]);
    for (size_t i = 0; i < 2048; ++i)
        if (i % 4 != 3) {
            ASSERT_EQ(r.image[i], good.image[2048 + i]) << i;
        }
}

// --- Blocks and the end command --------------------------------------------------------------

TEST(FirmwareBlocks, BlockCountFollowsImageEnd) {
    EXPECT_EQ(FirmwareBlockCount(0x1000), 1);
    EXPECT_EQ(FirmwareBlockCount(0x13FF), 1);
    EXPECT_EQ(FirmwareBlockCount(0x1400), 2);
    EXPECT_EQ(FirmwareBlockCount(0x87FF), 30);
    EXPECT_EQ(FirmwareBlockCount(0x8FFF), 32);
    // The same counts reach the wire: blocks sent before the end command (each file's payload
    // fills its blocks, the last one at least in part).
    struct Case {
        uint16_t imageEnd;
        size_t blocks;
        size_t payload;
    };
    const Case cases[] = {{0x1000, 1, 2048}, {0x13FF, 1, 100}, {0x1400, 2, 2049}, {0x87FF, 30, 61328}};
    for (const auto& [imageEnd, blocks, payload] : cases) {
        SCOPED_TRACE(imageEnd);
        FirmwareFixture f;
        test::ConnectChannels(f, {0});
        FirmwareLayout l = Layout(2);
        l.imageEnd = imageEnd;
        l.image = test::FirmwareImagePattern(payload);
        ASSERT_TRUE(f.Load(l));
        StartFirmwareUpgrade(f.b(), 0);
        EXPECT_EQ(f.b().ct.BlockTotal[0], blocks);
        f.AnswerAll(0);
        const auto sent = test::SentPackets(f.ports, 0);
        ASSERT_EQ(sent.size(), blocks + 1);
        for (size_t a = 0; a < blocks; ++a) {
            EXPECT_EQ(sent[a].command(), 0xB7);
            EXPECT_EQ(sent[a].body[1], static_cast<uint8_t>(a * 4));
        }
        EXPECT_EQ(sent.back().command(), 0xBD);
        if (blocks == 30) {
            EXPECT_EQ(sent[29].body[1], 116);
            SendFirmwareBlock(f.b(), 31, 0);
            EXPECT_EQ(test::SentPackets(f.ports, 0).back().body[1], 124) << "block 31";
        }
    }
}

TEST(FirmwareBlocks, EveryBlockCarriesThreeOfEveryFourImageBytes) {
    FirmwareFixture f;
    test::ConnectChannels(f, {1});
    const FirmwareLayout l = Layout(3);
    ASSERT_TRUE(f.Load(l));
    StartFirmwareUpgrade(f.b(), 1);
    f.AnswerAll(1);
    const auto blocks = f.Blocks(1);
    ASSERT_EQ(blocks.size(), 3u);
    for (size_t a = 0; a < blocks.size(); ++a) {
        SCOPED_TRACE(a);
        const Sent& s = blocks[a];
        EXPECT_TRUE(s.wellFormed());
        EXPECT_EQ(s.L(), 4128);
        EXPECT_LE(test::Le16(&s.body[2]), 65524);
        EXPECT_LE(s.body[4], 254);
        EXPECT_LE(s.body[5], 254);
        const Recovered r = Recover(s);
        EXPECT_TRUE(r.groupsEndInZero);
        for (size_t i = 0; i < 2048; ++i)
            if (i % 4 != 3) {
                ASSERT_EQ(r.image[i], l.image[a * 2048 + i]) << i;
            }
    }
    // Each block draws its own key.
    EXPECT_NE(test::Le16(&blocks[0].body[2]), test::Le16(&blocks[1].body[2]));

    const Sent end = f.SentWith(1, 0xBD).at(0);
    EXPECT_TRUE(end.wellFormed());
    EXPECT_EQ(Bytes(end.body.begin(), end.body.begin() + 10),
              (Bytes{0xBD, 'Q', 'F', 'W', 'E', 0x5A, 2, 0, 0, 0}));
}

// A payload that ends inside its last block: the rest of that block goes out as erased flash
// (0xFF), as the tool pads it, never as bytes of the file's header, table or trailer.
TEST(FirmwareBlocks, RestOfTheLastBlockIsErasedFlash) {
    struct Case {
        uint16_t imageEnd;
        size_t payload;
    };
    const Case cases[] = {{0x13FF, 100}, {0x17FF, 2049}, {0x17FF, 2062}, {0x17FF, 4095}, {0x87FF, 61328}};
    for (const auto& [imageEnd, payload] : cases) {
        SCOPED_TRACE(payload);
        FirmwareFixture f;
        test::ConnectChannels(f, {0});
        FirmwareLayout l = Layout(2);
        l.imageEnd = imageEnd;
        l.image = test::FirmwareImagePattern(payload);
        ASSERT_TRUE(f.Load(l));
        StartFirmwareUpgrade(f.b(), 0);
        f.AnswerAll(0);
        const auto blocks = f.Blocks(0);
        ASSERT_EQ(blocks.size(), (payload + 2047) / 2048);
        for (size_t a = 0; a < blocks.size(); ++a) {
            const Recovered r = Recover(blocks[a]);
            EXPECT_TRUE(r.groupsEndInZero);
            for (size_t i = 0; i < 2048; ++i) {
                const size_t at = a * 2048 + i;
                if (i % 4 == 3) continue;
                ASSERT_EQ(r.image[i], at < payload ? l.image[at] : 0xFF) << "image offset " << at;
            }
        }
    }
}

// --- The upgrade of a channel ----------------------------------------------------------------

TEST(FirmwareUpgrade, StartArmsTheChannelAndTheLastReplyEndsIt) {
    FirmwareFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {2});
    ASSERT_TRUE(f.Load(Layout(3)));
    b.ct.RetryUsed[2] = 1;
    b.ct.TimedGauge[2] = 1;
    b.ct.BlockDone[2] = 7;
    b.ct.Watchdog[2] = 3;
    StartFirmwareUpgrade(b, 2);
    EXPECT_TRUE(b.ResearchPending);
    EXPECT_EQ(b.ct.FirmwareBusy[2], 1);
    EXPECT_EQ(b.ct.Connected[2], 1);
    EXPECT_EQ(b.ct.ChannelState[2], 160);
    EXPECT_EQ(b.ct.TimedGauge[2], 0);
    EXPECT_EQ(b.ct.Busy[2], 1);
    EXPECT_EQ(b.ct.Watchdog[2], 500);
    EXPECT_EQ(b.ct.RetryUsed[2], 0);
    EXPECT_EQ(b.ct.BlockDone[2], 0);
    EXPECT_EQ(b.ct.BlockTotal[2], 3);
    EXPECT_EQ(b.gauges[2].position, 2);
    EXPECT_EQ(b.gauges[2].maximum, 3);
    EXPECT_EQ(f.op.memo, std::vector<std::string>{"> 14:05:09 C3 开始升级编程器固件......"});

    f.Reply(2, 0);
    EXPECT_EQ(b.ct.BlockDone[2], 1);
    EXPECT_EQ(b.gauges[2].position, 3);
    f.Reply(2, 6);  // 6 counts as success too
    f.Reply(2, 0);
    EXPECT_EQ(f.op.memo.back(), "> 14:05:09 C3 Firmware 1 Upgrade Completed!");
    EXPECT_EQ(b.ct.FirmwareBusy[2], 0);
    EXPECT_EQ(b.ct.Busy[2], 0);
    EXPECT_EQ(b.ct.ChannelState[2], state::StateFinished);
    EXPECT_EQ(b.gauges[2].colour, GaugeColour::Blue);
    EXPECT_EQ(b.gauges[2].position, b.gauges[2].maximum);
    EXPECT_EQ(b.upgrade[2].outcome, UpgradeOutcome::Completed);
    EXPECT_EQ(f.SentWith(2, 0xBD).size(), 1u);
    // A late reply on the finished channel sends nothing more.
    const size_t sent = f.ports.sent.size();
    f.Reply(2, 0);
    EXPECT_EQ(f.ports.sent.size(), sent);
}

TEST(FirmwareUpgrade, NothingWithoutAValidFile) {
    FirmwareFixture f;
    test::ConnectChannels(f, {0});
    StartFirmwareUpgrade(f.b(), 0);
    EXPECT_TRUE(f.ports.sent.empty());
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateIdle);
    EXPECT_FALSE(f.b().ResearchPending);
    EXPECT_TRUE(f.op.memo.empty());
}

// A rejected block does not stop the transfer, but the channel must not end as if all went well.
TEST(FirmwareUpgrade, RejectedBlockStillSendsEveryBlockButEndsAsAFailure) {
    Bytes badChecksum = test::PacketBody(0xB7, 1, {0});
    badChecksum.back() ^= 0xFF;
    struct Case {
        const char* what;
        int block;
        Bytes reply;
        const char* line;
    };
    const Case cases[] = {
        {"failure status", 1, test::StatusReply(0x2C),
         "Firmware 1 Upgrade Failed! 1 of 3 blocks not accepted, the first (block 1): Flash Memory错误！"},
        {"bad checksum", 0, test::Frame(badChecksum),
         "Firmware 1 Upgrade Failed! 1 of 3 blocks not accepted, the first (block 0): 数据包校验错误！"},
        {"last block", 2, test::StatusReply(0x45),
         "Firmware 1 Upgrade Failed! 1 of 3 blocks not accepted, the first (block 2): 命令执行错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareFixture f;
        test::ConnectChannels(f, {0});
        ASSERT_TRUE(f.Load(Layout(3)));
        StartFirmwareUpgrade(f.b(), 0);
        for (int a = 0; a < 3; ++a) {
            if (a == c.block)
                test::Deliver(f.b(), 0, c.reply);
            else
                f.Reply(0);
        }
        EXPECT_EQ(f.Blocks(0).size(), 3u);
        EXPECT_EQ(f.SentWith(0, 0xBD).size(), 1u);
        EXPECT_FALSE(f.op.hasLineContaining("Completed"));
        EXPECT_EQ(f.op.memo.back(), std::string("> 14:05:09 C1 ") + c.line);
        EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
        EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
        EXPECT_EQ(f.b().ct.FirmwareBusy[0], 0);
        EXPECT_EQ(f.b().upgrade[0].outcome, UpgradeOutcome::Failed);
    }
}

TEST(FirmwareUpgrade, SilentUnitGetsOneRestartFromBlockZero) {
    FirmwareFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0});
    ASSERT_TRUE(f.Load(Layout(3)));
    StartFirmwareUpgrade(b, 0);
    f.Reply(0);  // block 0 answered; block 1 is never answered
    for (int i = 0; i < 1100 && f.Blocks(0).size() < 3; ++i) Timer1Timer(b);
    auto blocks = f.Blocks(0);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[2].body[1], 0) << "the restart begins at block 0";
    EXPECT_EQ(b.ct.RetryUsed[0], 1);
    EXPECT_EQ(b.ct.BlockDone[0], 0);
    EXPECT_EQ(std::count(f.op.memo.begin(), f.op.memo.end(), "> 14:05:09 C1 开始升级编程器固件......"), 2);
    f.AnswerAll(0);
    EXPECT_EQ(f.op.memo.back(), "> 14:05:09 C1 Firmware 1 Upgrade Completed!");
    EXPECT_EQ(f.Blocks(0).size(), 5u) << "blocks 0 and 1, then 0, 1 and 2";
}

TEST(FirmwareUpgrade, UnitSilentForGoodFailsAfterItsRestartAndTheResearchFollows) {
    FirmwareFixture f;
    Bench& b = f.b();
    test::ConnectChannels(f, {0, 1}, 2);
    ASSERT_TRUE(f.Load(Layout(2)));
    StartFirmwareUpgrade(b, 0);
    StartFirmwareUpgrade(b, 1);
    f.AnswerAll(1);
    for (int i = 0; i < 1200 && b.ct.Busy[0]; ++i) Timer1Timer(b);
    EXPECT_EQ(b.ct.Busy[0], 0);
    EXPECT_EQ(f.op.memo.back(), "> 14:05:09 C1 命令执行操作超时！");
    EXPECT_EQ(b.gauges[0].colour, GaugeColour::Red);
    EXPECT_EQ(b.ct.FirmwareBusy[0], 0);
    EXPECT_EQ(b.upgrade[0].outcome, UpgradeOutcome::Failed);
    EXPECT_EQ(f.Blocks(0).size(), 2u) << "block 0, then block 0 once more";
    EXPECT_TRUE(FirmwareWorkPending(b));
    Timer2Timer(b);  // every upgrade has ended: the re-search is scheduled
    EXPECT_FALSE(b.ResearchPending);
    EXPECT_GE(b.researchDelayTicks, 0);
}

// --- The menu command ------------------------------------------------------------------------

TEST(DoFirmwareUpgrade1Click, RefusedWithoutAValidFileOrWithoutUnits) {
    for (bool validFile : {false, true}) {
        SCOPED_TRACE(validFile);
        FirmwareFixture f;
        if (validFile)
            ASSERT_TRUE(f.Load(Layout(1)));
        else
            test::ConnectChannels(f, {0, 1});
        DoFirmwareUpgrade1Click(f.b());
        EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"No Device is Connected!"});
        EXPECT_TRUE(f.ports.sent.empty());
    }
}

// Catches "No Device is Connected!" as the only trace of a firmware file refused for its
// signature or sum while units are found: the memo names the file and why.
TEST(DoFirmwareUpgrade1Click, RefusedFileIsNamedInTheMemoBesideTheBox) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* why;
    };
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] ^= 0x01; }, "its signature is wrong!"},
        {"sum", [](Bytes& b) { b[b.size() - 1] ^= 0x01; }, "its sum is wrong!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareFixture f;
        test::ConnectChannels(f, {0, 1});
        Bytes file = test::MakeFirmwareFile(Layout(1));
        c.damage(file);
        f.Write(file);
        LoadFirmwareFile(f.b(), f.path());
        ASSERT_FALSE(f.b().FirmwareValid);
        f.op.memo.clear();
        DoFirmwareUpgrade1Click(f.b());
        EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"No Device is Connected!"});
        EXPECT_EQ(f.op.memo, std::vector<std::string>{"> 14:05:09 Firmware file \"" + f.path() + "\" refused: " +
                                                      c.why});
        EXPECT_TRUE(f.ports.sent.empty());
    }
}

TEST(DoFirmwareUpgrade1Click, UpgradesExactlyTheConnectedUnitsWithTheReloadedFile) {
    FirmwareFixture f;
    Bench& b = f.b();
    ASSERT_TRUE(f.Load(Layout(1)));
    test::ConnectChannels(f, {0, 2}, 4);
    std::string error;
    f.ports.open(1, "PORT1", error);  // open, but no unit answered on it
    b.ct.RxCount[2] = 5;
    f.Write(test::MakeFirmwareFile(Layout(2, "V1.30")));
    DoFirmwareUpgrade1Click(b);
    EXPECT_TRUE(f.op.infoBoxes.empty());
    EXPECT_EQ(b.MinimumFirmwareVersion, "V1.30");
    EXPECT_EQ(b.ct.RxCount[2], 0);
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        const bool upgraded = ch == 0 || ch == 2;
        EXPECT_EQ(f.Blocks(ch).size(), upgraded ? 1u : 0u);
        EXPECT_EQ(b.ct.ChannelState[ch] == state::StateFirmware, upgraded);
        if (upgraded) {
            EXPECT_EQ(b.ct.BlockTotal[ch], 2);
        }
    }
}

// --- Automatic upgrade at identification and the re-search -----------------------------------

struct BenchStart : FirmwareFixture {
    BenchStart() {
        std::ofstream(dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=COM1\nDEV2=COM2\nDEV3=COM3\n";
        Write(test::MakeFirmwareFile(Layout(2)));
        FormShow(b(), {});
        Timer2Timer(b());  // the start-up search
        Ticks(10);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Timer1Timer(b());
    }
    void Identify(int ch, const std::string& name) {
        test::Deliver(b(), ch, test::Frame(test::IdentifyBody(name)));
    }
    // Lets the re-search after the upgrades run and its probes go out.
    void RunResearch() {
        Timer2Timer(b());
        Ticks(70);
    }
};

TEST(AutomaticUpgrade, OnlyTheOlderUnitIsUpgradedThenAllAreFoundAgain) {
    BenchStart f;
    Bench& b = f.b();
    ASSERT_TRUE(b.FirmwareValid);
    EXPECT_TRUE(f.op.infoBoxes.empty());
    f.Identify(0, "Quilor200SH V1.20, Sim");
    f.Identify(1, "Quilor200SH V1.00, Sim");
    f.Identify(2, "Quilor200SH V10.0");  // newer, though text order says otherwise
    EXPECT_EQ(b.FoundCount, 3);
    EXPECT_EQ(f.Blocks(0).size(), 0u);
    EXPECT_EQ(f.Blocks(1).size(), 1u);
    EXPECT_EQ(f.Blocks(2).size(), 0u);
    EXPECT_FALSE(f.op.hasLineContaining("C2 找到设备"));
    Timer2Timer(b);
    EXPECT_FALSE(b.Timer2Enabled) << "every configured unit has answered";
    EXPECT_FALSE(UnitsSettled(b)) << "the upgrade still runs";
    f.AnswerAll(1);
    EXPECT_TRUE(f.op.hasLineContaining("C2 Firmware 1 Upgrade Completed!"));
    EXPECT_TRUE(FirmwareWorkPending(b));
    const size_t opened = f.ports.openCalls.size();
    f.RunResearch();
    EXPECT_EQ(f.ports.openCalls.size(), opened + 3) << "the units are searched again";
    EXPECT_EQ(b.FoundCount, 0);
    f.Identify(0, "Quilor200SH V1.20, Sim");
    f.Identify(1, "Quilor200SH V1.20, Sim");
    f.Identify(2, "Quilor200SH V10.0");
    EXPECT_TRUE(f.op.hasLineContaining("C2 找到设备：Quilor200SH V1.20, Sim!"));
    EXPECT_TRUE(UnitsSettled(b));
    EXPECT_TRUE(CommandSucceeded(b, "upgrade", {1}));
    EXPECT_EQ(f.Blocks(1).size(), 2u) << "no second upgrade";
}

// A unit that keeps its old firmware after an upgrade is not upgraded over and over by the
// re-search; the operator's own search starts one again.
TEST(AutomaticUpgrade, ResearchDoesNotUpgradeAgainButTheOperatorsSearchDoes) {
    BenchStart f;
    Bench& b = f.b();
    f.Identify(0, "Quilor200SH V1.20");
    f.Identify(1, "Quilor200SH V1.00");
    f.Identify(2, "Quilor200XXX-XX");
    EXPECT_EQ(b.FoundCount, 2) << "the unit waiting for firmware is not counted";
    EXPECT_EQ(b.ct.Connected[2], 1) << "but its replies go to the upgrade";
    EXPECT_FALSE(f.op.hasLineContaining("未找到设备"));
    f.AnswerAll(1);
    f.AnswerAll(2);
    f.RunResearch();
    f.Identify(0, "Quilor200SH V1.20");
    f.Identify(1, "Quilor200SH V1.00");
    f.Identify(2, "Quilor200XXX-XX");
    EXPECT_EQ(f.Blocks(1).size(), 2u);
    EXPECT_EQ(f.Blocks(2).size(), 2u);
    EXPECT_TRUE(f.op.hasLineContaining("C2 找到设备：Quilor200SH V1.00!"));
    EXPECT_TRUE(f.op.hasLineContaining("C2 Firmware still older than V1.20 after the upgrade!"));
    EXPECT_TRUE(f.op.hasLineContaining("C3 Quilor200XXX-XX still waits for its firmware after the upgrade!"));
    EXPECT_FALSE(CommandSucceeded(b, "upgrade", {1, 2}));
    EXPECT_FALSE(FirmwareWorkPending(b));

    BitBtnFindDevClick(b);
    f.Ticks(10);
    f.Identify(1, "Quilor200SH V1.00");
    f.Identify(2, "Quilor200XXX-XX");
    EXPECT_EQ(f.Blocks(1).size(), 3u);
    EXPECT_EQ(f.Blocks(2).size(), 3u);
}

// Catches an upgrade cut off by the operator's search that still counts as running once its
// unit is gone: the re-search after the upgrades (and every later upgrade's) never came.
TEST(AutomaticUpgrade, OperatorsSearchEndsARunningUpgradeAsAFailure) {
    BenchStart f;
    Bench& b = f.b();
    f.Identify(0, "Quilor200SH V1.20");
    f.Identify(1, "Quilor200SH V1.00");
    f.Reply(1);  // block 0 of 2 answered
    ASSERT_EQ(b.ct.FirmwareBusy[1], 1);
    BitBtnFindDevClick(b);
    EXPECT_EQ(b.ct.FirmwareBusy[1], 0);
    EXPECT_EQ(b.upgrade[1].outcome, UpgradeOutcome::Failed);
    EXPECT_TRUE(f.op.hasLineContaining("C2 Firmware 1 Upgrade Failed! The device search cut it off at block 1 of 2."));
    f.Ticks(10);
    f.Identify(0, "Quilor200SH V1.20");  // the unit on C2 is gone
    f.Ticks(400);
    Timer2Timer(b);
    EXPECT_FALSE(b.ResearchPending);
    const size_t opened = f.ports.openCalls.size();
    f.Ticks(60);
    EXPECT_EQ(f.ports.openCalls.size(), opened + 3) << "the re-search after the cut-off upgrade runs";
    EXPECT_FALSE(FirmwareWorkPending(b));
}

// After the upgrades and the search after them: each channel's result and, for each failed one,
// its cause and remedy. Catches a unit whose flash refused a block (left in its loader, so not
// found) being counted as needing no upgrade, and the firmware file blamed for it.
TEST(AutomaticUpgrade, SummaryNamesEachFailedUpgradeWithItsCause) {
    BenchStart f;
    Bench& b = f.b();
    f.Identify(0, "Quilor200SH V1.00");  // stops answering in mid-upgrade
    f.Identify(1, "Quilor200SH V1.00");  // its flash refuses block 1
    f.Identify(2, "Quilor200SH V1.00");  // upgraded
    Timer2Timer(b);  // every unit has answered: the search ends
    f.Reply(0);
    f.Reply(1);
    f.Reply(1, 0x2C);
    f.AnswerAll(2);
    for (int i = 0; i < 2200 && b.ct.FirmwareBusy[0]; ++i) f.Ticks(1);
    ASSERT_EQ(b.upgrade[0].outcome, UpgradeOutcome::Failed);
    f.RunResearch();
    f.Identify(0, "Quilor200SH V1.00");
    f.Identify(1, "Quilor200XXX-XX");
    f.Identify(2, "Quilor200SH V1.20");

    const UpgradeSummary s = SummariseUpgrades(b);
    EXPECT_EQ(s.upgraded, std::vector<int>{2});
    EXPECT_EQ(s.failed, (std::vector<int>{0, 1}));
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0], "C1: the upgrade failed, the unit stopped answering at firmware block 0 of 2. Check its cable and "
                          "power, then upgrade it again (--run upgrade, or search again in the window).");
    EXPECT_EQ(s.lines[1], "C2: the upgrade failed, the unit's flash refused firmware block 1 of 2 (Flash Memory错误！); the "
                          "unit waits in its loader (Quilor200XXX-XX). The firmware file is not at fault: upgrade it "
                          "again (--run upgrade, or search again in the window).");
    struct End {
        bool ok;
        int code;
        const char* text;
    };
    const End ends[] = {
        {false, kResultTimeout, "Firmware 1 Upgrade Failed! The unit stopped answering at block 0 of 2."},
        {false, 0x2C, "Firmware 1 Upgrade Failed! 1 of 2 blocks not accepted, the first (block 1): Flash Memory错误！"},
        {true, 0, "Firmware 1 Upgrade Completed!"},
    };
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        const UpgradeEnd end = UpgradeEndOf(b, ch);
        EXPECT_EQ(end.ok, ends[ch].ok);
        EXPECT_EQ(end.code, ends[ch].code);
        EXPECT_EQ(end.text, ends[ch].text);
    }
    // The unit left in its loader is missing for its flash, not for the firmware file.
    const std::vector<std::string> why = WhyUnitsAreMissing(b);
    EXPECT_EQ(why, std::vector<std::string>{s.lines[1]});
}

TEST(AutomaticUpgrade, DamagedFileLeavesOlderUnitsAsTheyAre) {
    FirmwareFixture f;
    std::ofstream(f.dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=COM1\n";
    FirmwareLayout l = Layout(2);
    l.sumAdjust = 1;
    f.Write(test::MakeFirmwareFile(l));
    FormShow(f.b(), {});
    EXPECT_FALSE(f.b().FirmwareValid);
    EXPECT_TRUE(f.op.infoBoxes.empty()) << "a damaged file is not reported at start-up";
    Timer2Timer(f.b());
    for (int i = 0; i < 10; ++i) Timer1Timer(f.b());
    test::Deliver(f.b(), 0, test::Frame(test::IdentifyBody("Quilor200SH V1.00")));
    EXPECT_TRUE(f.op.hasLineContaining("C1 找到设备：Quilor200SH V1.00!"));
    EXPECT_TRUE(f.Blocks(0).empty());
    DoFirmwareUpgrade1Click(f.b());
    EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"No Device is Connected!"});
    EXPECT_TRUE(f.Blocks(0).empty());
}

// --- Version comparison ----------------------------------------------------------------------

// Catches a unit at V1.1 "upgraded" to V1.05 (every number compared whole) and a unit at V10
// taken for older than V9 (the text rule alone).
TEST(VersionIsOlder, LeadingNumberAsANumberTheRestByTheTextRule) {
    struct Case {
        const char* version;
        const char* minimum;
        bool older;
    };
    const Case cases[] = {
        {"V9.0", "V10.0", true},
        {"V10.0", "V9.0", false},
        {"V10.0", "V9.9", false},
        {"V9.9", "V10.0", true},
        // The same leading number: what follows it by the text rule, over the unit's characters.
        {"V1.1", "V1.05", false},
        {"V1.05", "V1.1", true},
        {"V1.10", "V1.05", false},
        {"V1.04", "V1.05", true},
        {"V1.0", "V1.05", false},
        {"V1.20", "V1.20", false},
        {"V2", "V1.9", false},
        {"V1", "V1.0", false},
        {"V1.0", "V1.0.1", false},
        {"V1.20b", "V1.20", false},
        {"V01.2", "V1.10", false},
        {"V12345678", "V2", false},
        // Texts without numbers: byte by byte over the length of the unit's text.
        {"Vbeta", "Valpha", false},
        {"Valpha", "Vbeta", true},
        {"Vx", "V1.0", false},
        {"V1.0", "Vx", true},
        {"V", "V1.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " vs " + c.minimum);
        EXPECT_EQ(VersionIsOlder(c.version, c.minimum), c.older);
    }
}

}  // namespace
}  // namespace quilor
