// Firmware file, block and end commands, and the per-channel upgrade.
#include "core/maint/firmware.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/program_files.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/wire/checksums.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

constexpr char kSignature[] = "QuiFmWr";
constexpr size_t kSignatureSize = 7;
constexpr size_t kVersionOffset = 7;
constexpr size_t kVersionSize = 8;

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool SignatureMatches(const uint8_t* d) {
    for (size_t i = 0; i < kSignatureSize; ++i) {
        const uint8_t b = d[i] != 0 ? static_cast<uint8_t>(d[i] ^ kSignatureMask) : 0;
        if (b != static_cast<uint8_t>(kSignature[i])) return false;
    }
    return true;
}

// The version bytes as text: empty unless they start with "V"; the zero padding is not part of it.
std::string VersionText(const uint8_t* d) {
    if (d[0] != 'V') return {};
    std::string text;
    for (size_t i = 0; i < kVersionSize && d[i] != 0; ++i) text.push_back(static_cast<char>(d[i]));
    return text;
}

// A version text a unit's version word can be compared with: "V" and at least one printable
// character without blank or comma (a unit's version word ends at a blank or a comma).
bool UsableVersion(const std::string& text) {
    if (text.size() < 2) return false;
    for (char c : text)
        if (c < 0x21 || c > 0x7E || c == ',') return false;
    return true;
}

void Refuse(Bench& bench, const std::string& path, const std::string& why) {
    bench.firmware.Refusal = Format(bench.Tr("core/maint", "Firmware file \"%s\" refused: %s"), path.c_str(), why.c_str());
    AddInfoLine(bench, bench.firmware.Refusal);
}

// A version text taken apart for the comparison: the number right after the "V" (when there is
// one) and the text after it.
struct VersionParts {
    bool numbered = false;
    uint32_t number = 0;
    std::string rest;
};

VersionParts SplitVersion(const std::string& text) {
    VersionParts v;
    size_t i = text.empty() || text[0] != 'V' ? 0 : 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v.numbered = true;
        if (v.number <= 99999999u) v.number = v.number * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    v.rest = text.substr(i);
    return v;
}

// The text rule: byte by byte over the length of the unit's text, the minimum zero-padded.
bool TextIsOlder(const std::string& version, const std::string& minimum) {
    for (size_t i = 0; i < version.size(); ++i) {
        const auto a = static_cast<unsigned char>(version[i]);
        const auto b = static_cast<unsigned char>(i < minimum.size() ? minimum[i] : 0);
        if (a != b) return a < b;
    }
    return false;
}

}  // namespace

size_t FourthBytesCarryingData(std::span<const uint8_t> image, std::span<size_t> first) {
    size_t erased = image.size();  // where the run of 0xFF that ends the image begins
    while (erased > 0 && image[erased - 1] == 0xFF) --erased;
    size_t n = 0;
    for (size_t i = 3; i < erased; i += 4) {
        if (image[i] == 0) continue;
        if (n < first.size()) first[n] = i;
        ++n;
    }
    return n;
}

int FirmwareBlockCount(uint16_t imageEnd) {
    return (static_cast<int>(imageEnd) - static_cast<int>(kFirmwareImageBase)) / 1024 + 1;
}

