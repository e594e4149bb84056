// The encrypted stand-alone download: the job of a package goes to the units in scrambled packets
// (header 0x63, main data 0x65, EEP data 0x6A) whose data pieces only a unit holding the package's
// programmer name and description can unscramble.
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

inline constexpr uint8_t kCmdEncryptedHeader = 0x63;
inline constexpr uint8_t kCmdEncryptedMain = 0x65;
inline constexpr uint8_t kCmdEncryptedEep = 0x6A;
inline constexpr uint16_t kEncryptedHeaderLength = 4096;
inline constexpr uint16_t kEncryptedDataLength = 6144;

/// Crc16 of a 64-byte area holding the name (bytes 0..15) and the description (16..63), zero
/// elsewhere; 0 when both are empty.
uint16_t ComputeDownloadKey(const std::string& name, const std::string& description);

/// Builds the encrypted header packet of the current job in the channel's PacketBuffer and sends it.
void SendEncryptedHeader(Bench& bench, int ch);
/// Builds the encrypted data packet of block `block` (KiB from the image start) of the main image
/// (`command` 0x65) or the EEP image (0x6A) and sends it.
void SendEncryptedData(Bench& bench, uint8_t command, uint16_t block, int ch);

/// The encrypted job on one channel, first step (state 4).
void StartEncryptedDownload(Bench& bench, int ch);
/// Replies in states 4, 8 and 10.
void OnEncryptedDownloadReply(Bench& bench, uint8_t s, int ch);

/// Menu item "加密下载": the encrypted download on every idle connected unit.
void EncryptDownLoadClick(Bench& bench);

}  // namespace quilor
