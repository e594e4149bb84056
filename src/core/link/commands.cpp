// Command packets and step starters.
#include "core/link/commands.h"

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/result_records.h"
#include "core/bench/status_log.h"
#include "core/maint/flash_driver.h"
#include "core/settings/gather.h"
#include "core/wire/checksums.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

// Block data travels 4096 bytes at a time, while BlockDone and the block parameter count KiB, so
// consecutive blocks lie 4 apart: 0, 4, 8.
constexpr uint16_t kBlockBytes = 4096;
// The length field at bytes 6 and 7 counts only the data behind these 8 bytes, never the header
// itself.
constexpr size_t kHeaderSize = 8;


// Each channel builds in its own buffer, so a new packet overwrites the previous one of that
// channel and leaves the other channels alone.
uint8_t* Packet(Bench& bench, int ch) { return bench.ct.PacketBuffer[ch].data(); }

// The common header: command, 16-bit parameter, the three chip codes, data length.
void Header(Bench& bench, int ch, uint8_t command, uint16_t parameter, uint16_t length) {
    uint8_t* p = Packet(bench, ch);
    p[0] = command;
    Put16(p + 1, parameter);
    p[3] = bench.cb.ChipClassCode;
    p[4] = bench.chip.d.familyCode;
    p[5] = bench.chip.d.subFamilyCode;
    Put16(p + 6, length);
}

// Copies 4096 bytes of an image from `offset`; bytes beyond the image's end are sent blank.
void CopyBlock(const uint8_t* image, size_t imageSize, size_t offset, uint8_t* out) {
    // An offset at or past the end gives 0 instead of letting the unsigned subtraction wrap. For a
    // 63488-byte image and offset 61440, 2048 bytes are copied and the other 2048 are zeros.
    const size_t available = offset < imageSize ? std::min<size_t>(kBlockBytes, imageSize - offset) : 0;
    if (available) std::memcpy(out, image + offset, available);
    if (available < kBlockBytes) std::memset(out + available, 0, kBlockBytes - available);
}

// Appends the flash-driver section of the channel's state when the chip needs one, and sends.
void SendWithSection(Bench& bench, int ch, uint16_t length) {
    // The section depends on ChannelState, so the step's state must be set before its packet is
    // built. The caller's data must already be in place, because the section goes directly behind
    // it.
    if (bench.chip.d.needsFlashDriver) {
        // Two bytes of the buffer stay free behind the section. The subtraction is unsigned, so
        // length must not exceed the buffer size less 10.
        const size_t room = kPacketBufferSize - kHeaderSize - length - 2;
        const size_t added = DriverSection(bench, bench.ct.ChannelState[ch], Packet(bench, ch) + kHeaderSize + length, room);
        length = static_cast<uint16_t>(length + added);
        // Header wrote the length without the section; the field has to be written again to cover
        // both.
        Put16(Packet(bench, ch) + 6, length);
    }
    SendPacket(bench, ch, length);
}

// A text into a fixed field: its characters, then zeros; "?" when empty; cut to the width.
void PutText(uint8_t* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    if (text.empty()) {
        field[0] = '?';
        return;
    }
    // A text that fills the field has no terminating zero: 16 characters in a 16-byte field leave
    // no room for one.
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

void RandomBytes(Bench& bench, uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = bench.random.byte();
}

// Whole KiB only, rounded down: 4096 bytes give 4, and anything under 1024 gives 0.
uint16_t EepKiB(const Bench& bench) { return static_cast<uint16_t>(bench.chip.d.eepSize / 1024); }

}  // namespace

// Fills 96 bytes at the destination: the first 80 of the packed control block, then 16 of the
// secure code area in place of what the packed block holds there.
void ShortControlBlock(Bench& bench, uint8_t* destination) {
    uint8_t block[kControlBlockSize];
    PackControlBlock(bench, block);
    std::memcpy(destination, block, 80);
    std::memcpy(destination + 80, bench.cb.SecureCodeArea.data(), 16);
}

