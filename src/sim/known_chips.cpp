// The known chips (rows written at build time from the program's catalogue by quilor-chip-rows)
// and the control-block check.
#include "sim/known_chips.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace quilor::sim {

namespace {

struct KnownChip {
    const char* name;
    uint8_t family, subFamily, optionByteCount, sectorCount;
    uint16_t romKiB, customerBlockSize, eepSize;
    uint32_t eepStart, customerBlockAddress, productBlockAddress, optionBlockAddress, fourthBlockAddress;
    uint16_t constantWordA, constantWordB, secureCodeOffset, serialNumberOffset;
    uint8_t modeMask, mode, operationMask, operation, layoutMask, layout;
    bool otpBlockLayouts;  // the ROM may be 16, 8 or 4 KiB by the block layout chosen
};

constexpr KnownChip kKnownChips[] = {
#include "known_chips.inc"
};

// The class code every control block carries before the family code.
constexpr uint8_t kChipClassCode = 0x33;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Long(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(v));
    return text;
}

// The values of `block` that differ from chip `c`, as "name 0x.. (chip 0x..)" items.
std::string Differences(const uint8_t* block, ControlBlockForm form, const KnownChip& c, int& count) {
    std::string out;
    count = 0;
    auto field = [&](std::string_view name, uint32_t sent, uint32_t chip) {
        if (sent == chip) return;
        ++count;
        if (!out.empty()) out += ", ";
        out += std::string(name) + " " + Hex(sent) + " (chip " + Hex(chip) + ")";
    };
    field("subFamilyCode", block[3], c.subFamily);
    field("optionByteCount", block[6], c.optionByteCount);
    field("sectorCount", block[7], c.sectorCount);
    const uint16_t romKiB = Word(block + 16);
    const bool layoutRom = c.otpBlockLayouts && (romKiB == 8 || romKiB == 4);
    if (!layoutRom) field("ROM KiB", romKiB, c.romKiB);
    field("customerBlockSize", Word(block + 20), c.customerBlockSize);
    field("eepSize", Word(block + 22), c.eepSize);
    field("eepStartAddress", Long(block + 24), c.eepStart);
    field("customerBlockAddress", Word(block + 40) | (uint32_t{Word(block + 58)} << 16), c.customerBlockAddress);
    field("productBlockAddress", Word(block + 42) | (uint32_t{Word(block + 52)} << 16), c.productBlockAddress);
    field("optionBlockAddress", Long(block + 60), c.optionBlockAddress);
    field("fourthBlockAddress", Long(block + 76), c.fourthBlockAddress);
    field("modeFlags chip bits", block[11] & c.modeMask, c.mode);
    field("operationFlags chip bits", block[28] & c.operationMask, c.operation);
    field("layoutFlags chip bits", block[29] & c.layoutMask, c.layout);
    if (form == ControlBlockForm::Whole) {
        field("serialNumberOffset", Long(block + 84), c.serialNumberOffset);
        field("constantWordA", Word(block + 104), c.constantWordA);
        field("constantWordB", Word(block + 106), c.constantWordB);
        field("secureCodeOffset", Word(block + 118), c.secureCodeOffset);
    }
    return out;
}

}  // namespace

std::string UnknownChipReason(const uint8_t* block, ControlBlockForm form) {
    if (block[1] != kChipClassCode) return "chip class code " + Hex(block[1]) + " is not " + Hex(kChipClassCode);
    const KnownChip* nearest = nullptr;
    std::string nearestDifferences;
    int fewest = 0;
    for (const KnownChip& c : kKnownChips) {
        if (c.family != block[2]) continue;
        int count = 0;
        std::string differences = Differences(block, form, c, count);
        if (count == 0) return {};
        if (!nearest || count < fewest) {
            nearest = &c;
            fewest = count;
            nearestDifferences = std::move(differences);
        }
    }
    if (!nearest) return "no chip has family code " + Hex(block[2]);
    return "no chip of family " + Hex(block[2]) + " has these values; the nearest, " + nearest->name +
           ", differs in " + nearestDifferences;
}

}  // namespace quilor::sim
