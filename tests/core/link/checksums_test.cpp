// Checksums and the hexadecimal pair parser against worked values.
#include "core/wire/checksums.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstring>

namespace quilor {
namespace {

const uint8_t kAbc[] = {'a', 'b', 'c'};

TEST(Checksums, WorkedValuesOverAbc) {
    EXPECT_EQ(Crc16(kAbc, 0, 2), 0x2543);
    EXPECT_EQ(Sum16(kAbc, 0, 2), 0x0126);
    EXPECT_EQ(Sum32(kAbc, 0, 2), 0x0126u);
    EXPECT_EQ(SumBytes(kAbc, 3), 0x0126u);
    uint8_t v = 0;
    for (uint8_t b : kAbc) v = Crc8(b, v);
    EXPECT_EQ(v, 0xA9);
}

TEST(Checksums, EmptyOrOutOfRangeIntervalsGiveZero) {
    EXPECT_EQ(Crc16(kAbc, 2, 1), 0);
    EXPECT_EQ(Sum16(kAbc, 2, 1), 0);
    EXPECT_EQ(Sum32(kAbc, 2, 1), 0u);
    EXPECT_EQ(SumBytes(kAbc, 0), 0u);
    EXPECT_EQ(Crc16(kAbc, 0x1000000, 0x1000001), 0);
    EXPECT_EQ(Sum32(kAbc, 0x1000000, 0x1000001), 0u);
}

// Catches a word-at-a-time sum that loses a carry (all 0xFF fills its lanes the most), or a sum or
// CRC that drops or reorders the bytes of an unaligned start or a tail shorter than a word.
TEST(Checksums, WordStepsEqualTheByteStepsAtEveryLengthAndStart) {
    for (const uint8_t fill : {uint8_t{0xFF}, uint8_t{0}}) {
        std::vector<uint8_t> bytes(3000, fill);
        if (fill == 0)
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + (i >> 5));
        for (size_t start : {0, 1, 7}) {
            for (size_t n : {0, 1, 7, 8, 9, 1023, 1024, 1025, 2047, 2999 - 7}) {
                uint32_t expected = 0;
                for (size_t i = 0; i < n; ++i) expected += bytes[start + i];
                EXPECT_EQ(SumBytes(bytes.data() + start, n), expected) << int{fill} << " " << start << " " << n;
                if (n > 0) {
                    const auto first = static_cast<uint32_t>(start);
                    const auto last = first + static_cast<uint32_t>(n) - 1;
                    EXPECT_EQ(Sum32(bytes.data(), first, last), expected);
                    // The CRC a step per byte: the value shifted right, 0x4A12 in when a one fell out.
                    uint16_t crc = 0;
                    for (size_t i = 0; i < n; ++i)
                        crc = static_cast<uint16_t>((crc >> 1) ^ bytes[start + i] ^ ((crc & 1) ? 0x4A12 : 0));
                    EXPECT_EQ(Crc16(bytes.data(), first, last), crc) << int{fill} << " " << start << " " << n;
                }
            }
        }
    }
}

TEST(Checksums, ContinuedCrcEqualsOneCrcOverTheConcatenation) {
    const uint8_t data[] = {1, 2, 3, 0xC0, 0xDB, 7, 9, 11};
    const uint16_t whole = Crc16(data, 0, 7);
    const uint16_t first = Crc16(data, 0, 2);
    EXPECT_EQ(Crc16Continue(first, data, 3, 7), whole);
    EXPECT_EQ(Crc16Continue(first, data, 3, 2), first);  // an empty range leaves the value
}

TEST(ParseHexPair, Cases) {
    struct Case {
        const char* text;
        uint8_t value;
    } cases[] = {{"a5", 0xA5}, {"A5", 0xA5}, {"5", 5}, {"", 0}, {"7F", 0x7F}, {"G7", 7}, {"7G", 7}, {"ff", 0xFF}};
    for (const Case& c : cases) EXPECT_EQ(ParseHexPair(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace quilor
