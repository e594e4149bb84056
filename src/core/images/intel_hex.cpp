// Intel HEX: the line parser, the file reader and the writer.
#include <algorithm>

#include "core/images/object_files.h"
#include "core/images/text_io.h"

namespace quilor {

namespace {

using textio::ByteAt;
using textio::HasByteAt;

constexpr uint8_t kData = 0x00;
constexpr uint8_t kExtendedSegment = 0x02;
constexpr uint8_t kExtendedLinear = 0x04;
// Character index of the first data digit pair: the colon, then two digits each for the count, the
// address high byte, the address low byte and the type.
constexpr size_t kDataStart = 9;

// Stores one data byte when its offset lies inside the image.
inline void Store(ImageRef image, uint64_t offset, uint8_t b, uint32_t& checksum) {
    // The offset is 64 bits wide, so an address near the top of the 32-bit range fails this test
    // instead of wrapping round to a low one.
    if (offset < image.size) {
        image.data[offset] = b;
        checksum += b;
    }
}

// Emits the record while summing its bytes modulo 256, then appends the two's complement so that
// the whole record sums to zero. For count 2, address 0, type 04 and data 00 01 the sum is 07 and
// the last byte F9.
void WriteRecord(textio::OutputBuffer& out, uint8_t count, uint16_t address, uint8_t type, const uint8_t* data) {
    out.put(':');
    out.hex2(count);
    const uint8_t hi = static_cast<uint8_t>(address >> 8);
    const uint8_t lo = static_cast<uint8_t>(address);
    out.hex2(hi);
    out.hex2(lo);
    out.hex2(type);
    uint8_t sum = static_cast<uint8_t>(count + hi + lo + type);
    for (uint8_t i = 0; i < count; ++i) {
        out.hex2(data[i]);
        sum = static_cast<uint8_t>(sum + data[i]);
    }
    out.hex2(static_cast<uint8_t>(-sum));
    out.put("\r\n");
}

void WriteExtendedLinear(textio::OutputBuffer& out, uint16_t upper) {
    const uint8_t value[2] = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
    WriteRecord(out, 2, 0, kExtendedLinear, value);
}

}  // namespace

// Works on one line at a time; the address bases in `state` must survive from one call to the
// next. Data is stored as it is decoded, so a record that ends in kChecksum may already have
// changed the image and `checksum`.
int ParseIntelHexLine(std::string_view line, TextReadState& state, ImageRef image, uint32_t& checksum) {
    if (line.empty() || line[0] != ':') return linecode::kNoStartMark;
    if (!HasByteAt(line, 1)) return linecode::kChecksum;
    const uint8_t count = ByteAt(line, 1);
    // Returns before type and checksum are looked at. An end record such as ":00000001FF"
    // therefore gives the same code as a good data record, and the result does not tell the caller
    // that the file is over.
    if (count == 0) return linecode::kAccepted;  // end records and empty records
    if (line.size() < kDataStart) return linecode::kChecksum;
    const uint8_t addressHigh = ByteAt(line, 3);
    const uint8_t addressLow = ByteAt(line, 5);
    const uint8_t type = ByteAt(line, 7);
    const uint32_t address = addressHigh * 256u + addressLow;
    uint8_t sum = static_cast<uint8_t>(count + addressHigh + addressLow + type);

    switch (type) {
        case kData: {
            // Both bases are added, and each stays in force until a record of its own type
            // replaces it. After a type 04 record with value 0001, address 0010 becomes 0x10010.
            const uint32_t absolute = state.linearBase + state.segmentBase + address;
            // The bounds are widened before the range and checksum tests, so records outside the
            // image or with a bad checksum count towards them too.
            state.lowest = std::min(state.lowest, absolute);
            state.highest = std::max(state.highest, absolute + count - 1u);
            const size_t needed = kDataStart + 2u * count + 2u;
            // The sum is formed in 64 bits so that it cannot wrap and let a high address pass as
            // one inside the image.
            if (line.size() >= needed && uint64_t{absolute} + count <= image.size) {
                // The usual case: the whole record is present and inside the image.
                uint8_t* to = image.data + absolute;
                uint32_t added = 0;
                for (size_t i = 0, pos = kDataStart; i < count; ++i, pos += 2) {
                    const uint8_t b = ByteAt(line, pos);
                    to[i] = b;
                    added += b;
                }
                checksum += added;
                // The checksum pair sits right behind the data, at needed - 2. Narrowing to 8 bits
                // keeps the sum modulo 256, which must come out as zero.
                sum = static_cast<uint8_t>(sum + added + ByteAt(line, needed - 2));
                return sum == 0 ? linecode::kAccepted : linecode::kChecksum;
            }
            size_t pos = kDataStart;
            // Reached when the line is too short or the record leaves the image. Bytes outside the
            // image are dropped but still enter `sum`, so a complete record can pass its checksum
            // although part of it was not stored.
            for (uint32_t i = 0; i < count; ++i, pos += 2) {
                if (!HasByteAt(line, pos)) return linecode::kChecksum;  // line shorter than its count
                const uint8_t b = ByteAt(line, pos);
                Store(image, uint64_t{absolute} + i, b, checksum);
                sum = static_cast<uint8_t>(sum + b);
            }
            if (!HasByteAt(line, pos)) return linecode::kChecksum;
            sum = static_cast<uint8_t>(sum + ByteAt(line, pos));
            return sum == 0 ? linecode::kAccepted : linecode::kChecksum;
        }
        case kExtendedSegment:
        case kExtendedLinear: {
            if (address != 0) return linecode::kBadExtendedAddress;
            if (!HasByteAt(line, 13)) return linecode::kChecksum;
            const uint8_t high = ByteAt(line, 9);
            const uint8_t low = ByteAt(line, 11);
            const uint32_t value = high * 256u + low;
            // Type 02 counts in units of 16 bytes and type 04 in units of 64 KiB: value 1000 in
            // the first and 0001 in the second both give 0x10000. The base changes before the
            // checksum is compared.
            if (type == kExtendedSegment)
                state.segmentBase = value * 16u;
            else
                state.linearBase = value << 16;
            sum = static_cast<uint8_t>(sum + high + low + ByteAt(line, 13));
            return sum == 0 ? linecode::kAccepted : linecode::kChecksum;
        }
        case 0x01:
        case 0x03:
        case 0x05:
            return linecode::kAccepted;
        default:
            return linecode::kUnknownRecordType;
    }
}

ReadOutcome ReadIntelHexFile(Operator& op, const std::string& name, ImageRef image, uint32_t& checksum,
                             uint32_t& highest, uint32_t& lowest) {
    return textio::ReadTextObjectFile(op, name, image, checksum, highest, lowest, ParseIntelHexLine, true);
}

void WriteIntelHexFile(const std::string& name, ImageRef image, int64_t first, int64_t last) {
    std::ofstream file = textio::CreateOutputFile(name);
    textio::OutputBuffer out(file);
    if (textio::ClipRange(image, first, last)) {
        // Addresses up to FFFF fit the record's own 16-bit field, and a reader starts with a zero
        // base, so no extended record is needed.
        if (last < 0x10000) {
            for (int64_t a = first; a <= last; a += 16) {
                // `last` is inclusive: for 0..0x14 the first record holds 16 bytes and the second
                // 0x14 - 0x10 + 1 = 5.
                const auto n = static_cast<uint8_t>(std::min<int64_t>(16, last - a + 1));
                WriteRecord(out, n, static_cast<uint16_t>(a), kData, image.data + a);
            }
        } else {
            auto upper = static_cast<uint16_t>(first >> 16);
            WriteExtendedLinear(out, upper);
            int64_t a = first;
            while (a <= last) {
                // A record ends after 32 bytes, at the range's end, or after 16-bit address FFFF.
                const int64_t toBoundary = 0x10000 - (a & 0xFFFF);
                // Without the boundary limit a record could run past FFFF under the old upper
                // half. For 0x1FFF0..0x2000F it cuts the first record to 16 bytes; an extended
                // record with 0002 follows, then the other 16 bytes at address 0000.
                const auto n = static_cast<uint8_t>(std::min<int64_t>({32, last - a + 1, toBoundary}));
                WriteRecord(out, n, static_cast<uint16_t>(a), kData, image.data + a);
                a += n;
                if ((a & 0xFFFF) == 0) {
                    ++upper;
                    WriteExtendedLinear(out, upper);
                }
            }
        }
    }
    out.put(":00000001FF\r\n");
    textio::FinishOutputFile(out, file, name);
}

}  // namespace quilor
