// Builder of firmware files and of the simulated units' firmware images.
#include "firmware_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/bench/replacing_file.h"
#include "core/maint/firmware.h"

namespace quilor::tools {

namespace {

// The header before the table is 7 signature bytes, 8 version bytes and five 16-bit words: 7 + 8 +
// 10 = 25.
constexpr size_t kTableOffset = 25;
constexpr size_t kPayloadOffset = kTableOffset + kFirmwareScrambleTableSize;  // 3315
// First unit address of the image. Units count two image bytes per address, hence the halved block
// size where the end address is computed.
constexpr uint32_t kImageBase = 4096;

// Low byte first, upper 16 bits dropped; the caller guarantees that at + 1 is inside v.
void PutWord(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    v[at] = static_cast<uint8_t>(value & 0xFF);
    v[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The table is addressed as 4096 entries; those past its 3290 bytes read 0.
uint8_t Entry(const FirmwareNoise& noise, size_t j) {
    // XOR with 0 changes nothing, so payload bytes whose index falls past the table are stored as
    // they are. Writer and reader both go through this function and so agree on it.
    return j < noise.table.size() ? noise.table[j] : 0;
}

}  // namespace

// The casts keep the low bits of each draw. Randomness is confined to this function:
// MakeFirmwareFile draws nothing, so passing it the same noise and image gives the same file.
FirmwareNoise RandomFirmwareNoise() {
    std::random_device device;
    FirmwareNoise noise;
    noise.key = static_cast<uint16_t>(device());
    noise.unused[0] = static_cast<uint16_t>(device());
    noise.unused[1] = static_cast<uint16_t>(device());
    for (auto& b : noise.table) b = static_cast<uint8_t>(device());
    for (auto& b : noise.trailer) b = static_cast<uint8_t>(device());
    return noise;
}

bool IsFirmwareVersion(const std::string& version) {
    // Eight characters fill the field at offsets 7 to 14 exactly; a longer text would run into the
    // key word at 15. "V" alone is accepted.
    if (version.empty() || version.size() > 8 || version[0] != 'V') return false;
    for (char c : version)
        if (c < 0x21 || c > 0x7E || c == ',') return false;  // a unit's version word ends at a blank or comma
    return true;
}

// Checks size, version and fourth bytes before it touches the output, then writes header, table,
// scrambled payload and trailer, and the sum last. On refusal `file` is left as it was.
bool MakeFirmwareFile(const std::vector<uint8_t>& image, const std::string& version,
                      const FirmwareNoise& noise, std::vector<uint8_t>& file, std::string& error) {
    // Rounds up to whole blocks: 2049 bytes count as 2 blocks, 59392 as 29, and 59393 is refused
    // as 30.
    const size_t blocks = (image.size() + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes;
    if (blocks == 0 || blocks > kMaxFirmwareBlocks) {
        error = "the image must be 1.." + std::to_string(kMaxFirmwareBlocks * kFirmwareBlockBytes) + " bytes";
        return false;
    }
    if (!IsFirmwareVersion(version)) {
        error =
            "the version must be \"V\" and up to seven further printable characters, without blank or comma";
        return false;
    }
    // The fourth byte of every 4-byte group never reaches a unit: an image that puts data there
    // would lose it without a word. The rule is the loader's own, over the image as padded.
    std::vector<uint8_t> plain(image);
    // Padding comes before the fourth-byte check, so the 0xFF bytes added here are judged together
    // with the image's own ending.
    plain.resize(blocks * kFirmwareBlockBytes, 0xFF);
    std::array<size_t, 8> lost{};
    if (const size_t count = FourthBytesCarryingData(plain, lost); count > 0) {
        char at[16];
        error = "the fourth byte of every 4-byte group must be 0 (a unit is never sent it), but in the 0xFF bytes "
                "that end the image; it is not at offset";
        error += count > 1 ? "s" : "";
        // The count can exceed the eight offsets that `lost` holds, so the loop is bounded by both
        // and the remainder is reported as a number.
        for (size_t k = 0; k < count && k < lost.size(); ++k) {
            std::snprintf(at, sizeof at, "%s 0x%zX", k == 0 ? "" : ",", lost[k]);
            error += at;
        }
        if (count > lost.size()) error += " and " + std::to_string(count - lost.size()) + " more";
        return false;
    }
    const size_t n = plain.size();  // a multiple of 16
    // The file is 3315 + n + 876 + 4 bytes, at most 63587 for 29 blocks. The zero fill also ends a
    // version shorter than eight characters.
    file.assign(kPayloadOffset + n + noise.trailer.size() + 4, 0);

    const char signature[] = "QuiFmWr";
    for (size_t i = 0; i < 7; ++i) file[i] = static_cast<uint8_t>(signature[i] ^ kSignatureMask);
    std::copy(version.begin(), version.end(), file.begin() + 7);
    const uint16_t k = noise.key;
    // Last unit address of the image: 4 blocks give 4096 + 4 * 1024 - 1 = 8191. Even 29 blocks
    // give 33791, which fits the 16-bit word.
    const auto imageEnd = static_cast<uint16_t>(kImageBase + blocks * (kFirmwareBlockBytes / 2) - 1);
    // The key is stored plain because the four words after it are XORed with it and cannot be read
    // without it.
    PutWord(file, 15, k);
    PutWord(file, 17, imageEnd ^ k);
    PutWord(file, 19, noise.unused[0] ^ k);
    PutWord(file, 21, noise.unused[1] ^ k);
    // The padded length is stored, not the caller's size. Its maximum of 59392 still fits 16 bits.
    PutWord(file, 23, static_cast<uint16_t>(n) ^ k);
    std::copy(noise.table.begin(), noise.table.end(), file.begin() + kTableOffset);
    // Each 4-byte group is XORed with table entries j, j+1, j, j+1; j moves on by 4, modulo 4096.
    for (size_t o = 0; o < n; o += 4) {
        // At o = 4100, j is 4, so the group's four bytes take entries 4, 5, 4 and 5.
        const size_t j = o % 4096;
        for (size_t q = 0; q < 4; ++q)
            file[kPayloadOffset + o + q] = plain[o + q] ^ Entry(noise, j + (q & 1));
    }
    std::copy(noise.trailer.begin(), noise.trailer.end(), file.begin() + kPayloadOffset + n);
    // The sum runs over the stored, scrambled bytes, so it has to come after all other writes. It
    // excludes its own four bytes, which follow low byte first.
    uint32_t sum = 0;
    const size_t sumEnd = kPayloadOffset + n + noise.trailer.size();
    for (size_t i = 0; i < sumEnd; ++i) sum += file[i];
    for (size_t i = 0; i < 4; ++i) file[sumEnd + i] = static_cast<uint8_t>(sum >> (8 * i));
    return true;
}

// Reads in the order the checks allow: the header only once the size covers it, the payload only
// once length and sum hold. The version and the end address are not examined.
std::optional<std::vector<uint8_t>> ReadFirmwareImage(const std::vector<uint8_t>& file) {
    const char signature[] = "QuiFmWr";
    if (file.size() < kPayloadOffset) return std::nullopt;
    for (size_t i = 0; i < 7; ++i)
        if (file[i] != static_cast<uint8_t>(signature[i] ^ kSignatureMask)) return std::nullopt;
    const auto word = [&](size_t at) { return static_cast<uint16_t>(file[at] | (file[at + 1] << 8)); };
    const uint16_t k = word(15);
    const size_t payload = static_cast<uint16_t>(word(23) ^ k);
    // Rounds the payload up to 16 to find the trailer: 100 becomes 112. Lengths written by
    // MakeFirmwareFile are already multiples of 2048 and stay unchanged.
    const size_t n = (payload + 15) / 16 * 16;
    FirmwareNoise noise;
    const size_t sumAt = kPayloadOffset + n + noise.trailer.size();
    // Must precede the sum loop, which reads up to sumAt + 3. Bytes after the sum are tolerated
    // and ignored.
    if (file.size() < sumAt + 4) return std::nullopt;
    uint32_t sum = 0;
    for (size_t i = 0; i < sumAt; ++i) sum += file[i];
    for (size_t i = 0; i < 4; ++i)
        if (file[sumAt + i] != static_cast<uint8_t>(sum >> (8 * i))) return std::nullopt;
    std::copy(file.begin() + kTableOffset, file.begin() + kPayloadOffset, noise.table.begin());
    std::vector<uint8_t> image(payload);
    // Finds the writer's table index from the offset alone: o = 4099 has group start 4096, which
    // wraps to 0, plus 1 for the odd byte, so entry 1.
    for (size_t o = 0; o < payload; ++o)
        image[o] = file[kPayloadOffset + o] ^ Entry(noise, (o & ~size_t{3}) % 4096 + (o & 1));
    return image;
}

// The same name and block count give the same image, as the fill starts from a fixed seed. A name
// too long for the program bytes is cut off.
std::vector<uint8_t> SimulatedUnitImage(const std::string& unitName, size_t blocks) {
    std::vector<uint8_t> image(blocks * kFirmwareBlockBytes, 0);
    // The unit's program bytes: the first three of every group.
    std::vector<uint8_t> program(unitName.begin(), unitName.end());
    program.push_back(0);
    uint32_t seed = 0x2468ACE;
    // Three of every four image bytes carry program data, so 4 blocks (8192 bytes) need 6144 bytes
    // here. The loop after this one relies on at least that many.
    while (program.size() < image.size() / 4 * 3) {
        seed = seed * 1103515245u + 12345u;
        program.push_back(static_cast<uint8_t>(seed >> 16));
    }
    // Fourth bytes keep the 0 from the initial fill, which is what MakeFirmwareFile demands.
    for (size_t g = 0; g < image.size() / 4; ++g)
        for (size_t q = 0; q < 3; ++q) image[4 * g + q] = program[3 * g + q];
    return image;
}

bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // The program's own kept-file writer: an unguessable temporary file, flushed, then renamed.
    std::string why;
    if (ReplaceFileContents(path, bytes.data(), bytes.size(), FileAccess::Shared, why)) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

bool WriteDemoFirmware(const std::string& dir, const std::string& version, std::string& error) {
    // Tested here although MakeFirmwareFile tests it too, so that a bad version is refused before
    // a folder is created.
    if (!IsFirmwareVersion(version)) {
        error = "bad version \"" + version + "\"";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<uint8_t> file;
    // The version goes into both the unit name and the file header, so the version an upgraded
    // unit announces agrees with the one the file asks for.
    const std::vector<uint8_t> image = SimulatedUnitImage("Quilor200SH " + version + ", Sim", 4);
    if (!MakeFirmwareFile(image, version, RandomFirmwareNoise(), file, error)) return false;
    return WriteFileSafely((std::filesystem::path(dir) / kFirmwareFileName).string(), file, error);
}

}  // namespace quilor::tools
