// Encrypted download packets, the key and the steps of the encrypted job.
#include "core/jobs/encrypted_download.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/images/views.h"
#include "core/link/commands.h"
#include "core/settings/gather.h"
#include "core/wire/checksums.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

// Sends a package's job to the units in scrambled packets, one request and one reply at a time on
// a channel. EncryptDownLoadClick gathers the settings, derives the download key and starts the
// idle channels with a header packet. From then on OnEncryptedDownloadReply drives a channel by
// its ChannelState: main image pieces, then EEP pieces if WriteEep is set, then FinishDownload.
// BlockDone counts the progress in KiB and is also the position of the next piece. The key is kept
// in bench.jobs and must be set before the first data packet is built.
constexpr size_t kRandomLead = 512;     // random bytes before the data
constexpr size_t kPieceBytes = 4096;    // data bytes of a piece
// More pad is drawn than sent: the XOR runs reach at most pad byte 254 + 1023 = 1277, inside the
// 1536 sent bytes. Lead, piece and sent pad add up to 512 + 4096 + 1536 = 6144, which is
// kEncryptedDataLength.
constexpr size_t kPadBytes = 2048;      // pad drawn per piece
constexpr size_t kPadSent = 1536;       // its part that is sent
constexpr size_t kPadRun = 1024;        // data bytes covered by one pad start

bool Success(uint8_t s) { return s == 0 || s == 6; }

// Fills the 8 bytes in front of the data. The parameter field is the random word for a header
// packet and the block number for a data packet; the length counts the data only, without these 8
// bytes.
void Header(Bench& bench, int ch, uint8_t command, uint16_t parameter, uint16_t length) {
    uint8_t* p = bench.ct.PacketBuffer[ch].data();
    p[0] = command;
    Put16(p + 1, parameter);
    p[3] = bench.cb.ChipClassCode;
    p[4] = bench.chip.d.familyCode;
    p[5] = bench.chip.d.subFamilyCode;
    Put16(p + 6, length);
}

// Blocks are KiB, so one acknowledged 4096-byte piece moves the count by 4. Call it only for a
// successful reply, because the next piece is read from the new count.
void AdvanceBlocks(Bench& bench, int ch) {
    bench.ct.BlockDone[ch] = static_cast<uint16_t>(bench.ct.BlockDone[ch] + 4);
    SetGaugePosition(bench, ch, bench.ct.BlockDone[ch] + 1);
}

// The state is switched before the first EEP piece goes out, so that its reply is handled as an
// EEP reply and not as one more main piece.
void StartEncryptedEep(Bench& bench, int ch) {
    bench.ct.ChannelState[ch] = state::RecordDownloadEep;
    bench.ct.TimedGauge[ch] = 0;
    StartChannelOperation(bench, static_cast<uint16_t>(bench.chip.d.eepSize / 1024), false, ch);
    ChannelLog(bench, bench.Tr("core/jobs", "Download EEP Data ......"), ch);
    SendEncryptedData(bench, kCmdEncryptedEep, bench.ct.BlockDone[ch], ch);
}

}  // namespace

// A longer name or description is cut to its field, so characters past 16 and 48 do not influence
// the key. The fixed positions keep the two texts apart: moving a character from the end of one to
// the start of the other changes the area.
uint16_t ComputeDownloadKey(const std::string& name, const std::string& description) {
    std::array<uint8_t, 128> area{};
    std::memcpy(area.data(), name.data(), std::min<size_t>(name.size(), 16));
    std::memcpy(area.data() + 16, description.data(), std::min<size_t>(description.size(), 48));
    return Crc16(area.data(), 0, 63);
}

// Two layers are applied: each header byte is split into a random byte and its XOR with that byte,
// then the data is XORed with the two bytes of r. Since r travels in the parameter field and the
// random bytes in the first part, the receiver can undo both layers from the packet itself.
void SendEncryptedHeader(Bench& bench, int ch) {
    const uint16_t r = bench.random.word();
    Header(bench, ch, kCmdEncryptedHeader, r, kEncryptedHeaderLength);
    uint8_t* data = bench.ct.PacketBuffer[ch].data() + 8;
    // The header travels as random bytes and the header xor those bytes.
    std::array<uint8_t, kDownloadHeaderSize> h{};
    BuildDownloadHeader(bench, h.data());
    for (size_t i = 0; i < kDownloadHeaderSize; ++i) {
        const uint8_t ri = bench.random.byte();
        data[i] = ri;
        data[kDownloadHeaderSize + i] = h[i] ^ ri;
    }
    const auto lo = static_cast<uint8_t>(r);
    const auto hi = static_cast<uint8_t>(r >> 8);
    // The low byte covers even data positions and the high byte odd ones; for r = 0x1234 the data
    // is XORed with 0x34, 0x12, 0x34 and so on. It must run after the loop above, as it covers
    // both parts written there.
    for (size_t i = 0; i < kEncryptedHeaderLength; ++i) data[i] ^= (i % 2 == 0) ? lo : hi;
    SendPacket(bench, ch, kEncryptedHeaderLength);
}

