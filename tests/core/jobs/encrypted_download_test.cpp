// The encrypted download: the key, the header and data packets taken apart by a restated
// unscrambler, the steps from header to EEP and reset, and the unattended download of the
// command line.
#include "core/jobs/encrypted_download.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/app/sequencing.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::Bytes;
using test::JobFixture;
using test::Sent;

// The key restated: Crc16 of 64 bytes, the name from 0 and the description from 16.
uint16_t RestatedKey(const std::string& name, const std::string& description) {
    // The area starts as zeros because the Crc16 runs over all 64 bytes, so the unused tail of a
    // short text counts as zeros. Nothing here checks lengths: callers must keep the name within
    // 16 bytes and the description within 48, which together fill the area exactly.
    Bytes area(64, 0);
    std::copy(name.begin(), name.end(), area.begin());
    std::copy(description.begin(), description.end(), area.begin() + 16);
    return test::WireCrc16(area);
}

// The last case fills both fields to the brim, 16 + 48 = 64 bytes, so a ComputeDownloadKey that
// kept a byte back for a terminator or cut either text would differ from the restated key. The
// pair "bench 7" and "bench 8" shows that the description counts as well as the name.
TEST(DownloadKey, EmptyTextsGiveZeroAndTheAreaIsNameThenDescription) {
    EXPECT_EQ(ComputeDownloadKey("", ""), 0);
    EXPECT_EQ(ComputeDownloadKey("LINE-7", "bench 7"), RestatedKey("LINE-7", "bench 7"));
    EXPECT_NE(ComputeDownloadKey("LINE-7", "bench 7"), ComputeDownloadKey("LINE-7", "bench 8"));
    EXPECT_EQ(ComputeDownloadKey(std::string(16, 'N'), std::string(48, 'D')),
              RestatedKey(std::string(16, 'N'), std::string(48, 'D')));
}

/// Scripted draws first, then counting.
class ScriptedRandom : public Random {
public:
    // A scripted value is still reduced by the caller's limit, so 0x7F arrives unchanged only
    // where the limit is above 127. Tests that depend on an exact draw should therefore check the
    // byte that came out.
    uint32_t below(uint32_t limit) override {
        if (!script.empty()) {
            const uint32_t v = script.front();
            script.pop_front();
            return v % limit;
        }
        // The counter starts at 1 and moves on with each draw: four draws with limit 4 give 1, 2,
        // 3, 0. This makes the packets repeatable from run to run. A limit of 0 gives 0 and leaves
        // the counter alone.
        return limit ? (next++ % limit) : 0;
    }
    std::deque<uint32_t> script;
    uint32_t next = 1;
};

// Members are built in declaration order, so ports, op, clock and random must stay above bench,
// whose initialiser takes them.
struct EncryptedFixture {
    test::FakePorts ports;
    test::RecordingOperator op;
    test::FixedClock clock;
    ScriptedRandom random;
    test::TempDir dir;
    Bench bench{ports, op, clock, random};