void LoadFirmwareFile(Bench& bench, const std::string& path) {
    FirmwareFile& fw = bench.firmware;
    bench.FirmwareValid = false;
    bench.MinimumFirmwareVersion.clear();
    fw.Refusal.clear();

    // The file goes into a buffer of its own first: a refused file leaves the image that running
    // upgrades read untouched.
    uint8_t* d = fw.FileBuffer.data();
    size_t length = 0;
    {
        std::ifstream in;
        in.rdbuf()->pubsetbuf(nullptr, 0);  // read in one piece: no stream buffer is allocated
        in.open(path, std::ios::binary);
        if (!in) return;  // a missing file is reported by the start-up
        in.read(reinterpret_cast<char*>(d), static_cast<std::streamsize>(fw.FileBuffer.size()));
        length = static_cast<size_t>(in.gcount());
    }
    if (length < kSignatureSize || !SignatureMatches(d)) return Refuse(bench, path, bench.Tr("core/maint", "its signature is wrong!"));
    if (length < kFirmwarePayloadOffset) return Refuse(bench, path, bench.Tr("core/maint", "it is shorter than its header!"));

    const uint16_t k = Get16(d + 15);
    const uint16_t imageEnd = Get16(d + 17) ^ k;
    const uint16_t payloadLength = Get16(d + 23) ^ k;
    const size_t scrambled = (size_t{payloadLength} + 15) / 16 * 16;
    const size_t trailerEnd = kFirmwarePayloadOffset + scrambled + kFirmwareTrailerSize;
    if (trailerEnd + 4 > length) return Refuse(bench, path, bench.Tr("core/maint", "it is shorter than its payload!"));
    if (Sum32(d, 0, static_cast<uint32_t>(trailerEnd - 1)) != Get32(d + trailerEnd))
        return Refuse(bench, path, bench.Tr("core/maint", "its sum is wrong!"));
    const int blocks = FirmwareBlockCount(imageEnd);
    if (imageEnd < kFirmwareImageBase || blocks > static_cast<int>(kFirmwareMaxBlocks))
        return Refuse(
            bench, path,
            Format(bench.Tr("core/maint", "its ImageEnd 0x%.4x gives %d blocks, the image holds %d!"), imageEnd,
                   imageEnd < kFirmwareImageBase ? 0 : blocks, static_cast<int>(kFirmwareMaxBlocks)));
    // Every block sent must carry payload, and every payload byte must be sent: a last block
    // beyond the payload would send the file's own tail and zeros, a payload beyond the last
    // block a partial firmware reported as complete.
    if (size_t{payloadLength} <= (size_t(blocks) - 1) * kFirmwareBlockBytes ||
        size_t{payloadLength} > size_t(blocks) * kFirmwareBlockBytes)
        return Refuse(bench, path,
                      Format(bench.Tr("core/maint", "its ImageEnd 0x%.4x gives %d blocks of %d bytes, its payload holds %d bytes!"),
                             imageEnd, blocks, static_cast<int>(kFirmwareBlockBytes),
                             static_cast<int>(payloadLength)));
    const std::string version = VersionText(d + kVersionOffset);
    if (d[kVersionOffset] == 'V' && !UsableVersion(version))
        return Refuse(bench, path, bench.Tr("core/maint", "its version text is not \"V\" followed by printable characters!"));

    // The image, descrambled over the file's own bytes in its buffer from offset 0 (every output
    // position lies below the input position it is made from); past the payload erased flash, as
    // the tool pads the last block, so that no byte of the header, table or trailer is ever sent.
    std::memcpy(fw.FirmwareTable.data(), d + kFirmwareTableOffset, kFirmwareTableSize);
    std::fill(fw.FirmwareTable.begin() + kFirmwareTableSize, fw.FirmwareTable.end(), 0);
    const uint8_t* t = fw.FirmwareTable.data();
    size_t j = 0;
    size_t p = kFirmwarePayloadOffset;
    for (size_t o = 0; o < payloadLength; o += 16) {
        for (int q = 0; q < 4; ++q, p += 4) {
            const size_t at = o + 4 * static_cast<size_t>(q);
            d[at] = d[p] ^ t[j];
            d[at + 1] = d[p + 1] ^ t[j + 1];
            d[at + 2] = d[p + 2] ^ t[j];
            d[at + 3] = d[p + 3] ^ t[j + 1];
            j = (j + 4) % kFirmwareTableSpan;
        }
    }
    std::fill(d + payloadLength, d + fw.FileBuffer.size(), 0xFF);
    const size_t sent = size_t(blocks) * kFirmwareBlockBytes;
    std::array<size_t, 4> lost{};
    if (const size_t n = FourthBytesCarryingData({d, sent}, lost); n > 0) {
        std::string at;
        for (size_t k = 0; k < n && k < lost.size(); ++k) at += Format(k == 0 ? "0x%X" : ", 0x%X", static_cast<unsigned>(lost[k]));
        if (n > lost.size()) at = Format(bench.Tr("core/maint", "%s and %d more"), at.c_str(), static_cast<int>(n - lost.size()));
        return Refuse(bench, path,
                      Format(bench.Tr("core/maint", "its image has data in the fourth byte of a 4-byte group, which a unit is "
                                                    "never sent, at offset %s!"),
                             at.c_str()));
    }

    // Accepted: the image the upgrades send.
    std::memcpy(fw.FirmwareImage.data(), d, fw.FirmwareImage.size());
    fw.ImageEnd = imageEnd;
    fw.PayloadLength = payloadLength;
    bench.MinimumFirmwareVersion = version;
    bench.FirmwareValid = true;
}

