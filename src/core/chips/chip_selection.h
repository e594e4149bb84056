// Chip selection: makes a catalogue chip the current chip of the Bench, resets what depends on
// the chip and decides what the main window shows for it (ChipViewState, settings, limits).
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

/// Makes LookupChip(seriesIndex, name) the current chip: clears the chip-dependent images and
/// values, writes the chip's default option bytes, sets the chip name shown and runs
/// RefreshChipView, then sets the delay settings of the chip's class.
void ApplyChip(Bench& bench, uint8_t seriesIndex, const std::string& name);

/// Reconfigures the window for the current chip (bench.chip.d) and the name shown
/// (bench.ChipName): view state, settings, target addresses, memo lines, flash driver.
void RefreshChipView(Bench& bench);

/// Applies the OTP block layout `index` (0..3) of the SH77P chips; does nothing for other chips
/// or when the layout is already in force. Returns true when the layout changed (the caller then
/// recomputes the main checksums).
bool ApplyOtpBlockConfiguration(Bench& bench, int index);

}  // namespace quilor