    // The default size 0x2400 is 9216 bytes, or 9 KiB, which is not a multiple of the 4 KiB piece,
    // so a full download ends with a piece that is only partly covered by the file. The chip must
    // be in the catalogue, because the result of FindSeriesOfChip is dereferenced without a check.
    explicit EncryptedFixture(const std::string& chip = "SH79F3283", size_t size = 0x2400) {
        bench.AppDir = dir.path();
        ApplyChip(bench, *FindSeriesOfChip(chip), chip);
        const Bytes data = test::PatternBytes(size, 11);
        test::WriteBytes(dir.file("code.bin"), data);
        LoadMainObjectFile(bench, dir.file("code.bin").string());
        // Gives the EEP contents of its own (1, 4, 7, ...), so that an EEP packet filled from the
        // main image by mistake does not match. As 3 is odd, the 256 byte values all occur once
        // before the pattern repeats.
        for (size_t i = 0; i < bench.img.EepBuffer.size(); ++i) bench.img.EepBuffer[i] = static_cast<uint8_t>(i * 3 + 1);
        bench.jobs.EncryptedJob = true;
        bench.jobs.ProgrammerName = "LINE-7";
        bench.jobs.ProgrammerDescription = "bench 7";
        bench.jobs.PackageVersion = 0x0203;
        // The packet tests call SendEncryptedHeader and SendEncryptedData directly, without the
        // click that starts a download, so the key has to be in place already.
        bench.jobs.DownloadKey = ComputeDownloadKey("LINE-7", "bench 7");
        BenchFixtureConnect();
    }
    // Puts the bench into the state after a finished search by setting its fields directly: three
    // open, connected, idle channels and FoundCount 3. No search traffic is sent, so a test may
    // expect an untouched channel to have sent nothing.
    void BenchFixtureConnect() {
        bench.ChannelCount = 3;
        for (int ch = 0; ch < 3; ++ch) {
            std::string error;
            ports.open(ch, "P" + std::to_string(ch), error);
            bench.ct.Connected[ch] = 1;
            bench.ct.ChannelState[ch] = state::StateIdle;
            ++bench.FoundCount;
        }
    }
    Sent Last(int ch) { return test::LastSent(ports, ch); }
};

// Undoes the header packet: the R bytes, then H_i = data[2048 + i] xor data[i].
Bytes RecoverHeader(const Sent& p) {
    // The data must hold at least 4096 bytes: 2048 R bytes, then the header xored with them. The
    // low byte of P masks the even offsets and the high byte the odd ones. As 2048 is even, i and
    // 2048 + i carry the same mask byte, which cancels in the final xor.
    Bytes d = p.dataBytes();
    const uint8_t lo = static_cast<uint8_t>(p.P()), hi = static_cast<uint8_t>(p.P() >> 8);
    for (size_t i = 0; i < d.size(); ++i) d[i] ^= (i % 2 == 0) ? lo : hi;
    Bytes h(2048);
    for (size_t i = 0; i < 2048; ++i) h[i] = d[2048 + i] ^ d[i];
    return h;
}

// Undoes a data piece: the pad at four starts chosen by data[data[0] mod 64 + j], then the key.
Bytes RecoverPiece(const Sent& p, uint16_t key) {
    // The 6144 data bytes are 512 bytes that hold the pad starts, 4096 bytes of piece and a pad of
    // 1536 bytes from 4608. With data[0] = 0x7F, 127 mod 64 = 63, so the starts are read from
    // bytes 63 to 66. Only the middle part is changed in the loop, so starts and pad stay readable
    // throughout.
    Bytes d = p.dataBytes();
    const uint8_t* pad = &d[4608];
    const size_t s0 = d[0] % 64;
    for (size_t j = 0; j < 4; ++j) {
        // Each KiB of the piece has its own start. A start is one byte, so the highest pad index
        // is 255 + 1023 = 1278, inside the 1536 bytes.
        const size_t s = d[s0 + j];
        for (size_t k = 0; k < 1024; ++k) d[512 + 1024 * j + k] ^= pad[s + k];
    }
    Bytes out(d.begin() + 512, d.begin() + 4608);
    // The key's two bytes alternate from the start of the piece, low byte first. Both layers are
    // plain xors, so their order does not matter to the result.
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= (i % 2 == 0) ? static_cast<uint8_t>(key) : key >> 8;
    return out;
}

