// Firmware upgrade of the programmer units: the firmware file "QLorSHX.FWR" (signature, minimum
// version, scrambled image, trailer sum), the block and end commands 0xB7 and 0xBD, and the
// per-channel upgrade that the identification, the menu and the time-out handling start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bench/firmware_state.h"

namespace quilor {

struct Bench;

inline constexpr const char* kFirmwareFileName = "QLorSHX.FWR";

/// Wire and file constants shared with the tool that makes firmware files and with the units.
inline constexpr uint8_t kSignatureMask = 0xA5;
inline constexpr uint8_t kFirmwareEndGuard[5] = {'Q', 'F', 'W', 'E', 0x5A};
inline constexpr uint8_t kCmdFirmwareBlock = 0xB7;
inline constexpr uint8_t kCmdFirmwareEnd = 0xBD;

/// The number of blocks an upgrade sends for `imageEnd`: (imageEnd - 4096) / 1024 + 1.
int FirmwareBlockCount(uint16_t imageEnd);

/// Reads and checks a firmware file; sets FirmwareValid, MinimumFirmwareVersion, ImageEnd and the
/// image. A file that is too short for its own contents, or whose ImageEnd gives no block or more
/// blocks than the image holds, is refused with a memo line; a wrong signature or sum silently.
void LoadFirmwareFile(Bench& bench, const std::string& path);

/// Starts (or restarts from block 0) the upgrade of channel `ch`; nothing without a valid file.
void StartFirmwareUpgrade(Bench& bench, int ch);
/// The reply to a firmware block arrived with status `s`: the next block, or the end.
void ContinueFirmwareUpgrade(Bench& bench, uint8_t s, int ch);
/// Builds and sends firmware block `block` on channel `ch`.
void SendFirmwareBlock(Bench& bench, int block, int ch);
/// Builds and sends the end command on channel `ch`.
void SendFirmwareEnd(Bench& bench, int ch);
/// The upgrade of channel `ch` timed out for good (its restart is spent): it no longer counts as
/// running, so the re-search after the other upgrades is not held up.
void FirmwareUpgradeTimedOut(Bench& bench, int ch);

/// "Do Firmware Upgrade": reloads the file and upgrades every connected unit.
void DoFirmwareUpgrade1Click(Bench& bench);

/// True while an upgrade runs or the re-search after the upgrades is still to come.
bool FirmwareWorkPending(const Bench& bench);

/// True when the unit's version text `version` is older than `minimum`. Both are compared by the
/// numbers they carry ("V9.0" < "V10.0" < "V10.1"), missing numbers counting as 0; when either
/// carries no number, byte by byte over the length of `version`.
bool VersionIsOlder(const std::string& version, const std::string& minimum);

}  // namespace quilor