// Fills 2048 bytes: a 512-byte record, an exact second copy of it, and 1024 customer bytes. The
// order of the writes matters, since random filler is laid down first and later fields and
// checksums overwrite parts of it.
void BuildDownloadHeader(Bench& bench, uint8_t* d) {
    const Images& img = bench.img;
    d[0] = 0x48;
    d[1] = 0x53;
    d[2] = 0x5A;
    d[3] = 0x57;
    PackControlBlock(bench, d + 4);
    // The filler runs through byte 259, over the places of the two checksums and the start of the
    // chip name, so it must come before them.
    RandomBytes(bench, d + 132, 128);
    // The CRC goes in before the sum, because the sum's range runs to byte 253 and so takes in the
    // CRC at 252 and 253.
    Put16(d + 252, Crc16(d, 0, 251));
    Put16(d + 254, Sum16(d, 0, 253));
    PutText(d + 256, 16, bench.ChipName);
    PutText(d + 272, 48, bench.ObjectFileName);
    if (bench.jobs.EncryptedJob) {
        // A job of a package, bound to its programmer unit: the name and the package version.
        PutText(d + 320, 16, bench.jobs.ProgrammerName);
        std::memset(d + 336, 0, 6);
        // The version takes bytes 338 and 339 of the six just cleared, leaving zeros on both sides
        // of it.
        Put16(d + 338, bench.jobs.PackageVersion);
        RandomBytes(bench, d + 342, 170);
    } else {
        RandomBytes(bench, d + 320, 190);  // a job not bound to a programmer record
    }
    // These ten bytes, 384 to 393, replace filler from either branch above: the low half of the
    // chip checksum, the file checksum, then the chip checksum in full.
    Put16(d + 384, static_cast<uint16_t>(img.ChipChecksum32));
    Put32(d + 386, img.FileChecksum);
    Put32(d + 390, img.ChipChecksum32);
    if (bench.chip.d.isArm) std::memcpy(d + 400, img.OptionBlockBuffer.data(), 128);
    // Written after every other field of the record, since this pair covers them all; a field
    // changed below here would no longer match. The copy at 512 follows so that it carries the
    // finished checksums.
    Put16(d + 508, Crc16(d, 0, 507));
    Put16(d + 510, Sum16(d, 0, 509));
    std::memcpy(d + 512, d, 512);
    std::memcpy(d + 1024, img.CustomerBuffer.data(), 1024);
}

void SendDownloadStart(Bench& bench, int ch) {
    // The random word travels unmasked as the packet's parameter, so the receiver can rebuild the
    // mask from it and the fixed mask bytes.
    const uint16_t r = bench.random.word();
    Header(bench, ch, kCmdDownloadStart, r, kDownloadHeaderSize);
    uint8_t* data = Packet(bench, ch) + kHeaderSize;
    BuildDownloadHeader(bench, data);
    // With r = 0x1234, even data bytes are xored with 0x34 ^ kDownloadMask[0] and odd ones with
    // 0x12 ^ kDownloadMask[1]. The checksums inside the header were taken before this, over the
    // plain bytes.
    const uint8_t lo = static_cast<uint8_t>(r) ^ kDownloadMask[0];
    const uint8_t hi = static_cast<uint8_t>(r >> 8) ^ kDownloadMask[1];
    for (size_t i = 0; i < kDownloadHeaderSize / 2; ++i) {
        data[2 * i] ^= lo;
        data[2 * i + 1] ^= hi;
    }
    SendPacket(bench, ch, kDownloadHeaderSize);
}

void SendDownloadMainBlock(Bench& bench, int ch) {
    const uint16_t b = bench.ct.BlockDone[ch];
    Header(bench, ch, kCmdDownloadMain, b, kBlockBytes);
    // BlockDone is in KiB: a value of 4 sends image bytes 4096 to 8191.
    CopyBlock(bench.img.MainBuffer.data(), bench.img.MainBuffer.size(), size_t{b} * 1024,
              Packet(bench, ch) + kHeaderSize);
    SendPacket(bench, ch, kBlockBytes);
}

