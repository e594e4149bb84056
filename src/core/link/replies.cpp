// Reply continuations of the link's steps, the blank-check outcomes, verification and read displays.
#include "core/link/replies.h"

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/images/views.h"
#include "core/link/commands.h"

namespace quilor {

namespace {

// BlockDone and BlockTotal count units of 1024 bytes, while main flash data travels 4096 bytes at
// a time. One block therefore advances the counter by 4, and a byte offset is BlockDone * 1024.
constexpr size_t kBlockBytes = 4096;
constexpr uint8_t kPacketError = 32;  // "数据包错误！": a reply too short for what it must carry
constexpr uint8_t kDataCheckError = 49;

// Two status values count as success, 0 and 6. Every other value is a failure, or for the blank
// check possibly an outcome of its own.
bool Success(uint8_t s) { return s == 0 || s == 6; }

// The payload starts behind 8 header bytes. The pointer leads straight into the channel's
// PacketBuffer, so it is valid only while that buffer still holds this reply; check the length
// with HasData or ReplyDataLength before reading through it.
const uint8_t* ReplyData(const Bench& bench, int ch) { return bench.ct.PacketBuffer[ch].data() + 8; }

// Data bytes the decoded reply really carries (its length less header and checksum).
size_t ReplyDataLength(const Bench& bench, int ch) {
    // Ten bytes are overhead, 8 of header and 2 of checksum, so a full 4096-byte block needs a
    // PacketLength of 4106. The test for n >= 10 keeps the unsigned subtraction from wrapping to a
    // huge length on a very short reply.
    const size_t n = bench.ct.PacketLength[ch];
    return n >= 10 ? n - 10 : 0;
}

// A data reply must carry `needed` bytes; otherwise the step ends with a packet error.
bool HasData(Bench& bench, int ch, size_t needed) {
    // On false the result has already been reported, so the caller must just return and neither
    // report again nor finish the channel.
    if (ReplyDataLength(bench, ch) >= needed) return true;
    ReportResult(bench, kPacketError, ch);
    return false;
}

// "%.2x " per byte; grouped rows write every fourth byte with two blanks.
std::string ByteRow(const uint8_t* bytes, size_t n, bool grouped) {
    std::string row;
    // With grouping, indexes 3, 7, 11 and 15 get the second blank, which splits a 16-byte row into
    // four groups of four.
    for (size_t i = 0; i < n; ++i) row += Format(grouped && (i % 4) == 3 ? "%.2x  " : "%.2x ", bytes[i]);
    return row;
}

// Counts one acknowledged 4096-byte block and moves the gauge along. Call it only after the
// block's data has been used, because the handlers derive the block's offset from BlockDone. With
// gaugeExtra 1 the gauge runs one unit ahead of the counter: after the first block it stands at 5
// instead of 4.
void AdvanceBlocks(Bench& bench, int ch, int gaugeExtra) {
    bench.ct.BlockDone[ch] = static_cast<uint16_t>(bench.ct.BlockDone[ch] + 4);
    SetGaugePosition(bench, ch, bench.ct.BlockDone[ch] + gaugeExtra);
}

// Meant to be asked after AdvanceBlocks. With BlockTotal 8, the first reply leaves BlockDone at 4
// and asks for another block, and the second reaches 8 and ends the step.
bool MoreBlocks(const Bench& bench, int ch) { return bench.ct.BlockDone[ch] < bench.ct.BlockTotal[ch]; }

// Takes the raw status, since 16, 19 and 21 are findings about the chip and not link errors. In an
// automatic run a blank chip skips the erase and goes straight to programming, while a protected
// or non-blank one is erased first. Outside an automatic run the channel finishes here with the
// finding as its result.
void OnBlankCheck(Bench& bench, uint8_t s, int ch) {
    const bool autoRun = bench.ct.AutoRun[ch] != 0;
    if (Success(s)) {
        ChannelLog(bench, bench.Tr("core/link", "Current Chip is blank!"), ch);
        if (autoRun)
            StartProgram(bench, ch);
        else
            FinishChannel(bench, false, ch);
        return;
    }
    if (s == 16 || s == 19) {
        ChannelLog(bench, bench.Tr("core/link", "Chip is Protected!"), ch);
    } else if (s == 21) {
        // The area byte follows the status byte inside the checksum; a plain status reply (11
        // bytes) has its checksum at offset 9 and says nothing about the area.
        const bool hasArea = bench.ct.PacketLength[ch] >= 12;
        // The value -1 matches none of the areas below, so a reply without the area byte keeps the
        // general "not blank" text. Reading offset 9 of an 11-byte reply would take a checksum
        // byte for the area.
        const int area = hasArea ? bench.ct.PacketBuffer[ch][9] : -1;
        const char* text = TrNoop("core/link", "Chip is not blank!");
        if (area == 21)
            text = TrNoop("core/link", " Mian Flash & Data EEP Are not Blank!");
        else if (area == 3)
            text = TrNoop("core/link", " Mian Flash is not blank, Data EEP is Blank!");
        else if (area == 5)
            text = TrNoop("core/link", " Mian Flash is Blank, Data EEP is not blank!");
        ChannelLog(bench, bench.Tr("core/link", text), ch);
    } else {
        // Any other status is a real error: it is reported and the run does not go on to the
        // erase.
        ReportResult(bench, s, ch);
        return;
    }
    // Reached by both the protected and the non-blank findings. The flag true marks the manual
    // check as failed, where the blank case above passes false.
    if (autoRun)
        StartErase(bench, ch);
    else
        FinishChannel(bench, true, ch);
}

// Checks one block of the main flash against MainBuffer, then either requests the next block or
// moves to the following step. It relies on BlockDone still naming the block just received.
void OnVerifyMain(Bench& bench, int ch) {
    if (!HasData(bench, ch, kBlockBytes)) return;
    const ChipDescriptor& chip = bench.chip.d;
    // On OTP chips and those with the customer block at the end of flash, that last area is left
    // out of the comparison. With a romSize of 131072 and a customer block of 2048, bytes from
    // 129024 on are not compared.
    const size_t limit =
        (chip.isOtp || chip.customerAtEndOfFlash()) ? chip.romSize - chip.customerBlockSize : chip.romSize;
    // The block is compared at the offset it was programmed from.
    const size_t base = size_t{bench.ct.BlockDone[ch]} * 1024;
    // BlockDone 8 gives base 8192, so data[0] is compared with image[8192]. The loop also stops at
    // the end of the image, so a final partial block compares only the bytes that exist on both
    // sides.
    const uint8_t* data = ReplyData(bench, ch);
    const auto& image = bench.img.MainBuffer;
    bool mismatch = false;
    for (size_t i = 0; i < kBlockBytes && base + i < limit && base + i < image.size(); ++i) {
        if (data[i] == image[base + i]) continue;
        mismatch = true;
        // The operator is asked at every differing byte. Agreeing only continues the listing
        // within this block; the mismatch stays recorded and the step still fails below.
        const bool goOn = AskYesAbortHoldingChannels(
            bench, Format("Buffer Address 0x%.6x = 0x%.2x, Chip = 0x%.2x", static_cast<unsigned>(base + i),
                          image[base + i], data[i]));
        if (!goOn) break;
    }
    if (mismatch) {
        ReportResult(bench, kDataCheckError, ch);
        return;
    }
    // Must come after the comparison, which takes its base from BlockDone, and before MoreBlocks,
    // which would otherwise request one block too many.
    AdvanceBlocks(bench, ch, 1);
    if (MoreBlocks(bench, ch)) {
        SendReadMainBlock(bench, ch);
        return;
    }
    ChannelLog(bench, bench.Tr("core/link", "Main Flash Verify Success!"), ch);
    // WriteEep is tested before AutoRun, so a manual verify goes on to the EEP data too.
    // OnVerifyEep then makes the AutoRun decision itself.
    if (bench.WriteEep)
        StartVerifyEep(bench, ch);
    else if (bench.ct.AutoRun[ch])
        StartWriteUserBlock(bench, ch);
    else
        FinishChannel(bench, false, ch);
}

// Gets the status unchecked from ContinueStep and tests it here, so that the gauge is filled even
// when the unit reports a failure.
void OnVerifyEep(Bench& bench, uint8_t s, int ch) {
    SetGaugeFull(bench, ch);
    if (!Success(s)) {
        ReportResult(bench, s, ch);
        return;
    }
    const size_t n = bench.chip.d.eepSize;
    // The check is done with a single reply, which needs only as many bytes as will be compared:
    // an eepSize of 2048 asks for 2048 bytes, not a full block.
    if (!HasData(bench, ch, std::min(n, kBlockBytes))) return;
    const uint8_t* data = ReplyData(bench, ch);
    bool mismatch = false;
    for (size_t i = 0; i < n && i < kBlockBytes; ++i) {
        if (data[i] == bench.img.EepBuffer[i]) continue;
        mismatch = true;
        const bool goOn = AskYesAbortHoldingChannels(
            bench, Format(bench.Tr("core/link", "EEP Buffer Address 0x%.4x = 0x%.2x, Chip = 0x%.2x"), static_cast<unsigned>(i),
                          bench.img.EepBuffer[i], data[i]));
        if (!goOn) break;
    }
    // As for the main flash, one differing byte is enough to fail the step, whatever the operator
    // answered.
    if (mismatch) {
        ReportResult(bench, kDataCheckError, ch);
        return;
    }
    ChannelLog(bench, bench.Tr("core/link", "EEP Data verify success!"), ch);
    if (bench.ct.AutoRun[ch])
        StartWriteUserBlock(bench, ch);
    else
        FinishChannel(bench, false, ch);
}

void OnReadCustomer(Bench& bench, int ch) {
    const ChipDescriptor& chip = bench.chip.d;
    // Limited to the size of CustomerBuffer, so that the copy below cannot run past its end.
    const size_t transfer = std::min<size_t>(chip.customerTransferSize, bench.img.CustomerBuffer.size());
    if (!HasData(bench, ch, transfer)) return;
    const uint8_t* data = ReplyData(bench, ch);
    std::memcpy(bench.img.CustomerBuffer.data(), data, transfer);
    AddPlainLine(bench, "");
    ChannelLog(bench, bench.Tr("core/link", "-----Show Read Chip Customer Block Data-----"), ch);
    const size_t available = ReplyDataLength(bench, ch);
    // The number of rows comes from the chip type and may exceed what was transferred, so the loop
    // also stops at the last complete 16-byte row of the reply. An ARM chip shows up to 64 rows,
    // or 1024 bytes.
    const size_t rows = chip.isArm ? 64 : (chip.isOtp ? 2 : chip.customerBlockSize / 16);
    for (size_t r = 0; r < rows && 16 * r + 16 <= available; ++r) {
        // ARM rows show the real address. The others print the row number with a 0 behind it,
        // which equals the byte offset: row 18 gives 0x120, or 288 = 16 * 18.
        const std::string head = chip.isArm ? Format("> 0x%.8x: ", static_cast<unsigned>(chip.customerBlockAddress + 16 * r))
                                            : Format("> 0x%.2x0: ", static_cast<unsigned>(r));
        AddPlainLine(bench, head + ByteRow(data + 16 * r, 16, true));
    }
    ShowCustomerView(bench);
    ChannelLog(bench, "---------------------------------------------", ch);
    FinishChannel(bench, false, ch);
}

void OnReadProduct(Bench& bench, int ch) {
    const ChipDescriptor& chip = bench.chip.d;
    const size_t rows = chip.isArm ? 16 : (chip.isOtp ? 8 : chip.customerBlockSize / 16);
    // An ARM reply carries two areas: the product block from offset 0 and the option block from
    // offset 2048, of which 256 bytes are shown. Requiring 2304 bytes covers both, so the row
    // loops below need no length check.
    const size_t needed = chip.isArm ? 2048 + 256 : rows * 16;
    if (!HasData(bench, ch, needed)) return;
    const uint8_t* data = ReplyData(bench, ch);
    bench.img.ReadBackBytes.assign(data, data + needed);
    AddPlainLine(bench, "");
    ChannelLog(bench, bench.Tr("core/link", "-------Show Chip Product Block Data --------"), ch);
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = data + 16 * r;
        if (chip.isArm) {
            std::string chars;
            for (int i = 0; i < 16; ++i) chars += (row[i] < 0x20 || row[i] >= 0x78) ? '.' : static_cast<char>(row[i]);
            AddPlainLine(bench, Format("> 0x%.8x: ", static_cast<unsigned>(chip.productBlockAddress + 16 * r)) +
                                    ByteRow(row, 16, true) + "; " + chars);
        } else {
            AddPlainLine(bench, Format("> 0x%.2x0: ", static_cast<unsigned>(r)) + ByteRow(row, 16, true));
        }
    }
    if (chip.isArm) {
        AddPlainLine(bench, "");
        ChannelLog(bench, bench.Tr("core/link", "-------Show Chip Option Block Data --------"), ch);
        // The last row starts at 2048 + 240 and ends at 2304, exactly the length required above.
        for (size_t r = 0; r < 16; ++r)
            AddPlainLine(bench, Format("> 0x%.8x: ", static_cast<unsigned>(chip.optionBlockAddress + 16 * r)) +
                                    ByteRow(data + 2048 + 16 * r, 16, false));
    }
    ChannelLog(bench, "-------------------------------------------", ch);
    FinishChannel(bench, false, ch);
}

void OnReadOption(Bench& bench, int ch) {
    const ChipDescriptor& chip = bench.chip.d;
    // ARM chips return four rows of 16 bytes, other chips a single line of 8. The same length
    // serves the check and the copy into ReadBackBytes, so change it together with the rows shown.
    const size_t needed = chip.isArm ? 64 : 8;
    if (!HasData(bench, ch, needed)) return;
    const uint8_t* data = ReplyData(bench, ch);
    bench.img.ReadBackBytes.assign(data, data + needed);
    ChannelLog(bench, bench.Tr("core/link", "--------Show Read Chip Option Byte ---------"), ch);
    if (chip.isArm) {
        for (size_t r = 0; r < 4; ++r)
            AddPlainLine(bench, Format("> 0x%.8x: ", static_cast<unsigned>(chip.optionBlockAddress + 16 * r)) +
                                    ByteRow(data + 16 * r, 16, true));
    } else {
        AddPlainLine(bench, bench.Tr("core/link", "> Option Line : ") + ByteRow(data, 8, true));
    }
    ChannelLog(bench, "---------------------------------------------", ch);
    FinishChannel(bench, false, ch);
}

void OnReadPasswordRows(Bench& bench, int ch) {
    // The 34 bytes are 2 of password followed by two row lines of 16, which is why the lines below
    // start at offsets 0, 2 and 18.
    if (!HasData(bench, ch, 34)) return;
    const uint8_t* data = ReplyData(bench, ch);
    bench.img.ReadBackBytes.assign(data, data + 34);
    ChannelLog(bench, bench.Tr("core/link", "----- Show Chip Password/Row Line Data -----"), ch);
    AddPlainLine(bench, bench.Tr("core/link", "> Password Data : ") + ByteRow(data, 2, false));
    AddPlainLine(bench, bench.Tr("core/link", "> Row Line Data 0 : ") + ByteRow(data + 2, 16, false));
    AddPlainLine(bench, bench.Tr("core/link", "> Row Line Data 1 : ") + ByteRow(data + 18, 16, false));
    ChannelLog(bench, "-------------------------------------------", ch);
    FinishChannel(bench, false, ch);
}

void OnReadAddressRange(Bench& bench, int ch) {
    FinishChannel(bench, false, ch);
    // A ReadLength below 16 falls back to 16 rows, and a larger one is rounded down to whole rows:
    // 40 gives 2. There is no HasData check here, so a short reply is not a packet error and just
    // shows fewer rows, or none.
    const size_t rows = bench.ReadLength > 15 ? bench.ReadLength / 16 : 16;
    const size_t available = ReplyDataLength(bench, ch);
    const uint8_t* data = ReplyData(bench, ch);
    AddPlainLine(bench, bench.Tr("core/link", "> Read Address Memory Data below: "));
    // Only the rows the reply really carries are shown.
    for (size_t r = 0; r < rows && 16 * r + 16 <= available; ++r)
        AddPlainLine(bench, Format("0x%.8x : ", static_cast<unsigned>(bench.ReadAddress + 16 * r)) +
                                ByteRow(data + 16 * r, 16, false));
}

}  // namespace

