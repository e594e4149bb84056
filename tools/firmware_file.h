// Firmware files for the programmer units ("QLorSHX.FWR"): the layout the program loads
// (masked signature, minimum version, key word and the keyed ImageEnd and PayloadLength, the
// scramble table, the scrambled image, trailer and 32-bit sum), and the images the simulated
// units run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quilor::tools {

/// Image bytes per block (1024 unit addresses), and the most blocks a file can carry: the file
/// (4195 bytes beside the image) must stay within the program's 64 KiB firmware buffer.
inline constexpr size_t kFirmwareBlockBytes = 2048;
inline constexpr size_t kMaxFirmwareBlocks = 29;
inline constexpr size_t kFirmwareScrambleTableSize = 3290;

/// The random parts of a file: key word, the two unused words, the table, the trailer.
struct FirmwareNoise {
    uint16_t key = 0;
    uint16_t unused[2] = {0, 0};
    std::array<uint8_t, kFirmwareScrambleTableSize> table{};
    std::array<uint8_t, 876> trailer{};
};

/// Fresh random parts.
FirmwareNoise RandomFirmwareNoise();

/// True for a version text the file can carry: "V" and up to seven further printable characters.
bool IsFirmwareVersion(const std::string& version);

/// Builds a firmware file from a plain image (padded with 0xFF to whole blocks) and its version
/// text. Returns false with `error` set for an empty or oversized image, an image with data in the
/// fourth byte of a 4-byte group (never sent to a unit: FourthBytesCarryingData, the loader's rule,
/// over the padded image; the first offsets are named) or a bad version text.
bool MakeFirmwareFile(const std::vector<uint8_t>& image, const std::string& version,
                      const FirmwareNoise& noise, std::vector<uint8_t>& file, std::string& error);

/// The image a firmware file carries, read back by the tool's own layout (the inverse of
/// MakeFirmwareFile): its PayloadLength bytes descrambled. Nothing for a file with a wrong
/// signature or sum, or too short for its header and payload. It checks no more than that: the
/// simulated units compare what they receive with it, and the fuzz target what the program sends.
std::optional<std::vector<uint8_t>> ReadFirmwareImage(const std::vector<uint8_t>& file);

/// The image a simulated unit runs: `unitName` as a zero-ended text in the unit's program bytes
/// (the first three bytes of every 4-byte group, the fourth being 0), then a fill pattern, over
/// `blocks` blocks. A simulated unit that receives it announces itself with `unitName`.
std::vector<uint8_t> SimulatedUnitImage(const std::string& unitName, size_t blocks);

/// Writes `path` through a temporary file in the same folder; false with `error` on failure.
bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

/// Writes DIR/QLorSHX.FWR holding the image of simulated units named "Quilor200SH <version>, Sim".
bool WriteDemoFirmware(const std::string& dir, const std::string& version, std::string& error);

}  // namespace quilor::tools
