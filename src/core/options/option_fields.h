// The option-field family as data: one table per option dialog of the 8051-class and OTP chips
// (which option bytes it covers, its caption, its fields with their bits and choices, its forced
// bits and special rules), and one per bit-panel dialog of the ARM-class chips (write-protection
// rows and radio-button pairs). Pure data plus validate(), which a test runs over every table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chips/catalogue.h"
#include "core/bench/chip_descriptor.h"

namespace quilor {

/// Special rules of a single field.
namespace fieldrule {
/// A choice writes its code into the whole byte (the bits above the field become 0).
inline constexpr uint8_t kWholeByte = 0x01;
/// A change does not refresh the byte's hexadecimal box.
inline constexpr uint8_t kNoBoxRefresh = 0x02;
/// On opening, bits that match no choice show the last choice.
inline constexpr uint8_t kUnknownShowsLast = 0x04;
/// On opening, bits that match no choice show the first choice.
inline constexpr uint8_t kUnknownShowsFirst = 0x08;
/// The codes are not written at the start of the choice texts.
inline constexpr uint8_t kCodesNotInText = 0x10;
/// The field shares bits with another field flagged the same way (a later choice of either wins).
inline constexpr uint8_t kOverlaps = 0x20;
/// Two choices carry the same code (the first of them is shown for it).
inline constexpr uint8_t kDuplicateCodes = 0x40;
}  // namespace fieldrule

/// One choice of a field: the code it writes into the field's bits and its text.
struct OptionChoice {
    uint8_t code = 0;
    std::string text;
};

/// One combo box of an option dialog.
struct OptionField {
    std::string name;   // "OSC": the combo box is ComBox + name, the command line names it so
    std::string label;  // "OP_OSC:  "
    uint8_t byte = 0;   // option byte 0..7
    uint8_t high = 0;   // most significant bit of the field
    uint8_t low = 0;    // least significant bit
    uint8_t rules = 0;  // fieldrule bits
    std::vector<OptionChoice> choices;

    int width() const { return high - low + 1; }
    uint8_t mask() const { return static_cast<uint8_t>(((1u << width()) - 1) << low); }
    /// The code as the binary digits of the field's width, most significant first.
    std::string CodeText(uint8_t code) const;
};

/// Bits an option dialog always writes with a fixed value.
struct ForcedBits {
    uint8_t byte = 0;
    uint8_t mask = 0;
    uint8_t value = 0;
};

/// How a dialog turns its fields into the option bytes.
enum class OptionLayout : uint8_t {
    Bytes,      // the fields are bits of option bytes 0..7
    Sh69pWord,  // the fields form the high byte h; OK writes FF, h, FF, h xor FF
};

/// One member of the option-dialog family.
struct OptionMember {
    OptionEditor editor = OptionEditor::None;
    std::string windowClass;       // "TOptSet9476xFRM"
    std::vector<std::string> chips;  // the listed chips it serves (those whose record names the editor)
    uint8_t coveredBytes = 0;      // bit i: option byte i is loaded and shown in "Option i: "
    uint8_t writtenBytes = 0;      // bit i: OK writes option byte i back
    std::string captionPrefix;     // "" where the design gives none
    OptionLayout layout = OptionLayout::Bytes;
    std::vector<OptionField> fields;
    std::vector<ForcedBits> forced;
    std::string note;              // the member's special rules in words (shown by --show-options)

    bool covers(int byte) const { return byte >= 0 && byte < 8 && ((coveredBytes >> byte) & 1) != 0; }
    bool writes(int byte) const { return byte >= 0 && byte < 8 && ((writtenBytes >> byte) & 1) != 0; }
};

/// Every member of the option-dialog family.
const std::vector<OptionMember>& OptionMembers();
/// The member for an option editor; nullptr for None, the bit-panel editors and unknown values.
const OptionMember* FindOptionMember(OptionEditor editor);

/// One radio-button pair of a bit-panel dialog: a field of the customer image.
struct RadioPair {
    std::string group;      // "OP_IWDT"
    uint8_t byte = 0;       // customer byte
    uint8_t high = 0;
    uint8_t low = 0;
    uint8_t firstCode = 0;  // written by the first button; the first is checked exactly for it
    uint8_t secondCode = 1;
    std::string firstText;
    std::string secondText;

    uint8_t mask() const { return static_cast<uint8_t>(((1u << (high - low + 1)) - 1) << low); }
};

/// One member of the bit-panel family.
struct BitPanelMember {
    OptionEditor editor = OptionEditor::None;
    std::string windowClass;
    std::vector<std::string> chips;  // the listed chips it serves (those whose record names the editor)
    int wrpCount = 0;  // write-protection rows WRP0 .. WRP(n-1)
    std::vector<RadioPair> radios;
};

/// Option-block layout of the ARM-class chips.
namespace optionblock {
inline constexpr size_t kReadProtection = 0;   // its complement follows
inline constexpr size_t kWriteProtection = 16; // WRPn at 16 + 2n, complement at 17 + 2n
inline constexpr uint8_t kLevel0 = 0x5A;
inline constexpr uint8_t kLevel1 = 0xAA;
inline constexpr uint8_t kLevel2 = 0x3C;
}  // namespace optionblock

const std::vector<BitPanelMember>& BitPanelMembers();
const BitPanelMember* FindBitPanelMember(OptionEditor editor);

/// Runs every named check over one option-dialog member; empty when all pass. CheckFailure.chip
/// holds the window class.
std::vector<CheckFailure> validate(const OptionMember& member);
std::vector<CheckFailure> validate(const BitPanelMember& member);
/// validate() over every member of both families, plus the checks against the catalogue: every
/// listed chip that names an editor finds its table, which lists it.
std::vector<CheckFailure> ValidateOptionTables();

}  // namespace quilor
