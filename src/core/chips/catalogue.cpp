// The catalogue's tables, which the build makes from chips.json (tools/chip_tables.py), and the
// lookup: a listed chip is its record; a typed name is described by the typed-name rules of its series.
#include "core/chips/catalogue.h"

#include <algorithm>

namespace quilor {

namespace {

// One typed-name rule per pattern (chips.json, "typedNames"): a name of `series` that matches
// `pattern` takes every value of the listed chip `like` but its sizes, editor and option bytes.
struct TypedNameRule {
    uint8_t series;
    std::string_view pattern;  // ? stands for any one character, a * at the end for any rest
    uint16_t like;             // index of the listed chip in the records
    uint16_t optionsLike;      // index of the listed chip whose default option bytes it takes
    // When this is set, romSize below is not used.
    bool romSizeFromCodes;     // the ROM size is the one kRomSizeCodes gives for the name's character
    uint32_t romSize;
    uint16_t eepSize;
    OptionEditor optionEditor;
};

// Pairs one character of a typed name, the one at kRomSizeCodeIndex, with the ROM size it stands
// for.
struct RomSizeCode {
    char code;
    uint32_t romSize;
};

// The flash driver of a typed ARM-class name by its beginning, whatever its series.
struct DriverRule {
    // Read by Matches, like the patterns of the typed-name rules; the first match wins, so a
    // narrower pattern must stand before a wider one.
    std::string_view pattern;
    const char* flashDriver;
};

// kSeries, kChipRecordCount, kTypedNameRules, the ROM size codes and kDriverRules.
#include "chip_rules.inc"

static_assert(kSeriesInData == kSeriesCount, "chips.json lists another number of series than kSeriesCount");

// The listed chips, series by series in list order. Made on first use, not at start-up.
const ChipDescriptor& Record(size_t index) {
    // The array is built once and lives until the program ends, so references and pointers into it
    // stay valid. The index is not checked: callers keep it below kChipRecordCount.
    static const ChipDescriptor kRecords[] = {
#include "chip_records.inc"
    };
    // The two generated files must agree on the count, because every loop over the records runs to
    // kChipRecordCount.
    static_assert(sizeof kRecords / sizeof kRecords[0] == kChipRecordCount);
    return kRecords[index];
}

// Exact, case-sensitive search within one series; nullptr tells LookupChip to fall back on the
// typed-name rules.
const ChipDescriptor* FindRecord(uint8_t series, std::string_view name) {
    for (size_t i = 0; i < kChipRecordCount; ++i)
        if (Record(i).seriesIndex == series && Record(i).name == name) return &Record(i);
    return nullptr;
}

// Compares from the left, character by character. "AB?" matches "ABC" but neither "AB" nor "ABCD";
// "AB*" matches all three.
bool Matches(std::string_view pattern, std::string_view name) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Reached only when everything before the star has matched; the rest of the name may be
        // empty.
        if (pattern[i] == '*') return true;  // only ever the last character
        if (i >= name.size() || (pattern[i] != '?' && pattern[i] != name[i])) return false;
    }
    // Without a star, the name must not go on after the pattern's end.
    return pattern.size() == name.size();
}

// The first rule of the series that the name matches. The last rule of every series has the
// pattern "*" (the generator refuses a file without it), so there always is one.
const TypedNameRule& RuleFor(uint8_t series, std::string_view name) {
    const TypedNameRule* rule = nullptr;
    for (const TypedNameRule& r : kTypedNameRules) {
        if (r.series != series) continue;
        // Set before the match is tried, so the series' last rule remains as the fallback. The
        // series must have at least one rule, otherwise the pointer is still null at the return.
        rule = &r;
        if (Matches(r.pattern, name)) break;
    }
    return *rule;
}

// A name too short to have the code character, or one whose character is not in the table, gets
// kRomSizeOtherwise.
uint32_t RomSizeFromCode(std::string_view name) {
    if (name.size() > kRomSizeCodeIndex)
        for (const RomSizeCode& c : kRomSizeCodes)
            if (c.code == name[kRomSizeCodeIndex]) return c.romSize;
    return kRomSizeOtherwise;
}

// An empty string, not nullptr, means that no pattern fits.
const char* DriverOfTypedName(std::string_view name) {
    for (const DriverRule& r : kDriverRules)
        if (Matches(r.pattern, name)) return r.flashDriver;
    return "";
}

