// The option word typed as text in the main window.
#pragma once

namespace quilor {

struct Bench;

/// Reads settings.EditOption into the option bytes of the customer image, then shows it again in
/// its canonical form with the memo line "> Option Set is ...".
void ParseOptionText(Bench& bench);
/// A key press in the option text field.
void EditOptionChanged(Bench& bench);
/// "Option Set" and "Security Bits" pressed: false after the message "Please select the Chip
/// first" when no chip has been chosen.
bool OptionChipCheck(Bench& bench);

}  // namespace quilor