TEST(EncryptedPackets, HeaderIsRecoveredAsTheBoundJobHeader) {
    EncryptedFixture f;
    SendEncryptedHeader(f.bench, 0);
    const Sent p = f.Last(0);
    ASSERT_TRUE(p.wellFormed());
    EXPECT_EQ(p.command(), 0x63);
    EXPECT_EQ(p.L(), 4096);
    EXPECT_EQ(p.body[3], f.bench.cb.ChipClassCode);
    EXPECT_EQ(p.body[4], f.bench.chip.d.familyCode);
    EXPECT_EQ(p.body[5], f.bench.chip.d.subFamilyCode);
    const Bytes h = RecoverHeader(p);
    EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "HSZW");
    // The Crc16 covers the 252 bytes before it and is stored right behind them. The next line
    // expects the second 512 bytes to repeat the first 512, checksum included.
    EXPECT_EQ(test::Le16(&h[252]), test::WireCrc16(h.data(), 252));
    EXPECT_TRUE(std::equal(h.begin(), h.begin() + 512, h.begin() + 512));
    EXPECT_EQ(std::string(h.begin() + 320, h.begin() + 326), "LINE-7");
    EXPECT_EQ(h[326], 0);
    // The two bytes of 0x0203 differ, so a version written in the wrong byte order is caught here.
    EXPECT_EQ(test::Le16(&h[338]), 0x0203);
    EXPECT_EQ(std::string(h.begin() + 256, h.begin() + 265), "SH79F3283");
}

TEST(EncryptedPackets, DataPieceWithFirstByte0x7FStartsItsPadAtByte63) {
    EncryptedFixture f;
    f.random.script = {0x7F};
    SendEncryptedData(f.bench, kCmdEncryptedMain, 4, 1);
    const Sent p = f.Last(1);
    ASSERT_TRUE(p.wellFormed());
    EXPECT_EQ(p.command(), 0x65);
    EXPECT_EQ(p.P(), 4);
    EXPECT_EQ(p.L(), 6144);
    // Confirms that the scripted draw really became the first data byte; otherwise the case of a
    // pad start at byte 63 would not be tested at all.
    ASSERT_EQ(p.data()[0], 0x7F);
    const Bytes piece = RecoverPiece(p, f.bench.jobs.DownloadKey);
    // P counts in KiB, so block 4 begins at 4 * 1024 = 4096. The loaded file reaches to 9216, so
    // the whole piece is file data.
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), f.bench.img.MainBuffer.begin() + 4096));

    // A wrong key gives other bytes.
    const Bytes wrong = RecoverPiece(p, static_cast<uint16_t>(f.bench.jobs.DownloadKey ^ 0x0101));
    // The xor with 0x0101 flips the lowest bit in both key bytes, so each recovered byte is wrong,
    // at even and at odd offsets.
    EXPECT_FALSE(std::equal(wrong.begin(), wrong.end(), f.bench.img.MainBuffer.begin() + 4096));

    // The script is used up by now, so this packet runs on counted draws. It uses the same layout
    // and key as the main data, with another command and EepBuffer as its source.
    SendEncryptedData(f.bench, kCmdEncryptedEep, 0, 1);
    const Sent e = f.Last(1);
    EXPECT_EQ(e.command(), 0x6A);
    const Bytes eep = RecoverPiece(e, f.bench.jobs.DownloadKey);
    EXPECT_TRUE(std::equal(eep.begin(), eep.end(), f.bench.img.EepBuffer.begin()));
}

