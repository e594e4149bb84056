// The model of the bit-panel option dialogs of the ARM-class chips: working copies of the option
// block and of the customer image, the read-protection level with its complement, the
// write-protection bytes bit by bit with their complements, the radio-button pairs in the
// customer bytes, and OK copying option-block bytes 0..31 and customer bytes 0..15 back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/bench/images.h"
#include "core/options/option_editor.h"
#include "core/options/option_fields.h"

namespace quilor {

using OptionBlockImage = std::array<uint8_t, kOptionBlockImageSize>;

/// The choices of ComBoxM0ROP ("RDP"), level 0 to 2.
inline constexpr std::array<const char*, 3> kReadProtectionChoices{
    "0xA55A : Level 0, no protection", "0xAAAA : Level 1: Read Protection", "0xC33C : Level 2. Chip Protection"};
/// Shown before level 2 is set.
inline constexpr const char* kLevel2Warning = TrNoop("core/options", "警告：选择此设置芯片将不能再擦除和编程（OTP）!");
/// The hint of the bit panels.
inline constexpr const char* kBitPanelHint = TrNoop("core/options", "用鼠标右键进行设定");

class BitPanelModel {
public:
    static constexpr size_t kWorkingBytes = 256;

    /// Opens the dialog: the working copies are bytes 0..255 of both images.
    BitPanelModel(const BitPanelMember& member, std::string chipName, const OptionBlockImage& optionBlock,
                  const CustomerImage& customer);

    const BitPanelMember& member() const { return *member_; }
    /// The chip name followed by " Option Byte Setting".
    std::string caption() const;

    /// The read-protection choice shown: 0 for 0x5A, 2 for 0x3C, 1 for any other byte.
    int readProtection() const;
    /// PanelSHxEOPD: byte 0 as "0x%0.2x".
    std::string readProtectionText() const;
    /// Level 0, 1 or 2: byte 0 = 0x5A, 0xAA or 0x3C and byte 1 its complement.
    void chooseReadProtection(int level);

    uint8_t wrp(int row) const;
    /// The row's display: the byte as "0x%0.2x".
    std::string wrpText(int row) const;
    bool bit(int row, int bit) const;
    /// The panel's caption, "Bit3=1".
    std::string panelText(int row, int bit) const;
    /// A mouse button pressed on a panel selects its byte and bit for the pop-up menu.
    void selectPanel(int row, int bit);
    /// The pop-up menu's "0" or "1": sets the selected bit; nothing without a selection.
    void menuSet(bool one);
    /// Sets a bit and rewrites the complement byte.
    void setBit(int row, int bit, bool one);

    /// Whether the first button of a radio pair is checked (its bits hold the first code).
    bool firstChecked(size_t radio) const;
    /// Clicking a radio button writes its code into its customer bits.
    void clickRadio(size_t radio, bool first);

    /// Any edit since opening (the dialog's caller keeps OptionEdited in step with it).
    bool edited() const { return edited_; }
    const std::array<uint8_t, kWorkingBytes>& optionBlock() const { return block_; }
    const std::array<uint8_t, kWorkingBytes>& customer() const { return customer_; }

    /// OK: option-block bytes 0..31 and customer bytes 0..15 from the working copies.
    void Ok(OptionBlockImage& optionBlock, CustomerImage& customer) const;

private:
    bool validRow(int row) const { return row >= 0 && row < member_->wrpCount; }

    const BitPanelMember* member_;
    std::string chipName_;
    std::array<uint8_t, kWorkingBytes> block_{};
    std::array<uint8_t, kWorkingBytes> customer_{};
    int selectedRow_ = -1;
    int selectedBit_ = -1;
    bool edited_ = false;
};

}  // namespace quilor