void SendDownloadEep(Bench& bench, int ch) {
    Header(bench, ch, kCmdDownloadEep, 0, kBlockBytes);
    // Sends the first 4096 bytes whatever the chip's eepSize is, so EepBuffer must hold at least
    // that many.
    std::memcpy(Packet(bench, ch) + kHeaderSize, bench.img.EepBuffer.data(), kBlockBytes);
    SendPacket(bench, ch, kBlockBytes);
}

void SendDriverHead(Bench& bench, int ch) {
    // The parameter gives the driver's full length, although this packet carries only its first
    // 2048 bytes.
    Header(bench, ch, kCmdDownloadDriver, bench.driver.DriverLength, 2048);
    std::memcpy(Packet(bench, ch) + kHeaderSize, bench.driver.FlashDriver.data(), 2048);
    SendPacket(bench, ch, 2048);
}

// Built without Header: five guard bytes stand where the parameter and chip codes would be, so the
// packet does not depend on the selected chip. Its data is two zero bytes.
void SendReset(Bench& bench, int ch) {
    uint8_t* p = Packet(bench, ch);
    p[0] = kCmdReset;
    std::memcpy(p + 1, kResetGuard, 5);
    Put16(p + 6, 2);
    p[8] = 0;
    p[9] = 0;
    SendPacket(bench, ch, 2);
}

void SendChipOperation(Bench& bench, uint16_t subOperation, int ch) {
    Header(bench, ch, kCmdChipOperation, subOperation, kShortControlBlockSize);
    ShortControlBlock(bench, Packet(bench, ch) + kHeaderSize);
    // Of the sub-operations sent through here, only erase and blank check carry the flash-driver
    // section; the reads go out with the control block alone.
    if (subOperation == kSubErase || subOperation == kSubBlankCheck)
        SendWithSection(bench, ch, kShortControlBlockSize);
    else
        SendPacket(bench, ch, kShortControlBlockSize);
}

void SendProgramBlock(Bench& bench, int ch) {
    const uint16_t b = bench.ct.BlockDone[ch];
    // Counts the control block and the image data; SendWithSection raises it in the packet when a
    // driver section follows.
    const uint16_t length = kShortControlBlockSize + kBlockBytes;
    Header(bench, ch, kCmdProgramBlock, b, length);
    uint8_t* data = Packet(bench, ch) + kHeaderSize;
    ShortControlBlock(bench, data);
    CopyBlock(bench.img.MainBuffer.data(), bench.img.MainBuffer.size(), size_t{b} * 1024,
              data + kShortControlBlockSize);
    SendWithSection(bench, ch, length);
}

void SendUserBlock(Bench& bench, int ch) {
    const uint16_t length = kShortControlBlockSize + kBlockBytes;
    Header(bench, ch, kCmdWriteUserBlock, bench.ct.BlockDone[ch], length);
    uint8_t* data = Packet(bench, ch) + kHeaderSize;
    ShortControlBlock(bench, data);
    // The three areas fill exactly one block: 2048 customer bytes, 1024 option bytes and 1024 of
    // the option work area make 4096.
    std::memcpy(data + 96, bench.img.CustomerBuffer.data(), 2048);
    std::memcpy(data + 96 + 2048, bench.img.OptionBlockBuffer.data(), 1024);
    std::memcpy(data + 96 + 3072, bench.img.OptionWorkArea.data(), 1024);
    SendWithSection(bench, ch, length);
}

void SendWriteEep(Bench& bench, int ch) {
    const uint16_t length = kShortControlBlockSize + kBlockBytes;
    Header(bench, ch, kCmdWriteEep, 0, length);
    uint8_t* data = Packet(bench, ch) + kHeaderSize;
    ShortControlBlock(bench, data);
    std::memcpy(data + 96, bench.img.EepBuffer.data(), kBlockBytes);
    SendWithSection(bench, ch, length);
}

