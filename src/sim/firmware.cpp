// The unit's firmware loader.
#include "sim/firmware.h"

#include "sim/unit_config.h"
#include "sim/wire.h"

namespace quilor::sim {

namespace {
constexpr size_t kBlockImageBytes = 2048;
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
    if (body[1] == 0) Reset();
    active_ = true;
    if (blocks_ >= kMaxBlocks) {
        spoiled_ = true;
        return result::kAddressOutOfRange;
    }
    if (body[1] != static_cast<uint8_t>(blocks_ * 4)) {
        spoiled_ = true;
        return result::kPacketError;
    }
    // Every 4-byte group ends in 0: the filler's groups, and the block's once each byte is XORed
    // back with the byte 2048 places on.
    for (size_t i = kBlockImageBytes; i < kBlockDataBytes; i += 4)
        if (data[i + 3] != 0) {
            spoiled_ = true;
            return result::kPacketError;
        }
    for (size_t i = 0; i < kBlockImageBytes; i += 4)
        if ((data[i + 3] ^ data[kBlockImageBytes + i + 3]) != 0) {
            spoiled_ = true;
            return result::kPacketError;
        }
    const uint8_t key[3] = {body[2], body[3], body[2]};
    const size_t at = image_.size();
    image_.resize(at + kBlockImageBytes, 0);
    for (size_t i = 0; i < kBlockImageBytes; i += 4)
        for (size_t q = 0; q < 3; ++q)
            image_[at + i + q] = data[i + q] ^ data[kBlockImageBytes + i + q] ^ key[q];
    ++blocks_;
    return result::kOk;
}

std::optional<std::string> FirmwareLoader::Finish() {
    const bool good = active_ && !spoiled_ && blocks_ > 0;
    std::optional<std::string> name;
    if (good) name = NameInFirmwareImage(image_);
    active_ = false;
    return name;
}

std::optional<std::string> NameInFirmwareImage(const std::vector<uint8_t>& image) {
    std::string name;
    for (size_t k = 0; 4 * (k / 3) < image.size() && name.size() <= 255; ++k) {
        const uint8_t b = image[4 * (k / 3) + k % 3];
        if (b == 0) break;
        name.push_back(static_cast<char>(b));
    }
    if (!IsUsableUnitName(name)) return std::nullopt;
    return name;
}

std::string WithFirmwareVersion(const std::string& name, const std::string& version) {
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] != 'V' || name[i - 1] != ' ') continue;
        size_t end = i;
        while (end < name.size() && name[end] != ' ' && name[end] != ',') ++end;
        return name.substr(0, i) + version + name.substr(end);
    }
    const size_t blank = name.find(' ');
    if (blank == std::string::npos) return name + " " + version;
    return name.substr(0, blank) + " " + version + name.substr(blank);
}

}  // namespace quilor::sim
