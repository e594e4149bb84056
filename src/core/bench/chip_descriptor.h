// One record of the chip catalogue (src/core/chips/chips.json): everything the program knows about
// a target chip.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quilor {

/// The option editor window that serves a chip (None: the option word is edited as text only).
enum class OptionEditor : uint8_t {
    None,
    TOpt081SetForm,
    TOpt081ASetForm,
    TOptSet082xForm,
    TOptSet083xForm,
    TOptSet084xForm,
    TOptionSet1611Fm,
    TOptionSet1617Fm,
    TOptionSet161AFm,
    TOptionSet166AFm,
    TOptionSet6442Fm,
    TOptionSet326Fm,
    TOptionSet3213Fm,
    TOptSet328xFm,
    TOptSet329xFm,
    TOptSet642xFm,
    TOptionSet6481Fm,
    TOptionSet6484Fm,
    TOptionSet649Fm,
    TOptionSet6413Fm,
    TOptSet701xFm,
    TOptSet9476xFRM,
    TOptSet940xFm,
    TOptSetMCF8xFm,
    TOptionSetP16xFm,
    TSH69PxxForm,
    TSH32F26xOpbFM,
    TSH33F205xOpbFM,
    TSH30F98xOpbFM,
};

enum class InterfaceVoltage : uint8_t { V3_3, V5_0 };

/// Named bits of the three flag bytes.
namespace flagbits {
inline constexpr uint8_t kHasUltraSecurityBits = 0x01;  // operationFlags bit 0
inline constexpr uint8_t kHasSspBits = 0x02;            // operationFlags bit 1
inline constexpr uint8_t kLargeFlash = 0x40;            // operationFlags bit 6
inline constexpr uint8_t kCustomerAtEndOfFlash = 0x01;  // layoutFlags bit 0
inline constexpr uint8_t kEepAfterRom = 0x08;           // layoutFlags bit 3
inline constexpr uint8_t kReEnter = 0x40;               // layoutFlags bit 6
}  // namespace flagbits

struct ChipDescriptor {
    std::string name;
    uint8_t seriesIndex = 0;
    uint8_t familyCode = 0;
    uint8_t subFamilyCode = 0;
    uint32_t romSize = 0;
    uint16_t eepSize = 0;
    bool isArm = false;
    bool isOtp = false;
    bool hasPasswordRows = false;
    bool blankIsZero = true;
    bool needsFlashDriver = false;
    uint16_t customerBlockSize = 0;
    uint16_t customerTransferSize = 0;
    uint32_t customerBlockAddress = 0;
    uint32_t productBlockAddress = 0;
    uint32_t optionBlockAddress = 0;
    uint32_t fourthBlockAddress = 0;
    uint32_t eepStartAddress = 0;
    uint32_t eepEndAddress = 0;
    uint8_t optionByteCount = 0;
    uint16_t optionOffset = 0;
    uint8_t sectorCount = 0;
    uint16_t protectionOffset = 0;
    uint16_t secureCodeOffset = 0;
    uint8_t modeFlags = 0;
    uint8_t operationFlags = 0;
    uint8_t layoutFlags = 0;
    uint8_t defaultTck = 10;
    uint16_t powerOnDelay = 0;
    uint16_t serialNumberOffset = 0;
    uint16_t customerIdOffset = 0;
    uint16_t constantWordA = 0;
    uint16_t constantWordB = 0;
    InterfaceVoltage interfaceVoltage = InterfaceVoltage::V5_0;
    std::array<uint8_t, 4> defaultOptionBytes{};
    std::array<uint8_t, 4> defaultOptionBytesHigh{};
    OptionEditor optionEditor = OptionEditor::None;
    /// The flash-driver file an ARM-class chip is programmed through, by its name in the program
    /// folder ("" when none).
    std::string flashDriver;

    bool customerAtEndOfFlash() const { return (layoutFlags & flagbits::kCustomerAtEndOfFlash) != 0; }
    bool eepAfterRom() const { return (layoutFlags & flagbits::kEepAfterRom) != 0; }
    /// The customer block is the top of the main flash (SH77P chips, or 8051-class chips with
    /// customerAtEndOfFlash).
    bool customerInMainFlash() const {
        return familyCode == 0xE0 || (familyCode < 0xA0 && customerAtEndOfFlash());
    }
};

}  // namespace quilor
