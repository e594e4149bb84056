// "Option Set" and "Security Bits" of the main window: which dialog serves the current chip, the
// dialogs' models opened on the Bench's images and written back by OK, and what the window does
// after the dialog has closed.
#pragma once

#include <optional>

#include "core/options/bit_panel.h"
#include "core/options/option_editor.h"
#include "core/options/security.h"

namespace quilor {

struct Bench;

/// The dialog "Option Set" opens for the current chip.
enum class OptionDialogKind { None, OptionWord, BitPanel };
OptionDialogKind OptionDialogFor(const Bench& bench);

/// The option dialog of the current chip opened on the customer image; nothing when the chip has
/// none (or is ARM-class).
std::optional<OptionEditorModel> OpenOptionEditor(const Bench& bench);
/// OK of an option dialog: the bytes it writes go into the customer image.
void OptionEditorOk(Bench& bench, const OptionEditorModel& model);

/// The bit-panel dialog of the current ARM-class chip; opening it clears OptionEdited.
std::optional<BitPanelModel> OpenBitPanel(Bench& bench);
/// The bit-panel dialog closed: OptionEdited is set when anything was edited (with or without
/// OK); with OK the option block and customer image take the dialog's bytes.
void BitPanelClosed(Bench& bench, const BitPanelModel& model, bool ok);

/// After the option dialog (if any) closed: for ARM-class chips operation-flag bit 3 when
/// OptionEdited; then the customer view and the all-data checksums.
void BitBtnOptionClickDone(Bench& bench);

/// The dialog "Security Bits" opens: the OTP dialog for OTP chips, the sector dialog for the
/// other non-ARM chips, none for ARM-class chips (their button is hidden).
enum class SecurityDialogKind { None, Sectors, Otp };
SecurityDialogKind SecurityDialogFor(const Bench& bench);
SectorSecurityModel OpenSectorSecurity(const Bench& bench);
void SectorSecurityOk(Bench& bench, const SectorSecurityModel& model);
OtpSecurityModel OpenOtpSecurity(const Bench& bench);
void OtpSecurityOk(Bench& bench, const OtpSecurityModel& model);
/// After the security dialog closed (OK or not): the customer view and the all-data checksums.
void SpdBtnSecurityClickDone(Bench& bench);

}  // namespace quilor
