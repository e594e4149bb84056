// Frame encoding, extraction and decoding, with the wire bytes written out in the test.
#include "core/wire/frame_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/wire/checksums.h"

namespace quilor {
namespace {

// MaxFramedSize gives room for the worst case. EncodeFrame returns the length it really wrote, and
// the second resize trims the buffer to it, so tests compare exact frames.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(MaxFramedSize(body.size()));
    out.resize(EncodeFrame(body.data(), body.size(), out.data()));
    return out;
}

TEST(FrameCodec, EncodeEscapesDelimiterAndEscape) {
    // 0xC0 becomes DB DC and 0xDB becomes DB DD, so a bare 0xC0 occurs only as a delimiter. The
    // returned length also counts the five 0xFF bytes after the closing one: 5 body bytes give 14.
    EXPECT_EQ(Encode({0x01, 0xC0, 0x02, 0xDB, 0x03}),
              (std::vector<uint8_t>{0xC0, 0x01, 0xDB, 0xDC, 0x02, 0xDB, 0xDD, 0x03, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF}));
}

TEST(FrameCodec, RoundTripKeepsEveryByteValue) {
    std::vector<uint8_t> body(600);
    // 7 is odd, so i * 7 runs through all 256 byte values in any 256 consecutive indices. The
    // values overwritten at 3 and 4 come back at 259 and 260.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
    body[3] = 0xC0;
    body[4] = 0xDB;
    const auto frame = Encode(body);
    std::vector<uint8_t> out(1024);
    size_t n = 0;
    ASSERT_EQ(DecodeFrame(frame.data(), frame.size(), out.data(), out.size(), n), kDecodeOk);
    out.resize(n);
    EXPECT_EQ(out, body);
}

TEST(FrameCodec, DecodeRejectsShortBodiesEscapeErrorsAndMissingEnd) {
    std::vector<uint8_t> out(64);
    // Starts non-zero so that the check for 0 below shows that a refused frame resets the length.
    size_t n = 99;
    const std::vector<uint8_t> seven = {0xC0, 1, 2, 3, 4, 5, 6, 7, 0xC0};
    EXPECT_EQ(DecodeFrame(seven.data(), seven.size(), out.data(), out.size(), n), kDecodeBad);
    EXPECT_EQ(n, 0u);
    const std::vector<uint8_t> eight = {0xC0, 1, 2, 3, 4, 5, 6, 7, 8, 0xC0};
    EXPECT_EQ(DecodeFrame(eight.data(), eight.size(), out.data(), out.size(), n), kDecodeOk);
    EXPECT_EQ(n, 8u);
    // 0xDB may be followed only by 0xDC or 0xDD. There are more than eight body bytes here, so the
    // length is not what gets this frame refused.
    const std::vector<uint8_t> badEscape = {0xC0, 1, 2, 3, 4, 5, 6, 7, 0xDB, 0x11, 8, 0xC0};
    EXPECT_EQ(DecodeFrame(badEscape.data(), badEscape.size(), out.data(), out.size(), n), kDecodeBad);
    const std::vector<uint8_t> open = {0xC0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(DecodeFrame(open.data(), open.size(), out.data(), out.size(), n), kDecodeBad);
    // A body longer than the output buffer is refused rather than written past its end.
    EXPECT_EQ(DecodeFrame(eight.data(), eight.size(), out.data(), 4, n), kDecodeBad);
}

TEST(FrameCodec, DoubledOpeningDelimiterIsSkipped) {
    const std::vector<uint8_t> frame = {0xC0, 0xC0, 1, 2, 3, 4, 5, 6, 7, 8, 0xC0};
    std::vector<uint8_t> out(64);
    size_t n = 0;
    ASSERT_EQ(DecodeFrame(frame.data(), frame.size(), out.data(), out.size(), n), kDecodeOk);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(n, 8u);
}

TEST(FrameCodec, ExtractSkipsNoiseAndRunsOfDelimiters) {
    // The first frame starts at the last of the three delimiters, index 5, and ends at index 8.
    // The 0xFF at index 9 is noise between frames.
    const std::vector<uint8_t> rx = {0xFF, 0xFF, 0x12, 0xC0, 0xC0, 0xC0, 1, 2, 0xC0, 0xFF, 0xC0, 3, 0xC0, 0xC0, 4};
    std::vector<uint8_t> frame(64);
    size_t scan = 0, len = 0;
    ASSERT_TRUE(ExtractFrameFrom(rx.data(), rx.size(), scan, frame.data(), frame.size(), len));
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + len), (std::vector<uint8_t>{0xC0, 1, 2, 0xC0}));
    ASSERT_TRUE(ExtractFrameFrom(rx.data(), rx.size(), scan, frame.data(), frame.size(), len));
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + len), (std::vector<uint8_t>{0xC0, 3, 0xC0}));
    // "C0 4" is the start of a frame not yet complete: it stays.
    EXPECT_FALSE(ExtractFrameFrom(rx.data(), rx.size(), scan, frame.data(), frame.size(), len));
    // Index 13 is the opening 0xC0 of the unfinished frame, so a later call can resume there once
    // more bytes have arrived.
    EXPECT_EQ(scan, 13u);
}

TEST(FrameCodec, OversizedFrameIsDroppedAndTheNextOneFound) {
    std::vector<uint8_t> rx = {0xC0};
    // With its delimiters this frame takes 42 bytes against a 16-byte buffer. The same call must
    // move past it and return the three-byte frame behind it.
    rx.insert(rx.end(), 40, 0x55);
    rx.push_back(0xC0);
    rx.insert(rx.end(), {0xC0, 9, 0xC0});
    std::vector<uint8_t> frame(16);
    size_t scan = 0, len = 0;
    ASSERT_TRUE(ExtractFrameFrom(rx.data(), rx.size(), scan, frame.data(), frame.size(), len));
    EXPECT_EQ(len, 3u);
    EXPECT_EQ(frame[1], 9);
}

TEST(CheckFrame, StatusFromChecksumAndLength) {
    // header: cmd 0x95, params, L = 1, data 6, crc
    std::vector<uint8_t> body = {0x95, 0, 0, 0x33, 0x10, 0, 0x01, 0x00, 0x06, 0, 0};
    // 8 is the index of the single data byte. The checksum follows it, low byte first, at 9 and
    // 10.
    const uint16_t crc = Crc16(body.data(), 0, 8);
    body[9] = crc & 0xFF;
    body[10] = crc >> 8;
    // With L = 1 the data byte is the status, hence 6. One flipped checksum bit turns the result
    // into 35, whatever the data byte says.
    EXPECT_EQ(CheckFrame(body.data(), body.size()), 6);
    body[9] ^= 1;
    EXPECT_EQ(CheckFrame(body.data(), body.size()), 35);
    // A data reply (L = 2) with a good checksum is a success.
    std::vector<uint8_t> data = {0x9B, 0, 0, 0, 0, 0, 0x02, 0x00, 0xAA, 0xBB, 0, 0};
    const uint16_t crc2 = Crc16(data.data(), 0, 9);
    data[10] = crc2 & 0xFF;
    data[11] = crc2 >> 8;
    // With L = 2 the first data byte, 0xAA, is not taken for a status.
    EXPECT_EQ(CheckFrame(data.data(), data.size()), 0);
}

}  // namespace
}  // namespace quilor