TEST(EncryptedDownload, RunsHeaderMainPiecesEepAndResetOnEveryIdleUnit) {
    EncryptedFixture f;
    f.bench.ImageLoaded = true;
    f.bench.settings.CheckBoxEep = true;
    // Channel 2 is marked busy, so the click must leave it alone; the tests of its port further
    // down depend on this.
    f.bench.ct.Busy[2] = 1;
    EncryptDownLoadClick(f.bench);
    EXPECT_EQ(f.bench.jobs.DownloadKey, RestatedKey("LINE-7", "bench 7"));
    EXPECT_TRUE(f.ports.sentOn(2).empty());
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(f.bench.ct.ChannelState[ch], state::RecordDownloadStart);
        EXPECT_TRUE(f.bench.ct.TimedGauge[ch]) << "the bar moves with the clock until the header is taken";
        EXPECT_TRUE(f.op.hasLineContaining("C" + std::to_string(ch + 1) + " Start Data Download ......"));
        EXPECT_EQ(f.Last(ch).command(), 0x63);
    }
    ASSERT_EQ(f.bench.img.DataSizeKiB, 9);
    // One reply drives one step: the header's answer brings the first main piece, each later
    // answer the next piece. Channel 1 gets no answer yet and stays at its header.
    test::Deliver(f.bench, 0, test::StatusReply(0));
    EXPECT_EQ(f.bench.ct.ChannelState[0], state::RecordDownloadMain);
    std::vector<uint16_t> blocks;
    while (f.bench.ct.ChannelState[0] == state::RecordDownloadMain) {
        const Sent p = f.Last(0);
        ASSERT_EQ(p.command(), 0x65);
        blocks.push_back(p.P());
        const Bytes piece = RecoverPiece(p, f.bench.jobs.DownloadKey);
        // Checked for the last piece too: block 8 covers 8192 to 12287 while the file ends at
        // 9216, so a full 4 KiB is sent and the rest comes from MainBuffer as it stands after the
        // load.
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), f.bench.img.MainBuffer.begin() + p.P() * 1024));
        test::Deliver(f.bench, 0, test::StatusReply(6));
    }
    // 9 KiB in steps of 4 gives 0, 4 and 8. The replies in the loop carry status 6, which moves
    // the download on just as status 0 does.
    EXPECT_EQ(blocks, (std::vector<uint16_t>{0, 4, 8}));
    EXPECT_EQ(f.bench.ct.ChannelState[0], state::RecordDownloadEep);
    EXPECT_EQ(f.Last(0).command(), 0x6A);
    EXPECT_TRUE(f.op.hasLineContaining("C1 Download EEP Data ......"));
    test::Deliver(f.bench, 0, test::StatusReply(0));
    EXPECT_EQ(f.bench.ct.ChannelState[0], state::StateFinished);
    EXPECT_TRUE(f.op.hasLineContaining("C1 Download Success!"));
    // The reset goes out after the success line, and the channel is already finished, so no reply
    // to it is awaited here.
    EXPECT_EQ(f.Last(0).command(), 0x8A);
    EXPECT_EQ(f.bench.DownloadDoneCount, 1);

    // An error on the other unit ends only that one.
    test::Deliver(f.bench, 1, test::StatusReply(0x45));
    EXPECT_TRUE(f.op.hasLineContaining("C2 命令执行错误"));
    EXPECT_FALSE(f.bench.ct.Busy[1]);
    EXPECT_EQ(f.bench.gauges[1].colour, GaugeColour::Red);
    // The finished unit keeps its blue bar: the error reply on channel 1 must not touch the gauge
    // of channel 0.
    EXPECT_EQ(f.bench.gauges[0].colour, GaugeColour::Blue);
}

// A unit that refuses the package's header (69) is told apart from other failures: the line after
// "命令执行错误" names the package's programmer and, once a query has shown it, the unit's own.
TEST(EncryptedDownload, RefusedBindingNamesThePackagesProgrammerAndTheUnitsWhenKnown) {
    EncryptedFixture f;
    f.bench.ImageLoaded = true;
    // Stands in for an earlier query of channel 1. Channels count from 0 and the operator's lines
    // from 1, so this unit appears as C2.
    f.bench.jobs.unitProgrammers[1] = {true, "LINE-9", "bench 9"};
    EncryptDownLoadClick(f.bench);
    test::Deliver(f.bench, 0, test::StatusReply(0x45));
    test::Deliver(f.bench, 1, test::StatusReply(0x45));
    test::Deliver(f.bench, 2, test::StatusReply(0x34));  // another key: not a binding refusal
    EXPECT_TRUE(f.op.hasLineContaining("C1 命令执行错误"));
    EXPECT_TRUE(f.op.hasLineContaining(
        "C1 The package is bound to programmer \"LINE-7\" (\"bench 7\"), and this unit holds another name "
        "(--run query-programmer shows it)."));
    EXPECT_TRUE(f.op.hasLineContaining(
        "C2 The package is bound to programmer \"LINE-7\" (\"bench 7\"), and this unit holds \"LINE-9\" "
        "(\"bench 9\")."));
    EXPECT_FALSE(f.op.hasLineContaining("C3 The package is bound"));
}

