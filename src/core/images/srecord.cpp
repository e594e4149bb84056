// Motorola S-records: the line parser, the file reader and the writer (S1/S2/S3 by the range).
#include <algorithm>

#include "core/images/object_files.h"
#include "core/images/text_io.h"

namespace quilor {

namespace {

using textio::ByteAt;
using textio::HasByteAt;

// Converts between S-record text and the bytes of an image. ReadSRecordFile hands ParseSRecordLine
// to the shared text loop, which calls it for the lines of three or more characters; TextReadState
// carries the address extremes from line to line. WriteSRecordFile works the other way: it clips
// the range, picks one RecordKind for the whole file by the last address, and ends with that
// kind's closing record.
struct RecordKind {
    char type;
    uint8_t addressBytes;
    const char* end;
};

constexpr RecordKind kS1{'1', 2, "S9030000FC\r\n"};
constexpr RecordKind kS2{'2', 3, "S804000000FB\r\n"};
constexpr RecordKind kS3{'3', 4, "S70500000000FA\r\n"};

}  // namespace

int ParseSRecordLine(std::string_view line, TextReadState& state, ImageRef image, uint32_t& checksum) {
    if (line.empty() || line[0] != 'S') return linecode::kNoStartMark;
    const char type = line.size() > 1 ? line[1] : '\0';
    // Digits 4 and 6 are refused; the remaining non-data types are accepted on the next line
    // without checking their count or checksum.
    if (type < '0' || type > '9' || type == '4' || type == '6') return linecode::kBadRecordType;
    if (type != '1' && type != '2' && type != '3') return linecode::kAccepted;  // S0, S5, S7, S8, S9

    // The digit gives the address width: '1' means 2 bytes, so data starts at character 4 + 2 * 2
    // = 8.
    const size_t addressBytes = static_cast<size_t>(type - '0') + 1;
    const size_t dataStart = 4 + 2 * addressBytes;
    if (!HasByteAt(line, 2) || line.size() < dataStart) return linecode::kChecksum;
    const uint8_t count = ByteAt(line, 2);
    uint8_t sum = count;
    uint32_t address = 0;
    for (size_t i = 0; i < addressBytes; ++i) {
        const uint8_t b = ByteAt(line, 4 + 2 * i);
        address = (address << 8) | b;
        sum = static_cast<uint8_t>(sum + b);
    }
    // The count covers address, data and checksum byte: 0x13 in an S1 is 19 - 2 - 1 = 16 data
    // bytes. A count too small for its address is clamped to no data.
    const int dataBytes = std::max(0, int{count} - static_cast<int>(addressBytes) - 1);

    // The extremes move before the checksum is known and also for addresses outside the image.
    state.lowest = std::min(state.lowest, address);
    if (dataBytes > 0) state.highest = std::max(state.highest, address + static_cast<uint32_t>(dataBytes) - 1u);

    size_t pos = dataStart;
    // The extra 2 characters are the checksum byte. The end address is compared in 64 bits, since
    // a 32-bit sum could wrap near the top of the address space.
    if (line.size() >= dataStart + 2u * static_cast<size_t>(dataBytes) + 2u &&
        uint64_t{address} + static_cast<uint64_t>(dataBytes) <= image.size) {
        // The usual case: the whole record is present and inside the image.
        uint8_t* to = image.data + address;
        uint32_t added = 0;
        for (int i = 0; i < dataBytes; ++i, pos += 2) {
            const uint8_t b = ByteAt(line, pos);
            to[i] = b;
            added += b;
        }
        checksum += added;
        sum = static_cast<uint8_t>(sum + added);
    } else {
        // Bytes outside the image still enter the record's sum, but are neither stored nor added
        // to the caller's checksum. Bytes stored before a short line is noticed stay in the image.
        for (int i = 0; i < dataBytes; ++i, pos += 2) {
            if (!HasByteAt(line, pos)) return linecode::kChecksum;  // line shorter than its count
            const uint8_t b = ByteAt(line, pos);
            const uint64_t offset = uint64_t{address} + static_cast<uint64_t>(i);
            if (offset < image.size) {
                image.data[offset] = b;
                checksum += b;
            }
            sum = static_cast<uint8_t>(sum + b);
        }
        if (!HasByteAt(line, pos)) return linecode::kChecksum;
    }
    // Both paths leave pos at the checksum byte. Count, address, data and this byte must add up to
    // 0xFF, as 0x03 + 0xFC does in the closing S9 record.
    sum = static_cast<uint8_t>(sum + ByteAt(line, pos));
    return sum == 0xFF ? linecode::kAccepted : linecode::kChecksum;
}

ReadOutcome ReadSRecordFile(Operator& op, const std::string& name, ImageRef image, uint32_t& checksum,
                            uint32_t& highest, uint32_t& lowest) {
    // The false keeps the loop reading to the end of the file, past any S7, S8 or S9. The checksum
    // is added to, not reset, so the caller sets its starting value.
    return textio::ReadTextObjectFile(op, name, image, checksum, highest, lowest, ParseSRecordLine, false);
}

void WriteSRecordFile(const std::string& name, ImageRef image, int64_t first, int64_t last) {
    std::ofstream file = textio::CreateOutputFile(name);
    textio::OutputBuffer out(file);
    const bool any = textio::ClipRange(image, first, last);
    // ClipRange has already lowered last to the image's end, so the clipped value decides: 0xFFFF
    // still fits S1, 0x10000 needs S2. An empty range yields a file with just the S9 record.
    const RecordKind& kind = !any || last < 0x10000 ? kS1 : (last < 0x1000000 ? kS2 : kS3);
    if (any) {
        for (int64_t a = first; a <= last; a += 32) {
            const auto n = static_cast<uint8_t>(std::min<int64_t>(32, last - a + 1));
            const auto count = static_cast<uint8_t>(n + kind.addressBytes + 1);
            out.put('S');
            out.put(kind.type);
            out.hex2(count);
            uint8_t sum = count;
            for (int shift = 8 * (kind.addressBytes - 1); shift >= 0; shift -= 8) {
                const auto b = static_cast<uint8_t>(static_cast<uint64_t>(a) >> shift);
                out.hex2(b);
                sum = static_cast<uint8_t>(sum + b);
            }
            const uint8_t* data = image.data + a;
            for (uint8_t i = 0; i < n; ++i) {
                out.hex2(data[i]);
                sum = static_cast<uint8_t>(sum + data[i]);
            }
            // The complement brings the record's total to 0xFF, the value ParseSRecordLine
            // demands.
            out.hex2(static_cast<uint8_t>(~sum));
            out.put("\r\n");
        }
    }
    out.put(kind.end);
    // OutputBuffer does not flush when destroyed, so without this call the buffered tail would be
    // lost.
    textio::FinishOutputFile(out, file, name);
}

}  // namespace quilor