void StartFirmwareUpgrade(Bench& bench, int ch) {
    if (!bench.FirmwareValid) return;
    ChannelTable& ct = bench.ct;
    bench.ResearchPending = true;
    ct.FirmwareBusy[ch] = 1;
    ct.Connected[ch] = 1;
    ct.ChannelState[ch] = state::StateFirmware;
    ct.TimedGauge[ch] = 0;
    ct.Busy[ch] = 1;
    ct.Watchdog[ch] = 500;
    ct.RetryUsed[ch] = 0;  // one restart per upgrade; the time-out handling sets it after a restart
    ct.BlockDone[ch] = 0;
    ct.BlockTotal[ch] = static_cast<uint16_t>(FirmwareBlockCount(bench.firmware.ImageEnd));
    SetGaugePosition(bench, ch, 2);
    SetGaugeMaximum(bench, ch, ct.BlockTotal[ch]);
    SetGaugeColour(bench, ch, GaugeColour::Blue);
    FirmwareChannel& u = bench.upgrade[ch];
    u.outcome = UpgradeOutcome::Running;
    u.failedBlocks = 0;
    u.attempted = true;
    ChannelLog(bench, bench.Tr("core/maint", "开始升级编程器固件......"), ch);
    SendFirmwareBlock(bench, 0, ch);
}

void ContinueFirmwareUpgrade(Bench& bench, uint8_t s, int ch) {
    ChannelTable& ct = bench.ct;
    FirmwareChannel& u = bench.upgrade[ch];
    // A rejected block does not stop the transfer, but the upgrade can no longer end well.
    if (s != 0 && s != 6 && u.failedBlocks++ == 0) {
        u.firstFailedBlock = ct.BlockDone[ch];
        u.firstFailure = s;
    }
    SetGaugePosition(bench, ch, bench.gauges[ch].position + 1);
    ++ct.BlockDone[ch];
    if (ct.BlockDone[ch] < ct.BlockTotal[ch]) {
        SendFirmwareBlock(bench, ct.BlockDone[ch], ch);
        return;
    }
    ct.FirmwareBusy[ch] = 0;
    SendFirmwareEnd(bench, ch);
    if (u.failedBlocks == 0) {
        ChannelLog(bench, bench.Tr("core/maint", "Firmware 1 Upgrade Completed!"), ch);
        u.outcome = UpgradeOutcome::Completed;
        FinishChannel(bench, false, ch);
        return;
    }
    ChannelLog(bench,
               Format(bench.Tr("core/maint", "Firmware 1 Upgrade Failed! %d of %d blocks not accepted, the first (block %d): "),
                      u.failedBlocks, ct.BlockTotal[ch], u.firstFailedBlock) +
                   ShownResultText(bench, u.firstFailure),
               ch);
    u.outcome = UpgradeOutcome::Failed;
    FinishChannel(bench, true, ch);
}

