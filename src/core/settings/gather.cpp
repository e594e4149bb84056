// Settings gathering, the control block and the settings control handlers.
#include "core/settings/gather.h"

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/chips/chip_selection.h"
#include "core/images/derived_bytes.h"
#include "core/images/views.h"
#include "core/wire/checksums.h"
#include "core/wire/le_bytes.h"
#include "core/options/option_text.h"

namespace quilor {

namespace {

uint8_t SetBit(uint8_t value, int bit, bool on) {
    return on ? static_cast<uint8_t>(value | (1u << bit)) : static_cast<uint8_t>(value & ~(1u << bit));
}

// An ARM chip never counts as SWE here, whatever the interface box says.
bool SweSelected(const Bench& bench) { return !bench.chip.d.isArm && bench.settings.ComBoxPIF == 1; }

// Indexed by the ComoBoxPTM position, with codes that stop being equal to the index after 3:
// position 4 gives 7 and position 5 gives 15.
constexpr uint8_t kWriteWaitCodes[6] = {0, 1, 2, 3, 7, 15};

// If lo exceeds hi the result is lo, whereas std::clamp has undefined behaviour for such limits.
int Clamp(int value, int lo, int hi) { return std::max(lo, std::min(hi, value)); }

}  // namespace

// Turns the operator's settings into control-block fields, descriptor flags and customer bytes,
// which PackControlBlock later copies out. Flag bits are cleared before they are set again, so a
// repeated call does not pile up old choices. The order matters: typed option bytes and derived
// bytes must be in the customer image before its CRC is taken near the end.
void GatherSettings(Bench& bench) {
    OperatorSettings& s = bench.settings;
    ChipDescriptor& chip = bench.chip.d;
    ControlBlockFields& cb = bench.cb;
    Images& img = bench.img;

    // 1. The chip class part.
    if (chip.isArm) {
        IntegerValue(s.CustIDEdit);  // refused here, before anything changes (its bytes: step 17)
        // Bits 1 and 3 are rebuilt from scratch; the other bits keep their values.
        uint8_t op = chip.operationFlags & static_cast<uint8_t>(~0x0A);
        if (bench.chip.OptionEdited) op |= 0x08;
        if (s.ChkBoxErsCuB) op |= 0x02;
        const auto& ob = img.OptionBlockBuffer;
        // Bit 3 is also set without an edit when the block differs from read-protection level 0
        // (0x5A) or one of the bytes WRP0..WRP3 is nonzero.
        if (ob[0] != 0x5A || ob[16] != 0 || ob[18] != 0 || ob[20] != 0 || ob[22] != 0) op |= 0x08;
        chip.operationFlags = op;
        cb.OptionCrc16 = Crc16(ob.data(), 0, 127);
    } else {
        // Clears bits 1 to 4. Bit 2 comes back below from CheckBoxEep.
        chip.operationFlags &= static_cast<uint8_t>(~0x1E);
        if (bench.chip.OptionEdited) ParseOptionText(bench);
        cb.OptionCrc16 = 0;
    }
    // 2.
    bench.op.viewChanged(View::DataPage);
    // 3. - 4.
    cb.TckSpeed = static_cast<uint8_t>(s.SpinEditTCK);
    // Must run before the operation flags are built below: for a chip without EEP it switches
    // CheckBoxEep off, and bit 2 of operationFlags is taken from that box.
    if (chip.eepSize != 0) {
        bench.WriteEep = s.CheckBoxEep;
    } else {
        bench.WriteEep = false;
        s.CheckBoxEep = false;
    }
    // 5. - 8.
    cb.TargetFlags = static_cast<uint8_t>((cb.TargetFlags & 0x07) | (s.ChkBoxSpd ? 0x08 : 0) |
                                          (s.ChkBoxRun ? 0x40 : 0) | (s.ChkBoxPow ? 0x80 : 0) |
                                          (s.RadioGpVolt == 1 ? 0x10 : 0));
    uint8_t mode = chip.modeFlags & static_cast<uint8_t>(~0x0D);
    // Bit 7 is set here but not cleared, so a descriptor that already carries it keeps it.
    if (chip.needsFlashDriver) mode |= 0x80;
    mode = SetBit(mode, 3, s.ChkBoxRstHI);
    // Inverted: the bit is set when ChkBoxErsCP is off.
    mode = SetBit(mode, 6, !s.ChkBoxErsCP);
    chip.operationFlags = SetBit(SetBit(chip.operationFlags, 0, false), 2, s.CheckBoxEep);
    chip.layoutFlags = SetBit(chip.layoutFlags, 7, s.ChkBoxUsdB);
    mode = SetBit(mode, 0, SweSelected(bench));
    chip.layoutFlags = SetBit(chip.layoutFlags, 6, s.ChkBoxReEnt);
    chip.modeFlags = mode;
    // 9.
    cb.WriteWaitCode = kWriteWaitCodes[Clamp(s.ComoBoxPTM, 0, 5)];
    // 10.
    if (chip.isOtp && ApplyOtpBlockConfiguration(bench, s.ComBoxOTPC))
        ComputeMainChecksums(bench, img.TargetStartAddress, img.TargetEndAddress);
    // 11. - 15.
    cb.CountLimit = static_cast<uint32_t>(s.SpinEditNum);
    // Bit 6 marks a nonzero limit. A limit of 0 clears bit 7 along with it, while a nonzero one
    // leaves bit 7 as it was.
    if (cb.CountLimit != 0)
        cb.SerialFlags |= 0x40;
    else
        cb.SerialFlags &= static_cast<uint8_t>(~0xC0);
    cb.Byte81 = 4;
    cb.SerialIncrement = static_cast<uint16_t>(IntegerValue(s.GainEdit));
    if (s.CheckBoxSN) {
        cb.SerialFlags |= 0x01;
        cb.SerialStart = static_cast<uint32_t>(IntegerValue(s.SNEdit));
    } else {
        // The mask keeps bits 6 and 7, so a count limit set just above still holds when serial
        // numbers are off.
        cb.SerialFlags &= static_cast<uint8_t>(~0x3F);
        cb.SerialStart = 0;
    }
    cb.SerialNumberOffset = chip.serialNumberOffset;
    cb.AutoDetectCode = s.ChkBoxAutoDet ? 5 : 0;
    cb.Byte15 = 10;
    // Integer division drops the remainder: a SpinEditPow of 45 gives 4, and a SpinEditIn of 100
    // gives 3.
    cb.PowerDelayCoarse = static_cast<uint8_t>(s.SpinEditPow / 10);
    cb.StartDelay = static_cast<uint8_t>(s.SpinEditIn / 30);
    cb.RemoveDelay = static_cast<uint8_t>(s.SpinEditOut / 30);
    // The field is 16 bits wide (units of 10 µs): a longer delay is sent as its largest value.
    const int powerOnDelay = s.SpinEditPow * 100;
    chip.powerOnDelay = static_cast<uint16_t>(std::clamp(powerOnDelay, 0, 0xFFFF));
    if (powerOnDelay > 0xFFFF)
        AddInfoLine(bench, Format(bench.Tr("core/settings", "Power-on delay %d ms is more than the units' 16-bit field holds: "
                                  "0xFFFF (655.35 ms) is sent."),
                                  s.SpinEditPow));
    // 16.
    AddPlainLine(bench, "");
    // 17. The customer bytes and the secure-code flag the program derives (the same rule every
    // load applies before it shows the job's sums).
    auto& customer = img.CustomerBuffer;
    if (chip.isOtp) {
        // For OTP chips with password rows this step leaves the customer image alone.
        if (!chip.hasPasswordRows) {
            // The results are dropped; the calls are there so that an unreadable number is refused
            // before DeriveJobBytes changes the image.
            IntegerValue(s.CustIDEdit);
            IntegerValue(s.EditOpNum);
            DeriveJobBytes(bench);
            ShowCustomerView(bench);
        }
    } else {
        cb.SecureCodeArea.fill(0);
        std::string oldText, newText;
        for (size_t i = 0; i < 6; ++i) {
            cb.SecureCodeArea[i] = ParseHexPair(s.EditOldC[i]);
            // The old code fills bytes 0..5 and the new one bytes 10..15. The gap 6..9 stays 0,
            // because PackControlBlock puts two other words there.
            cb.SecureCodeArea[10 + i] = ParseHexPair(s.EditNewC[i]);
            oldText += s.EditOldC[i];
            newText += s.EditNewC[i];
        }
        AddInfoLine(bench, bench.Tr("core/settings", "Secure Code(Old): ") + oldText);
        AddInfoLine(bench, bench.Tr("core/settings", "Secure Code(New): ") + newText);
        IntegerValue(s.CustIDEdit);
        DeriveJobBytes(bench);
        ShowCustomerView(bench);
    }
    // 18. - 19.
    cb.CustomerCrc16 = Crc16(customer.data(), 0, 1023);
    AddPlainLine(bench, Format(bench.Tr("core/settings", "> Control Setting(Hex): %.2x,%.2x,%.2x,%.2x,  "), chip.familyCode, chip.subFamilyCode,
                               cb.TargetFlags, chip.modeFlags) +
                            Format("%.2x,%.2x,%.2x,%.2x,  ", chip.operationFlags, chip.layoutFlags, cb.SpareByte30,
                                   cb.Byte31) +
                            Format("%.2x,%.2x,%.4x,%.4x,%.4x.", chip.optionByteCount, chip.sectorCount,
                                   chip.powerOnDelay, cb.CustomerCrc16, cb.OptionCrc16));
    AddPlainLine(bench, "");
    bench.op.viewChanged(View::Settings);
}

// Copies values without computing any, so GatherSettings has to run first for the operator's
// latest choices to be in it. The caller provides at least kControlBlockSize bytes at p.
void PackControlBlock(Bench& bench, uint8_t* p) {
    const ChipDescriptor& chip = bench.chip.d;
    const ControlBlockFields& cb = bench.cb;
    const Images& img = bench.img;
    // Bytes that no line below writes, such as 0, 18, 19 and 108..111, go out as 0.
    std::memset(p, 0, kControlBlockSize);
    p[1] = cb.ChipClassCode;
    p[2] = chip.familyCode;
    p[3] = chip.subFamilyCode;
    // This byte and the word at 8 are drawn anew on each call, so two blocks packed from the same
    // settings can differ.
    p[4] = bench.random.byte();
    p[5] = cb.AutoDetectCode;
    p[6] = chip.optionByteCount;
    p[7] = chip.sectorCount;
    Put16(p + 8, bench.random.word());
    p[10] = cb.TargetFlags;
    p[11] = chip.modeFlags;
    p[12] = cb.StartDelay;
    p[13] = cb.RemoveDelay;
    p[14] = cb.PowerDelayCoarse;
    p[15] = cb.Byte15;
    Put16(p + 16, bench.chip.RomSizeKiB);
    Put16(p + 20, chip.customerBlockSize);
    Put16(p + 22, chip.eepSize);
    Put32(p + 24, chip.eepStartAddress);
    p[28] = chip.operationFlags;
    p[29] = chip.layoutFlags;
    p[30] = cb.SpareByte30;
    p[31] = cb.Byte31;
    Put16(p + 32, img.ChipCrc16);
    Put16(p + 34, img.ChipAcc16);
    Put16(p + 36, img.EepCrc16);
    Put16(p + 38, img.EepAcc16);
    // The low halves of the customer and product addresses go here, their high halves to 58 and
    // 52: a customer address of 0x12345678 puts 0x5678 at 40 and 0x1234 at 58.
    Put16(p + 40, static_cast<uint16_t>(chip.customerBlockAddress));
    Put16(p + 42, static_cast<uint16_t>(chip.productBlockAddress));
    Put32(p + 44, img.TargetStartAddress);
    Put32(p + 48, img.ActualDataSize);
    Put16(p + 52, static_cast<uint16_t>(chip.productBlockAddress >> 16));
    p[54] = cb.TckSpeed;
    p[55] = cb.WriteWaitCode;
    Put16(p + 56, chip.powerOnDelay);
    Put16(p + 58, static_cast<uint16_t>(chip.customerBlockAddress >> 16));
    Put32(p + 60, chip.optionBlockAddress);
    std::memcpy(p + 64, bench.chip.referenceOptionBytes.data(), 8);
    std::memcpy(p + 72, cb.Bytes72.data(), 4);
    Put32(p + 76, chip.fourthBlockAddress);
    p[80] = cb.SerialFlags;
    p[81] = cb.Byte81;
    Put16(p + 82, cb.SerialIncrement);
    Put32(p + 84, cb.SerialNumberOffset);
    Put32(p + 88, cb.SerialStart);
    Put16(p + 92, cb.CustomerCrc16);
    Put16(p + 94, cb.OptionCrc16);
    Put32(p + 96, cb.CountLimit);
    Put16(p + 100, img.ChipCrc16Copy);
    Put16(p + 102, img.ChipAcc16Copy);
    Put16(p + 104, chip.constantWordA);
    Put16(p + 106, chip.constantWordB);
    std::memcpy(p + 112, cb.SecureCodeArea.data(), 16);
    // Must follow the memcpy of the secure-code area, which covers 112..127: this word and the
    // next overwrite its unused bytes 6..9, and in the reverse order the offset would be lost.
    Put16(p + 118, chip.secureCodeOffset);
    Put16(p + 120, 0);
}

void CheckBoxSNClick(Bench& bench) {
    bench.limits.SNEditEnabled = bench.settings.CheckBoxSN;
    bench.limits.GainEditEnabled = bench.settings.CheckBoxSN;
    bench.op.viewChanged(View::Settings);
}

void ChkBoxSNDPClick(Bench& bench) {
    const uint32_t value = static_cast<uint32_t>(IntegerValue(bench.settings.SNEdit));
    // The number is kept and only its notation changes: 255 reads "255" with the box on and
    // "0x000000ff" with it off.
    bench.settings.SNEdit = bench.settings.ChkBoxSNDP ? Format("%u", value) : Format("0x%.8x", value);
    bench.op.viewChanged(View::Settings);
}

void ChkBoxAutoDetClick(Bench& bench) {
    bench.limits.SpinEditInEnabled = bench.settings.ChkBoxAutoDet;
    bench.limits.SpinEditOutEnabled = bench.settings.ChkBoxAutoDet;
    bench.op.viewChanged(View::Settings);
}

void RadioGpVoltClick(Bench& bench) {
    if (bench.chip.d.isArm || bench.settings.ComBoxPIF != 0) return;  // only with "JTAG"
    const int value = bench.settings.RadioGpVolt == 1 ? 10 : 5;
    // The suggested 10 or 5 still has to fit the current limits of the spin box.
    bench.settings.SpinEditPow = Clamp(value, bench.limits.SpinEditPowMin, bench.limits.SpinEditPowMax);
    bench.op.viewChanged(View::Settings);
}

void ComBoxPIFChange(Bench& bench) {
    int value;
    if (bench.settings.ComBoxPIF == 1) {
        value = 3;
        AddInfoLine(bench, bench.Tr("core/settings", "SWE Interface is Used!"));
    } else {
        AddInfoLine(bench, bench.Tr("core/settings", "JTAG Interface is Used!"));
        // The descriptor holds 10 µs units and the spin box milliseconds: 500 shows as 5.
        value = bench.chip.d.powerOnDelay / 100;
    }
    bench.settings.SpinEditPow = Clamp(value, bench.limits.SpinEditPowMin, bench.limits.SpinEditPowMax);
    bench.op.viewChanged(View::Settings);
}

void ShowCustomerInformation1Click(Bench& bench) {
    if (!bench.ChipSelected) return;
    // Showing the data is not a pure read: the gather updates flags, control-block fields and
    // customer bytes, and writes its own log lines before the dump.
    GatherSettings(bench);
    AddPlainLine(bench, bench.Tr("core/settings", ">---------Show Chip Customer Block Data---------"));
    // Sixteen lines of 16 bytes cover customer bytes 0..255, so option bytes 4..7, which
    // ParseOptionText stores at 256..259, are not in the dump.
    for (int line = 0; line < 16; ++line) {
        std::string text;
        text.reserve(48);
        for (int i = 0; i < 16; ++i)
            text += Format("%.2x ", bench.img.CustomerBuffer[static_cast<size_t>(line * 16 + i)]);
        AddPlainLine(bench, text);
    }
    AddPlainLine(bench, ">-----------------------------------------------");
}

}  // namespace quilor
