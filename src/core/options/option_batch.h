// Option and security values from a command line: fields set by their names in the member table
// and their binary codes, protection and security values by key, each applied as the chip's
// dialog would apply it (opened on the images, changed, OK), and the text that lists every field
// with its choices, the current one and the bytes they give.
#pragma once

#include <string>
#include <vector>

namespace quilor {

struct Bench;

/// Applies "NAME=CODE" option texts and "KEY=VALUE" security texts to the current chip. Every
/// text is checked before anything changes: false with `message` naming the first unknown name,
/// code that does not fit or key the chip does not have. Level 2 read protection is refused
/// unless `yes`. On success the customer view and the all-data checksums are refreshed.
///
/// Option names: the fields of the chip's option dialog (OSC, OpWDT, ..., also as their labels
/// show them: OP_OSC, OP_WDT), or the radio groups of a bit-panel dialog (OP_IWDT, FLASH_SELECT).
/// Security keys: S<n>CP<k>, US0, US1, SSP0, SSP1 (0 or 1) for the sector dialog; RDP (level 0, 1,
/// 2) and WRP0..WRP3 (a byte) for the ARM-class chips; ENCRYPT (0 or 1), and ROW1, ROW2 (row-line
/// texts) for the SH69P chips, for the OTP chips.
bool ApplyOptionTexts(Bench& bench, const std::vector<std::string>& options,
                      const std::vector<std::string>& security, bool yes, std::string& message);

/// The lines --show-options prints for the current chip: every option field with its choices
/// (the current one marked), the bytes OK writes and where, and the security values by key.
std::vector<std::string> DescribeOptions(const Bench& bench);

}  // namespace quilor
