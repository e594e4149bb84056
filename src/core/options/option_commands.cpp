// "Option Set" and "Security Bits".
#include "core/options/option_commands.h"

#include "core/bench/bench.h"
#include "core/images/views.h"

namespace quilor {

namespace {
// Connects the current chip to its option and security dialogs. The chip descriptor selects the
// dialog, an Open function builds its model from the Bench, and the matching OK function hands the
// result back to the Bench. Opening a bit panel clears OptionEdited, closing it may set it, and
// BitBtnOptionClickDone turns it into an operation flag, so these run in that order. The two
// ClickDone functions come last because they refresh the view and checksums from the images OK has
// changed.
constexpr uint8_t kOptionBytesToWrite = 0x08;  // operation-flag bit 3
}  // namespace

OptionDialogKind OptionDialogFor(const Bench& bench) {
    const ChipDescriptor& d = bench.chip.d;
    // ARM-class chips are looked up among the bit panels only, other chips among the option
    // members only; an editor absent from its own table gives None.
    if (d.isArm) return FindBitPanelMember(d.optionEditor) ? OptionDialogKind::BitPanel : OptionDialogKind::None;
    return FindOptionMember(d.optionEditor) ? OptionDialogKind::OptionWord : OptionDialogKind::None;
}

std::optional<OptionEditorModel> OpenOptionEditor(const Bench& bench) {
    const ChipDescriptor& d = bench.chip.d;
    const OptionMember* member = d.isArm ? nullptr : FindOptionMember(d.optionEditor);
    if (!member) return std::nullopt;
    return OptionEditorModel(*member, d.name, d.optionOffset, bench.img.CustomerBuffer);
}

void OptionEditorOk(Bench& bench, const OptionEditorModel& model) { model.Ok(bench.img.CustomerBuffer); }

std::optional<BitPanelModel> OpenBitPanel(Bench& bench) {
    const ChipDescriptor& d = bench.chip.d;
    const BitPanelMember* member = d.isArm ? FindBitPanelMember(d.optionEditor) : nullptr;
    if (!member) return std::nullopt;
    // Reached only when a panel exists, so a failed open leaves the earlier OptionEdited value as
    // it was.
    bench.chip.OptionEdited = false;
    return BitPanelModel(*member, d.name, bench.img.OptionBlockBuffer, bench.img.CustomerBuffer);
}

void BitPanelClosed(Bench& bench, const BitPanelModel& model, bool ok) {
    if (model.edited()) bench.chip.OptionEdited = true;
    if (ok) model.Ok(bench.img.OptionBlockBuffer, bench.img.CustomerBuffer);
}

void BitBtnOptionClickDone(Bench& bench) {
    // OR-ing keeps the other operation flags: 0x03 becomes 0x0B.
    if (bench.chip.d.isArm && bench.chip.OptionEdited) bench.chip.d.operationFlags |= kOptionBytesToWrite;
    ShowCustomerView(bench);
    ComputeAllDataChecksums(bench);
}

SecurityDialogKind SecurityDialogFor(const Bench& bench) {
    const ChipDescriptor& d = bench.chip.d;
    if (d.isArm) return SecurityDialogKind::None;
    return d.isOtp ? SecurityDialogKind::Otp : SecurityDialogKind::Sectors;
}

SectorSecurityModel OpenSectorSecurity(const Bench& bench) {
    // The chip's own ultra-security and SSP flags, which the operations do not rewrite.
    return SectorSecurityModel(bench.chip.catalogue, bench.img.CustomerBuffer);
}

void SectorSecurityOk(Bench& bench, const SectorSecurityModel& model) { model.Ok(bench.img.CustomerBuffer); }

OtpSecurityModel OpenOtpSecurity(const Bench& bench) {
    // OTP values live in the settings as well as in the customer image, so opening and OK both
    // take the two.
    return OtpSecurityModel(bench.chip.d, bench.settings.OtpSecurity, bench.img.CustomerBuffer);
}

void OtpSecurityOk(Bench& bench, const OtpSecurityModel& model) {
    model.Ok(bench.settings.OtpSecurity, bench.img.CustomerBuffer);
}

void SpdBtnSecurityClickDone(Bench& bench) {
    ShowCustomerView(bench);
    ComputeAllDataChecksums(bench);
}

}  // namespace quilor
