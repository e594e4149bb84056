// The unit's firmware loader.
#include "sim/firmware.h"

#include <algorithm>
#include <cstdio>

#include "sim/unit_config.h"
#include "sim/wire.h"

namespace quilor::sim {

namespace {
// Rebuilds a firmware image from the blocks a unit receives and judges the result. TakeBlock
// checks order and layout and appends 2048 decoded bytes for each block it accepts. A refusal sets
// spoiled_, which only Reset clears, so the transfer has to start again from block 0. Finish gives
// a name and compares with the file only when the transfer is unspoiled. Findings outlive a Reset
// and wait for TakeFindings.
constexpr size_t kBlockImageBytes = 2048;
// 2048 image bytes, the 2048 they are XORed with, and 32 more of which only the fourth bytes are
// checked.
constexpr size_t kBlockDataBytes = 4128;
constexpr size_t kMaxBlocks = 32;
}  // namespace

void FirmwareLoader::Reset() {
    image_.clear();
    blocks_ = 0;
    active_ = false;
    spoiled_ = false;
}

uint8_t FirmwareLoader::TakeBlock(const uint8_t* body, const uint8_t* data) {
    // This comes before the checks, so block 0 also clears a spoiled transfer.
    if (body[1] == 0) Reset();
    active_ = true;
    if (blocks_ >= kMaxBlocks) {
        spoiled_ = true;
        return result::kAddressOutOfRange;
    }
    // Block 5 must carry 20. The highest index, 31, gives 124, so the byte cannot wrap.
    if (body[1] != static_cast<uint8_t>(blocks_ * 4)) {
        spoiled_ = true;
        return result::kPacketError;
    }
    // Every 4-byte group ends in 0: the filler's groups, and the block's once each byte is XORed
    // back with the byte 2048 places on.
    for (size_t i = 0; i < kBlockDataBytes; i += 4) {
        const uint8_t fourth = i < kBlockImageBytes ? data[i + 3] ^ data[kBlockImageBytes + i + 3] : data[i + 3];
        if (fourth == 0) continue;
        char text[160];
        std::snprintf(text, sizeof text,
                      "firmware block %zu: the fourth byte of the %s group at data offset %zu is 0x%02X, not 0",
                      blocks_, i < kBlockImageBytes ? "image" : "filler", i, fourth);
        findings_.emplace_back(text);
        spoiled_ = true;
        return result::kPacketError;
    }
    // The third byte of a group uses the first key byte again. With data 0x31, filler 0x20 and key
    // 0x01 the image byte is 0x10; fourth bytes keep the 0 from resize.
    const uint8_t key[3] = {body[2], body[3], body[2]};
    const size_t at = image_.size();
    image_.resize(at + kBlockImageBytes, 0);
    for (size_t i = 0; i < kBlockImageBytes; i += 4)
        for (size_t q = 0; q < 3; ++q)
            image_[at + i + q] = data[i + q] ^ data[kBlockImageBytes + i + q] ^ key[q];
    ++blocks_;
    return result::kOk;
}

std::optional<std::string> FirmwareLoader::Finish(const std::vector<uint8_t>* fileImage) {
    const bool good = active_ && !spoiled_ && blocks_ > 0;
    std::optional<std::string> name;
    if (good) name = NameInFirmwareImage(image_);
    if (good && fileImage) CompareWithFile(*fileImage);
    // image_ stays readable through image() until the next Reset.
    active_ = false;
    return name;
}

std::vector<std::string> FirmwareLoader::TakeFindings() {
    std::vector<std::string> out;
    out.swap(findings_);
    return out;
}

void FirmwareLoader::CompareWithFile(const std::vector<uint8_t>& fileImage) {
    // The image as the tool writes it: the payload, padded with 0xFF to whole blocks.
    std::vector<uint8_t> made(fileImage);
    // Rounds up to whole blocks: 5000 bytes make 3 blocks, or 6144 bytes.
    made.resize((made.size() + kBlockImageBytes - 1) / kBlockImageBytes * kBlockImageBytes, 0xFF);
    char text[200];
    if (made.size() != image_.size()) {
        std::snprintf(text, sizeof text, "firmware upgrade: %zu blocks received, the firmware file's image fills %zu",
                      image_.size() / kBlockImageBytes, made.size() / kBlockImageBytes);
        findings_.emplace_back(text);
    }
    // Program bytes: the first three of every group, exactly as the file holds them.
    size_t differ = 0, first = 0;
    // A difference in size does not end the comparison; the part both images have is still
    // checked.
    const size_t common = std::min(made.size(), image_.size());
    for (size_t i = 0; i < common; ++i) {
        // Fourth bytes are skipped because they are always 0 in image_; the loop further down
        // checks them in the file alone.
        if (i % 4 == 3 || image_[i] == made[i]) continue;
        if (differ++ == 0) first = i;
    }
    if (differ > 0) {
        std::snprintf(text, sizeof text,
                      "firmware image offset 0x%zX: received 0x%02X, the firmware file's image holds 0x%02X%s "
                      "(%zu bytes differ)",
                      first, image_[first], made[first],
                      first < fileImage.size() ? "" : " (past its payload, where the tool pads with 0xFF)", differ);
        findings_.emplace_back(text);
    }
    // Fourth bytes never reach the unit: the tool writes 0 there, or 0xFF in the erased flash that
    // ends the image.
    size_t erased = made.size();
    while (erased > 0 && made[erased - 1] == 0xFF) --erased;
    size_t lost = 0;
    // erased is now one past the last byte that is not 0xFF, so the 0xFF run at the end is not
    // counted as lost.
    for (size_t i = 3; i < erased; i += 4) {
        if (made[i] == 0) continue;
        if (lost++ == 0) first = i;
    }
    if (lost > 0) {
        std::snprintf(text, sizeof text,
                      "firmware image offset 0x%zX: the firmware file's image holds 0x%02X in the fourth byte of a "
                      "group, which the unit never receives (%zu such bytes)",
                      first, made[first], lost);
        findings_.emplace_back(text);
    }
}

std::optional<std::string> NameInFirmwareImage(const std::vector<uint8_t>& image) {
    std::string name;
    // k counts program bytes only: k = 3 reads offset 4, passing over the fourth byte at 3. The
    // loop can collect 256 characters, so an overlong name reaches the check below too long
    // instead of cut to fit.
    for (size_t k = 0; 4 * (k / 3) < image.size() && name.size() <= 255; ++k) {
        const uint8_t b = image[4 * (k / 3) + k % 3];
        if (b == 0) break;
        name.push_back(static_cast<char>(b));
    }
    if (!IsUsableUnitName(name)) return std::nullopt;
    return name;
}

std::string WithFirmwareVersion(const std::string& name, const std::string& version) {
    // Starts at 1 because the character before is examined, so a V that opens the name is not
    // taken for a version.
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] != 'V' || name[i - 1] != ' ') continue;
        size_t end = i;
        while (end < name.size() && name[end] != ' ' && name[end] != ',') ++end;
        // With version "V2.00", "UNIT V1.02, X" becomes "UNIT V2.00, X"; the comma stays.
        return name.substr(0, i) + version + name.substr(end);
    }
    const size_t blank = name.find(' ');
    if (blank == std::string::npos) return name + " " + version;
    return name.substr(0, blank) + " " + version + name.substr(blank);
}

}  // namespace quilor::sim