// Serves both StartVerify and StartReadMain with the same packet; only ChannelState tells the two
// steps apart.
void SendReadMainBlock(Bench& bench, int ch) {
    Header(bench, ch, kCmdReadMain, bench.ct.BlockDone[ch], kShortControlBlockSize);
    ShortControlBlock(bench, Packet(bench, ch) + kHeaderSize);
    SendPacket(bench, ch, kShortControlBlockSize);
}

void SendReadCustomer(Bench& bench, int ch) {
    Header(bench, ch, kCmdReadCustomer, 0, kShortControlBlockSize);
    ShortControlBlock(bench, Packet(bench, ch) + kHeaderSize);
    SendPacket(bench, ch, kShortControlBlockSize);
}

void SendReadEep(Bench& bench, int ch) {
    Header(bench, ch, kCmdReadEep, bench.ct.BlockDone[ch], kShortControlBlockSize);
    ShortControlBlock(bench, Packet(bench, ch) + kHeaderSize);
    SendPacket(bench, ch, kShortControlBlockSize);
}

void SendReadAddressRange(Bench& bench, int ch) {
    Header(bench, ch, kCmdChipOperation, kSubReadAddressRange, kShortControlBlockSize);
    uint8_t block[kControlBlockSize];
    PackControlBlock(bench, block);
    uint8_t* data = Packet(bench, ch) + kHeaderSize;
    // Copied from the packed block itself, not through ShortControlBlock, so bytes 80 to 95 are
    // not replaced by the secure code area.
    std::memcpy(data, block, kShortControlBlockSize);
    // Address and length overwrite bytes 32 to 37 of the copy in the packet; the bench's control
    // block keeps its values.
    Put32(data + 32, bench.ReadAddress);
    Put16(data + 36, bench.ReadLength);
    SendPacket(bench, ch, kShortControlBlockSize);
}

namespace {
// Sets the state, arms the channel, writes the status line.
void Arm(Bench& bench, int ch, uint8_t stateValue, uint16_t max, bool timed, const char* line) {
    // The state comes first, and callers send only after Arm returns, because SendWithSection
    // picks the driver section by it. For untimed steps max is a size in KiB; timed ones pass a
    // fixed figure such as 500.
    bench.ct.ChannelState[ch] = stateValue;
    StartChannelOperation(bench, max, timed, ch);
    if (line) ChannelLog(bench, bench.Tr("core/link", line), ch);
}
}  // namespace

void StartDownload(Bench& bench, int ch) {
    Arm(bench, ch, state::DownloadStart, 500, true, TrNoop("core/link", "Start Data Download ......"));
    bench.ct.TimedGauge[ch] = 0;
    SendDownloadStart(bench, ch);
}

void StartDownloadMain(Bench& bench, int ch) {
    Arm(bench, ch, state::DownloadMain, bench.img.DataSizeKiB, false, TrNoop("core/link", "Download Main Memory Data ......"));
    SendDownloadMainBlock(bench, ch);
}

void StartDownloadEep(Bench& bench, int ch) {
    Arm(bench, ch, state::DownloadEep, EepKiB(bench), false, TrNoop("core/link", "Download EEP Data ......"));
    SendDownloadEep(bench, ch);
}

// Does not go through Arm: state, watchdog and gauge are set directly, so no new channel operation
// is started and no status line is written.
void StartFlashDriver(Bench& bench, int ch) {
    bench.ct.ChannelState[ch] = state::FlashDriver;
    bench.ct.Watchdog[ch] = 500;
    SetGaugePosition(bench, ch, 3);
    SendDriverHead(bench, ch);
}

void StartBlankCheck(Bench& bench, int ch) {
    Arm(bench, ch, state::BlankCheck, 500, true, TrNoop("core/link", "Do Chip blank checking......"));
    SendChipOperation(bench, kSubBlankCheck, ch);
}

void StartErase(Bench& bench, int ch) {
    Arm(bench, ch, state::Erase, 800, true, TrNoop("core/link", "Do Chip Erasing......"));
    SendChipOperation(bench, kSubErase, ch);
}

