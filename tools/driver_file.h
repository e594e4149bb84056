// Flash-driver files for the ARM-class chips: the layout the program loads (tag, body checksum
// and length, key, section table, body, tail) with everything from offset 32 on scrambled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilor::tools {

inline constexpr uint8_t kDriverMask = 0x6B;
inline constexpr size_t kDriverHeadSize = 64;      // header before the body
inline constexpr size_t kDriverTailSize = 40;      // unused bytes after the body
inline constexpr size_t kDriverFileLimit = 16384;  // the program's driver image

/// The five section-table entries, in table order.
enum class SectionName { Blank, Unused, Erase, Program, Write };
inline constexpr size_t kSectionCount = 5;

/// A section as given to the tool: offset counted from the start of the body, and length.
struct SectionSpec {
    uint32_t offset = 0;
    uint32_t length = 0;
};
using SectionSpecs = std::array<SectionSpec, kSectionCount>;

/// "blank", "unused", "erase", "program" or "write".
std::optional<SectionName> SectionByName(std::string_view name);

/// Builds a driver file from its body. Returns false with `error` set when the file would not fit
/// the program's 16 KiB image or a section lies outside the body.
bool MakeDriverFile(const std::vector<uint8_t>& body, const SectionSpecs& sections,
                    const std::array<uint8_t, 16>& key, std::vector<uint8_t>& file, std::string& error);

/// A key of 16 random bytes.
std::array<uint8_t, 16> RandomDriverKey();

/// Writes test drivers under the three driver file names into `dir`, each with small sections for
/// blank check, erase, program and write.
bool WriteDemoDrivers(const std::string& dir, std::string& error);

}  // namespace quilor::tools