// Starts from a copy of the listed chip that the rule names and then replaces what differs. Any
// descriptor field not assigned here keeps that chip's value, so a new field that depends on the
// name or the sizes needs its own line.
ChipDescriptor DescribeTypedName(uint8_t series, const std::string& name) {
    const TypedNameRule& rule = RuleFor(series, name);
    ChipDescriptor d = Record(rule.like);
    d.name = name;
    // Must come before the large-flash bit and the customer block address, which are both worked
    // out from this size.
    d.romSize = rule.romSizeFromCodes ? RomSizeFromCode(name) : rule.romSize;
    d.eepSize = rule.eepSize;
    // The option bytes may come from another listed chip than the other values, so both halves are
    // taken from the same optionsLike record.
    d.defaultOptionBytes = Record(rule.optionsLike).defaultOptionBytes;
    d.defaultOptionBytesHigh = Record(rule.optionsLike).defaultOptionBytesHigh;
    d.optionEditor = rule.optionEditor;
    if (d.isArm) {
        // The end address is inclusive: 4096 bytes end at start + 4095. validate checks the same
        // formula.
        d.eepEndAddress = d.eepStartAddress + d.eepSize - 1;
        d.flashDriver = DriverOfTypedName(name);
        return d;
    }
    // What follows the ROM size: the large-flash bit, and a customer block at the top of the flash.
    d.operationFlags = static_cast<uint8_t>((d.operationFlags & ~flagbits::kLargeFlash) |
                                            (d.romSize > 65536 ? flagbits::kLargeFlash : 0));
    // The block occupies the last bytes of the flash: 65536 bytes of ROM and a 512-byte block give
    // address 65024. A ROM smaller than the block gives 0, since the unsigned subtraction would
    // wrap around.
    if (d.customerAtEndOfFlash() || d.familyCode == 0xE0)
        d.customerBlockAddress = d.romSize >= d.customerBlockSize ? d.romSize - d.customerBlockSize : 0;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Checks.

bool IsFlash8051Family(uint8_t f) { return f <= 0x60 && (f & 0x0F) == 0; }
bool IsArmFamily(uint8_t f) { return f == 0xA0 || f == 0xA1 || f == 0xA4; }

// Lists the editors that belong to ARM chips. validate demands that a chip is ARM exactly when its
// editor is one of these, so a new ARM editor has to be added here as well.
bool IsArmEditor(OptionEditor e) {
    return e == OptionEditor::TSH32F26xOpbFM || e == OptionEditor::TSH33F205xOpbFM ||
           e == OptionEditor::TSH30F98xOpbFM;
}

}  // namespace

const std::array<SeriesInfo, kSeriesCount>& SeriesTable() { return kSeries; }

// Names come in record order; a series index without records gives an empty list.
std::vector<std::string> ChipNamesOfSeries(uint8_t seriesIndex) {
    std::vector<std::string> out;
    for (size_t i = 0; i < kChipRecordCount; ++i)
        if (Record(i).seriesIndex == seriesIndex) out.push_back(Record(i).name);
    return out;
}

// Returns the series of the first record with this name, which ValidateCatalogue uses to find
// names listed in two series.
std::optional<uint8_t> FindSeriesOfChip(const std::string& name) {
    for (size_t i = 0; i < kChipRecordCount; ++i)
        if (Record(i).name == name) return Record(i).seriesIndex;
    return std::nullopt;
}

std::vector<std::string> ChipsOfEditor(OptionEditor editor) {
    std::vector<std::string> out;
    for (size_t i = 0; i < kChipRecordCount; ++i)
        if (Record(i).optionEditor == editor) out.push_back(Record(i).name);
    return out;
}

// Gives a descriptor for any name: a listed chip is returned as recorded, any other name goes
// through the rules of its series. Getting a result therefore does not show that the chip is
// listed.
ChipDescriptor LookupChip(uint8_t seriesIndex, const std::string& name) {
    // An index out of range is treated as series 0, because RuleFor needs a series that has rules.
    if (seriesIndex >= kSeriesCount) seriesIndex = 0;
    if (const ChipDescriptor* listed = FindRecord(seriesIndex, name)) return *listed;
    return DescribeTypedName(seriesIndex, name);
}

