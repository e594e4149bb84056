// ApplyChip, RefreshChipView and the OTP block layout of the SH77P chips.
#include "core/chips/chip_selection.h"

#include <algorithm>

#include "core/bench/bench.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/chips/catalogue.h"
#include "core/images/views.h"
#include "core/maint/flash_driver.h"

namespace quilor {

namespace {

// Set for every class except SH77P, where ApplyChip clears it; the other TargetFlags bits keep
// their value.
constexpr uint8_t kInterfaceLevel5V = 0x10;  // TargetFlags bit 4
constexpr uint8_t kOtpBlockBits = 0x03;      // Byte31 bits 0..1
// Customer-image offset of the second group of four default option bytes. ApplyChip writes and
// reads them back at this same place, so both uses must stay in step.
constexpr uint16_t kHighOptionOffset = 256;

// Of the two OTP classes only SH69P has password rows, so OTP without them means SH77P.
bool IsSh77p(const ChipDescriptor& d) { return d.isOtp && !d.hasPasswordRows; }

// All or nothing: when the four bytes would run past the image's end, none is written.
void CopyIntoCustomer(Bench& bench, size_t offset, const std::array<uint8_t, 4>& bytes) {
    auto& c = bench.img.CustomerBuffer;
    if (offset + bytes.size() > c.size()) return;
    std::copy(bytes.begin(), bytes.end(), c.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Works byte by byte, unlike CopyIntoCustomer: positions past the image's end read as 0, so `out`
// always gets four defined bytes.
void ReadFromCustomer(const Bench& bench, size_t offset, uint8_t* out) {
    const auto& c = bench.img.CustomerBuffer;
    for (size_t i = 0; i < 4; ++i) out[i] = offset + i < c.size() ? c[offset + i] : 0;
}

}  // namespace

// The order matters: the images are cleared first, then the defaults are written, read back as
// reference and shown, then RefreshChipView sets the window, and the class's delay settings come
// last because they override what it set.
void ApplyChip(Bench& bench, uint8_t seriesIndex, const std::string& name) {
    // Chip-dependent images and values.
    bench.img.OptionBlockBuffer.fill(0);
    bench.img.OptionWorkArea.fill(0);
    // Only the first 1024 bytes are cleared; anything behind them survives a chip change.
    std::fill(bench.img.CustomerBuffer.begin(), bench.img.CustomerBuffer.begin() + 1024, uint8_t{0});
    // Puts the block layout back to 0, the value ApplyOtpBlockConfiguration compares against to
    // tell whether a layout is new.
    bench.cb.Byte31 &= static_cast<uint8_t>(~kOtpBlockBits);

    const ChipDescriptor d = LookupChip(seriesIndex, name);
    // `d` is the working copy, whose ROM size and operation flags change later
    // (ApplyOtpBlockConfiguration, DeriveJobBytes); `catalogue` keeps the values as looked up.
    bench.chip.d = d;
    bench.chip.catalogue = d;

    bench.chip.OptionEdited = false;
    bench.settings.ChkBoxErsCuB = false;

    // Interface level and default option bytes.
    if (IsSh77p(d))
        bench.cb.TargetFlags &= static_cast<uint8_t>(~kInterfaceLevel5V);
    else
        bench.cb.TargetFlags |= kInterfaceLevel5V;
    bench.chip.referenceOptionBytes.fill(0);
    CopyIntoCustomer(bench, d.optionOffset, d.defaultOptionBytes);
    CopyIntoCustomer(bench, kHighOptionOffset, d.defaultOptionBytesHigh);
    if (d.isArm) WriteDefaultOptionBlock(bench.img.OptionBlockBuffer);
    // Must follow the option-byte copies, since it rewrites customer bytes 0..255, including
    // option bytes placed there. The high group at 256 is not affected.
    if (d.hasPasswordRows) WriteSh69pDefaultCustomer(bench.img.CustomerBuffer);

    // Read back from the image rather than copied from the descriptor, so the reference holds what
    // the image really contains after the class defaults: low group in entries 0..3, high group in
    // 4..7.
    ReadFromCustomer(bench, d.optionOffset, bench.chip.referenceOptionBytes.data());
    ReadFromCustomer(bench, kHighOptionOffset, bench.chip.referenceOptionBytes.data() + 4);

    ShowCustomerView(bench);

    bench.settings.SpinEditTCK = 10;
    bench.chip.RomSizeKiB = static_cast<uint16_t>(d.romSize / 1024);

    // The name shown changes (or is shown again): the window follows the chip.
    bench.ChipName = d.name;
    // Needs bench.chip.d and ChipName already set: it takes all chip facts from the first and the
    // shown name from the second.
    RefreshChipView(bench);

    // Delay settings by class.
    if (d.isOtp) {
        bench.settings.SpinEditPow = 100;
        bench.limits = {10, 2000, 10};
        bench.settings.RadioGpVolt = d.interfaceVoltage == InterfaceVoltage::V3_3 ? 0 : 1;
    } else if (d.isArm) {
        // Has to come after RefreshChipView, which sets this field to the chip's defaultTck.
        bench.settings.SpinEditTCK = 5;
        bench.settings.SpinEditPow = 100;
        bench.limits = {10, 2000, 10};
    } else {
        // Whole hundreds only, the remainder is dropped: a powerOnDelay of 550 gives 5.
        bench.settings.SpinEditPow = d.powerOnDelay / 100;
        bench.limits = {1, 50, 1};
    }
    // RefreshChipView announced the settings before the delay values above were stored, so they
    // are announced again.
    bench.op.viewChanged(View::Settings);
}

void RefreshChipView(Bench& bench) {
    const ChipDescriptor& d = bench.chip.d;
    ChipViewState& v = bench.chipView;
    OperatorSettings& s = bench.settings;

    bench.ChipSelected = true;
    bench.ImageLoaded = false;
    v.MCUNameEdit = bench.ChipName;
    v.BitBtnOptionEnabled = true;
    v.SpdBtnSecurityEnabled = true;
    // Only the row counts of the views are reset; the image buffers keep their bytes.
    bench.img.mainView.rows = 0;
    bench.img.eepView.rows = 0;
    bench.img.customerView.rows = 0;
    s.SpinEditTCK = d.defaultTck;

    v.ChkBoxRstHIVisible = !d.hasPasswordRows;
    v.ReadChipInfoBlkVisible = !d.hasPasswordRows;
    v.ReadCustomerBlockVisible = !d.hasPasswordRows;
    v.ReadPasswordRowLinesVisible = d.hasPasswordRows;
    // Both conditions must hold; the family-code bound is exclusive, so 0x9F passes and 0xA0 does
    // not.
    v.TabSheetPSWVisible = !d.customerAtEndOfFlash() && d.familyCode < 0xA0;
    v.ChkBoxErsCPVisible = d.isArm;
    v.ReadAddressMemoryVisible = d.isArm;
    v.ChkBoxErsCuBVisible = false;
    if (d.isArm) {
        v.ComBoxPIFShowsSwd = true;
        v.ComBoxPIFEnabled = false;
        s.ChkBoxErsCP = false;
        v.ReadOptionBytesVisible = true;
        v.SettingsFirstPage = false;
    } else {
        v.ComBoxPIFShowsSwd = false;
        v.ComBoxPIFEnabled = true;
        v.ReadOptionBytesVisible = d.hasPasswordRows;
        v.SettingsFirstPage = d.isOtp;
    }
    v.OptionTextVisible = !d.isArm;
    v.SpdBtnSecurityVisible = !d.isArm;

    AddInfoLine(bench, Format(bench.Tr("core/chips", "Chip of %s is Selected."), bench.ChipName.c_str()));
    v.LabelInfo = Format(bench.Tr("core/chips", "芯片:ROM=%dBytes(%dKB),EEP=%dBytes."), static_cast<int>(d.romSize),
                         static_cast<int>(d.romSize / 1024), static_cast<int>(d.eepSize));
    bench.img.TargetStartAddress = 0;
    // The end address is inclusive: a romSize of 16384 gives 0x3FFF.
    bench.img.TargetEndAddress = d.romSize - 1;

    v.EraseVisible = !d.isOtp;
    v.OtpBlockConfigVisible = IsSh77p(d);
    v.EditCodCHVisible = !d.isOtp;
    v.EditOpNumVisible = d.isOtp;
    // Compares the first seven characters, so every name beginning with SH77P16 ticks the box; a
    // shorter name such as SH77P1 does not match.
    s.ChkBoxRstHI = bench.ChipName.compare(0, 7, "SH77P16") == 0;
    s.ChkBoxSpd = false;
    v.ChkBoxSpdVisible = !d.isArm;
    v.ChkBoxReEntVisible = !d.isArm;
    s.ChkBoxReEnt = (d.layoutFlags & flagbits::kReEnter) != 0;
    s.CheckBoxEep = false;
    v.CheckBoxEepEnabled = d.eepSize > 0;
    v.CheckBoxEepVisible = d.eepSize > 0;
    v.CustomerPageVisible = !d.hasPasswordRows;
    v.EepPageVisible = d.eepSize > 0;
    v.EepMenusEnabled = d.eepSize > 0;
    // Two characters per option byte plus two more: 4 bytes allow 10 characters.
    v.EditOptionMaxLength = d.optionByteCount * 2 + 2;

    if (d.needsFlashDriver) LoadFlashDriver(bench);

    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/chips", "目标芯片首地址 = 0x%.4x."), bench.img.TargetStartAddress));
    AddInfoLine(bench, Format(bench.Tr("core/chips", "目标芯片尾地址 = 0x%.4x."), bench.img.TargetEndAddress));

    // Sent last, so that whoever redraws on these calls finds the complete new state in the Bench.
    bench.op.viewChanged(View::MainGrid);
    bench.op.viewChanged(View::EepGrid);
    bench.op.viewChanged(View::CustomerGrid);
    bench.op.viewChanged(View::ChipView);
    bench.op.viewChanged(View::Settings);
}

bool ApplyOtpBlockConfiguration(Bench& bench, int index) {
    ChipDescriptor& d = bench.chip.d;
    if (!IsSh77p(d) || index < 0 || index > 3) return false;
    // Layouts 2 and 3 have the same size but different bits, so switching between them still
    // counts as a change.
    if (index == (bench.cb.Byte31 & kOtpBlockBits)) return false;

    static constexpr const char* kLayouts[] = {TrNoop("core/chips", "16KB/1 Block."), TrNoop("core/chips", "8KB/2 Blocks."),
                                               TrNoop("core/chips", "4KB/4 Blocks."), TrNoop("core/chips", "4KB/4 Blocks.")};
    AddPlainLine(bench, "");
    AddPlainLine(bench, std::string(bench.Tr("core/chips", "> Chip Block Configuration has been changed : ")) +
                            bench.Tr("core/chips", kLayouts[index]));

    // The range check above keeps `index` within the two bits: Byte31 0xF1 with index 2 becomes
    // 0xF2.
    bench.cb.Byte31 = static_cast<uint8_t>((bench.cb.Byte31 & ~kOtpBlockBits) | index);

    const uint32_t k = index == 0 ? 16384 : index == 1 ? 8192 : 4096;
    bench.chip.RomSizeKiB = static_cast<uint16_t>(k / 1024);
    // From here on the working descriptor differs from the catalogue copy, until ApplyChip looks
    // the chip up again.
    d.romSize = k;
    bench.img.TargetStartAddress = 0;
    bench.img.TargetEndAddress = k - 1;

    // Start of the customer block at the end of the new ROM size: 8192 with a 512-byte block gives
    // 7680. A block as large as the ROM or larger starts at 0, so the whole range is cleared.
    const uint32_t first = d.customerBlockSize < k ? k - d.customerBlockSize : 0;
    auto& main = bench.img.MainBuffer;
    const size_t end = std::min<size_t>(k, main.size());
    if (first < end) std::fill(main.begin() + first, main.begin() + static_cast<std::ptrdiff_t>(end), uint8_t{0});
    return true;
}

}  // namespace quilor
