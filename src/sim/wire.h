// The units' own copies of the wire constants: command codes, result codes, status-report
// stages, the identify probe and the fixed bytes a unit's firmware shares with the program.
#pragma once

#include <array>
#include <cstdint>

namespace quilor::sim {

/// Microseconds on the simulator's clock (any fixed origin).
using SimTime = uint64_t;

// Wire speed: 1,000,000 baud, 8 data bits, no parity, 2 stop bits = 11 bits per byte.
inline constexpr SimTime kByteTimeUs = 11;

inline constexpr char kFamilyName[] = "Quilor200SH";
inline constexpr char kDefaultUnitName[] = "Quilor200SH V1.20, Sim";
/// The name a unit announces while its loader waits for firmware.
inline constexpr char kUpgradeOnlyName[] = "Quilor200XXX-XX";

/// The identify probe as it arrives, delimiters included.
inline constexpr std::array<uint8_t, 10> kIdentifyProbe = {0xC0, 0xA3, 0xA5, 0x35, 0xC0,
                                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::array<uint8_t, 3> kIdentifyTag = {0xA3, 0xA5, 0x35};
/// Offset of the unit name inside the identify reply.
inline constexpr size_t kUnitNameOffset = 28;

/// Bytes 1..5 of the reset command.
inline constexpr std::array<uint8_t, 5> kResetGuard = {'Q', 'R', 'S', 'T', 0xA5};
/// Bytes 1..5 of the programmer-name write and query.
inline constexpr std::array<uint8_t, 5> kNameGuard = {'Q', 'P', 'N', 'M', 0x3C};
/// The download-start scramble: data byte 2i ^= R low ^ [0], byte 2i+1 ^= R high ^ [1].
inline constexpr std::array<uint8_t, 2> kDownloadMask = {0x5C, 0xA3};
/// Bytes 1..5 of the firmware end command.
inline constexpr std::array<uint8_t, 5> kFirmwareEndGuard = {'Q', 'F', 'W', 'E', 0x5A};
/// The driver-file scramble byte.
inline constexpr uint8_t kDriverMask = 0x6B;
/// Tag of a job header and of a flash-driver file.
inline constexpr std::array<uint8_t, 4> kJobTag = {'H', 'S', 'Z', 'W'};
inline constexpr std::array<uint8_t, 8> kDriverTag = {'T', 'V', 'F', 'L', 'S', 'D', 'R', 'V'};

/// Sizes of the pieces a command carries.
inline constexpr size_t kHeaderSize = 8;
inline constexpr size_t kShortControlBlockSize = 96;
inline constexpr size_t kBlockSize = 4096;
inline constexpr size_t kJobHeaderSize = 2048;
inline constexpr size_t kDriverHeadSize = 2048;
inline constexpr size_t kDataCommandSize = kShortControlBlockSize + kBlockSize;  // 4192
inline constexpr size_t kFirmwareBlockSize = 4128;
inline constexpr size_t kEncryptedHeaderSize = 4096;  // random bytes, then the job header xor them
inline constexpr size_t kEncryptedDataSize = 6144;    // 512 random, 4096 data, 1536 pad
inline constexpr size_t kNameWriteSize = 256;
inline constexpr size_t kNameQuerySize = 8;
inline constexpr size_t kProgrammerNameSize = 16;
inline constexpr size_t kProgrammerDescriptionSize = 48;

namespace cmd {
inline constexpr uint8_t kDownloadStart = 0x53;
inline constexpr uint8_t kEncryptedHeader = 0x63;
inline constexpr uint8_t kEncryptedMain = 0x65;
inline constexpr uint8_t kEncryptedEep = 0x6A;
inline constexpr uint8_t kNameQuery = 0x7C;
inline constexpr uint8_t kNameWrite = 0x7D;
inline constexpr uint8_t kDownloadMain = 0x55;
inline constexpr uint8_t kDownloadEep = 0x5A;
inline constexpr uint8_t kDownloadDriver = 0x5F;
inline constexpr uint8_t kReset = 0x8A;
inline constexpr uint8_t kChipOperation = 0x93;
inline constexpr uint8_t kProgramBlock = 0x95;
inline constexpr uint8_t kWriteUserBlock = 0x96;
inline constexpr uint8_t kWriteEep = 0x99;
inline constexpr uint8_t kReadMain = 0x9B;
inline constexpr uint8_t kReadCustomer = 0x9C;
inline constexpr uint8_t kReadEep = 0x9D;
inline constexpr uint8_t kFirmwareBlock = 0xB7;
inline constexpr uint8_t kFirmwareEnd = 0xBD;
inline constexpr uint8_t kStatusReport = 0xFD;
}  // namespace cmd

/// Sub-operations of the chip-operation command (parameter bytes 1..2).
namespace subop {
inline constexpr uint16_t kErase = 3;
inline constexpr uint16_t kBlankCheck = 5;
inline constexpr uint16_t kReadProduct = 55;
inline constexpr uint16_t kReadOption = 83;
inline constexpr uint16_t kReadPasswordRows = 85;
inline constexpr uint16_t kReadAddressRange = 121;
}  // namespace subop

/// The unit's one-byte result codes.
namespace result {
inline constexpr uint8_t kOk = 0;
inline constexpr uint8_t kDone = 6;
inline constexpr uint8_t kWriteProtected = 16;
inline constexpr uint8_t kReadProtected = 19;
inline constexpr uint8_t kNotErased = 21;
inline constexpr uint8_t kPacketError = 32;
inline constexpr uint8_t kChecksumError = 35;
inline constexpr uint8_t kUnknownCommand = 37;
inline constexpr uint8_t kFlashError = 44;
inline constexpr uint8_t kVerifyError = 49;
inline constexpr uint8_t kChipChecksum = 52;  // encrypted main data that does not sum to its header
inline constexpr uint8_t kWrongChipType = 54;
inline constexpr uint8_t kUnknownChip = 56;  // a control block whose chip values match no chip the unit knows
inline constexpr uint8_t kExecutionError = 69;
inline constexpr uint8_t kWrongProgrammer = kExecutionError;  // an encrypted job for another unit name
inline constexpr uint8_t kFlashSizeMismatch = 81;
inline constexpr uint8_t kAddressOutOfRange = 85;
}  // namespace result

/// The area byte that follows result 21 of a blank check.
namespace area {
inline constexpr uint8_t kBoth = 21;
inline constexpr uint8_t kMainOnly = 3;
inline constexpr uint8_t kEepOnly = 5;
}  // namespace area

/// Stage codes of the status report of a unit working alone.
namespace stage {
inline constexpr uint8_t kInitInterface = 0x10;
inline constexpr uint8_t kBlankCheck = 0x20;
inline constexpr uint8_t kErase = 0x30;
inline constexpr uint8_t kMainProgram = 0x40;
inline constexpr uint8_t kCustomerProgram = 0x4A;
inline constexpr uint8_t kEepProgram = 0x50;
inline constexpr uint8_t kMainVerify = 0x70;
inline constexpr uint8_t kEepVerify = 0x80;
inline constexpr uint8_t kOptionProgram = 0xA0;
inline constexpr uint8_t kCompletion = 0xF0;
}  // namespace stage

}  // namespace quilor::sim
