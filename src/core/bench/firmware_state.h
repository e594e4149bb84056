// The firmware file's layout and what the Bench keeps of the firmware: the file as loaded and
// checked, and each channel's upgrade. The upgrade itself: core/maint/firmware.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quilor {

/// File layout: header, table, scrambled payload, trailer, 32-bit sum.
inline constexpr size_t kFirmwareImageSize = 65536;
inline constexpr size_t kFirmwareTableOffset = 25;
inline constexpr size_t kFirmwareTableSize = 3290;
inline constexpr size_t kFirmwareTableSpan = 4096;  // the table is addressed as 4096 entries
inline constexpr size_t kFirmwarePayloadOffset = kFirmwareTableOffset + kFirmwareTableSize;  // 3315
inline constexpr size_t kFirmwareTrailerSize = 876;
inline constexpr uint32_t kFirmwareImageBase = 4096;
/// One block carries 2048 image bytes, which the unit counts as 1024 addresses.
inline constexpr size_t kFirmwareBlockBytes = 2048;
inline constexpr size_t kFirmwareMaxBlocks = kFirmwareImageSize / kFirmwareBlockBytes;  // 32
inline constexpr uint16_t kFirmwareBlockLength = 4128;  // L of the block command

/// The firmware file as loaded and checked.
struct FirmwareFile {
    /// The file as read, then descrambled there and checked before anything of it is taken over.
    std::array<uint8_t, kFirmwareImageSize> FileBuffer{};
    /// The accepted file's image: its payload, then 0xFF (erased flash) to the end.
    std::array<uint8_t, kFirmwareImageSize> FirmwareImage{};
    std::array<uint8_t, kFirmwareTableSpan> FirmwareTable{};
    uint16_t ImageEnd = 0;
    uint16_t PayloadLength = 0;
    /// The memo line that refused the last file read ("Firmware file "…" refused: …"); empty when
    /// it was accepted or could not be opened.
    std::string Refusal;
};

/// How the last upgrade of a channel went.
enum class UpgradeOutcome : uint8_t { None, Running, Completed, Failed };

/// Per-channel bookkeeping of an upgrade beyond the channel table.
struct FirmwareChannel {
    UpgradeOutcome outcome = UpgradeOutcome::None;
    uint16_t failedBlocks = 0;      // blocks answered with a failure status or a bad checksum
    uint16_t firstFailedBlock = 0;  // the first of them
    uint8_t firstFailure = 0;       // and its status
    bool olderFirmware = false;     // the last identification found firmware older than the file's
    /// An upgrade was started since the operator's last search: the re-search after the upgrades
    /// does not start another one by itself, so a unit that keeps old firmware is not upgraded
    /// over and over.
    bool attempted = false;
};

}  // namespace quilor
