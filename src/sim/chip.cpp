// Geometry from a control block and the simulated chip's memory operations.
#include "sim/chip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quilor::sim {

namespace {
// Reads a chip's geometry from raw control block bytes and puts the simulated memories into known
// states. Word and Long join little-endian fields byte by byte, so neither alignment nor the
// host's byte order matters. The contents come from fixed formulas, so they can be computed again
// for a given unit.
uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Long(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

ChipGeometry ChipGeometry::FromControlBlock(const uint8_t* block) {
    ChipGeometry g;
    g.chipClass = block[1];
    g.family = block[2];
    g.subFamily = block[3];
    g.modeFlags = block[11];
    g.romKiB = Word(block + 16);
    g.customerSize = Word(block + 20);
    g.eepSize = Word(block + 22);
    g.operationFlags = block[28];
    g.actualDataSize = Long(block + 48);
    return g;
}

void ChipMemory::SetFactoryContent(int unitNumber) {
    char text[40];
    const int n = std::snprintf(text, sizeof text, "QUILOR SIM UNIT %02d PRODUCT", unitNumber);
    product.fill(0);
    // Unit 1's text has 26 characters; it is copied without its closing zero, and bytes 26 to 31
    // stay 0 from the fill above.
    std::memcpy(product.data(), text, static_cast<size_t>(std::min<int>(n, 32)));
    for (size_t i = 32; i < product.size(); ++i)
        product[i] = static_cast<uint8_t>((i * 13 + static_cast<size_t>(unitNumber)) & 0xFF);
    passwordRows[0] = 0x5A;
    passwordRows[1] = static_cast<uint8_t>(unitNumber);
    for (size_t i = 2; i < passwordRows.size(); ++i)
        passwordRows[i] = static_cast<uint8_t>(0x10 * static_cast<size_t>(unitNumber) + i);
}

// Bit 0 is forced on: flash byte 1 becomes (7 & 0xFE) | 1 = 7.
void ChipMemory::FillWritten() {
    // Never zero, so every byte counts as written.
    for (size_t i = 0; i < flash.size(); ++i) flash[i] = static_cast<uint8_t>(((i * 7) & 0xFE) | 1);
    for (size_t i = 0; i < eep.size(); ++i) eep[i] = static_cast<uint8_t>(((i * 5) & 0xFE) | 1);
}

// product and passwordRows keep their factory content.
void ChipMemory::Erase() {
    std::fill(flash.begin(), flash.end(), 0);
    eep.fill(0);
    customer.fill(0);
    optionBlock.fill(0);
    isProtected = false;
}

}  // namespace quilor::sim
