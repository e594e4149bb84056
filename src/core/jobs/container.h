// The one container of projects ("*.ptv") and encrypted packages ("*.ecf"): a header of the job's
// chip values and checksums, for packages a key block with the programmer identity, a table of
// random mask bytes, and the "CFG", "MFM" and "EEP" sections (the stored job header, the main
// image and the EEP image), closed by a 32-bit byte sum over everything before it. Every byte is
// lightly scrambled with mask bytes stored in the file and fixed field keys; none of it depends on
// a secret outside the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bench/texts.h"

namespace quilor {

struct Bench;

/// Result codes of ReadContainer.
namespace containercode {
inline constexpr int kOk = 0;
inline constexpr int kWrongMagic = 5;
inline constexpr int kBadConfigTag = 10;
inline constexpr int kBadMainTag = 13;
inline constexpr int kBadEepTag = 15;
inline constexpr int kBadSum = 16;
}  // namespace containercode

/// Fixed values writer and reader agree on.
namespace containerformat {
inline constexpr char kProjectMagic[] = "Tarvex";
inline constexpr char kPackageMagic[] = "ROVEDU";
inline constexpr uint8_t kFormatByte = 2;
inline constexpr uint8_t kProductCode = 51;
inline constexpr char kProductName[] = "Quilor200SH";
inline constexpr size_t kHeaderSize = 354;
inline constexpr size_t kProjectMaskSize = 2049;
inline constexpr size_t kPackageMaskSize = 2327;
inline constexpr size_t kTrailerSize = 256;
/// Field keys: the three name fields of the header and the three section tags.
inline constexpr uint8_t kNameFieldKey = 0xF9;
inline constexpr uint8_t kConfigTagKey = 0xA6;
inline constexpr uint8_t kMainTagKey = 0xB3;
inline constexpr uint8_t kEepTagKey = 0xC1;
/// Key block: the constants mixed into the two version bytes, and the replacements of a zero
/// draw of the first mask byte pair of the name and description texts.
inline constexpr uint8_t kVersionKeyLow = 0x5E;
inline constexpr uint8_t kVersionKeyHigh = 0x93;
inline constexpr uint8_t kTextMaskK1 = 0x71;
inline constexpr uint8_t kTextMaskK2 = 0x2E;
/// Flag byte bits.
inline constexpr uint8_t kFlagSerialDecimal = 0x01;
inline constexpr uint8_t kFlagOtp = 0x10;
inline constexpr uint8_t kFlagPasswordRows = 0x20;
inline constexpr uint8_t kFlagBlankIsZero = 0x40;
inline constexpr uint8_t kFlagEncrypted = 0x80;
/// The largest file a reader takes: a whole main image and EEP image with their random bytes,
/// plus the fixed parts, with room to spare.
inline constexpr size_t kMaxContainerSize = 4u << 20;
}  // namespace containerformat

/// The messages of the result codes.
inline constexpr const char* kContainerOpenSuccess = TrNoop("core/jobs", "Project File Open Success!");
inline constexpr const char* kContainerWrongMagic = TrNoop("core/jobs", "Not Valid Tarvex Project File!");
inline constexpr const char* kContainerCorrupted = TrNoop("core/jobs", "Project File Data Has Been Corrupted!");

/// The identity check value C of a package: Crc8 over the characters of the name, description
/// and password, in that order, starting from 0.
uint8_t IdentityCheck(const std::string& name, const std::string& description, const std::string& password);

/// The container bytes of the current job, of the kind `EncryptedJob` selects, with `flags` as
/// its flag byte. The stored job header is the one a download would send now.
std::vector<uint8_t> BuildContainer(Bench& bench, uint8_t productCode, uint8_t flags);

/// Writes the container of the current job to `path`, replacing the file whole. Throws CoreError
/// when the file cannot be written (an existing file is then left as it was).
void WriteContainer(Bench& bench, const std::string& path, uint8_t productCode, uint8_t flags);

/// Reads a container of the kind `EncryptedJob` selects (`encrypted`) and returns its result
/// code, with the code's message in the memo (and in a box unless the unattended download runs),
/// after a memo line for each value it was refused for.
/// Only a file that passes every check changes the program: its header values, identity, stored
/// job header and images are then taken over. A damaged file leaves everything as it was. Throws
/// CoreError when the file cannot be read.
int ReadContainer(Bench& bench, const std::string& path, bool encrypted);
/// ReadContainer over bytes already read (no message, no exception). `why` gets a line for every
/// value the file was refused for (sizes that disagree with each other or with the chip, a
/// package binding no unit could match); structural damage (magic, tags, sum) gives none.
int ReadContainerBytes(Bench& bench, const std::vector<uint8_t>& file, bool encrypted,
                       std::vector<std::string>* why = nullptr);

/// Puts the control block of the stored job header back into the program's values, and its
/// customer bytes into CustomerBuffer.
void RestoreSettings(Bench& bench);
/// Sets the settings controls from the program's values (the reverse of GatherSettings).
void ShowSettings(Bench& bench);

}  // namespace quilor
