// The command packets sent to the units and the step starters that put a channel into the state
// of a step, arm it, write its status line and send its first packet.
#pragma once

#include <cstdint>

namespace quilor {

struct Bench;

/// Wire constants shared with the units' firmware.
inline constexpr uint8_t kResetGuard[5] = {'Q', 'R', 'S', 'T', 0xA5};
inline constexpr uint8_t kDownloadMask[2] = {0x5C, 0xA3};

inline constexpr uint8_t kCmdDownloadStart = 0x53;
inline constexpr uint8_t kCmdDownloadMain = 0x55;
inline constexpr uint8_t kCmdDownloadEep = 0x5A;
inline constexpr uint8_t kCmdDownloadDriver = 0x5F;
inline constexpr uint8_t kCmdReset = 0x8A;
inline constexpr uint8_t kCmdChipOperation = 0x93;
inline constexpr uint8_t kCmdProgramBlock = 0x95;
inline constexpr uint8_t kCmdWriteUserBlock = 0x96;
inline constexpr uint8_t kCmdWriteEep = 0x99;
inline constexpr uint8_t kCmdReadMain = 0x9B;
inline constexpr uint8_t kCmdReadCustomer = 0x9C;
inline constexpr uint8_t kCmdReadEep = 0x9D;

inline constexpr uint16_t kSubErase = 3;
inline constexpr uint16_t kSubBlankCheck = 5;
inline constexpr uint16_t kSubReadProduct = 55;
inline constexpr uint16_t kSubReadOption = 83;
inline constexpr uint16_t kSubReadPasswordRows = 85;
inline constexpr uint16_t kSubReadAddressRange = 121;

inline constexpr uint16_t kShortControlBlockSize = 96;
inline constexpr uint16_t kDownloadHeaderSize = 2048;

/// Writes the 96-byte short control block (control block bytes 0..79, then the secure-code area).
void ShortControlBlock(Bench& bench, uint8_t* destination);
/// Builds the 2048-byte job header of a stand-alone download into `destination`.
void BuildDownloadHeader(Bench& bench, uint8_t* destination);

// Builders: each writes the channel's PacketBuffer and sends it.
void SendDownloadStart(Bench& bench, int ch);
void SendDownloadMainBlock(Bench& bench, int ch);
void SendDownloadEep(Bench& bench, int ch);
void SendDriverHead(Bench& bench, int ch);
void SendReset(Bench& bench, int ch);
void SendChipOperation(Bench& bench, uint16_t subOperation, int ch);
void SendProgramBlock(Bench& bench, int ch);
void SendUserBlock(Bench& bench, int ch);
void SendWriteEep(Bench& bench, int ch);
void SendReadMainBlock(Bench& bench, int ch);
void SendReadCustomer(Bench& bench, int ch);
void SendReadEep(Bench& bench, int ch);
void SendReadAddressRange(Bench& bench, int ch);

// Step starters.
void StartDownload(Bench& bench, int ch);
void StartDownloadMain(Bench& bench, int ch);
void StartDownloadEep(Bench& bench, int ch);
void StartFlashDriver(Bench& bench, int ch);
void StartBlankCheck(Bench& bench, int ch);
void StartErase(Bench& bench, int ch);
void StartProgram(Bench& bench, int ch);
void StartWriteEep(Bench& bench, int ch);
void StartWriteUserBlock(Bench& bench, int ch);
void StartVerify(Bench& bench, int ch);
void StartVerifyEep(Bench& bench, int ch);
void StartReadMain(Bench& bench, int ch);
void StartReadEep(Bench& bench, int ch);
void StartReadCustomer(Bench& bench, int ch);
void StartReadProduct(Bench& bench, int ch);
void StartReadOption(Bench& bench, int ch);
void StartReadPasswordRows(Bench& bench, int ch);

/// The download is complete on channel `ch`: counted, finished, logged, the unit reset.
void FinishDownload(Bench& bench, int ch);
/// "Do Programmer Reset": the reset command on every channel.
void DoProgrammerReset1Click(Bench& bench);

}  // namespace quilor