void SendFirmwareBlock(Bench& bench, int block, int ch) {
    if (block < 0 || block >= static_cast<int>(kFirmwareMaxBlocks))
        return;  // the loader keeps BlockTotal inside
    uint8_t* p = bench.ct.PacketBuffer[ch].data();
    const auto key = static_cast<uint16_t>(bench.random.below(65525));
    const auto keyLow = static_cast<uint8_t>(key & 0xFF);
    const auto keyHigh = static_cast<uint8_t>(key >> 8);
    p[0] = kCmdFirmwareBlock;
    p[1] = static_cast<uint8_t>(block * 4);
    Put16(p + 2, key);
    p[4] = bench.random.byte();
    p[5] = bench.random.byte();
    Put16(p + 6, kFirmwareBlockLength);
    uint8_t* d = p + 8;
    const uint8_t* image = bench.firmware.FirmwareImage.data() + size_t(block) * kFirmwareBlockBytes;
    for (size_t i = 0; i < kFirmwareBlockBytes; i += 4) {
        d[i] = image[i] ^ keyLow;
        d[i + 1] = image[i + 1] ^ keyHigh;
        d[i + 2] = image[i + 2] ^ keyLow;
        d[i + 3] = 0;  // the fourth byte of a group is never sent
    }
    // Filler up to the end of the data: three random bytes and a zero per group.
    for (size_t i = kFirmwareBlockBytes; i < kFirmwareBlockLength; i += 4) {
        d[i] = bench.random.byte();
        d[i + 1] = bench.random.byte();
        d[i + 2] = bench.random.byte();
        d[i + 3] = 0;
    }
    for (size_t i = 0; i < kFirmwareBlockBytes; ++i) d[i] ^= d[kFirmwareBlockBytes + i];
    SendPacket(bench, ch, kFirmwareBlockLength);
}

void SendFirmwareEnd(Bench& bench, int ch) {
    uint8_t* p = bench.ct.PacketBuffer[ch].data();
    p[0] = kCmdFirmwareEnd;
    std::memcpy(p + 1, kFirmwareEndGuard, sizeof kFirmwareEndGuard);
    Put16(p + 6, 2);
    p[8] = 0;
    p[9] = 0;
    SendPacket(bench, ch, 2);
}

void FirmwareUpgradeTimedOut(Bench& bench, int ch) {
    bench.ct.FirmwareBusy[ch] = 0;
    bench.upgrade[ch].outcome = UpgradeOutcome::Failed;
}

void FirmwareUpgradeCutOff(Bench& bench, int ch) {
    ChannelTable& ct = bench.ct;
    ct.FirmwareBusy[ch] = 0;
    bench.upgrade[ch].outcome = UpgradeOutcome::Failed;
    CutOffChannel(bench, ch,
                  Format(bench.Tr("core/maint", "Firmware 1 Upgrade Failed! The device search cut it off at block %d of %d."),
                         static_cast<int>(ct.BlockDone[ch]), static_cast<int>(ct.BlockTotal[ch])));
}

void DoFirmwareUpgrade1Click(Bench& bench) {
    if (!bench.FirmwareValid || bench.FoundCount == 0) {
        // The box names no file: the memo says which file was refused, and why.
        if (!bench.FirmwareValid && !bench.firmware.Refusal.empty()) AddInfoLine(bench, bench.firmware.Refusal);
        bench.op.infoBox(bench.Tr("core/maint", "No Device is Connected!"));
        return;
    }
    LoadFirmwareFile(bench, FindProgramFile(bench, kFirmwareFileName));
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!bench.ct.Connected[ch]) continue;
        ClearReceiveBuffer(bench, ch);
        StartFirmwareUpgrade(bench, ch);
    }
}

bool FirmwareWorkPending(const Bench& bench) {
    bool stuck = false;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!bench.ct.FirmwareBusy[ch]) continue;
        if (bench.ct.Busy[ch]) return true;  // an upgrade is running
        stuck = true;  // left by a search in mid-upgrade: holds the re-search up for good
    }
    if (bench.researchDelayTicks >= 0) return true;
    return bench.ResearchPending && !stuck;
}

bool VersionIsOlder(const std::string& version, const std::string& minimum) {
    const VersionParts v = SplitVersion(version);
    const VersionParts m = SplitVersion(minimum);
    if (v.numbered && m.numbered) {
        if (v.number != m.number) return v.number < m.number;
        return TextIsOlder(v.rest, m.rest);
    }
    return TextIsOlder(version, minimum);
}

}  // namespace quilor
