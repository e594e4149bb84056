// The stand-alone download: the scrambled job header and its checks, the data blocks, the
// flash-driver head and the reset that closes the job.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "sim/packets.h"

using namespace simtest;

namespace {

// The 2048-byte job header, before the scramble.
Bytes JobHeader(const Chip& chip, const char* chipName, uint32_t dataSize) {
    // The tag sits at 0..3, the 128-byte control block at 4..131 and filler up to 251. Bytes that
    // no later step writes stay zero, which also ends the two names stored below.
    Bytes h(2048, 0);
    h[0] = 'H';
    h[1] = 'S';
    h[2] = 'Z';
    h[3] = 'W';
    Bytes cb = WholeControlBlock(chip);
    // The size has to go into the block before the block is copied into the header, because both
    // checksum pairs cover it there.
    Put32(cb, 48, dataSize);
    std::copy(cb.begin(), cb.end(), h.begin() + 4);
    for (size_t i = 132; i < 252; ++i) h[i] = static_cast<uint8_t>(i * 7);
    // The order matters: the Sum16 at 254 runs over 0..253 and so includes the Crc16 just stored
    // at 252. The second pair at 508 and 510 follows the same scheme and covers the first pair as
    // well.
    Put16(h, 252, Crc(h, 0, 251));
    Put16(h, 254, Sum(h, 0, 253));
    std::memcpy(&h[256], chipName, std::strlen(chipName));
    std::memcpy(&h[272], "demo.hex", 8);
    for (size_t i = 320; i < 508; ++i) h[i] = static_cast<uint8_t>(i * 11);
    Put16(h, 508, Crc(h, 0, 507));
    Put16(h, 510, Sum(h, 0, 509));
    // Copied last, so bytes 512..1023 repeat the finished checksums too. A change to the first
    // half after this line makes the halves differ.
    std::copy(h.begin(), h.begin() + 512, h.begin() + 512);
    for (size_t i = 1024; i < 2048; ++i) h[i] = static_cast<uint8_t>(i);
    return h;
}

// Pairs of data bytes XORed with (R low ^ 0x5C) and (R high ^ 0xA3).
Bytes Scramble(Bytes h, uint16_t r, uint8_t maskLow = 0x5C, uint8_t maskHigh = 0xA3) {
    // With R 0x1234 the even bytes are XORed with 0x34 ^ 0x5C = 0x68 and the odd ones with 0x12 ^
    // 0xA3 = 0xB1. Running it again with the same R and masks restores the input. The length must
    // be even, since each step touches h[i + 1].
    for (size_t i = 0; i < h.size(); i += 2) {
        h[i] ^= static_cast<uint8_t>((r & 0xFF) ^ maskLow);
        h[i + 1] ^= static_cast<uint8_t>((r >> 8) ^ maskHigh);
    }
    return h;
}

Bytes DownloadStart(const Chip& chip, const Bytes& header, uint16_t r = 0x1234) {
    // R travels in the packet's P field, so the receiver can derive the same two masks.
    return Packet(0x53, r, chip.family, Scramble(header, r));
}

Bytes Reset() {
    // Built by hand because the text and 0xA5 fill bytes 1..5, where Packet() puts P, class,
    // family and sub-family. The length 2 at 6..7 counts the two zero bytes after it.
    Bytes b = {0x8A, 'Q', 'R', 'S', 'T', 0xA5, 2, 0, 0, 0};
    const uint16_t c = Crc(b, 0, b.size() - 1);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
    return b;
}

// The head of a flash-driver file as the program sends it: tag, body Crc16 at 10, n at 12.
Bytes DriverHead(size_t bodyLength) {
    // The body starts at 64, so at most 2048 - 64 = 1984 bytes fit. What a shorter body leaves
    // free stays 0xFF.
    Bytes d(2048, 0xFF);
    std::memcpy(d.data(), "TVFLSDRV", 8);
    Put16(d, 12, static_cast<uint32_t>(bodyLength));
    for (size_t i = 0; i < 16; ++i) d[16 + i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < bodyLength; ++i) d[64 + i] = static_cast<uint8_t>(i * 5 + 1);
    // Covers the body alone: for 600 bytes that is 64..663, so the body must be in place first.
    Put16(d, 10, Crc(d, 64, 63 + bodyLength));
    return d;
}

}  // namespace

TEST(JobDownload, HeaderBlocksAndResetAreKept) {
    Harness h;
    const Bytes header = JobHeader(kSh79f1611, "SH79F1611", 8192);
    ASSERT_EQ(h.Status(DownloadStart(kSh79f1611, header)), 0);
    const Bytes b0 = Pattern(4096, 1);
    const Bytes b4 = Pattern(4096, 2);
    const Bytes eep = Pattern(4096, 3);
    EXPECT_EQ(h.Status(Packet(0x55, 0, 0x10, b0)), 0);
    // P counts KiB: block 4 begins at 4 * 1024 = 4096, directly after the 4096 bytes of block 0.
    EXPECT_EQ(h.Status(Packet(0x55, 4, 0x10, b4)), 0);
    EXPECT_EQ(h.Status(Packet(0x5A, 0, 0x10, eep)), 0);
    EXPECT_EQ(h.Status(Reset()), 0);

    const auto& job = h.unit.job();
    EXPECT_TRUE(job.present);
    EXPECT_TRUE(job.closed);
    EXPECT_EQ(job.ChipName(), "SH79F1611");
    EXPECT_EQ(job.ObjectFileName(), "demo.hex");
    // The unit must hold the header as it was before Scramble(), not as it came over the wire.
    EXPECT_EQ(Bytes(job.header.begin(), job.header.end()), header);
    EXPECT_EQ(Bytes(job.main.begin(), job.main.begin() + 4096), b0);
    EXPECT_EQ(Bytes(job.main.begin() + 4096, job.main.begin() + 8192), b4);
    EXPECT_EQ(Bytes(job.eep.begin(), job.eep.end()), eep);
    EXPECT_EQ(job.mainBlocks, 2u);
    // The simulated chip itself is not touched by a download.
    EXPECT_EQ(h.Status(ChipOp(kSh79f1611, 5)), 0);
}

