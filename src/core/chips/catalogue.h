// The chip catalogue: the series table, the listed chips of every series and the rules for names
// typed into the chip selection, all made by the build from the data file chips.json (one record
// per listed chip); LookupChip turns a series and a chip name (listed or typed) into a
// ChipDescriptor. Pure data and pure functions; the current chip lives in the Bench
// (chip_selection.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bench/chip_descriptor.h"
#include "core/bench/images.h"

namespace quilor {

/// The four classes of chip, told apart by the family code.
enum class ChipClass : uint8_t { Flash8051, OtpSh77p, OtpSh69p, Arm };

/// One row of the series table, in the selection dialog's order.
struct SeriesInfo {
    const char* name;
    uint8_t familyCode;  // the series' own code; chip rows may override it
    ChipClass chipClass;
};

/// The series chips.json lists (the build refuses a file with another number).
inline constexpr uint8_t kSeriesCount = 11;
/// The longest chip name the units' name field holds.
inline constexpr size_t kMaxChipNameLength = 16;

/// The 11 series in list order.
const std::array<SeriesInfo, kSeriesCount>& SeriesTable();
/// The chip names of a series in list order (empty for an index beyond the table).
std::vector<std::string> ChipNamesOfSeries(uint8_t seriesIndex);
/// The first series that lists exactly `name`; nothing when no series lists it.
std::optional<uint8_t> FindSeriesOfChip(const std::string& name);

/// The listed chips whose option editor is `editor`, in list order: the catalogue's records are the
/// one place that says which chip an editor serves.
std::vector<std::string> ChipsOfEditor(OptionEditor editor);

/// The descriptor of `name` in series `seriesIndex`: a chip the series lists is its record; any
/// other name is described by the first typed-name rule of the series that its name matches (it
/// never fails: the last rule of a series takes every name). An index beyond the table is taken as 0.
ChipDescriptor LookupChip(uint8_t seriesIndex, const std::string& name);

/// The bits of a chip's three flag bytes that no setting changes, as a job's control block must
/// carry them: the gathering of the settings sets mode bits 0, 2, 3 and 6 (and 7 for a chip
/// programmed through a flash driver), operation bits 0 to 3 (and 4 of the 8051-class and OTP
/// chips) and layout bits 6 and 7; every other bit is the catalogue's.
struct FixedFlagBits {
    uint8_t modeMask = 0, mode = 0;
    uint8_t operationMask = 0, operation = 0;
    uint8_t layoutMask = 0, layout = 0;
};
FixedFlagBits FixedFlags(const ChipDescriptor& d);

/// The window class name of an option editor ("" for OptionEditor::None).
const char* OptionEditorName(OptionEditor editor);

/// Writes the ARM-class default option block: all zero except 0x5A, 0xA5 in bytes 0 and 1 and
/// 0xFF in bytes 17, 19, 21 and 23 (the complements of the zero write-protection bytes).
void WriteDefaultOptionBlock(std::array<uint8_t, kOptionBlockImageSize>& block);
/// Writes the SH69P default customer bytes 0..255: zero except bytes 0 and 2 = 0xFF.
void WriteSh69pDefaultCustomer(std::array<uint8_t, kCustomerImageSize>& customer);

/// One failed catalogue check: the chip, the check's name and what was found.
struct CheckFailure {
    std::string chip;
    std::string check;
    std::string detail;
};

/// Runs every named check over one descriptor; empty when all pass.
std::vector<CheckFailure> validate(const ChipDescriptor& d);
/// Runs validate() over every listed chip of every series, plus the list-level checks (names
/// unique within a series, FindSeriesOfChip finds each listed chip).
std::vector<CheckFailure> ValidateCatalogue();

}  // namespace quilor
