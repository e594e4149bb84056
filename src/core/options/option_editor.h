// The model of one option dialog of the 8051-class and OTP chips: a working copy of the option
// bytes taken from the customer image, the choice each combo box shows, what a choice writes, the
// read-only byte boxes, and what OK writes back. The dialog (Qt) and the command line drive it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bench/images.h"
#include "core/options/option_fields.h"

namespace quilor {

using CustomerImage = std::array<uint8_t, kCustomerImageSize>;

/// Customer-image offset of option byte `index` (0..7): bytes 0..3 at `optionOffset`, 4..7 at
/// 256..259.
size_t OptionByteOffset(uint16_t optionOffset, int index);

class OptionEditorModel {
public:
    /// One read-only box of the dialog: "Option 0: " .. "Option 7: " and the text it shows.
    struct Box {
        int index = 0;
        std::string label;
        std::string text;
    };

    /// Opens the dialog: the working copy is option bytes 0..7 of `image`.
    OptionEditorModel(const OptionMember& member, std::string chipName, uint16_t optionOffset,
                      const CustomerImage& image);

    const OptionMember& member() const { return *member_; }
    /// The caption prefix followed by the chip name ("Option Setup for " where none is given).
    std::string caption() const;

    /// The choice a combo box shows for the bits of its field: the first choice with that code;
    /// for other bits the first or last choice where the field's rule says so, else -1 (none).
    int shown(size_t field) const;
    /// The bits of a field in the working copy, as its code.
    uint8_t code(size_t field) const;
    /// Choosing a choice: its code into the field's bits (the whole byte for a whole-byte field),
    /// the forced bits of that byte, and the byte's box (unless the field does not refresh it).
    void choose(size_t field, size_t choice);
    /// The index of the first choice of `field` whose code is `code`, or -1.
    int choiceWithCode(size_t field, uint8_t code) const;

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::array<uint8_t, 8>& working() const { return working_; }
    /// The option bytes OK writes: the working copy with every forced bit applied (the SH69P word
    /// gives FF, h, FF, h xor FF).
    std::array<uint8_t, 8> result() const;
    /// OK: writes the bytes the member writes back into the customer image.
    void Ok(CustomerImage& image) const;

private:
    void applyForced(int byte);
    void refreshBox(int byte);
    std::string byteText(int byte) const;

    const OptionMember* member_;
    std::string chipName_;
    uint16_t optionOffset_;
    std::array<uint8_t, 8> working_{};
    std::vector<Box> boxes_;
};

}  // namespace quilor