// After the header's answer the very next packet must be main data. A driver packet in between
// would be the last one sent instead, waiting for its own answer.
TEST(EncryptedDownload, ArmChipSendsNoFlashDriver) {
    EncryptedFixture f("SH30F9621Qxx", 0x1000);
    f.bench.ImageLoaded = true;
    EncryptDownLoadClick(f.bench);
    test::Deliver(f.bench, 0, test::StatusReply(0));
    EXPECT_EQ(f.Last(0).command(), 0x65);
}

// The chip is checked before the image, so a bench with neither is asked for the chip first.
// Neither refusal puts anything on a port.
TEST(EncryptedDownload, RefusesWithoutChipOrImage) {
    JobFixture f;
    EncryptDownLoadClick(f.b());
    EXPECT_EQ(f.op.infoBoxes.back(), "请选择并确认芯片型号！");
    f.Choose("SH79F161");
    EncryptDownLoadClick(f.b());
    EXPECT_EQ(f.op.infoBoxes.back(), "请加载目标文件！");
    EXPECT_TRUE(f.ports.sent.empty());
}

TEST(PlainDownload, HeaderOfAPackageJobCarriesTheIdentity) {
    EncryptedFixture f;
    f.bench.ImageLoaded = true;
    SpdBtnDownLoadClick(f.bench);
    // The fixture has set a key from the two texts, so the 0 expected here has to come from the
    // plain download's own click.
    EXPECT_EQ(f.bench.jobs.DownloadKey, 0);
    const Sent p = f.Last(0);
    ASSERT_EQ(p.command(), 0x53);
    Bytes h = p.dataBytes();
    // The plain header has a single mask made from P: with P = 0x1234 the even bytes are xored
    // with 0x34 ^ 0x5C = 0x68 and the odd ones with 0x12 ^ 0xA3 = 0xB1.
    const uint8_t lo = static_cast<uint8_t>(p.P()) ^ 0x5C, hi = static_cast<uint8_t>(p.P() >> 8) ^ 0xA3;
    for (size_t i = 0; i < h.size(); ++i) h[i] ^= (i % 2 == 0) ? lo : hi;
    EXPECT_EQ(std::string(h.begin() + 320, h.begin() + 326), "LINE-7");
    EXPECT_EQ(test::Le16(&h[338]), 0x0203);
}

// ---------------------------------------------------------------------------------------------
// The unattended download of the command line

struct UnattendedFixture : JobFixture {
    std::string project;
    // The project is made on a separate bench, so this fixture's own bench starts without chip or
    // image and whatever it has later came out of the file. The file goes into this fixture's
    // directory, since maker ends with the constructor.
    UnattendedFixture() {
        JobFixture maker;
        maker.Choose("SH79F161");
        maker.LoadBinary(test::PatternBytes(0x1800, 4));
        project = path("job.ptv");
        SaveProjectFile(maker.b(), project);
        test::ConnectChannels(*this, {0, 1, 2, 3}, 4);
        b().AutoJob = true;
        b().AutoJobPath = project;
        b().Timer2Enabled = true;
    }
};

// A single call of Timer2Timer loads the project and starts all four channels. The result is read
// from jobs.autoJob, as no box may wait for a user.
TEST(UnattendedDownload, LoadsTheProjectAndStartsTheDownloadOnEveryChannel) {
    UnattendedFixture f;
    Timer2Timer(f.b());
    EXPECT_EQ(f.b().jobs.autoJob, AutoJobOutcome::Started);
    EXPECT_TRUE(f.op.infoBoxes.empty()) << "no box during the unattended download";
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(f.b().ct.ChannelState[ch], state::DownloadStart);
        EXPECT_EQ(test::LastSent(f.ports, ch).command(), 0x53);
    }
    EXPECT_EQ(f.b().ChipName, "SH79F161");
}

