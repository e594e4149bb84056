// Behaviour of the chip selection dialog, and the check that refuses names it cannot take.
#include "core/chips/chip_select_model.h"

#include "core/bench/text.h"
#include "core/chips/catalogue.h"

namespace quilor {

std::optional<std::string> CheckChipName(uint8_t seriesIndex, const std::string& name) {
    if (name.empty()) return std::string("Please enter a chip name!");
    if (name.size() > kMaxChipNameLength)
        return Format("The chip name %s is longer than 16 characters!", PrintableText(name).c_str());
    // Part numbers are upper-case letters and digits, with a lower-case "x" standing for a variant
    // letter; anything else (a lower-case name, a control character) would reach the units as typed.
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == 'x'))
            return Format("The chip name %s may hold only A to Z, 0 to 9 and the placeholder x!",
                          PrintableText(name).c_str());
    constexpr uint8_t kOtherChips = 10;
    if (seriesIndex == kOtherChips && FindSeriesOfChip(name) != kOtherChips)
        return Format("The series Other Chips has no chip %s!", name.c_str());
    const ChipDescriptor d = LookupChip(seriesIndex, name);
    if (!validate(d).empty())
        return Format("The memory of chip %s does not fit the program's images!", name.c_str());
    return std::nullopt;
}

ChipSelectModel::ChipSelectModel() {
    for (const auto& s : SeriesTable()) seriesNames_.emplace_back(s.name);
}

void ChipSelectModel::show() {
    open_ = true;
    result_.reset();
    selectSeries(0);
}

void ChipSelectModel::selectSeries(int index) {
    if (index < 0 || index >= static_cast<int>(seriesNames_.size())) return;
    series_ = index;
    chipNames_ = ChipNamesOfSeries(static_cast<uint8_t>(index));
    chip_ = -1;
    selectChip(0);
}

void ChipSelectModel::selectChip(int index) {
    if (index < 0 || index >= static_cast<int>(chipNames_.size())) return;
    chip_ = index;
    text_ = chipNames_[static_cast<size_t>(index)];
}

std::optional<std::string> ChipSelectModel::ok() {
    if (!open_) return std::nullopt;
    const uint8_t series = static_cast<uint8_t>(series_);
    if (auto refusal = CheckChipName(series, text_)) return refusal;
    result_ = ChipChoice{series, text_};
    open_ = false;
    return std::nullopt;
}

void ChipSelectModel::cancel() {
    open_ = false;
    result_.reset();
}

}  // namespace quilor
