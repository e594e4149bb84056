// The chip selection dialog as a model: the series list, the chip list of the selected series,
// the editable name text, and the choice it closes with. The dialog window only draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quilor {

/// What the dialog closes with on OK.
struct ChipChoice {
    uint8_t seriesIndex = 0;
    std::string name;
};

/// The message that refuses a typed name, or nothing when the name can be taken: an empty name,
/// a name longer than 16 characters, a name with characters other than A-Z, 0-9 and "x", a name
/// the series "Other Chips" does not list, and a name whose memory sizes do not fit the
/// program's images are refused.
std::optional<std::string> CheckChipName(uint8_t seriesIndex, const std::string& name);

class ChipSelectModel {
public:
    ChipSelectModel();

    /// Opens the dialog: first series selected, its chips listed, the first chip selected and
    /// its name in the text; any earlier result is forgotten.
    void show();
    bool isOpen() const { return open_; }

    const std::vector<std::string>& seriesNames() const { return seriesNames_; }
    const std::vector<std::string>& chipNames() const { return chipNames_; }
    int selectedSeries() const { return series_; }
    /// The selected chip row, -1 when the list is empty.
    int selectedChip() const { return chip_; }
    /// The text of the name field (EditSelChip).
    const std::string& text() const { return text_; }

    /// A series clicked: its chips listed, the first selected and put into the text.
    void selectSeries(int index);
    /// A chip clicked: its name put into the text.
    void selectChip(int index);
    /// A chip double-clicked: as a click; the dialog stays open.
    void doubleClickChip(int index) { selectChip(index); }
    /// The operator typed into the name field.
    void setText(const std::string& text) { text_ = text; }

    /// OK: when the text is a name that can be taken the dialog closes with the selected series
    /// and the text, and nothing is returned; otherwise the refusal message is returned and the
    /// dialog stays open.
    std::optional<std::string> ok();
    /// Cancel: the dialog closes without a choice.
    void cancel();
    /// The choice of the last OK that closed the dialog; nothing after Cancel.
    const std::optional<ChipChoice>& result() const { return result_; }

private:
    std::vector<std::string> seriesNames_;
    std::vector<std::string> chipNames_;
    int series_ = 0;
    int chip_ = -1;
    std::string text_;
    bool open_ = false;
    std::optional<ChipChoice> result_;
};

}  // namespace quilor
