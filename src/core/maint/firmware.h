// Firmware upgrade of the programmer units: the firmware file "QLorSHX.FWR" (signature, minimum
// version, scrambled image, trailer sum), the block and end commands 0xB7 and 0xBD, and the
// per-channel upgrade that the identification, the menu and the time-out handling start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

/// The rule of firmware images, the same for the loader and for the tool that makes firmware files:
/// a unit is never sent the fourth byte of a 4-byte group, so it must be 0, except in the run of
/// 0xFF bytes that ends the image (erased flash, as the padding of the last block is). Returns how
/// many fourth bytes of `image` break the rule and writes the first of their offsets into `first`
/// (as many as it holds).
size_t FourthBytesCarryingData(std::span<const uint8_t> image, std::span<size_t> first);

/// Reads and checks a firmware file; sets FirmwareValid, MinimumFirmwareVersion, ImageEnd and the
/// image. A file that cannot be opened is invalid without a word (the start-up reports it); any
/// other refused file gets a memo line naming it and why: a wrong signature or sum, a file too
/// short for its own contents, an ImageEnd that gives no block or more than the image holds, a
/// block count that disagrees with PayloadLength ((BlockTotal − 1) × 2048 < PayloadLength ≤
/// BlockTotal × 2048), a version text of "V" without printable characters after it, an image with
/// data in the fourth byte of a group (FourthBytesCarryingData; the first offsets are named). The
/// image keeps the payload and, past it, 0xFF (as the tool pads the last block): no byte of the
/// file's header, table or trailer is ever sent.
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

/// The device search cuts off the upgrade running on channel `ch`: it ends as a failure, with the
/// memo line "Firmware 1 Upgrade Failed! The device search cut it off at block N of M." and a failed
/// result record (kResultCutOff), as every command a search cuts off.
void FirmwareUpgradeCutOff(Bench& bench, int ch);

/// "Do Firmware Upgrade": reloads the file and upgrades every connected unit.
void DoFirmwareUpgrade1Click(Bench& bench);

/// True while an upgrade runs or the re-search after the upgrades is still to come.
bool FirmwareWorkPending(const Bench& bench);

/// True when the unit's version text `version` is older than `minimum`. The number right after the
/// "V" is compared as a number ("V9.9" < "V10.0"); when both carry the same one, the texts after
/// it are compared byte by byte over the length of the unit's text, the minimum zero-padded
/// ("V1.05" < "V1.1", "V1.0" is not older than "V1.05"). When either carries no such number, the
/// whole texts are compared that way.
bool VersionIsOlder(const std::string& version, const std::string& minimum);

}  // namespace quilor
