// The known chips (rows written at build time from the chip data file, src/core/chips/chips.json,
// by tools/chip_tables.py) and the control-block check.
#include "sim/known_chips.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace quilor::sim {

namespace {

struct KnownChip {
    const char* name;
    uint8_t family, subFamily, optionByteCount, sectorCount;
    uint32_t romSize;
    uint16_t customerBlockSize, eepSize;
    uint32_t eepStart, customerBlockAddress, productBlockAddress, optionBlockAddress, fourthBlockAddress;
    uint16_t constantWordA, constantWordB, secureCodeOffset, serialNumberOffset;
    uint8_t modeFlags, operationFlags, layoutFlags;
    bool armClass;            // an ARM-class chip
    bool throughFlashDriver;  // programmed through a flash driver
};

constexpr KnownChip kKnownChips[] = {
#include "known_chips.inc"
};

// The bits of the three flag bytes a unit takes as the chip's: the others are the settings' (mode
// bits 0, 2, 3 and 6; operation bits 0 to 3, and 4 but of an ARM-class chip; layout bits 6 and 7).
// Mode bit 7 is set for a chip programmed through a flash driver.
struct ChipBits {
    uint8_t modeMask, mode, operationMask, operation, layoutMask, layout;
};

ChipBits ChipBitsOf(const KnownChip& c) {
    ChipBits b;
    b.modeMask = 0xB2;
    b.mode = static_cast<uint8_t>((c.modeFlags & 0xB2) | (c.throughFlashDriver ? 0x80 : 0x00));
    b.operationMask = c.armClass ? 0xF0 : 0xE0;
    b.operation = c.operationFlags & b.operationMask;
    b.layoutMask = 0x3F;
    b.layout = c.layoutFlags & b.layoutMask;
    return b;
}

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
    // An SH77P chip's ROM may be 16, 8 or 4 KiB by the block layout chosen.
    const bool layoutRom = c.family == 0xE0 && (romKiB == 8 || romKiB == 4);
    if (!layoutRom) field("ROM KiB", romKiB, c.romSize / 1024);
    field("customerBlockSize", Word(block + 20), c.customerBlockSize);
    field("eepSize", Word(block + 22), c.eepSize);
    field("eepStartAddress", Long(block + 24), c.eepStart);
    field("customerBlockAddress", Word(block + 40) | (uint32_t{Word(block + 58)} << 16), c.customerBlockAddress);
    field("productBlockAddress", Word(block + 42) | (uint32_t{Word(block + 52)} << 16), c.productBlockAddress);
    field("optionBlockAddress", Long(block + 60), c.optionBlockAddress);
    field("fourthBlockAddress", Long(block + 76), c.fourthBlockAddress);
    const ChipBits bits = ChipBitsOf(c);
    field("modeFlags chip bits", block[11] & bits.modeMask, bits.mode);
    field("operationFlags chip bits", block[28] & bits.operationMask, bits.operation);
    field("layoutFlags chip bits", block[29] & bits.layoutMask, bits.layout);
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