// Each mask marks the bits that the chip determines, and the value beside it has no bit set
// outside its mask.
FixedFlagBits FixedFlags(const ChipDescriptor& d) {
    FixedFlagBits f;
    f.modeMask = 0xB2;
    // Bit 0x80 is set for a chip that needs a flash driver even if modeFlags lacks it. For
    // example, modeFlags 0x12 becomes 0x92.
    f.mode = static_cast<uint8_t>((d.modeFlags & 0xB2) | (d.needsFlashDriver ? 0x80 : 0x00));
    // For ARM chips bit 0x10 is fixed as well.
    f.operationMask = d.isArm ? 0xF0 : 0xE0;
    f.operation = d.operationFlags & f.operationMask;
    f.layoutMask = 0x3F;
    f.layout = d.layoutFlags & f.layoutMask;
    return f;
}

const char* OptionEditorName(OptionEditor editor) {
    // There is no default case, so a compiler that warns about switches can point out an
    // enumerator without a name. The return after the switch covers values outside the
    // enumeration.
    switch (editor) {
        case OptionEditor::None: return "";
        case OptionEditor::TOpt081SetForm: return "TOpt081SetForm";
        case OptionEditor::TOpt081ASetForm: return "TOpt081ASetForm";
        case OptionEditor::TOptSet082xForm: return "TOptSet082xForm";
        case OptionEditor::TOptSet083xForm: return "TOptSet083xForm";
        case OptionEditor::TOptSet084xForm: return "TOptSet084xForm";
        case OptionEditor::TOptionSet1611Fm: return "TOptionSet1611Fm";
        case OptionEditor::TOptionSet1617Fm: return "TOptionSet1617Fm";
        case OptionEditor::TOptionSet161AFm: return "TOptionSet161AFm";
        case OptionEditor::TOptionSet166AFm: return "TOptionSet166AFm";
        case OptionEditor::TOptionSet6442Fm: return "TOptionSet6442Fm";
        case OptionEditor::TOptionSet326Fm: return "TOptionSet326Fm";
        case OptionEditor::TOptionSet3213Fm: return "TOptionSet3213Fm";
        case OptionEditor::TOptSet328xFm: return "TOptSet328xFm";
        case OptionEditor::TOptSet329xFm: return "TOptSet329xFm";
        case OptionEditor::TOptSet642xFm: return "TOptSet642xFm";
        case OptionEditor::TOptionSet6481Fm: return "TOptionSet6481Fm";
        case OptionEditor::TOptionSet6484Fm: return "TOptionSet6484Fm";
        case OptionEditor::TOptionSet649Fm: return "TOptionSet649Fm";
        case OptionEditor::TOptionSet6413Fm: return "TOptionSet6413Fm";
        case OptionEditor::TOptSet701xFm: return "TOptSet701xFm";
        case OptionEditor::TOptSet9476xFRM: return "TOptSet9476xFRM";
        case OptionEditor::TOptSet940xFm: return "TOptSet940xFm";
        case OptionEditor::TOptSetMCF8xFm: return "TOptSetMCF8xFm";
        case OptionEditor::TOptionSetP16xFm: return "TOptionSetP16xFm";
        case OptionEditor::TSH69PxxForm: return "TSH69PxxForm";
        case OptionEditor::TSH32F26xOpbFM: return "TSH32F26xOpbFM";
        case OptionEditor::TSH33F205xOpbFM: return "TSH33F205xOpbFM";
        case OptionEditor::TSH30F98xOpbFM: return "TSH30F98xOpbFM";
    }
    return "";
}

void WriteDefaultOptionBlock(std::array<uint8_t, kOptionBlockImageSize>& block) {
    // Clears first, since the marker bytes below are written over the zeros.
    block.fill(0);
    block[0] = 0x5A;
    block[1] = 0xA5;
    for (size_t i : {17, 19, 21, 23}) block[i] = 0xFF;
}

void WriteSh69pDefaultCustomer(std::array<uint8_t, kCustomerImageSize>& customer) {
    // Only the first 256 bytes are reset; the rest of the image keeps what the caller had in it.
    std::fill(customer.begin(), customer.begin() + 256, uint8_t{0});
    customer[0] = 0xFF;
    customer[2] = 0xFF;
}