// Layers the piece in two XOR passes: first the download key, then four overlapping runs of the
// random pad. The pad is sent behind the piece and its start offsets are in the lead, so the key
// is the one ingredient that is not in the packet.
void SendEncryptedData(Bench& bench, uint8_t command, uint16_t block, int ch) {
    Header(bench, ch, command, block, kEncryptedDataLength);
    uint8_t* data = bench.ct.PacketBuffer[ch].data() + 8;
    for (size_t i = 0; i < kRandomLead; ++i) data[i] = bench.random.byte();

    const bool main = command == kCmdEncryptedMain;
    const uint8_t* source = main ? bench.img.MainBuffer.data() : bench.img.EepBuffer.data();
    const size_t sourceSize = main ? bench.img.MainBuffer.size() : bench.img.EepBuffer.size();
    // Widened to size_t before multiplying, so that the byte offset is not limited to 16 bits:
    // block 68 starts at byte 69632.
    const size_t offset = size_t{block} * 1024;
    const auto keyLo = static_cast<uint8_t>(bench.jobs.DownloadKey);
    const auto keyHi = static_cast<uint8_t>(bench.jobs.DownloadKey >> 8);
    for (size_t i = 0; i < kPieceBytes; ++i) {
        const uint8_t value = offset + i < sourceSize ? source[offset + i] : 0;  // beyond the image: blank
        data[kRandomLead + i] = value ^ ((i % 2 == 0) ? keyLo : keyHi);
    }

    std::array<uint8_t, kPadBytes> pad{};
    for (uint8_t& b : pad) b = bench.random.byte();
    std::memcpy(data + kRandomLead + kPieceBytes, pad.data(), kPadSent);
    // Picks where in the lead the four run offsets are. A first byte of 130 gives s0 = 2, so bytes
    // 2 to 5 are the pad starts of the four 1024-byte quarters. The highest index used is 63 + 3 =
    // 66, well inside the 512-byte lead.
    const size_t s0 = data[0] % 64;
    for (size_t j = 0; j < 4; ++j) {
        const size_t s = data[s0 + j];  // at most 254, so s + 1023 stays inside the pad sent
        for (size_t k = 0; k < kPadRun; ++k) data[kRandomLead + kPadRun * j + k] ^= pad[s + k];
    }
    SendPacket(bench, ch, kEncryptedDataLength);
}

void StartEncryptedDownload(Bench& bench, int ch) {
    ChannelTable& ct = bench.ct;
    ct.ChannelState[ch] = state::RecordDownloadStart;
    ct.Busy[ch] = 1;
    ct.TimedGauge[ch] = 0;
    StartChannelOperation(bench, 500, true, ch);
    ChannelLog(bench, bench.Tr("core/jobs", "Start Data Download ......"), ch);
    SendEncryptedHeader(bench, ch);
}

namespace {

// Result code of a unit that refuses the package's header: it holds another programmer name.
constexpr uint8_t kRefusedBinding = 69;

// The line after "命令执行错误" when a unit refuses the package: whose package it is and what the
// unit holds, as far as a name query or write of this run has shown it.
void ExplainRefusedBinding(Bench& bench, int ch) {
    // Reads what OnNameWriteReply and OnNameQueryReply stored for this channel. The two texts take
    // four and two arguments, so a changed or translated text must keep its placeholders matched
    // to its branch.
    const JobState& jobs = bench.jobs;
    const UnitProgrammer& unit = jobs.unitProgrammers[ch];
    const std::string text =
        unit.known
            ? Format(bench.Tr("core/jobs", "The package is bound to programmer \"%s\" (\"%s\"), and this unit holds \"%s\" (\"%s\"). "
                     "Write the package's name and description into the unit (--run set-programmer, or "
                     "\"烧写器配置\" in the window), or make the package for the unit's name."),
                     jobs.ProgrammerName.c_str(), jobs.ProgrammerDescription.c_str(), unit.name.c_str(),
                     unit.description.c_str())
            : Format(bench.Tr("core/jobs", "The package is bound to programmer \"%s\" (\"%s\"), and this unit holds another name "
                     "(--run query-programmer shows it). Write the package's name and description into the "
                     "unit (--run set-programmer, or \"烧写器配置\" in the window), or make the package for "
                     "the unit's name."),
                     jobs.ProgrammerName.c_str(), jobs.ProgrammerDescription.c_str());
    ChannelLog(bench, text, ch);
}

}  // namespace

