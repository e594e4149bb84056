// Firmware file, block and end commands, and the per-channel upgrade.
#include "core/maint/firmware.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/app/bench.h"
#include "core/app/program_files.h"
#include "core/app/sequencing.h"
#include "core/app/status_log.h"
#include "core/app/text.h"
#include "core/link/checksums.h"
#include "core/link/le_bytes.h"
#include "core/link/receive.h"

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

void Refuse(Bench& bench, const std::string& path, const std::string& why) {
    AddInfoLine(bench, "Firmware file \"" + path + "\" refused: " + why);
}

// The numbers a version text carries, in order ("V1.20b3" gives 1, 20, 3).
std::vector<uint32_t> VersionNumbers(const std::string& text) {
    std::vector<uint32_t> numbers;
    bool inNumber = false;
    for (char c : text) {
        if (c < '0' || c > '9') {
            inNumber = false;
            continue;
        }
        if (!inNumber) numbers.push_back(0);
        inNumber = true;
        uint32_t& n = numbers.back();
        n = n > 99999999u ? n : n * 10 + static_cast<uint32_t>(c - '0');  // versions are short
    }
    return numbers;
}

}  // namespace

int FirmwareBlockCount(uint16_t imageEnd) {
    return (static_cast<int>(imageEnd) - static_cast<int>(kFirmwareImageBase)) / 1024 + 1;
}

void LoadFirmwareFile(Bench& bench, const std::string& path) {
    FirmwareFile& fw = bench.firmware;
    bench.FirmwareValid = false;
    bench.MinimumFirmwareVersion.clear();

    // The file goes into a buffer of its own first: a refused file leaves the image that running
    // upgrades read untouched.
    uint8_t* d = fw.FileBuffer.data();
    size_t length = 0;
    {
        std::ifstream in;
        in.rdbuf()->pubsetbuf(nullptr, 0);  // read in one piece: no stream buffer is allocated
        in.open(path, std::ios::binary);
        if (in) {
            in.read(reinterpret_cast<char*>(d), static_cast<std::streamsize>(fw.FileBuffer.size()));
            length = static_cast<size_t>(in.gcount());
        }
    }
    if (length < kSignatureSize || !SignatureMatches(d)) return;
    if (length < kFirmwarePayloadOffset) return Refuse(bench, path, "it is shorter than its header!");

    const uint16_t k = Get16(d + 15);
    const uint16_t imageEnd = Get16(d + 17) ^ k;
    const uint16_t payloadLength = Get16(d + 23) ^ k;
    const size_t scrambled = (size_t{payloadLength} + 15) / 16 * 16;
    const size_t trailerEnd = kFirmwarePayloadOffset + scrambled + kFirmwareTrailerSize;
    if (trailerEnd + 4 > length) return Refuse(bench, path, "it is shorter than its payload!");
    if (Sum32(d, 0, static_cast<uint32_t>(trailerEnd - 1)) != Get32(d + trailerEnd)) return;
    const int blocks = FirmwareBlockCount(imageEnd);
    if (imageEnd < kFirmwareImageBase || blocks > static_cast<int>(kFirmwareMaxBlocks))
        return Refuse(
            bench, path,
            Format("its ImageEnd 0x%.4x gives %d blocks, the image holds %d!", imageEnd,
                   imageEnd < kFirmwareImageBase ? 0 : blocks, static_cast<int>(kFirmwareMaxBlocks)));

    // Accepted: the table, then the image descrambled over the file's own bytes from offset 0
    // (every output position lies below the input position it is made from).
    std::memcpy(fw.FirmwareTable.data(), d + kFirmwareTableOffset, kFirmwareTableSize);
    std::fill(fw.FirmwareTable.begin() + kFirmwareTableSize, fw.FirmwareTable.end(), 0);
    uint8_t* img = fw.FirmwareImage.data();
    std::memcpy(img, d, length);
    std::fill(img + length, img + fw.FirmwareImage.size(), 0);
    const uint8_t* t = fw.FirmwareTable.data();
    size_t j = 0;
    size_t p = kFirmwarePayloadOffset;
    for (size_t o = 0; o < payloadLength; o += 16) {
        for (int q = 0; q < 4; ++q, p += 4) {
            const size_t at = o + 4 * static_cast<size_t>(q);
            img[at] = img[p] ^ t[j];
            img[at + 1] = img[p + 1] ^ t[j + 1];
            img[at + 2] = img[p + 2] ^ t[j];
            img[at + 3] = img[p + 3] ^ t[j + 1];
            j = (j + 4) % kFirmwareTableSpan;
        }
    }
    fw.ImageEnd = imageEnd;
    fw.PayloadLength = payloadLength;
    bench.MinimumFirmwareVersion = VersionText(d + kVersionOffset);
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
    ChannelLog(bench, "开始升级编程器固件......", ch);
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
        ChannelLog(bench, "Firmware 1 Upgrade Completed!", ch);
        u.outcome = UpgradeOutcome::Completed;
        FinishChannel(bench, false, ch);
        return;
    }
    ChannelLog(bench,
               Format("Firmware 1 Upgrade Failed! %d of %d blocks not accepted, the first (block %d): ",
                      u.failedBlocks, ct.BlockTotal[ch], u.firstFailedBlock) +
                   ResultText(u.firstFailure),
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

void DoFirmwareUpgrade1Click(Bench& bench) {
    if (!bench.FirmwareValid || bench.FoundCount == 0) {
        bench.op.infoBox("No Device is Connected!");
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
    const std::vector<uint32_t> v = VersionNumbers(version);
    const std::vector<uint32_t> m = VersionNumbers(minimum);
    if (!v.empty() && !m.empty()) {
        for (size_t i = 0; i < std::max(v.size(), m.size()); ++i) {
            const uint32_t a = i < v.size() ? v[i] : 0;
            const uint32_t b = i < m.size() ? m[i] : 0;
            if (a != b) return a < b;
        }
        return false;
    }
    // Texts without numbers: byte by byte over the length of the unit's text; the minimum is
    // zero-padded.
    for (size_t i = 0; i < version.size(); ++i) {
        const auto a = static_cast<unsigned char>(version[i]);
        const auto b = static_cast<unsigned char>(i < minimum.size() ? minimum[i] : 0);
        if (a != b) return a < b;
    }
    return false;
}

}  // namespace quilor