void StartProgram(Bench& bench, int ch) {
    Arm(bench, ch, state::Program, bench.img.DataSizeKiB, false, TrNoop("core/link", "Starting Data programming......"));
    SendProgramBlock(bench, ch);
}

void StartWriteEep(Bench& bench, int ch) {
    // The command is the same for both kinds of chip; only the status line differs.
    Arm(bench, ch, state::WriteEep, EepKiB(bench), false,
        bench.chip.d.isArm ? TrNoop("core/link", "Write chip EEP Data ......") : TrNoop("core/link", "Write chip OTP Data ......"));
    SendWriteEep(bench, ch);
}

void StartWriteUserBlock(Bench& bench, int ch) {
    Arm(bench, ch, state::WriteUserBlock, 500, true, TrNoop("core/link", "Write Chip User/Option Block data......"));
    SendUserBlock(bench, ch);
}

void StartVerify(Bench& bench, int ch) {
    // The range is the loaded data's size, whereas StartReadMain covers the chip's whole ROM.
    Arm(bench, ch, state::Verify, bench.img.DataSizeKiB, false, TrNoop("core/link", "Do Chip data verification......"));
    SendReadMainBlock(bench, ch);
}

void StartVerifyEep(Bench& bench, int ch) {
    Arm(bench, ch, state::VerifyEep, 500, true, TrNoop("core/link", "Do Chip EEP Data verification......"));
    SendReadEep(bench, ch);
}

void StartReadMain(Bench& bench, int ch) {
    bench.ct.Watchdog[ch] = 500;
    Arm(bench, ch, state::ReadMain, bench.chip.RomSizeKiB, false, TrNoop("core/link", "Read Chip Main Flash......"));
    SendReadMainBlock(bench, ch);
}

void StartReadEep(Bench& bench, int ch) {
    bench.ct.Watchdog[ch] = 500;
    Arm(bench, ch, state::ReadEep, EepKiB(bench), false, TrNoop("core/link", "Read Chip EEP Data......"));
    SendReadEep(bench, ch);
}

void StartReadCustomer(Bench& bench, int ch) {
    bench.ct.Watchdog[ch] = 500;
    Arm(bench, ch, state::ReadCustomer, 500, true, TrNoop("core/link", "Read Chip Customer Block......"));
    SendReadCustomer(bench, ch);
}

void StartReadProduct(Bench& bench, int ch) {
    bench.ct.Watchdog[ch] = 500;
    Arm(bench, ch, state::ReadProduct, 500, true, TrNoop("core/link", "Read Chip Product Block......"));
    SendChipOperation(bench, kSubReadProduct, ch);
}

void StartReadOption(Bench& bench, int ch) {
    bench.ct.Watchdog[ch] = 500;
    Arm(bench, ch, state::ReadOption, 500, true, TrNoop("core/link", "Read Chip Option Byte......"));
    SendChipOperation(bench, kSubReadOption, ch);
}

void StartReadPasswordRows(Bench& bench, int ch) {
    bench.ct.Watchdog[ch] = 500;
    Arm(bench, ch, state::ReadPasswordRows, 500, true, TrNoop("core/link", "Read Chip Password/Row Line......"));
    SendChipOperation(bench, kSubReadPasswordRows, ch);
}

// Counts and notes the job before the channel is closed as not failed, and sends the reset last.
// RunUnattendedDownload sets the count back to 0 before it starts its channels.
void FinishDownload(Bench& bench, int ch) {
    ++bench.DownloadDoneCount;
    NoteDownloadedJob(bench, ch);
    FinishChannel(bench, false, ch);
    ChannelLog(bench, bench.Tr("core/link", "Download Success!"), ch);
    SendReset(bench, ch);
}

// Goes to every configured channel, busy or not, and drops what each had received before its reset
// is sent. ChannelState is not touched here.
void DoProgrammerReset1Click(Bench& bench) {
    for (int ch = 0; ch < bench.ChannelCount; ++ch) {
        ClearReceiveBuffer(bench, ch);
        SendReset(bench, ch);
    }
}

}  // namespace quilor