void OnEncryptedDownloadReply(Bench& bench, uint8_t s, int ch) {
    ChannelTable& ct = bench.ct;
    if (!Success(s)) {
        // Evaluated before ReportResult so that the test uses the state the reply arrived in,
        // whatever reporting does to it. Code 69 gets the extra explanation only as an answer to
        // the header packet.
        const bool refusedBinding = s == kRefusedBinding && ct.ChannelState[ch] == state::RecordDownloadStart;
        ReportResult(bench, s, ch);
        if (refusedBinding) ExplainRefusedBinding(bench, ch);
        return;
    }
    switch (ct.ChannelState[ch]) {
        case state::RecordDownloadStart:
            ct.ChannelState[ch] = state::RecordDownloadMain;
            ct.TimedGauge[ch] = 0;
            StartChannelOperation(bench, bench.img.DataSizeKiB, false, ch);
            ChannelLog(bench, bench.Tr("core/jobs", "Download Main Memory Data ......"), ch);
            SendEncryptedData(bench, kCmdEncryptedMain, ct.BlockDone[ch], ch);
            return;
        case state::RecordDownloadMain:
            AdvanceBlocks(bench, ch);
            // The count already includes the piece just acknowledged. Counting from 0 with a total
            // of 10, pieces go out at 0, 4 and 8, and the third reply brings 12 and ends the main
            // image.
            if (ct.BlockDone[ch] < ct.BlockTotal[ch])
                SendEncryptedData(bench, kCmdEncryptedMain, ct.BlockDone[ch], ch);
            else if (bench.WriteEep)
                StartEncryptedEep(bench, ch);
            else
                FinishDownload(bench, ch);
            return;
        case state::RecordDownloadEep:
            AdvanceBlocks(bench, ch);
            // Compared in bytes rather than with the KiB total, which is rounded down. An EEP of
            // 5000 bytes has a total of 4 but needs a second piece, because 4096 is still below
            // 5000.
            if (size_t{ct.BlockDone[ch]} * 1024 < bench.chip.d.eepSize)
                SendEncryptedData(bench, kCmdEncryptedEep, ct.BlockDone[ch], ch);
            else
                FinishDownload(bench, ch);
            return;
        default:
            return;
    }
}

void EncryptDownLoadClick(Bench& bench) {
    if (!bench.ChipSelected) {
        bench.op.infoBox(bench.Tr("core/jobs", "请选择并确认芯片型号！"));
        return;
    }
    if (!bench.ImageLoaded) {
        bench.op.infoBox(bench.Tr("core/jobs", "请加载目标文件！"));
        return;
    }
    // A setting that cannot be gathered ends the click here, before a channel has been touched or
    // the key replaced.
    try {
        GatherSettings(bench);
    } catch (const CoreError& e) {
        bench.op.errorBox(e.what());
        return;
    }
    ComputeAllDataChecksums(bench);
    // Computed once before the loop, because the channels share this key and their data packets
    // are built later, as the replies come in.
    bench.jobs.DownloadKey = ComputeDownloadKey(bench.jobs.ProgrammerName, bench.jobs.ProgrammerDescription);
    for (int ch = 0; ch < bench.ChannelCount; ++ch) {
        // A busy channel is left out so that its running operation keeps its state and packet
        // buffer.
        if (!bench.ct.Connected[ch] || bench.ct.Busy[ch] || !ChannelOffered(bench, ch)) continue;
        ClearReceiveBuffer(bench, ch);
        bench.ct.TimedGauge[ch] = 0;
        StartEncryptedDownload(bench, ch);
    }
}

}  // namespace quilor
