// The simulated chip in a unit's socket: its memories and protection, and the geometry a unit
// learns from the control block of each command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quilor::sim {

/// Chip values read from a control block (little-endian fields of the 128-byte record).
struct ChipGeometry {
    uint8_t chipClass = 0;        // byte 1
    uint8_t family = 0;           // byte 2
    uint8_t subFamily = 0;        // byte 3
    uint8_t modeFlags = 0;        // byte 11
    uint16_t romKiB = 0;          // bytes 16..17
    uint16_t customerSize = 0;    // bytes 20..21
    uint16_t eepSize = 0;         // bytes 22..23
    uint8_t operationFlags = 0;   // byte 28
    uint32_t actualDataSize = 0;  // bytes 48..51

    /// Reads the fields from the first 96 bytes of a control block.
    static ChipGeometry FromControlBlock(const uint8_t* block);

    bool isArm() const { return family == 0xA0 || family == 0xA1 || family == 0xA4; }
    bool isOtp() const { return family == 0xE0 || family == 0xE2; }
    bool needsFlashDriver() const { return (modeFlags & 0x80) != 0; }
    bool writesEep() const { return (operationFlags & 0x04) != 0 && eepSize > 0; }
    /// Main flash the unit programs: the ROM size rounded up to whole 4 KiB blocks, because the
    /// program always sends whole blocks (an 8128-byte chip has a ROM size of 7 KiB).
    size_t flashBytes() const { return (static_cast<size_t>(romKiB) + 3) / 4 * 4 * 1024; }
    /// EEPROM bytes that exist on the chip (the unit's EEPROM store holds at most 4096).
    size_t eepBytes() const { return eepSize < 4096 ? eepSize : 4096; }
};

/// The memories of the chip in the socket. Blank is 0x00 for every chip of the catalogue.
struct ChipMemory {
    static constexpr size_t kFlashCapacity = 1024 * 1024;
    static constexpr size_t kEepCapacity = 4096;
    static constexpr size_t kCustomerCapacity = 2048;
    static constexpr size_t kOptionBlockCapacity = 1024;
    static constexpr size_t kProductSize = 256;
    static constexpr size_t kPasswordRowsSize = 34;

    std::vector<uint8_t> flash = std::vector<uint8_t>(kFlashCapacity, 0);
    std::array<uint8_t, kEepCapacity> eep{};
    std::array<uint8_t, kCustomerCapacity> customer{};
    std::array<uint8_t, kOptionBlockCapacity> optionBlock{};
    std::array<uint8_t, kProductSize> product{};            // factory content, read only
    std::array<uint8_t, kPasswordRowsSize> passwordRows{};  // factory content, read only
    bool isProtected = false;

    /// Factory content of the read-only blocks, different for every unit number.
    void SetFactoryContent(int unitNumber);
    /// Fills main flash and EEPROM with non-blank data (a chip programmed before).
    void FillWritten();
    /// Erases everything the unit can erase and lifts the protection.
    void Erase();
};

}  // namespace quilor::sim
