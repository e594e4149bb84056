// A unit's firmware loader: takes the firmware blocks (0xB7) in order, checks each as the unit's
// loader does and recovers the image bytes they carry, and reads the name of the new firmware
// when the end command (0xBD) arrives. Beside the unit's own checks it is the tests' witness of
// the firmware a unit receives: what the program's firmware tool never writes becomes a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quilor::sim {

class FirmwareLoader {
public:
    /// Takes one block command's data (4128 bytes) with header bytes 1 (block index × 4) and
    /// 2..3 (key). Block 0 always starts the transfer anew. Returns the unit's result code: 0,
    /// 32 for a block out of order or with a wrong group layout, 85 beyond the 32 blocks; any
    /// refusal spoils the transfer. A group whose fourth byte is not 0 (data the tool never
    /// writes there) is also a finding.
    uint8_t TakeBlock(const uint8_t* body, const uint8_t* data);
    /// The transfer was spoiled by something outside the block's own checks (a write failure).
    void Spoil() { spoiled_ = true; }
    /// Forgets the transfer (the loader restarted).
    void Reset();
    /// True while a transfer has begun and not ended.
    bool active() const { return active_; }
    /// Ends the transfer: the name the new firmware announces (the zero-ended text its program
    /// bytes begin with), or nothing when the transfer was spoiled, empty, or the image carries
    /// no usable name. With `fileImage` (the payload of the firmware file the program was given,
    /// as the tool wrote it), a whole transfer is compared with it: findings for blocks it does not
    /// fill, received bytes that are not its bytes (past the payload: not 0xFF, the tool's padding),
    /// and data in a fourth byte, which the unit never gets (0 there, or 0xFF in the run that ends
    /// the padded image, is what the tool writes).
    std::optional<std::string> Finish(const std::vector<uint8_t>* fileImage = nullptr);
    /// The findings made since the last call, handed over once.
    std::vector<std::string> TakeFindings();
    /// The image received so far: 2048 bytes per block, the fourth byte of every group 0.
    const std::vector<uint8_t>& image() const { return image_; }

private:
    void CompareWithFile(const std::vector<uint8_t>& fileImage);

    std::vector<uint8_t> image_;
    std::vector<std::string> findings_;
    size_t blocks_ = 0;
    bool active_ = false;
    bool spoiled_ = false;
};

/// The text a firmware image's program bytes (the first three of every 4-byte group) begin
/// with, up to its zero byte; nothing when it is not 1..255 printable characters.
std::optional<std::string> NameInFirmwareImage(const std::vector<uint8_t>& image);

/// `name` with its version word (the word after a blank that starts with "V") replaced by
/// `version`, or `version` inserted after the first word when there is none.
std::string WithFirmwareVersion(const std::string& name, const std::string& version);

}  // namespace quilor::sim
