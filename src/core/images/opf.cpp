// OPF reader: three passes from the file's start (main data; EEP data behind 0x30000; the
// information block at 0x20010), each byte read adding to FileChecksum.
#include "core/images/opf.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/wire/checksums.h"

namespace quilor {

namespace {

constexpr uint32_t kEepArea = 0x30000;
constexpr uint32_t kInfoBlock = 0x20010;
constexpr uint32_t kNameField = 16;
constexpr uint32_t kHighOptionOffset = 256;

// Sequential byte source over the file that counts every byte it delivers.
class OpfSource {
public:
    OpfSource(std::ifstream& in, uint32_t& checksum) : in_(in), checksum_(checksum) {}

    void rewind() {
        in_.clear();
        in_.seekg(0, std::ios::beg);
        pos_ = len_ = 0;
    }
    /// Next byte; false at the end of the file.
    bool get(uint8_t& b) {
        if (pos_ == len_ && !fill()) return false;
        b = buf_[pos_++];
        checksum_ += b;
        return true;
    }
    /// Reads up to n bytes; those whose index lies below `room` go to `to`. Returns bytes read.
    uint32_t read(uint32_t n, uint8_t* to, size_t room) {
        uint32_t done = 0;
        while (done < n) {
            if (pos_ == len_ && !fill()) break;
            const auto take = static_cast<uint32_t>(std::min<size_t>(len_ - pos_, n - done));
            const uint32_t sum = SumBytes(buf_ + pos_, take);
            if (done < room) std::memcpy(to + done, buf_ + pos_, std::min<size_t>(take, room - done));
            checksum_ += sum;
            pos_ += take;
            done += take;
        }
        return done;
    }
    /// Skips up to n bytes (counted all the same); false when the file ended first.
    bool skip(uint32_t n) { return read(n, nullptr, 0) == n; }

private:
    bool fill() {
        if (!in_) return false;
        in_.read(reinterpret_cast<char*>(buf_), sizeof buf_);
        len_ = static_cast<size_t>(in_.gcount());
        pos_ = 0;
        return len_ > 0;
    }

    std::ifstream& in_;
    uint32_t& checksum_;
    uint8_t buf_[16384];
    size_t pos_ = 0;
    size_t len_ = 0;
};

// Reads `count` bytes into CustomerBuffer from `offset`; bytes the file lacks leave the field as
// it was, offsets beyond the image are dropped.
void ReadField(OpfSource& src, Images& img, uint32_t offset, int count) {
    for (int i = 0; i < count; ++i) {
        uint8_t b = 0;
        if (!src.get(b)) return;
        const uint32_t at = offset + static_cast<uint32_t>(i);
        if (at < img.CustomerBuffer.size()) img.CustomerBuffer[at] = b;
    }
}

}  // namespace

void ReadOpfFile(Bench& bench, const std::string& path) {
    char buffer[8192];  // a stream buffer on the stack instead of one allocated at every open
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer, sizeof buffer);
    in.open(path, std::ios::binary);
    if (!in) throw CoreError("Cannot open file \"" + path + "\".");
    Images& img = bench.img;
    const ChipDescriptor& d = bench.chip.d;
    img.FileChecksum = 0;
    OpfSource src(in, img.FileChecksum);

    // Pass 1: main data, the whole ROM (8128 and 32704-byte chips included).
    const uint32_t mainBytes = d.romSize;
    const uint32_t mainRead = src.read(mainBytes, img.MainBuffer.data(), img.MainBuffer.size());
    img.FileEndAddress = mainRead - 1u;

    // Pass 2: EEP data.
    src.rewind();
    if (src.skip(kEepArea)) src.read(d.eepSize, img.EepBuffer.data(), img.EepBuffer.size());

    // Pass 3: information block.
    std::string chipName;
    uint16_t dataChecksum = 0;
    src.rewind();
    if (src.skip(kInfoBlock)) {
        uint8_t length = 0;
        src.get(length);
        src.skip(15);
        const uint32_t nameLength = std::min<uint32_t>(length, kNameField);
        for (uint32_t i = 0; i < nameLength; ++i) {
            uint8_t c = 0;
            if (!src.get(c)) break;
            chipName += static_cast<char>(c);
        }
        src.skip(kNameField - nameLength);
        uint8_t low = 0, high = 0;
        src.get(low);
        src.get(high);
        dataChecksum = static_cast<uint16_t>(low + 256 * high);
        src.skip(14);
        // Option bytes 4..7 of an 8-byte option word live at 256..259, not behind byte 3 (where
        // the protection bytes that follow would overwrite them).
        if (d.optionByteCount > 4) {
            ReadField(src, img, d.optionOffset, 4);
            ReadField(src, img, kHighOptionOffset, 4);
        } else {
            ReadField(src, img, d.optionOffset, 8);
        }
        src.skip(56);
        ReadField(src, img, d.serialNumberOffset, 4);
        src.skip(60);
        ReadField(src, img, d.customerIdOffset, 4);
        src.skip(316);
        ReadField(src, img, d.protectionOffset, 4);
    }

    AddPlainLine(bench, "");
    AddPlainLine(bench, bench.Tr("core/images", "> OPF File Basic Information :"));
    AddPlainLine(bench, bench.Tr("core/images", "     Chip Name is :") + chipName);
    AddPlainLine(bench, Format(bench.Tr("core/images", "     Chip Data ChckSum : 0x%.4x."), dataChecksum));
}

}  // namespace quilor