// Runs every check and collects the failures instead of stopping at the first, so one call shows
// all that is wrong with a record. An empty list means that all checks passed.
std::vector<CheckFailure> validate(const ChipDescriptor& d) {
    std::vector<CheckFailure> out;
    auto check = [&](bool ok, const char* name, const std::string& detail) {
        if (!ok) out.push_back({d.name, name, detail});
    };
    // to_string promotes a uint8_t to int, so byte fields appear as numbers and not as characters.
    auto n = [](auto v) { return std::to_string(v); };

    check(!d.name.empty() && d.name.size() <= kMaxChipNameLength, "name-length",
          "name has " + n(d.name.size()) + " characters");
    check(d.seriesIndex < kSeriesCount, "series-index", "series " + n(d.seriesIndex));

    // Sizes fit the images.
    check(d.romSize > 0 && d.romSize <= kMainImageSize, "rom-fits-main-image", "romSize " + n(d.romSize));
    // Added in 64 bits so that two large sizes cannot wrap round to a small sum and pass.
    check(!d.eepAfterRom() || uint64_t{d.romSize} + d.eepSize <= kMainImageSize, "eep-after-rom-fits",
          "romSize + eepSize " + n(uint64_t{d.romSize} + d.eepSize));
    check(d.eepSize <= kEepImageSize, "eep-fits-eep-image", "eepSize " + n(d.eepSize));
    // The block must lie within the transferred part, and that part within the image; the field
    // checks below rely on this nesting.
    check(d.customerBlockSize > 0 && d.customerBlockSize <= d.customerTransferSize &&
              d.customerTransferSize <= kCustomerImageSize,
          "customer-sizes",
          "customerBlockSize " + n(d.customerBlockSize) + ", customerTransferSize " +
              n(d.customerTransferSize));

    // Fields inside the transferred part of the customer image.
    const uint32_t area = std::min<uint32_t>(d.customerTransferSize, kCustomerImageSize);
    // A field may end exactly at the limit: with 256 bytes transferred, offset 252 and length 4
    // pass, offset 253 does not.
    auto inside = [&](uint32_t offset, uint32_t length) { return offset + length <= area; };
    check(d.optionByteCount == 2 || d.optionByteCount == 4 || d.optionByteCount == 8, "option-byte-count",
          "optionByteCount " + n(d.optionByteCount));
    // Four bytes are required even when optionByteCount is 2.
    check(inside(d.optionOffset, 4), "option-bytes-in-customer-image", "optionOffset " + n(d.optionOffset));
    // Non-zero high defaults count as use too, whatever optionByteCount says.
    const bool usesHigh = d.optionByteCount == 8 ||
                          std::any_of(d.defaultOptionBytesHigh.begin(), d.defaultOptionBytesHigh.end(),
                                      [](uint8_t b) { return b != 0; });
    // The high bytes lie at 256 to 259, so they need a transfer of at least 260 bytes.
    check(!usesHigh || inside(256, 4), "high-option-bytes-in-customer-image",
          "customerTransferSize " + n(d.customerTransferSize));
    check(inside(d.protectionOffset, 16), "protection-in-customer-image",
          "protectionOffset " + n(d.protectionOffset));
    check(d.sectorCount >= 1 && d.sectorCount <= 32, "sector-count", "sectorCount " + n(d.sectorCount));
    check(inside(26, 1), "security-byte-in-customer-image", "byte 26");
    check(inside(d.secureCodeOffset, 6), "secure-code-in-customer-image",
          "secureCodeOffset " + n(d.secureCodeOffset));
    check(inside(d.serialNumberOffset, 4), "serial-number-in-customer-image",
          "serialNumberOffset " + n(d.serialNumberOffset));
    check(inside(d.customerIdOffset, 4), "customer-id-in-customer-image",
          "customerIdOffset " + n(d.customerIdOffset));

    // Family code of the right class, class flags consistent.
    bool familyOk;
    // Three classes exclude each other: ARM chips, OTP chips, whose code depends on the password
    // rows, and flash chips, with codes 0x00 to 0x60 in steps of 0x10 and no password rows.
    if (d.isArm)
        familyOk = IsArmFamily(d.familyCode) && !d.isOtp;
    else if (d.isOtp)
        familyOk = d.familyCode == (d.hasPasswordRows ? 0xE2 : 0xE0);
    else
        familyOk = IsFlash8051Family(d.familyCode) && !d.hasPasswordRows;
    check(familyOk, "family-code-class", "familyCode " + n(d.familyCode));
    check(d.needsFlashDriver == d.isArm, "flash-driver-exactly-for-arm", "needsFlashDriver");
    check(d.blankIsZero, "blank-is-zero", "blankIsZero");
    // Works in both directions: an ARM chip without an ARM editor fails, and so does another chip
    // with one.
    check(IsArmEditor(d.optionEditor) == d.isArm, "option-editor-class",
          std::string("optionEditor ") + OptionEditorName(d.optionEditor));
    // Same limit as in DescribeTypedName; the two must be changed together. Among ARM chips only
    // family 0xA0 is tested, and there the bit must be set whatever the ROM size.
    if (!d.isArm) {
        check(((d.operationFlags & flagbits::kLargeFlash) != 0) == (d.romSize > 65536), "large-flash-bit",
              "operationFlags " + n(d.operationFlags));
    } else if (d.familyCode == 0xA0) {
        check((d.operationFlags & flagbits::kLargeFlash) != 0, "large-flash-bit",
              "operationFlags " + n(d.operationFlags));
    }

    // Block addresses.
    if (d.customerAtEndOfFlash() || d.familyCode == 0xE0) {
        // The sum must meet the end of the ROM exactly. This also reports a ROM smaller than its
        // customer block, for which DescribeTypedName sets address 0.
        check(uint64_t{d.customerBlockAddress} + d.customerBlockSize == d.romSize, "customer-at-end-of-flash",
              "customerBlockAddress " + n(d.customerBlockAddress));
    }
    // Address 0 skips this check; any other address must not lie before the end of the customer
    // block.
    if (d.productBlockAddress != 0) {
        check(d.productBlockAddress >= uint64_t{d.customerBlockAddress} + d.customerBlockSize,
              "product-after-customer", "productBlockAddress " + n(d.productBlockAddress));
    }
    if (d.isArm) {
        check(d.eepSize > 0 && d.eepEndAddress == d.eepStartAddress + d.eepSize - 1, "eep-end-address",
              "eepEndAddress " + n(d.eepEndAddress));
        // Fixes the order of the ARM blocks: EEP, option, customer, product, fourth. The product
        // block may begin right where the customer block ends.
        check(d.eepEndAddress < d.optionBlockAddress && d.optionBlockAddress < d.customerBlockAddress &&
                  d.customerBlockAddress + d.customerBlockSize <= d.productBlockAddress &&
                  d.productBlockAddress < d.fourthBlockAddress,
              "arm-block-addresses", "optionBlockAddress " + n(d.optionBlockAddress));
    } else {
        check(d.optionBlockAddress == 0 && d.fourthBlockAddress == 0 && d.eepStartAddress == 0 &&
                  d.eepEndAddress == 0,
              "arm-addresses-zero", "ARM-only addresses set");
    }
    return out;
}