// Catches a download that cuts into a firmware upgrade (the unit then keeps its old firmware and
// the run still says every unit has the job), and one sent to a unit whose upgrade failed.
TEST(UnattendedDownload, WaitsForTheUpgradesAndTheirResearchAndSkipsAFailedUpgrade) {
    UnattendedFixture f;
    Bench& b = f.b();
    // Every unit answered; C2's firmware is being upgraded.
    b.ResearchPending = true;
    // Channel 1 is C2. It is busy with firmware and its outcome is Running; the other three are
    // idle but must wait as well.
    b.ct.FirmwareBusy[1] = 1;
    b.ct.Busy[1] = 1;
    b.upgrade[1].attempted = true;
    b.upgrade[1].outcome = UpgradeOutcome::Running;
    Timer2Timer(b);
    EXPECT_EQ(b.jobs.autoJob, AutoJobOutcome::None);
    EXPECT_TRUE(f.ports.sent.empty()) << "nothing is sent while an upgrade runs";
    EXPECT_TRUE(b.Timer2Enabled);

    // The upgrade ended (a rejected block): the re-search after it comes first.
    b.ct.FirmwareBusy[1] = 0;
    b.ct.Busy[1] = 0;
    b.upgrade[1].outcome = UpgradeOutcome::Failed;
    // No upgrade runs any more, but ResearchPending is still set, and that alone has to hold the
    // download back.
    Timer2Timer(b);
    EXPECT_EQ(b.jobs.autoJob, AutoJobOutcome::None);
    EXPECT_TRUE(f.ports.sent.empty());
    for (int i = 0; i < 60; ++i) Timer1Timer(b);  // the re-search closes the ports and searches
    EXPECT_FALSE(b.ct.Connected[0]);

    // The units answer the re-search; the download starts, but not on C2.
    b.FoundCount = 0;
    test::ConnectChannels(f, {0, 1, 2, 3}, 4);
    // Drops whatever was sent before this point, so the checks below see only what the download
    // itself sends.
    f.ports.sent.clear();
    Timer2Timer(b);
    // The run counts as started although one unit is left out. That unit gets a red bar and a line
    // of its own, and is not left busy.
    EXPECT_EQ(b.jobs.autoJob, AutoJobOutcome::Started);
    for (int ch : {0, 2, 3}) EXPECT_EQ(test::LastSent(f.ports, ch).command(), 0x53) << ch;
    EXPECT_TRUE(f.ports.sentOn(1).empty());
    EXPECT_TRUE(f.op.hasLineContaining("C2 The firmware upgrade of this unit failed: the project is not downloaded to it!"));
    EXPECT_EQ(b.gauges[1].colour, GaugeColour::Red);
    EXPECT_EQ(b.ct.Busy[1], 0);
}

TEST(UnattendedDownload, MissingOrDamagedProjectSendsNothing) {
    UnattendedFixture missing;
    missing.b().AutoJobPath = missing.path("none.ptv");
    Timer2Timer(missing.b());
    EXPECT_EQ(missing.b().jobs.autoJob, AutoJobOutcome::FileMissing);
    // A missing file is reported in a box, while the damaged one below gives only a line in the
    // log. Both leave the ports silent.
    EXPECT_EQ(missing.op.infoBoxes.back(), "File of " + missing.path("none.ptv") + " is not found!");
    EXPECT_TRUE(missing.ports.sent.empty());

    UnattendedFixture damaged;
    test::FileBytes bytes = test::ReadBytes(damaged.project);
    // One flipped bit is enough for the load to be refused. The project must be longer than 3000
    // bytes, as the index is not checked.
    bytes[3000] ^= 1;
    test::WriteBytes(damaged.project, bytes);
    Timer2Timer(damaged.b());
    EXPECT_EQ(damaged.b().jobs.autoJob, AutoJobOutcome::LoadFailed);
    EXPECT_TRUE(damaged.op.hasLineContaining("Project File Data Has Been Corrupted!"));
    EXPECT_TRUE(damaged.op.infoBoxes.empty());
    EXPECT_TRUE(damaged.ports.sent.empty()) << "a job that did not load never reaches a unit";
}

}  // namespace
}  // namespace quilor
