// Checksums of packets and images.
#include "core/wire/checksums.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quilor {

namespace {
// Computes the check values of packets and images: a 16-bit shift check, plain byte sums in 16 and
// 32 bits, and an 8-bit check step, plus a parser for one or two hexadecimal digits. The functions
// keep no state, so a running value passes through the caller. Ranges name their last byte
// inclusively, and an unusable range yields the start value or 0 instead of an error. This limit
// bounds the indexes those ranges may use.
constexpr uint32_t kRangeLimit = 0xFFFFFF;

// The byte goes in after the shift, unshifted. From value 0x0001 and byte 0x10: 0x0000 ^ 0x10 ^
// 0x4A12 = 0x4A02.
inline uint16_t CrcStep(uint16_t value, uint8_t b) {
    const uint16_t feedback = (value & 1) ? 0x4A12 : 0;
    return static_cast<uint16_t>((value >> 1) ^ b ^ feedback);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// Passing the result for bytes 0..99 as `start` for 100..199 gives the same value as one pass over
// 0..199.
uint16_t Crc16Continue(uint16_t start, const uint8_t* bytes, uint32_t first, uint32_t last) {
    if (first > kRangeLimit || last > kRangeLimit || last < first) return start;
    uint16_t value = start;
    uint32_t i = first;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes loaded a step, taken in their order from the word's low byte up.
        for (; i <= last && last - i >= 7; i += 8) {
            uint64_t w;
            std::memcpy(&w, bytes + i, sizeof w);
            for (int k = 0; k < 8; ++k, w >>= 8) value = CrcStep(value, static_cast<uint8_t>(w));
        }
    }
    for (; i <= last; ++i) value = CrcStep(value, bytes[i]);
    return value;
}

uint16_t Crc16(const uint8_t* bytes, uint32_t first, uint32_t last) {
    if (first > kRangeLimit || last > kRangeLimit || last < first) return 0;
    return Crc16Continue(0, bytes, first, last);
}

// The widest range holds 0x1000000 bytes, whose sum is at most 0xFF000000, so the 32-bit total
// cannot wrap before the cut to 16 bits.
uint16_t Sum16(const uint8_t* bytes, uint32_t first, uint32_t last) {
    if (first > kRangeLimit || last > kRangeLimit || last < first) return 0;
    uint32_t sum = 0;
    for (uint32_t i = first; i <= last; ++i) sum += bytes[i];
    return static_cast<uint16_t>(sum);
}

uint32_t Sum32(const uint8_t* bytes, uint32_t first, uint32_t last) {
    if (first > kRangeLimit || last < first) return 0;
    return SumBytes(bytes + first, size_t{last} - first + 1);
}

uint32_t SumBytes(const uint8_t* bytes, size_t n) {
    // Eight bytes a step: the bytes of a word are added pairwise into four 16-bit lanes, which
    // hold the pairs of 128 words (at most 510 each) before they are added up.
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    uint32_t sum = 0;
    size_t i = 0;
    while (n - i >= 8) {
        // 128 * 510 = 65280 still fits a 16-bit lane; a 129th word could carry into its neighbour.
        const size_t words = std::min<size_t>((n - i) / 8, 128);
        uint64_t lanes = 0;
        for (size_t k = 0; k < words; ++k, i += 8) {
            uint64_t w;
            std::memcpy(&w, bytes + i, sizeof w);
            lanes += (w & kEvenBytes) + ((w >> 8) & kEvenBytes);
        }
        sum += static_cast<uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) +
                                     (lanes >> 48));
    }
    for (; i < n; ++i) sum += bytes[i];
    return sum;
}

// Each round shifts the value first, then XORs in all the data bits still left, not just the top
// one: Crc8(0x80, 0) gives 0xC7.
uint8_t Crc8(uint8_t dataByte, uint8_t value) {
    for (int i = 0; i < 8; ++i) {
        if (value & 0x80)
            value = static_cast<uint8_t>((value << 1) ^ 0x07);
        else
            value = static_cast<uint8_t>(value << 1);
        if (dataByte & 0x80) value ^= dataByte;
        dataByte = static_cast<uint8_t>(dataByte << 1);
    }
    return value;
}

// A bad or absent second digit leaves the first as the whole value, and a bad first counts as 0:
// "1F" gives 31, "5G" and "G5" both 5, "" 0.
uint8_t ParseHexPair(std::string_view text) {
    const int first = text.size() > 0 ? HexDigit(text[0]) : -1;
    const int second = text.size() > 1 ? HexDigit(text[1]) : -1;
    const int high = first < 0 ? 0 : first;
    if (second < 0) return static_cast<uint8_t>(high);
    return static_cast<uint8_t>(high * 16 + second);
}

}  // namespace quilor