// Runs validate on every listed chip and adds the checks that need the whole catalogue: the chip's
// class against that of its series, and its name against the other series.
std::vector<CheckFailure> ValidateCatalogue() {
    std::vector<CheckFailure> out;
    for (uint8_t s = 0; s < kSeriesCount; ++s) {
        const auto names = ChipNamesOfSeries(s);
        for (size_t i = 0; i < names.size(); ++i) {
            const ChipDescriptor d = LookupChip(s, names[i]);
            for (auto& f : validate(d)) out.push_back(std::move(f));
            // Each comparison works both ways, so a series of any other class must contain no ARM
            // chip and no chip with family code 0xE0 or 0xE2.
            const bool classOk = (kSeries[s].chipClass == ChipClass::Arm) == d.isArm &&
                                 (kSeries[s].chipClass == ChipClass::OtpSh77p) == (d.familyCode == 0xE0) &&
                                 (kSeries[s].chipClass == ChipClass::OtpSh69p) == (d.familyCode == 0xE2);
            if (!classOk) out.push_back({names[i], "series-class", kSeries[s].name});
            // The search finds the first record of a name, so a name listed in two series is
            // reported when the later series is reached.
            if (FindSeriesOfChip(names[i]) != s) out.push_back({names[i], "listed-once", kSeries[s].name});
        }
    }
    return out;
}

}  // namespace quilor