// A header that fails its tag, checksums, copy or scramble is refused with 35.
TEST(JobDownload, HeaderChecks) {
    const Bytes good = JobHeader(kSh79f161, "SH79F161", 4096);
    struct Case {
        const char* what;
        std::function<Bytes()> packet;
        uint8_t expected;
    };
    // Each lambda damages its own copy of the good header, so no case affects another. The last
    // two cases show other refusals: 2047 bytes is a length error (32), and an intact header whose
    // control block says family 0x10 inside a packet for 0x20 gives 54.
    const Case cases[] = {
        {"good", [&] { return DownloadStart(kSh79f161, good); }, 0},
        {"good with another R", [&] { return DownloadStart(kSh79f161, good, 0xFFFE); }, 0},
        {"tag",
         [&] {
             Bytes h = good;
             h[3] = 'X';
             return DownloadStart(kSh79f161, h);
         },
         35},
        {"first Crc16",
         [&] {
             Bytes h = good;
             h[252] ^= 1;
             return DownloadStart(kSh79f161, h);
         },
         35},
        {"first Sum16",
         [&] {
             Bytes h = good;
             h[255] ^= 1;
             return DownloadStart(kSh79f161, h);
         },
         35},
        {"second Crc16",
         [&] {
             Bytes h = good;
             h[508] ^= 1;
             return DownloadStart(kSh79f161, h);
         },
         35},
        {"copy of the first half",
         [&] {
             Bytes h = good;
             // Byte 700 is byte 188 of the copy and lies outside both checksummed ranges, so this
             // case depends on the comparison of the two halves.
             h[700] ^= 1;
             return DownloadStart(kSh79f161, h);
         },
         35},
        {"wrong mask", [&] { return Packet(0x53, 0x1234, 0x10, Scramble(good, 0x1234, 0x5D, 0xA3)); }, 35},
        {"not scrambled", [&] { return Packet(0x53, 0x1234, 0x10, good); }, 35},
        {"short", [&] { return Packet(0x53, 0x1234, 0x10, Bytes(2047, 0)); }, 32},
        {"header family differs", [&] { return Packet(0x53, 0x1234, 0x20, Scramble(good, 0x1234)); }, 54},
    };
    for (const Case& c : cases) {
        // A new unit for each case, so a job accepted earlier cannot make present true for a
        // refused header.
        Harness h;
        EXPECT_EQ(h.Status(c.packet()), c.expected) << c.what;
        EXPECT_EQ(h.unit.job().present, c.expected == 0) << c.what;
    }
}

TEST(JobDownload, BlocksWithoutAJobOrOutsideItAreRefused) {
    Harness h;
    EXPECT_EQ(h.Status(Packet(0x55, 0, 0x10, Bytes(4096, 1))), 69);
    EXPECT_EQ(h.Status(Packet(0x5A, 0, 0x10, Bytes(4096, 1))), 69);
    ASSERT_EQ(h.Status(DownloadStart(kSh79f161, JobHeader(kSh79f161, "SH79F161", 4096))), 0);
    // Block 16 would start at 16 * 1024 = 16384, the first byte past the end.
    EXPECT_EQ(h.Status(Packet(0x55, 16, 0x10, Bytes(4096, 1))), 85);  // 16 KiB job
}

TEST(JobDownload, FlashDriverHeadIsChecked) {
    const Bytes start = DownloadStart(kSh32f2601, JobHeader(kSh32f2601, "SH32F2601P", 4096));
    struct Case {
        const char* what;
        Bytes head;
        uint16_t p;
        uint8_t expected;
    };
    Bytes badTag = DriverHead(600);
    badTag[0] = 'X';
    Bytes badCrc = DriverHead(600);
    // Byte 100 is byte 36 of the body; the stored Crc16 no longer matches while tag and length
    // stay right.
    badCrc[100] ^= 1;
    Bytes longBody = DriverHead(600);
    Put16(longBody, 12, 3000);  // only the head travels: its checksum cannot be checked
    // P must be the body length plus 104: 600 gives 704, 1984 gives 2088 and 3000 gives 3104. That
    // is why 705 is refused for an otherwise good head.
    const Case cases[] = {
        {"good", DriverHead(600), 704, 0},
        {"body filling the head", DriverHead(1984), 2088, 0},
        {"body longer than the head", longBody, 3104, 0},
        {"tag", badTag, 704, 35},
        {"body checksum", badCrc, 704, 35},
        {"length in P", DriverHead(600), 705, 35},
        {"not loaded (all 0xFF)", Bytes(2048, 0xFF), 704, 35},
    };
    for (const Case& c : cases) {
        Harness h;
        ASSERT_EQ(h.Status(start), 0);
        EXPECT_EQ(h.Status(Packet(0x5F, c.p, 0xA0, c.head)), c.expected) << c.what;
        EXPECT_EQ(h.unit.job().driverReceived, c.expected == 0) << c.what;
    }
}
