// The option-dialog and bit-panel tables, and the checks over them.
#include "core/options/option_fields.h"

#include <algorithm>
#include <span>

namespace quilor {

namespace {

// ---------------------------------------------------------------------------------------------
// Compact rows, written as the member tables read: name, byte, bits high..low, number of choices
// (0: every code of the width), the codes where they are not 0 .. count-1 (binary, blank-separated,
// in the order of the choices), the texts where they are given ('|'-separated; an empty entry or
// no texts take the wording rule below), the field's special rules and a label where it is not
// "OP_" + name.

struct FieldRow {
    // Must be unique within its member; the default label and the default choice texts are made
    // from it.
    std::string_view name;
    // Option byte 0..7. Bytes 0..3 lie at the chip's option offset, bytes 4..7 at customer offsets
    // 256..259.
    uint8_t byte;
    // Highest bit of the field, inclusive; a one-bit field has high equal to low.
    uint8_t high;
    uint8_t low;
    // When this is 0 but codes are listed, the number of listed codes is used instead of the full
    // width.
    uint8_t count = 0;
    // Entry i is the code of choice i, so the order here is the order shown in the dialog.
    std::string_view codes = {};
    std::string_view texts = {};
    // An OR of fieldrule bits. Rows are filled by position, so a row that gives a label must write
    // 0 here when it has no rule.
    uint8_t rules = 0;
    std::string_view label = {};
};

// Bits that get a fixed value whatever is chosen: the byte becomes (byte & ~mask) | value. They
// may not overlap the bits of a field.
struct ForcedRow {
    uint8_t byte;
    uint8_t mask;
    // Must lie inside mask, because it is OR-ed in and a stray bit would change a neighbour that
    // the mask did not clear.
    uint8_t value;
};

// The chips a member serves are not listed here: they are the catalogue's chips whose record names
// its editor (ChipsOfEditor).
struct MemberRow {
    // The key by which FindOptionMember finds the member for a chip's descriptor.
    OptionEditor editor;
    // Bit n stands for option byte n, so 0x0F means bytes 0..3. In the Bytes layout each covered
    // byte gets a read-only box.
    uint8_t covered;
    // Bytes OK stores, in the same bit form. It must include every covered byte and may hold more:
    // covered 0x08 with written 0x0F shows byte 3 but stores bytes 0 to 3.
    uint8_t written;
    // Empty selects the default prefix in OptionEditorModel::caption().
    std::string_view caption;
    // Only a view of the row array, which therefore has to outlive the table; the arrays here are
    // namespace constants.
    std::span<const FieldRow> fields;
    std::span<const ForcedRow> forced = {};
    // Sh69pWord makes the model show two words and derive all four bytes from byte 1; Bytes treats
    // every option byte on its own.
    OptionLayout layout = OptionLayout::Bytes;
    std::string_view note = {};
};

using namespace fieldrule;

// The six oscillator codes several members share.
constexpr std::string_view kOsc6 = "0000 0011 0110 1010 1110 1111";
// OSC of TOpt081ASetForm: the sixteen codes with 1000 listed twice.
constexpr std::string_view kOsc17 =
    "0000 0001 0010 0011 0100 0101 0110 0111 1000 1000 1001 1010 1011 1100 1101 1110 1111";

// OSC offers 2 of the 8 codes of its three bits. Any other pattern, such as 011, shows no choice
// and stays as it is until one is chosen.
constexpr FieldRow kOpt081[] = {
    {"OSC", 0, 2, 0, 2, "000 110"},
    {"WDT", 0, 3, 3},
    {"LVREN", 0, 4, 4},
    {"RST", 0, 5, 5},
};

// OSC has 17 choices on four bits, so its codes must be listed. 1000 stands at indexes 8 and 9; a
// lookup by code finds the first, so choosing index 9 is shown as index 8. kDuplicateCodes lets
// the repeat pass validate().
constexpr FieldRow kOpt081A[] = {
    {"CRMC", 0, 0, 0},
    {"OSC", 0, 4, 1, 17, kOsc17, {}, kDuplicateCodes},
    {"WDTPD", 0, 5, 5},
    {"WDT", 0, 6, 6},
    {"LVRLE", 3, 0, 0},
    {"LVREN", 3, 1, 1},
    {"WMT", 3, 3, 2, 4},
    {"RST", 3, 4, 4},
};

// LVRLE gives 3 choices on two bits, so 11 shows none. Choosing OSC changes working byte 0 at
// once, but its box keeps the old text until another field of byte 0 is chosen.
constexpr FieldRow kOpt082x[] = {
    {"OSC", 0, 2, 0, 8, {}, {}, kNoBoxRefresh},
    {"WMT", 0, 4, 3, 4},
    {"WDTPD", 0, 6, 5, 4},
    {"RST", 0, 7, 7},
    {"LVRLE", 1, 1, 0, 3},
    {"OPOVL", 1, 2, 2},
};

// Byte 1 bits 1, 2, 4 and 5 belong to no field and are not forced, so OK writes them back as they
// were read.
constexpr FieldRow kOpt083x[] = {
    {"OSC", 0, 2, 0, 8}, {"WMT", 0, 4, 3, 4}, {"RST", 0, 5, 5},   {"WDTPD", 0, 6, 6}, {"WDT", 0, 7, 7},
    {"IO", 1, 0, 0},     {"SCM", 1, 3, 3},    {"LVRLE", 1, 6, 6}, {"LVREN", 1, 7, 7},
};

// LVRLE lists its codes as 00, 10, 01, so index 1 means code 10. Its texts split into an empty
// entry, the given text and another empty entry; the empty ones get the default wording. OSCD uses
// 01 and 10 only, so 00 and 11 show no choice.
constexpr FieldRow kOpt084x[] = {
    {"OSC", 0, 2, 0, 5, "000 010 011 101 110"},
    {"WMT", 0, 4, 3, 4},
    {"RST", 0, 5, 5},
    {"WDTPD", 0, 6, 6},
    {"WDT", 0, 7, 7},
    {"IO", 1, 0, 0},
    {"SCM", 1, 3, 3},
    {"LPDF", 1, 4, 4},
    {"LVRLE", 1, 6, 5, 3, "00 10 01", "|10: 3.7V LVR Level 2|"},
    {"LVREN", 1, 7, 7},
    {"P1P4", 3, 0, 0},
    {"OPP3", 3, 1, 1},
    {"OSCD", 3, 4, 3, 2, "01 10"},
};
// Shared by several members. None of them may have a field on bit 7 of byte 3.
constexpr ForcedRow kByte3Bit7[] = {{3, 0x80, 0x80}};

// Choosing OSC code 0110 makes byte 2 exactly 0x06. That is only possible because no other field
// lies in byte 2; validate() checks this for whole-byte fields.
constexpr FieldRow kOpt1611[] = {
    {"CRMC", 0, 0, 0},
    {"WMT", 0, 4, 3, 4},
    {"RST", 0, 5, 5},
    {"OpWDTPD", 0, 6, 6},
    {"OpWDT", 0, 7, 7},
    {"SCM", 1, 3, 3},
    {"LVRLE", 1, 6, 6},
    {"LVREN", 1, 7, 7},
    {"OSC", 2, 3, 0, 4, "0000 0011 0110 1110", {}, kWholeByte},
    {"P2N", 3, 2, 2},
    {"OSCDRV", 3, 4, 3, 4},
    {"P3P0P", 3, 5, 5},
};

// The same bit positions as kOpt161A. OVL here and OPOVL there both get the label "OP_OVL"; the
// members differ in that only the other one forces bit 7 of byte 3.
constexpr FieldRow kOpt1617[] = {
    {"CRMC", 0, 0, 0},    {"OSC", 0, 4, 1, 16}, {"OpWDTPD", 0, 5, 5}, {"OpWDT", 0, 6, 6}, {"LVRLE", 3, 0, 0},
    {"LVREN", 3, 1, 1},   {"WMT", 3, 3, 2, 4},  {"RST", 3, 4, 4},     {"OVL", 3, 5, 5},
};

constexpr FieldRow kOpt161A[] = {
    {"CRMC", 0, 0, 0},  {"OSC", 0, 4, 1, 16}, {"OpWDTPD", 0, 5, 5}, {"OpWDT", 0, 6, 6}, {"LVRLE", 3, 0, 0},
    {"LVREN", 3, 1, 1}, {"WMT", 3, 3, 2, 4},  {"RST", 3, 4, 4},     {"OPOVL", 3, 5, 5},
};

// OSC takes the low half of byte 2 without the whole-byte rule, so bits 7-4 keep their value from
// the image.
constexpr FieldRow kOpt166A[] = {
    {"WMT", 0, 4, 3, 4},  {"RST", 0, 5, 5},   {"OpWDTPD", 0, 6, 6}, {"OpWDT", 0, 7, 7},
    {"LEDCOM", 1, 1, 1},  {"SCM", 1, 3, 3},   {"LVRLE", 1, 6, 6},   {"LVREN", 1, 7, 7},
    {"OSC", 2, 3, 0, 16}, {"P3H", 3, 0, 0},   {"P3L", 3, 1, 1},     {"OSC1", 3, 4, 2, 8},
};

// OpWDT sits in bits 4-1 of byte 3, so its code 0101 is stored as 0x0A next to OpWDTPD in bit 0.
// EepSZ offers codes 0000 to 1000; the seven codes above show no choice.
constexpr FieldRow kOpt326[] = {
    {"SCMEN", 0, 2, 2},
    {"WMT", 0, 4, 3, 4},
    {"RST", 0, 5, 5},
    {"MODSW", 1, 1, 1},
    {"P3xL", 1, 2, 2},
    {"P3xH", 1, 3, 3},
    {"SCM", 1, 4, 4},
    {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},
    {"OSC", 2, 3, 0, 6, kOsc6},
    {"OSCDRV", 2, 4, 4},
    {"OpWDTPD", 3, 0, 0},
    {"OpWDT", 3, 4, 1, 2, "0000 0101"},
    {"SCMEL", 4, 7, 5, 6},
    {"EepSZ", 7, 3, 0, 9},
};
// EepSZ-style fields use bits 3-0 of byte 7 in the members that force this bit, so the two do not
// meet.
constexpr ForcedRow kByte7Bit7[] = {{7, 0x80, 0x80}};

// In byte 2, PWMP takes bits 7-5 and OSC bits 3-0. Bit 4 belongs to neither and keeps its value.
constexpr FieldRow kOpt3213[] = {
    {"WMT", 0, 4, 3, 4},   {"RST", 0, 5, 5},     {"WDTPD", 0, 6, 6},  {"WDT", 0, 7, 7},
    {"SCM", 1, 3, 3},      {"LVRLE", 1, 6, 5, 4}, {"LVREN", 1, 7, 7}, {"OSC", 2, 3, 0, 16},
    {"PWMP", 2, 7, 5, 8},  {"PWMD", 3, 1, 1},
    {"P3NB", 3, 2, 2},  // its change handler is ComBoxP3NPChange
    {"PXPB", 3, 5, 5},
};

// The bit positions and choice counts equal those of kOpt6484; only some field names differ, so a
// change of layout in one is worth comparing with the other.
constexpr FieldRow kOpt328x[] = {
    {"OSCFRB", 0, 1, 0, 4}, {"WMT", 0, 4, 3, 4},    {"RST", 0, 5, 5},     {"OpWDTPD", 0, 6, 6},
    {"OpWDT", 0, 7, 7},     {"LEDCOM", 1, 0, 0},    {"SCM", 1, 3, 3},     {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},     {"OSC", 2, 3, 0, 16},   {"P1DRV", 2, 6, 6},   {"PRTDRV", 2, 7, 7},
    {"P3H", 3, 0, 0},       {"P3L", 3, 1, 1},       {"OSCDRV", 3, 4, 2, 8}, {"TF3", 3, 6, 6},
};

// Just three bits of byte 0 can be chosen. The other covered bytes are written back unchanged.
constexpr FieldRow kOpt329x[] = {
    {"OpWDT", 0, 0, 0},
    {"LVREN", 0, 1, 1},
    {"OpWDTPD", 0, 2, 2},
};
// A mask with value 0 clears: 0xFF in byte 0 becomes 0xEF.
constexpr ForcedRow kByte0Bit4Clear[] = {{0, 0x10, 0x00}};

// Byte 2 holds only PWMP in bits 7-5; bits 1-0 are forced to 1 and bits 4-2 keep their value.
constexpr FieldRow kOpt6413[] = {
    {"RST", 0, 5, 5},      {"WDTPD", 0, 6, 6}, {"WDT", 0, 7, 7},  {"SCM", 1, 3, 3},  {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},    {"PWMP", 2, 7, 5, 8}, {"EURT", 3, 0, 0}, {"PWMD", 3, 1, 1},
};
constexpr ForcedRow kByte2Bits10[] = {{2, 0x03, 0x03}};

// The fields fill bits 7-2 of byte 3. Bit 1 is left free for the forced value, and bit 0 is kept
// from the image.
constexpr FieldRow kOpt642x[] = {
    {"VINEN", 3, 2, 2}, {"RST", 3, 3, 3},   {"WDTIDL", 3, 4, 4},
    {"LVREN", 3, 5, 5}, {"WDTPD", 3, 6, 6}, {"WDT", 3, 7, 7},
};
// OK writes bytes 0 to 2 as 0 and sets bit 1 of byte 3.
constexpr ForcedRow kLowBytesZeroByte3Bit1[] = {{0, 0xFF, 0x00}, {1, 0xFF, 0x00}, {2, 0xFF, 0x00}, {3, 0x02, 0x02}};

// Byte 0 leaves bit 6 without a field. OpWDT knows the codes 0000 and 0101 only, so any other low
// half of byte 0 shows no choice.
constexpr FieldRow kOpt6442[] = {
    {"OpWDT", 0, 3, 0, 2, "0000 0101"},
    {"WMT", 0, 5, 4, 4},
    {"OpWDTPD", 0, 7, 7},
    {"PxDRV", 1, 1, 0, 4},
    {"SCMEN", 1, 2, 2},
    {"SCM", 1, 3, 3},
    {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},
    {"OSC", 2, 3, 0, 6, kOsc6},
    {"32KDRV", 3, 0, 0},
    {"32KCAP", 3, 1, 1},
    {"OSCDRV", 3, 3, 2, 4},
    {"SCMEL", 4, 7, 5, 6},
    {"MODSW", 5, 0, 0},
    {"P4xL", 5, 4, 4},
    {"P4xH", 5, 5, 5},
    {"P2DRV", 5, 7, 6, 4},
    {"EepSZ", 7, 3, 0, 9},
};
// Mask 0xC0 sets both top bits of byte 3, turning 0x05 into 0xC5. The highest field bit of byte 3
// in the members using this row is 4.
constexpr ForcedRow kByte3Bits76Byte7Bit7[] = {{3, 0xC0, 0xC0}, {7, 0x80, 0x80}};

// No field lies in bytes 4 to 6. The member neither covers nor writes them, so they stay untouched
// in the image while byte 7 is stored.
constexpr FieldRow kOpt6481[] = {
    {"OpSCMEN", 0, 2, 2},
    {"WMT", 0, 4, 3, 4},
    {"RST", 0, 5, 5},
    {"MODSW", 1, 1, 1},
    {"OPP33", 1, 2, 2},
    {"OPP37", 1, 3, 3},
    {"SCM", 1, 4, 4},
    {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},
    {"OSC", 2, 3, 0, 6, kOsc6},
    {"OSCDRV", 2, 4, 4},
    {"OSCSEL", 2, 7, 5, 8},
    {"WDTP", 3, 0, 0},
    {"WDT", 3, 4, 1, 2, "0000 0101"},
    {"EEPSZ", 7, 3, 0, 9},
};

// OSCDRV uses bits 4-2 and TF3 bit 6 of byte 3, which leaves bit 7 free to be forced and bit 5
// kept as read.
constexpr FieldRow kOpt6484[] = {
    {"OSCRFB", 0, 1, 0, 4}, {"WMT", 0, 4, 3, 4},  {"RST", 0, 5, 5},       {"OpWDTPD", 0, 6, 6},
    {"OpWDT", 0, 7, 7},     {"MODSW", 1, 0, 0},   {"SCM", 1, 3, 3},       {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},     {"OSC", 2, 3, 0, 16}, {"P1DRV", 2, 6, 6},     {"PORTDRV", 2, 7, 7},
    {"P3H", 3, 0, 0},       {"P3L", 3, 1, 1},     {"OSCDRV", 3, 4, 2, 8}, {"TF3", 3, 6, 6},
};

// Fields lie in bytes 0 and 3 only, yet bytes 1 and 2 are covered too and so have boxes that show
// the image's values.
constexpr FieldRow kOpt649[] = {
    {"OpWDTPD", 0, 6, 6}, {"OpWDT", 0, 7, 7},  {"CCEN", 3, 3, 3}, {"RCPD", 3, 4, 4},
    {"OVL", 3, 5, 5},     {"ISPPIN", 3, 6, 6}, {"ISP", 3, 7, 7},
};

// With bit 1 forced, the seven one-bit fields complete byte 3, so nothing in that byte is carried
// over except through a field.
constexpr FieldRow kOpt701x[] = {
    {"32KCHK", 3, 0, 0}, {"LVRLE", 3, 2, 2},  {"LVREN", 3, 3, 3}, {"WDTPD", 3, 4, 4},
    {"WDT", 3, 5, 5},    {"ISPPIN", 3, 6, 6}, {"ISP", 3, 7, 7},
};

// SCMEL and EESIZ offer every code of their width, 8 and 16, so any value found in the image has a
// choice to show.
constexpr FieldRow kOpt940x[] = {
    {"OpWDT", 0, 3, 0, 2, "0000 0101"},
    {"WMT", 0, 5, 4, 4},
    {"RST", 0, 6, 6},
    {"OpWDTPD", 0, 7, 7},
    {"P0DRV", 1, 1, 0, 4},
    {"SCMEN", 1, 2, 2},
    {"SCM", 1, 3, 3},
    {"LVRLE", 1, 6, 5, 4},
    {"LVREN", 1, 7, 7},
    {"OSC", 2, 3, 0, 6, kOsc6},
    {"AHRV", 3, 2, 2},
    {"OSCDRV", 3, 3, 3},
    {"SCMEL", 4, 7, 5, 8},
    {"P2L", 5, 1, 0, 4},
    {"P2H", 5, 3, 2, 4},
    {"P3X", 5, 5, 4, 4},
    {"EESIZ", 7, 3, 0, 16},
};

// OSC is a single bit here, bit 0 of byte 2; the other seven bits of that byte are kept.
constexpr FieldRow kOptMCF8x[] = {
    {"SEGIO", 0, 2, 1, 4}, {"OpWDTPD", 0, 6, 6}, {"OpWDT", 0, 7, 7},  {"COMIO", 1, 1, 1},
    {"SCM", 1, 3, 3},      {"LVRLE", 1, 6, 5, 4}, {"LVREN", 1, 7, 7}, {"OSC", 2, 0, 0},
    {"OSCDRV", 3, 3, 3},   {"OVL", 3, 5, 5},
};
// 0x84 covers bits 7 and 2 in one row, both set to 1: 0x28 becomes 0xAC.
constexpr ForcedRow kByte3Bits7And2[] = {{3, 0x84, 0x84}};

// Only bytes 0 and 1 are used, matching the masks 0x03 of its member. Bit 0 of byte 0 and bits 7-5
// of byte 1 have no field.
constexpr FieldRow kOptP16x[] = {
    {"OSC", 0, 1, 1},   {"RST", 0, 2, 2},  {"SCM", 0, 3, 3},     {"SCMEN", 0, 4, 4},
    {"LVREN", 0, 5, 5}, {"WDTPD", 0, 6, 6}, {"WDT", 0, 7, 7},    {"LCDS", 1, 0, 0},
    {"REM", 1, 2, 1, 4}, {"AHUM", 1, 3, 3}, {"HUMC", 1, 4, 4},
};

// The SH69P word: bits 15..8 of the word are the bits of option byte 1.
constexpr FieldRow kOptSh69p[] = {
    {"OSC", 1, 7, 5, 8, {},
     "000 = External clock (Default)|001 = Internal ROSC RC oscillator 2M|010 = Internal ROSC RC oscillator 4M|"
     "011 = Internal ROSC RC oscillator 6M|100 = External ROSC RC oscillator|101 = Ceramic resonator|"
     "110 = Crystal oscillator|111 = 32.768KHz Crystal oscillator"},
    {"OSC3", 1, 4, 4, 2, {}, "0 = 2 ~ 8MHz (Default)|1 = 400KHz ~ 2MHz"},
    {"WDT", 1, 3, 3, 2, {}, "0：Enable WDT function|1：Disable WDT function"},
    {"LVR", 1, 2, 2, 2, {}, "0 = Disable (Default)|1 = Enable"},
    {"LVR0", 1, 1, 1, 2, {}, "0 = High LVR voltage (Default)|1 = Low LVR voltage"},
    {"RST", 1, 0, 0, 2, {}, "0 = pin reset function is enabled (Default)|1 = pin reset function is disabled"},
};

// Bytes 3 and 7 each need their own row, as a row holds one byte.
constexpr ForcedRow kByte3Bit7Byte7Bit7[] = {{3, 0x80, 0x80}, {7, 0x80, 0x80}};

// OpWDT and OpWDTPD share bit 0 of byte 3, so the order of choosing matters. OpWDT code 1010 gives
// a low half of 0x0A; OpWDTPD 1 then makes it 0x0B, which matches no OpWDT code and is shown as
// the first choice. OpWDT needs kCodesNotInText because its texts begin with one digit although
// the field is four bits wide.
constexpr FieldRow kOpt9476[] = {
    {"SCMEN", 0, 2, 2, 2, {}, "0: SCM is invalid in warm up period|1: SCM is valid in warm up period", 0,
     "OP_SCMEN:  "},
    {"RST", 0, 5, 5, 2, {}, "0: Pin P1.7 used as RST pin. (Default)|1: Pin P1.7 used as I/O pin.", 0, "OP_RST:  "},
    {"LVREN", 1, 7, 7, 2, {}, "0: Disable LVR function. (Default)|1: Enable LVR function.", 0, "OP_LVREN:  "},
    {"LVRLE", 1, 6, 5, 4, {}, "00: 4.1V LVR Level 1|01: 3.7V LVR Level 2|10: 3.1V LVR Level 3|11: 2.8V LVR Level 1",
     0, "OP_LVRLE:  "},
    {"SCM", 1, 3, 3, 2, {}, "0: SCM is invalid in warm up period|1: SCM is valid in warm up period", 0,
     "OP_SCM:  "},
    {"CMIO", 1, 4, 4, 2, {}, "0: P1.7,P2.0-6 sink ability normal|1: P1.7,P2.0-6 sink ability large", 0,
     "OP_COMIO:  "},
    {"OSC", 2, 3, 0, 4, "0000 0011 1010 1111",
     "0000：Build in 24M RC as OSC1CLK, OSC2CLK is closed|"
     "0011：Build in 128KHz RC as OSC1CLK, Build in 24MHz RC as OSC2CLK|"
     "1010：32.768KHz Crystal as OSC1CLK, Build in 24MHz RC as OSC2CLK|"
     "1111：External clock as OSC1CLK, OSC2CLK is closed",
     kUnknownShowsLast, "OP_OSC:  "},
    {"OpWDT", 3, 3, 0, 2, "0000 1010", "0 : Enable WDT Function|1 : Disable WDT function",
     kCodesNotInText | kUnknownShowsFirst | kOverlaps, "OP_WDT: "},
    {"OpWDTPD", 3, 0, 0, 2, {},
     "0 : Dsiable WDT Functionin the Power-Down mode|1 : Eanble WDT Functionin the Power-Down mode", kOverlaps,
     "OP_WDTPD: "},
    {"EESIZ", 7, 3, 0, 9, {},
     "0000: 8 x 512Bytes (Default)|0001: 7 x 512Bytes|0010: 6 x 512Bytes|0011: 5 x 512Bytes|0100: 4 x 512Bytes|"
     "0101: 3 x 512Bytes|0110: 2 x 512Bytes|0111: 1 x 512Bytes|1000: 0 bytes",
     0, "OP_EEPROMSIZE:  "},
};

// FindOptionMember takes the first row with the wanted editor, so a second row for the same editor
// would never be reached. The written mask has to contain the covered mask in each row.
constexpr MemberRow kMembers[] = {
    {OptionEditor::TOpt081SetForm, 0x0F, 0x0F, "Option Data Setup for ", kOpt081},
    {OptionEditor::TOpt081ASetForm, 0x0F, 0x0F, "Option Data Setup for ", kOpt081A},
    {OptionEditor::TOptSet082xForm, 0x0F, 0x0F, "Option Data Setup for ", kOpt082x, {},
     OptionLayout::Bytes, "a change of OSC does not refresh the \"Option 0: \" box"},
    {OptionEditor::TOptSet083xForm, 0x0F, 0x0F, "Option Data Setup for ", kOpt083x},
    {OptionEditor::TOptSet084xForm, 0x0F, 0x0F, "Option Data Setup for ", kOpt084x, kByte3Bit7},
    {OptionEditor::TOptionSet1611Fm, 0x0F, 0x0F, "", kOpt1611, {}, OptionLayout::Bytes,
     "OSC writes the whole byte 2 (bits 7-4 become 0)"},
    {OptionEditor::TOptionSet1617Fm, 0x0F, 0x0F, "", kOpt1617},
    {OptionEditor::TOptionSet161AFm, 0x0F, 0x0F, "", kOpt161A, kByte3Bit7},
    {OptionEditor::TOptionSet166AFm, 0x0F, 0x0F, "", kOpt166A, kByte3Bit7},
    {OptionEditor::TOptionSet326Fm, 0xFF, 0xFF, "", kOpt326, kByte7Bit7},
    {OptionEditor::TOptionSet3213Fm, 0x0F, 0x0F, "", kOpt3213},
    {OptionEditor::TOptSet328xFm, 0x0F, 0x0F, "Chip Option set for ", kOpt328x, kByte3Bit7},
    {OptionEditor::TOptSet329xFm, 0x0F, 0x0F, "Chip Option set for ", kOpt329x, kByte0Bit4Clear},
    {OptionEditor::TOptionSet6413Fm, 0x0F, 0x0F, "", kOpt6413, kByte2Bits10},
    {OptionEditor::TOptSet642xFm, 0x08, 0x0F, "Option Data Setup for ", kOpt642x, kLowBytesZeroByte3Bit1,
     OptionLayout::Bytes, "OK writes bytes 0 to 2 as 0"},
    {OptionEditor::TOptionSet6442Fm, 0xFF, 0xFF, "", kOpt6442, kByte3Bits76Byte7Bit7},
    {OptionEditor::TOptionSet6481Fm, 0x8F, 0x8F, "", kOpt6481, kByte3Bits76Byte7Bit7,
     OptionLayout::Bytes, "of bytes 4 to 7 only byte 7 is written back"},
    {OptionEditor::TOptionSet6484Fm, 0x0F, 0x0F, "", kOpt6484, kByte3Bit7},
    {OptionEditor::TOptionSet649Fm, 0x0F, 0x0F, "", kOpt649},
    {OptionEditor::TOptSet701xFm, 0x08, 0x0F, "Option Data Setup for ", kOpt701x,
     kLowBytesZeroByte3Bit1, OptionLayout::Bytes, "OK writes bytes 0 to 2 as 0"},
    {OptionEditor::TOptSet9476xFRM, 0xFF, 0xFF, "Chip Option sewt for ", kOpt9476, kByte3Bit7Byte7Bit7,
     OptionLayout::Bytes,
     "OP_WDT (bits 3-0 of byte 3) and OP_WDTPD (bit 0) share bit 0: the later choice sets it"},
    {OptionEditor::TOptSet940xFm, 0xFF, 0xFF, "Chip Option sewt for ", kOpt940x, kByte3Bits76Byte7Bit7},
    {OptionEditor::TOptSetMCF8xFm, 0x0F, 0x0F, "", kOptMCF8x, kByte3Bits7And2},
    {OptionEditor::TOptionSetP16xFm, 0x03, 0x03, "Chip Option Setup for ", kOptP16x},
    {OptionEditor::TSH69PxxForm, 0x0F, 0x0F, "Chip Option Setup for ", kOptSh69p, {},
     OptionLayout::Sh69pWord, "OK writes FF, h, FF and the complement of h (h: the six fields)"},
};

// ---------------------------------------------------------------------------------------------
// Building the members from the rows.

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        // The search starts after the skipped blanks, so several blanks in a row produce no empty
        // words.
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        // False when the text ends in blanks, where pos has already reached the end.
        if (end > pos) out.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

std::vector<std::string> SplitTexts(std::string_view text) {
    std::vector<std::string> out;
    // No text at all means no entries, whereas a lone "|" means two empty ones.
    if (text.empty()) return out;
    size_t pos = 0;
    for (;;) {
        const size_t bar = text.find('|', pos);
        // Empty parts are kept, since entry i belongs to choice i. "|x|" gives "", "x" and "", so
        // the text lands on the second choice.
        out.emplace_back(text.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos));
        if (bar == std::string_view::npos) return out;
        pos = bar + 1;
    }
}

uint8_t BinaryValue(std::string_view digits) {
    unsigned v = 0;
    // "110" runs through 1 and 3 to 6. Any character other than '1' counts as 0, and the cast
    // keeps the low eight bits.
    for (char c : digits) v = v * 2 + (c == '1' ? 1 : 0);
    return static_cast<uint8_t>(v);
}

/// The name as its label shows it: a leading "Op" or "OP" is the label's own "OP_".
std::string LabelBase(std::string_view name) {
    // "OpWDT" becomes "WDT" and "OPP3" becomes "P3", while "OSC" stays. The size test keeps a bare
    // "OP" from turning into an empty name.
    if (name.size() > 2 && (name.substr(0, 2) == "Op" || name.substr(0, 2) == "OP")) return std::string(name.substr(2));
    return std::string(name);
}

// Turns a row into a field with one choice per code. The bit range is stored before the loop
// because CodeText() takes the number of digits from it.
OptionField BuildField(const FieldRow& row) {
    OptionField f;
    f.name = std::string(row.name);
    f.byte = row.byte;
    f.high = row.high;
    f.low = row.low;
    f.rules = row.rules;
    const std::string base = LabelBase(row.name);
    f.label = row.label.empty() ? "OP_" + base + ":  " : std::string(row.label);
    // A reversed range counts as width 1, so the shift below never gets a negative count;
    // validate() then reports the range itself.
    const int width = row.high >= row.low ? row.high - row.low + 1 : 1;
    const std::vector<std::string> codes = Words(row.codes);
    const std::vector<std::string> texts = SplitTexts(row.texts);
    // A given count wins. Otherwise two bits without listed codes give 1 << 2 = 4 choices, and
    // listed codes give as many as there are.
    const size_t count = row.count != 0 ? row.count : (row.codes.empty() ? (size_t{1} << width) : codes.size());
    // Rows whose code list or texts disagree with the count keep the extra entries, so that
    // validate() reports them instead of the build hiding them.
    const size_t n = std::max({count, codes.size(), texts.size()});
    for (size_t i = 0; i < n; ++i) {
        OptionChoice c;
        // Beyond the listed codes the index serves as the code, so a row without codes gets 0, 1,
        // 2 and so on.
        c.code = i < codes.size() ? BinaryValue(codes[i]) : static_cast<uint8_t>(i);
        if (i < texts.size() && !texts[i].empty()) {
            c.text = texts[i];
        } else {
            const std::string code = f.CodeText(c.code);
            // Code 0101 of OpWDT gives "0101: OP_WDT = 0101". The leading digits are what
            // validate() compares with the code.
            c.text = code + ": OP_" + base + " = " + code;
            // The second of two choices with the same code is told apart by its position.
            for (size_t k = 0; k < i; ++k)
                if (f.choices[k].code == c.code) c.text += " (entry " + std::to_string(i + 1) + ")";
        }
        f.choices.push_back(std::move(c));
    }
    return f;
}

// Copies the constant rows into members that own their strings and lists, keeping the order of the
// rows.
std::vector<OptionMember> BuildMembers() {
    std::vector<OptionMember> out;
    for (const MemberRow& row : kMembers) {
        OptionMember m;
        m.editor = row.editor;
        m.windowClass = OptionEditorName(row.editor);
        // Taken from the catalogue at build time, so a chip added there with this editor is served
        // without a change to the rows.
        m.chips = ChipsOfEditor(row.editor);
        m.coveredBytes = row.covered;
        m.writtenBytes = row.written;
        m.captionPrefix = std::string(row.caption);
        m.layout = row.layout;
        m.note = std::string(row.note);
        // Field order is part of the interface: OptionEditorModel addresses a field by its index
        // in this list.
        for (const FieldRow& f : row.fields) m.fields.push_back(BuildField(f));
        for (const ForcedRow& f : row.forced) m.forced.push_back({f.byte, f.mask, f.value});
        out.push_back(std::move(m));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Bit-panel members. The customer bits of the radio pairs lie in customer bytes 0..15, the part
// that OK copies back.

std::vector<BitPanelMember> BuildBitPanels() {
    // The values run: group, customer byte, high bit, low bit, first code, second code and the two
    // texts. This pair is bit 4 of byte 8, just above the four bits of OP_IWDT.
    const RadioPair wdtpd{"OP_WDTPD", 8, 4, 4, 0, 1, "0 : Disable IWDT function In PowerDown",
                          "1 : Disable IWDT function In PowerDown"};
    // The second code stands for a whole class: its text says "Others", and 1111 is the one code
    // given for it.
    const RadioPair iwdt{"OP_IWDT", 8, 3, 0, 0x5, 0xF, "0101：Disable WDT function", "Others：Enable WDT function"};
    const RadioPair isp{"OP_ISP", 15, 7, 7, 0, 1, "0 : Enable ISP function", "1 : Disable ISP function"};
    // The four flash texts are shared by two members whose radio pairs lie in different bytes.
    const std::string notDivided = "0 : Flash is not divided into blocks";
    const std::string divided = "1 : Flash is divided into two blocks";
    const std::string fromMain = "0 : PC pointer addresses from Main Memory";
    const std::string fromBackup = "1 : PC pointer addresses from Backup Memory";
    std::vector<BitPanelMember> out;
    // The 4 is the number of write-protection values. FLASH_BACKUP and FLASH_SELECT take bits 1
    // and 0 of customer byte 10.
    out.push_back({OptionEditor::TSH32F26xOpbFM, OptionEditorName(OptionEditor::TSH32F26xOpbFM),
                   ChipsOfEditor(OptionEditor::TSH32F26xOpbFM), 4,
                   {wdtpd, iwdt, {"FLASH_BACKUP", 10, 1, 1, 0, 1, notDivided, divided},
                    {"FLASH_SELECT", 10, 0, 0, 0, 1, fromMain, fromBackup}, isp}});
    out.push_back({OptionEditor::TSH33F205xOpbFM, OptionEditorName(OptionEditor::TSH33F205xOpbFM),
                   ChipsOfEditor(OptionEditor::TSH33F205xOpbFM), 4,
                   {wdtpd, iwdt, isp}});
    // Here the flash pairs take bits 7 and 6 of byte 8, and there are two write-protection values
    // instead of four.
    out.push_back({OptionEditor::TSH30F98xOpbFM, OptionEditorName(OptionEditor::TSH30F98xOpbFM),
                   ChipsOfEditor(OptionEditor::TSH30F98xOpbFM), 2,
                   {{"FLASH_DIVDE", 8, 7, 7, 0, 1, notDivided, divided},
                    {"FLASH_SELECT", 8, 6, 6, 0, 1, fromMain, fromBackup}}});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Checks.

constexpr size_t kUserBlockCustomerBytes = 2048;  // the part of the customer image the user block carries
constexpr size_t kBitPanelCustomerBytes = 16;     // customer bytes a bit-panel OK copies back

/// The binary code a choice text begins with, if any: the digits up to ":", "：", "=" or a blank.
bool LeadingCode(const std::string& text, std::string& digits) {
    size_t i = 0;
    while (i < text.size() && (text[i] == '0' || text[i] == '1')) ++i;
    // A text without a leading binary digit has no code, and digits is left unchanged on every
    // false return.
    if (i == 0) return false;
    const std::string_view rest = std::string_view(text).substr(i);
    // The full-width colon is three bytes long in UTF-8, so it is compared as a three-byte piece.
    // "0000：Build" passes with "0000"; "10x" fails because nothing separates the digits.
    const bool separated = rest.empty() || rest[0] == ':' || rest[0] == ' ' || rest[0] == '=' ||
                           rest.substr(0, 3) == "：";
    if (!separated) return false;
    digits = text.substr(0, i);
    return true;
}

bool ListsChip(const std::vector<std::string>& chips, const std::string& name) {
    return std::find(chips.begin(), chips.end(), name) != chips.end();
}

}  // namespace

std::string OptionField::CodeText(uint8_t code) const {
    std::string out;
    // Goes from the highest bit down and keeps leading zeros: code 2 in a three-bit field gives
    // "010".
    for (int b = width() - 1; b >= 0; --b) out += ((code >> b) & 1) ? '1' : '0';
    return out;
}

const std::vector<OptionMember>& OptionMembers() {
    // Built once, on the first call, and never changed afterwards, so pointers from
    // FindOptionMember stay valid while models hold them.
    static const std::vector<OptionMember> kBuilt = BuildMembers();
    return kBuilt;
}

const OptionMember* FindOptionMember(OptionEditor editor) {
    // The loop variable has to be a reference: the address returned must be that of the table
    // entry, not of a copy.
    for (const OptionMember& m : OptionMembers())
        if (m.editor == editor) return &m;
    return nullptr;
}

const std::vector<BitPanelMember>& BitPanelMembers() {
    // Built on first use like the option members, so returned pointers keep pointing at the same
    // entries.
    static const std::vector<BitPanelMember> kBuilt = BuildBitPanels();
    return kBuilt;
}

const BitPanelMember* FindBitPanelMember(OptionEditor editor) {
    for (const BitPanelMember& m : BitPanelMembers())
        if (m.editor == editor) return &m;
    return nullptr;
}

// Checks one member against its own rules and against the catalogue. It collects failures instead
// of stopping at the first, so one run reports them all; an empty result means every check passed.
std::vector<CheckFailure> validate(const OptionMember& m) {
    std::vector<CheckFailure> out;
    auto check = [&](bool ok, const char* name, const std::string& detail) {
        if (!ok) out.push_back({m.windowClass, name, detail});
    };
    // A covered byte that is not written would show edits in its box that OK then drops. Covered
    // 0x08 and written 0x0F pass, as 0x08 & ~0x0F is 0.
    check(m.coveredBytes != 0 && (m.coveredBytes & ~m.writtenBytes) == 0, "covered-bytes-written",
          "covered " + std::to_string(m.coveredBytes) + ", written " + std::to_string(m.writtenBytes));
    check(!m.fields.empty(), "has-fields", "no fields");
    check(!m.chips.empty(), "has-chips", "no chips");

    std::array<uint8_t, 8> used{};       // bits of each byte taken by a field
    std::array<uint8_t, 8> shared{};     // bits taken by fields that may overlap
    for (const OptionField& f : m.fields) {
        const std::string where = f.name + " " + std::to_string(f.byte) + "." + std::to_string(f.high) + "-" +
                                  std::to_string(f.low);
        const bool bitsOk = f.byte < 8 && f.high < 8 && f.low <= f.high;
        check(bitsOk, "bits-inside-byte", where);
        // The rest of the loop indexes by f.byte and shifts by the width, so a field with a bad
        // range is reported and skipped.
        if (!bitsOk) continue;
        check(m.covers(f.byte), "field-byte-covered", where);
        check(!f.choices.empty(), "has-choices", where);
        check(f.label.rfind("OP_", 0) == 0, "label-begins-op", f.label);
        // A three-bit field has limit 8, so its codes may be 0 to 7. A larger one would lose its
        // upper bits when choose() masks it.
        const int limit = 1 << f.width();
        for (const OptionChoice& c : f.choices) {
            check(c.code < limit, "code-fits-width", where + " code " + std::to_string(c.code));
            std::string digits;
            if ((f.rules & fieldrule::kCodesNotInText) == 0) {
                // The digit count must equal the width as well as the value: in a two-bit field
                // "00:" passes for code 0, but "0:" does not.
                const bool begins = LeadingCode(c.text, digits) && digits.size() == static_cast<size_t>(f.width()) &&
                                    BinaryValue(digits) == c.code;
                check(begins, "text-begins-with-code", where + " \"" + c.text + "\"");
            }
        }
        for (const OptionField& g : m.fields)
            if (&g != &f)
                check(g.name != f.name && g.label.substr(0, g.label.find(':')) != f.label.substr(0, f.label.find(':')),
                      "names-unique", where);
        for (size_t i = 0; i < f.choices.size(); ++i)
            for (size_t k = 0; k < i; ++k) {
                check(f.choices[i].code != f.choices[k].code || (f.rules & fieldrule::kDuplicateCodes) != 0,
                      "codes-unique", where + " code " + f.CodeText(f.choices[i].code));
                // Texts must differ even where duplicate codes are allowed, which is why
                // BuildField adds "(entry 10)" to a repeated code.
                check(f.choices[i].text != f.choices[k].text, "texts-unique", where + " \"" + f.choices[i].text + "\"");
            }
        const uint8_t mask = f.mask();
        const bool mayOverlap = (f.rules & fieldrule::kOverlaps) != 0;
        const uint8_t clash = static_cast<uint8_t>(used[f.byte] & mask);
        // Taken bits may be reused only when both fields carry kOverlaps. In byte 3 of kOpt9476,
        // OpWDT first marks 0x0F as shared; OpWDTPD then clashes on 0x01, which lies inside the
        // shared bits and passes.
        check(clash == 0 || (mayOverlap && (clash & ~shared[f.byte]) == 0), "fields-disjoint", where);
        // Marked after the test, otherwise each field would clash with itself.
        used[f.byte] |= mask;
        if (mayOverlap) shared[f.byte] |= mask;
        if (f.rules & fieldrule::kWholeByte) {
            int inByte = 0;
            // The count includes f itself, so 1 means that no other field shares the byte a
            // whole-byte choice overwrites.
            for (const OptionField& g : m.fields) inByte += g.byte == f.byte;
            check(inByte == 1, "whole-byte-field-alone", where);
        }
        check(!((f.rules & fieldrule::kUnknownShowsLast) && (f.rules & fieldrule::kUnknownShowsFirst)),
              "one-unknown-rule", where);
    }
    // Runs after the field loop because the last check needs the complete map of used bits.
    for (const ForcedBits& fb : m.forced) {
        const std::string where = "byte " + std::to_string(fb.byte) + " mask " + std::to_string(fb.mask);
        check(fb.byte < 8 && m.writes(fb.byte), "forced-byte-written", where);
        check(fb.mask != 0 && (fb.value & ~fb.mask) == 0, "forced-value-inside-mask", where);
        // A forced bit inside a field would override the user's choice, both in choose() and again
        // on OK.
        if (fb.byte < 8) check((used[fb.byte] & fb.mask) == 0, "forced-bits-not-fields", where);
    }
    // result() builds all four bytes from byte 1, so a field elsewhere would be lost. The six
    // fields give 0xE0, 0x10, 0x08, 0x04, 0x02 and 0x01, together 0xFF.
    if (m.layout == OptionLayout::Sh69pWord) {
        bool allInByte1 = true;
        for (const OptionField& f : m.fields) allInByte1 = allInByte1 && f.byte == 1;
        check(allInByte1 && used[1] == 0xFF, "word-fields-fill-high-byte", "byte 1 bits " + std::to_string(used[1]));
    }

    // The chips it serves name it, and the bytes it writes reach them.
    for (const std::string& chip : m.chips) {
        const auto series = FindSeriesOfChip(chip);
        check(series.has_value(), "chip-listed", chip);
        // Without a series there is no descriptor to look up, so the remaining checks for this
        // chip are skipped.
        if (!series) continue;
        const ChipDescriptor d = LookupChip(*series, chip);
        check(d.optionEditor == m.editor, "chip-names-member", chip + " names " + OptionEditorName(d.optionEditor));
        for (int b = 0; b < 8; ++b) {
            if (!m.writes(b)) continue;
            // The same offsets as OptionByteOffset() gives for the dialog; a change there must be
            // made here too.
            const size_t offset = b < 4 ? size_t{d.optionOffset} + b : 256u + (b - 4);
            // With an option offset of 2045, byte 2 lands on 2047 and passes, while byte 3 lands
            // on 2048 and fails.
            check(offset < kUserBlockCustomerBytes, "option-byte-reaches-chip", chip + " byte " + std::to_string(b));
        }
    }
    return out;
}

// The bit-panel counterpart: the radio pairs take the place of the fields, and the customer bytes
// they use must be among those OK copies back.
std::vector<CheckFailure> validate(const BitPanelMember& m) {
    std::vector<CheckFailure> out;
    auto check = [&](bool ok, const char* name, const std::string& detail) {
        if (!ok) out.push_back({m.windowClass, name, detail});
    };
    check(m.wrpCount == 2 || m.wrpCount == 4, "wrp-count", std::to_string(m.wrpCount));
    // Each write-protection value takes two bytes of the option block, so four of them need 8
    // bytes before the end of the 32.
    check(optionblock::kWriteProtection + 2 * m.wrpCount <= 32, "wrp-inside-copied-block", std::to_string(m.wrpCount));
    std::array<uint8_t, kBitPanelCustomerBytes> used{};
    for (const RadioPair& r : m.radios) {
        const std::string where = r.group + " " + std::to_string(r.byte) + "." + std::to_string(r.high) + "-" +
                                  std::to_string(r.low);
        const bool inside = r.byte < kBitPanelCustomerBytes && r.high < 8 && r.low <= r.high;
        check(inside, "radio-bits-in-copied-customer-bytes", where);
        // Guards the indexing of used and the shift below, as in the option member checks.
        if (!inside) continue;
        const int limit = 1 << (r.high - r.low + 1);
        // Equal codes would leave the two radio buttons impossible to tell apart from the stored
        // bits. For OP_IWDT the limit is 16, and 5 and 15 fit.
        check(r.firstCode < limit && r.secondCode < limit && r.firstCode != r.secondCode, "radio-codes-fit", where);
        check((used[r.byte] & r.mask()) == 0, "radios-disjoint", where);
        // Set once the pair is checked, so that later pairs in the same byte are compared with it.
        used[r.byte] |= r.mask();
        check(!r.firstText.empty() && !r.secondText.empty(), "radio-texts", where);
    }
    // The chips it serves name it.
    check(!m.chips.empty(), "has-chips", "no chips");
    for (const std::string& chip : m.chips) {
        const auto series = FindSeriesOfChip(chip);
        check(series.has_value(), "chip-listed", chip);
        if (series) {
            const OptionEditor named = LookupChip(*series, chip).optionEditor;
            check(named == m.editor, "chip-names-member", chip + " names " + OptionEditorName(named));
        }
    }
    return out;
}

// Runs all table checks and gathers the failures in one list, which is empty when the tables and
// the catalogue agree.
std::vector<CheckFailure> ValidateOptionTables() {
    std::vector<CheckFailure> out;
    auto add = [&](std::vector<CheckFailure> more) {
        for (auto& f : more) out.push_back(std::move(f));
    };
    for (const OptionMember& m : OptionMembers()) add(validate(m));
    for (const BitPanelMember& m : BitPanelMembers()) add(validate(m));

    // One table per member, and every listed chip that names an editor finds its table, which
    // lists it.
    for (size_t i = 0; i < OptionMembers().size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (OptionMembers()[i].editor == OptionMembers()[k].editor)
                out.push_back({OptionMembers()[i].windowClass, "one-table-per-member", "listed twice"});
    // The opposite direction to validate(): that starts from a member and visits its chips, this
    // starts from every catalogue chip and looks for its table. It finds an editor named by a chip
    // but described by no table.
    for (uint8_t s = 0; s < kSeriesCount; ++s)
        for (const std::string& name : ChipNamesOfSeries(s)) {
            const ChipDescriptor d = LookupChip(s, name);
            // A chip without an option dialog is valid and needs no table.
            if (d.optionEditor == OptionEditor::None) continue;
            // The same split as in OptionDialogFor(): an ARM-class chip needs a bit panel, and an
            // option member under its editor would not count.
            if (d.isArm) {
                if (!FindBitPanelMember(d.optionEditor))
                    out.push_back({name, "editor-has-table", OptionEditorName(d.optionEditor)});
                continue;
            }
            const OptionMember* m = FindOptionMember(d.optionEditor);
            if (!m)
                out.push_back({name, "editor-has-table", OptionEditorName(d.optionEditor)});
            else if (!ListsChip(m->chips, name))
                out.push_back({name, "table-lists-chip", m->windowClass});
        }
    return out;
}

}  // namespace quilor