// Picks the continuation of a step from the channel's state once its reply has arrived with status
// `s`. A download runs from the start through an optional flash driver and the main blocks to an
// optional EEP part. An automatic run goes from blank check, with an erase if needed, through
// program and verify, each followed by its EEP part when WriteEep is set, to the user block. Each
// case must start the next step, send the next block, or end the channel by finishing or
// reporting, or the channel is left waiting.
void ContinueStep(Bench& bench, uint8_t s, int ch) {
    ChannelTable& ct = bench.ct;
    const uint8_t stateValue = ct.ChannelState[ch];
    const bool ok = Success(s);
    switch (stateValue) {
        case state::DownloadStart:
            if (!ok) return ReportResult(bench, s, ch);
            // Chips that need a flash driver get it before any main block; the FlashDriver state
            // then joins the same path at StartDownloadMain.
            if (bench.chip.d.needsFlashDriver)
                StartFlashDriver(bench, ch);
            else
                StartDownloadMain(bench, ch);
            return;
        case state::FlashDriver:
            if (!ok) return ReportResult(bench, s, ch);
            StartDownloadMain(bench, ch);
            return;
        case state::DownloadMain:
            if (!ok) return ReportResult(bench, s, ch);
            // The reply confirms the block sent before, so it is counted first and only then is it
            // decided whether another follows.
            AdvanceBlocks(bench, ch, 1);
            if (MoreBlocks(bench, ch))
                SendDownloadMainBlock(bench, ch);
            else if (bench.WriteEep)
                StartDownloadEep(bench, ch);
            else
                FinishDownload(bench, ch);
            return;
        case state::DownloadEep:
            if (!ok) return ReportResult(bench, s, ch);
            FinishDownload(bench, ch);
            return;
        case state::BlankCheck:
            // The status goes on untested, because the non-success values 16, 19 and 21 lead to
            // further steps there.
            OnBlankCheck(bench, s, ch);
            return;
        case state::Erase:
            if (!ok) return ReportResult(bench, s, ch);
            ChannelLog(bench, bench.Tr("core/link", "Chip has been erased!"), ch);
            if (ct.AutoRun[ch])
                StartProgram(bench, ch);
            else
                FinishChannel(bench, false, ch);
            return;
        case state::Program:
            if (!ok) return ReportResult(bench, s, ch);
            // Set again with each confirmed block, so the programming of a large image does not
            // have to fit into a single watchdog period.
            ct.Watchdog[ch] = 500;
            AdvanceBlocks(bench, ch, 0);
            // After the last block WriteEep comes before AutoRun, so a manual program also writes
            // the EEP data. In an automatic run the verify then starts from the WriteEep state
            // instead of from here.
            if (MoreBlocks(bench, ch)) {
                SendProgramBlock(bench, ch);
            } else if (bench.WriteEep) {
                StartWriteEep(bench, ch);
            } else if (ct.AutoRun[ch]) {
                StartVerify(bench, ch);
            } else {
                FinishChannel(bench, false, ch);
                ChannelLog(bench, bench.Tr("core/link", "Programming Success!"), ch);
            }
            return;
        case state::WriteEep:
            if (!ok) return ReportResult(bench, s, ch);
            ChannelLog(bench, bench.Tr("core/link", "EEP Data write success!"), ch);
            if (ct.AutoRun[ch])
                StartVerify(bench, ch);
            else
                FinishChannel(bench, false, ch);
            return;
        case state::Verify:
            if (!ok) return ReportResult(bench, s, ch);
            OnVerifyMain(bench, ch);
            return;
        case state::VerifyEep:
            // Handles its own failures, so no status test stands before the call.
            OnVerifyEep(bench, s, ch);
            return;
        case state::WriteUserBlock:
            // Last step of an automatic run: nothing is started after it, and the channel
            // finishes.
            if (!ok) return ReportResult(bench, s, ch);
            ChannelLog(bench, bench.Tr("core/link", "Chip Config Setting write success!"), ch);
            FinishChannel(bench, false, ch);
            return;
        case state::ReadMain: {
            if (!ok) return ReportResult(bench, s, ch);
            if (!HasData(bench, ch, kBlockBytes)) return;
            ct.Watchdog[ch] = 500;
            // BlockDone 12 gives offset 12288. The copy is cut at the end of ReadBuffer, and a
            // block lying wholly beyond it is not stored, though the reading still goes on.
            const size_t offset = size_t{ct.BlockDone[ch]} * 1024;
            auto& read = bench.img.ReadBuffer;
            if (offset < read.size())
                std::memcpy(read.data() + offset, ReplyData(bench, ch), std::min(kBlockBytes, read.size() - offset));
            // Only after the copy, whose offset comes from the old count.
            AdvanceBlocks(bench, ch, 0);
            if (MoreBlocks(bench, ch)) {
                SendReadMainBlock(bench, ch);
            } else {
                ChannelLog(bench, bench.Tr("core/link", "Data has been read out!"), ch);
                FinishChannel(bench, false, ch);
                ShowReadView(bench);
            }
            return;
        }
        case state::ReadEep:
            if (!ok) return ReportResult(bench, s, ch);
            // A full 4096 bytes are required and copied whatever the chip's eepSize, so EepBuffer
            // must be at least that large.
            if (!HasData(bench, ch, kBlockBytes)) return;
            std::memcpy(bench.img.EepBuffer.data(), ReplyData(bench, ch), kBlockBytes);
            ChannelLog(bench, bench.Tr("core/link", "Read Out EEP Data Success!"), ch);
            FinishChannel(bench, false, ch);
            ShowEepView(bench);
            return;
        case state::ReadCustomer:
            if (!ok) return ReportResult(bench, s, ch);
            OnReadCustomer(bench, ch);
            return;
        case state::ReadOption:
            if (!ok) return ReportResult(bench, s, ch);
            OnReadOption(bench, ch);
            return;
        case state::ReadProduct:
            if (!ok) return ReportResult(bench, s, ch);
            OnReadProduct(bench, ch);
            return;
        case state::ReadPasswordRows:
            if (!ok) return ReportResult(bench, s, ch);
            OnReadPasswordRows(bench, ch);
            return;
        case state::ReadAddressRange:
            if (!ok) return ReportResult(bench, s, ch);
            OnReadAddressRange(bench, ch);
            return;
        default:
            // States without a continuation of their own end up here. The status `s` is not passed
            // on; the handler gets only the bench and the channel.
            HandleStatusReport(bench, ch);
            return;
    }
}

}  // namespace quilor
