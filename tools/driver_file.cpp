// Builder of flash-driver files and the demo drivers.
#include "driver_file.h"
#include "firmware_file.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "core/wire/checksums.h"

namespace quilor::tools {

namespace {
// Stores the low 16 bits with the low byte first, so 0x1234 becomes 34 12, and drops higher bits
// silently. There is no bounds check: at + 1 must lie inside v.
void PutWord(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    v[at] = static_cast<uint8_t>(value & 0xFF);
    v[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
}  // namespace

// Matching is exact and case-sensitive; "Erase" gives nullopt. The enum value found doubles as the
// index into SectionSpecs.
std::optional<SectionName> SectionByName(std::string_view name) {
    if (name == "blank") return SectionName::Blank;
    if (name == "unused") return SectionName::Unused;
    if (name == "erase") return SectionName::Erase;
    if (name == "program") return SectionName::Program;
    if (name == "write") return SectionName::Write;
    return std::nullopt;
}

bool MakeDriverFile(const std::vector<uint8_t>& body, const SectionSpecs& sections,
                    const std::array<uint8_t, 16>& key, std::vector<uint8_t>& file, std::string& error) {
    const size_t n = body.size();
    // With 64 head bytes and 40 tail bytes the largest body is 16380 - 100 = 16280 bytes. This
    // also keeps lengths and file offsets within the 16-bit words of the header.
    if (n == 0 || n + kDriverHeadSize + kDriverTailSize > kDriverFileLimit) {
        error = "the body must be 1.." +
                std::to_string(kDriverFileLimit - kDriverHeadSize - kDriverTailSize) + " bytes";
        return false;
    }
    for (const SectionSpec& s : sections) {
        // The offset is tested first so that n - s.offset cannot wrap. A section with length 0
        // passes whatever its offset, since its table entry is written as 0, 0.
        if (s.length > 0 && (s.offset > n || s.length > n - s.offset)) {
            error = "a section lies outside the body";
            return false;
        }
    }
    // The zero fill matters: header bytes not set below, and the whole tail, rely on it before
    // scrambling.
    file.assign(n + kDriverHeadSize + kDriverTailSize, 0);
    const char tag[] = "TVFLSDRV";
    for (size_t i = 0; i < 8; ++i) file[i] = static_cast<uint8_t>(tag[i]);
    // The checksum covers the plain body, so a reader has to descramble before comparing. The n ==
    // 0 refusal above keeps n - 1 from wrapping.
    PutWord(file, 10, Crc16(body.data(), 0, static_cast<uint32_t>(n - 1)));
    PutWord(file, 12, static_cast<uint32_t>(n));
    for (size_t i = 0; i < 16; ++i) file[16 + i] = key[i];
    for (size_t k = 0; k < kSectionCount; ++k) {
        // Table entries are offsets into the file; an empty section stays 0, 0.
        const SectionSpec& s = sections[k];
        // Entry k holds the file offset at 32 + 4k and the length at 34 + 4k. An erase section (k
        // = 2) of {320, 600} puts 384 at byte 40 and 600 at byte 42.
        PutWord(file, 32 + 4 * k, s.length > 0 ? static_cast<uint32_t>(kDriverHeadSize + s.offset) : 0);
        PutWord(file, 34 + 4 * k, s.length);
    }
    // The body must be in place before the loop below, which scrambles in place.
    std::copy(body.begin(), body.end(), file.begin() + kDriverHeadSize);
    // Every byte from 32 on: row r = (j - 32) / 16, column i: XOR mask, row number and key byte.
    for (size_t j = 32; j < file.size(); ++j) {
        const size_t r = (j - 32) / 16;
        const size_t i = (j - 32) % 16;
        // For j = 100 the row is 4 and the column 4, so the byte is XORed with 0x6B ^ 4 ^ key[4].
        // The row number counts modulo 256. Bytes 0 to 31 stay plain, so the key can be read
        // first, and the same XOR restores the data.
        file[j] ^= static_cast<uint8_t>(kDriverMask ^ (r & 0xFF) ^ key[i]);
    }
    return true;
}

// Each call draws a new key, so building the same body twice normally gives files that differ from
// byte 16 on.
std::array<uint8_t, 16> RandomDriverKey() {
    std::random_device device;
    std::array<uint8_t, 16> key{};
    for (auto& b : key) b = static_cast<uint8_t>(device() & 0xFF);
    return key;
}

// Stops at the first driver that cannot be built or written; those already written stay in the
// folder.
bool WriteDemoDrivers(const std::string& dir, std::string& error) {
    struct Demo {
        const char* file;
        const char* label;
    };
    static constexpr Demo kDemos[] = {
        {"TVDRVSH260x.WDR", "SH32F2/SH33F280"},
        {"TVDRVSH205D.WDR", "SH33F205"},
        {"TVDRVSH982x.WDR", "SH30F9"},
    };
    // Small sections, so that every command with its section stays far below the packet limit.
    SectionSpecs sections{};
    // The sections end at 320, 920, 1440 and 1824, so they neither overlap nor pass the 1920-byte
    // body. The first 128 bytes are left for the title. Unused keeps 0, 0.
    sections[static_cast<size_t>(SectionName::Blank)] = {128, 192};
    sections[static_cast<size_t>(SectionName::Erase)] = {320, 600};
    sections[static_cast<size_t>(SectionName::Program)] = {928, 512};
    sections[static_cast<size_t>(SectionName::Write)] = {1440, 384};
    constexpr size_t kBodySize = 1920;
    // Order must match SectionName, because the loop below uses one index for both arrays. The
    // copy takes exactly four characters of each tag.
    static constexpr const char* kSectionTags[kSectionCount] = {"BLNK", "UNUS", "ERAS", "PROG", "WRIT"};

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The fixed seed makes the bodies repeatable from run to run. It is not reset between drivers,
    // so each continues the sequence; unsigned arithmetic wraps modulo 2^32 as intended.
    uint32_t seed = 0x1234567;
    for (const Demo& demo : kDemos) {
        std::vector<uint8_t> body(kBodySize);
        for (auto& b : body) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        const std::string title = std::string("QUILOR TEST FLASH DRIVER ") + demo.label;
        // The title and then the section tags overwrite fill bytes, so this has to follow the fill
        // loop and precede the checksum taken in MakeDriverFile.
        std::copy(title.begin(), title.end(), body.begin());
        for (size_t k = 0; k < kSectionCount; ++k)
            if (sections[k].length > 0)
                std::copy(kSectionTags[k], kSectionTags[k] + 4, body.begin() + sections[k].offset);
        std::vector<uint8_t> file;
        if (!MakeDriverFile(body, sections, RandomDriverKey(), file, error)) return false;
        const auto path = std::filesystem::path(dir) / demo.file;
        if (!WriteFileSafely(path.string(), file, error)) return false;
    }
    return true;
}

}  // namespace quilor::tools
