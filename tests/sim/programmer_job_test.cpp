// A unit's programmer name and the encrypted download: the name write and query with their
// guard, the encrypted header bound to the unit's name, the data pieces unscrambled with the key
// of the unit's own name and description, the checksum that catches another key, and the job
// stored exactly as a plain download stores it.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/packets.h"
#include "sim/unit_config.h"

using namespace simtest;

namespace {

const Bytes kGuard = {'Q', 'P', 'N', 'M', 0x3C};

Bytes NamePacket(uint8_t code, const Bytes& data, const Bytes& guard = kGuard) {
    Bytes b(8, 0);
    b[0] = code;
    // The five guard bytes take 1..5, the place of P, class, family and sub-family in an ordinary
    // packet. A longer guard would run into the length at 6.
    std::copy(guard.begin(), guard.end(), b.begin() + 1);
    Put16(b, 6, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    const uint16_t c = Crc(b, 0, b.size() - 1);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
    return b;
}

Bytes NameWrite(const std::string& name, const std::string& description) {
    // The first 64 bytes are the name (16) and the description (48), padded with zeros; the
    // remaining 192 stay 0xFF. Nothing here checks the lengths, so a name over 16 characters would
    // be partly overwritten by the description.
    Bytes d(256, 0xFF);
    std::fill(d.begin(), d.begin() + 64, 0);
    std::copy(name.begin(), name.end(), d.begin());
    std::copy(description.begin(), description.end(), d.begin() + 16);
    return NamePacket(0x7D, d);
}

Bytes NameQuery(uint16_t value) {
    // Eight data bytes: the value, low byte first, which the reply must repeat, and six more.
    Bytes d = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), 1, 2, 3, 4, 5, 6};
    return NamePacket(0x7C, d);
}

TEST(ProgrammerName, WriteThenQueryGivesNameAndDescriptionBack) {
    Harness h;
    // Sixteen characters fill the name field completely, so no zero byte separates it from the
    // description.
    EXPECT_EQ(h.Status(NameWrite("ABCDEFGHIJKLMNOP", "bench 7")), 0);
    EXPECT_EQ(h.unit.programmerName(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(h.unit.programmerDescription(), "bench 7");
    const Reply r = h.Ask(NameQuery(0xBEEF));
    ASSERT_TRUE(r.checksumOk());
    EXPECT_EQ(r.code(), 0x7C);
    const Bytes d = r.data();
    // 66 is the repeated value (2) plus the 64-byte name area, so the name starts at 2 and the
    // description at 18. Its seven characters end at 24, and the zero at 25 is padding.
    ASSERT_EQ(d.size(), 66u);
    EXPECT_EQ(Word(d, 0), 0xBEEF);
    EXPECT_EQ(std::string(d.begin() + 2, d.begin() + 18), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::string(d.begin() + 18, d.begin() + 25), "bench 7");
    EXPECT_EQ(d[25], 0);
}

TEST(ProgrammerName, WrongGuardOrLengthIsAPacketError) {
    Harness h;
    Bytes badGuard = kGuard;
    badGuard[4] ^= 1;
    Bytes d(256, 0);
    // A non-zero first byte, so that a write taken by mistake would leave a name for the last
    // check to notice.
    d[0] = 'X';
    EXPECT_EQ(h.Status(NamePacket(0x7D, d, badGuard)), 32);
    // One byte short of the 256 a name write carries; the query after it has 9 instead of 8.
    EXPECT_EQ(h.Status(NamePacket(0x7D, Bytes(255, 0))), 32);
    EXPECT_EQ(h.Status(NamePacket(0x7C, Bytes(9, 0))), 32);
    EXPECT_TRUE(h.unit.programmerName().empty());
}

TEST(ProgrammerName, OptionsPresetNameAndDescriptionPerUnit) {
    std::vector<quilor::sim::UnitConfig> units(3);
    std::string error;
    // Units are numbered from 1, so "2:" sets units[1], and "4:" is refused below with three
    // units. The flag chooses the description instead of the name. The limits are 16 and 48
    // characters, and the last option is refused for its non-ASCII bytes.
    EXPECT_TRUE(quilor::sim::ApplyProgrammerOption("2:LINE-7", false, units, error)) << error;
    EXPECT_TRUE(quilor::sim::ApplyProgrammerOption("2:bench 7", true, units, error)) << error;
    EXPECT_EQ(units[1].programmerName, "LINE-7");
    EXPECT_EQ(units[1].programmerDescription, "bench 7");
    EXPECT_FALSE(quilor::sim::ApplyProgrammerOption("2:" + std::string(17, 'N'), false, units, error));
    EXPECT_TRUE(quilor::sim::ApplyProgrammerOption("2:" + std::string(48, 'D'), true, units, error));
    EXPECT_FALSE(quilor::sim::ApplyProgrammerOption("4:x", false, units, error));
    EXPECT_FALSE(quilor::sim::ApplyProgrammerOption("1:caf\xC3\xA9", false, units, error));

    quilor::sim::UnitConfig config;
    config.programmerName = "PRESET";
    Harness h(config);
    const Bytes d = h.Ask(NameQuery(1)).data();
    ASSERT_EQ(d.size(), 66u);
    EXPECT_EQ(std::string(d.begin() + 2, d.begin() + 8), "PRESET");
}

// A job header for 16 KiB of data at `size` bytes, bound to `name` when it is not empty.
Bytes JobHeader(const Bytes& main, uint32_t size, const std::string& name) {
    Bytes h(2048, 0);
    h[0] = 'H';
    h[1] = 'S';
    h[2] = 'Z';
    h[3] = 'W';
    Bytes cb = WholeControlBlock(kSh79f161);
    Put32(cb, 48, size);
    // size must be from 1 to main.size(): with 0, size - 1 would wrap round and the sum would run
    // far past the data.
    Put16(cb, 32, Crc(main, 0, size - 1));  // ChipCrc16 of the used size
    std::copy(cb.begin(), cb.end(), h.begin() + 4);
    for (size_t i = 132; i < 252; ++i) h[i] = static_cast<uint8_t>(i * 7);
    Put16(h, 252, Crc(h, 0, 251));
    Put16(h, 254, Sum(h, 0, 253));
    std::memcpy(&h[256], "SH79F161", 8);
    for (size_t i = 320; i < 508; ++i) h[i] = static_cast<uint8_t>(i * 11);
    // The name takes 320..335 and the package version 338..339, both written before the second
    // checksum pair that covers them. Without a name the field keeps the filler, which starts with
    // 320 * 11 cut to 0xC0, so it is not a field of zeros.
    if (!name.empty()) {
        // Clears the filler first; otherwise its bytes would follow a short name and become part
        // of the field.
        std::fill(h.begin() + 320, h.begin() + 336, 0);
        std::copy(name.begin(), name.end(), h.begin() + 320);
        Put16(h, 338, 0x0102);
    }
    Put16(h, 508, Crc(h, 0, 507));
    Put16(h, 510, Sum(h, 0, 509));
    std::copy(h.begin(), h.begin() + 512, h.begin() + 512);
    for (size_t i = 1024; i < 2048; ++i) h[i] = static_cast<uint8_t>(i);
    return h;
}

// 0x63: random bytes r_i, then H_i xor r_i; then even bytes xor R low, odd xor R high.
Bytes EncryptedHeader(const Bytes& h, uint16_t r = 0x5AA5) {
    Bytes d(4096);
    // For i = 0 the random byte is 11 (0x0B) and 'H' is 0x48, so d[2048] becomes 0x43. The R low
    // byte 0xA5 then turns the two into 0xAE and 0xE6. Undoing R and XORing the halves gives 0x48
    // back.
    for (size_t i = 0; i < 2048; ++i) {
        d[i] = static_cast<uint8_t>((i * 37 + 11) % 255);
        d[2048 + i] = h[i] ^ d[i];
    }
    for (size_t i = 0; i < d.size(); ++i) d[i] ^= (i % 2 == 0) ? static_cast<uint8_t>(r) : static_cast<uint8_t>(r >> 8);
    return Packet(0x63, r, 0x10, d);
}

uint16_t Key(const std::string& name, const std::string& description) {
    // The same 64 bytes NameWrite() sends at the front of its data. The padding counts as well, so
    // a change in either text gives another input to the Crc16.
    Bytes area(64, 0);
    std::copy(name.begin(), name.end(), area.begin());
    std::copy(description.begin(), description.end(), area.begin() + 16);
    return Crc(area, 0, 63);
}

// 0x65 / 0x6A: 512 random bytes, the data xor the key, 1536 pad bytes; runs of 1024 data bytes
// xor the pad from the starts data[data[0] mod 64 + j].
Bytes EncryptedData(uint8_t code, uint16_t block, const Bytes& source, uint16_t key, uint8_t first = 0x7F) {
    Bytes d(6144);
    for (size_t i = 0; i < 512; ++i) d[i] = static_cast<uint8_t>((i * 13 + 5) % 255);
    // This byte chooses where the four pad starts are read. 0x7F mod 64 is 63, so they come from
    // d[63..66], which hold 59, 72, 85 and 98. With 0x00 they come from d[0..3]: 0, 18, 31 and 44.
    d[0] = first;
    for (size_t i = 0; i < 4096; ++i) {
        // The block number counts KiB, so block 4 reads from 4096. Positions past the end of the
        // source are sent as zeros.
        const size_t at = size_t{block} * 1024 + i;
        const uint8_t v = at < source.size() ? source[at] : 0;
        d[512 + i] = v ^ ((i % 2 == 0) ? static_cast<uint8_t>(key) : static_cast<uint8_t>(key >> 8));
    }
    Bytes pad(2048);
    for (size_t i = 0; i < pad.size(); ++i) pad[i] = static_cast<uint8_t>((i * 29 + 3) % 255);
    // 1536 pad bytes are enough: a start is at most 255 and a run reads 1024 bytes, so the highest
    // index is 255 + 1023 = 1278.
    std::copy(pad.begin(), pad.begin() + 1536, d.begin() + 4608);
    // The starts lie at index 66 or below, in the random part, so the XOR of the data from 512 on
    // does not alter them while the loop runs.
    const size_t s0 = d[0] % 64;
    for (size_t j = 0; j < 4; ++j)
        for (size_t k = 0; k < 1024; ++k) d[512 + 1024 * j + k] ^= pad[d[s0 + j] + k];
    return Packet(code, block, 0x10, d);
}

quilor::sim::UnitConfig Named(const std::string& name, const std::string& description) {
    quilor::sim::UnitConfig config;
    config.programmerName = name;
    config.programmerDescription = description;
    return config;
}

TEST(EncryptedDownload, HeaderBoundToTheUnitsNameIsTakenAnotherNameIsRefused) {
    const Bytes main = Pattern(0x2000, 4);
    Harness mine(Named("LINE-7", "bench 7"));
    EXPECT_EQ(mine.Status(EncryptedHeader(JobHeader(main, 0x2000, "LINE-7"))), 0);
    EXPECT_TRUE(mine.unit.job().present);
    EXPECT_TRUE(mine.unit.job().encrypted);
    // Read from bytes 338..339, which JobHeader() fills when it is given a name.
    EXPECT_EQ(mine.unit.job().packageVersion, 0x0102);

    Harness other(Named("LINE-8", "bench 7"));
    EXPECT_EQ(other.Status(EncryptedHeader(JobHeader(main, 0x2000, "LINE-7"))), 69);
    EXPECT_FALSE(other.unit.job().present);
    Harness unnamed;
    EXPECT_EQ(unnamed.Status(EncryptedHeader(JobHeader(main, 0x2000, ""))), 69);
    Harness prefix(Named("LINE", "bench 7"));
    EXPECT_EQ(prefix.Status(EncryptedHeader(JobHeader(main, 0x2000, "LINE-7"))), 69) << "the whole field counts";

    Bytes damaged = JobHeader(main, 0x2000, "LINE-7");
    // Byte 600 is byte 88 of the copy, outside both checksummed ranges. The name still matches, so
    // the answer is 35 and not the 69 of a wrong name.
    damaged[600] ^= 1;  // the copy of the first half differs
    EXPECT_EQ(mine.Status(EncryptedHeader(damaged)), 35);
}

TEST(EncryptedDownload, PiecesUnscrambleToThePlainJobAndAnotherKeyIsCaught) {
    const Bytes main = Pattern(0x2000, 4);
    const Bytes eep = Pattern(4096, 9);
    const uint16_t key = Key("LINE-7", "bench 7");

    Harness plain;
    // The plain job is the reference for the comparison below. Its header is scrambled here with
    // the masks for R 0x1234, 0x34 ^ 0x5C and 0x12 ^ 0xA3.
    ASSERT_EQ(plain.Status(Packet(0x53, 0x1234, 0x10, [&] {
                  Bytes h = JobHeader(main, 0x2000, "");
                  for (size_t i = 0; i < h.size(); i += 2) {
                      h[i] ^= 0x34 ^ 0x5C;
                      h[i + 1] ^= 0x12 ^ 0xA3;
                  }
                  return h;
              }())),
              0);
    for (uint16_t b : {0, 4}) {
        Bytes block(main.begin() + b * 1024, main.begin() + b * 1024 + 4096);
        ASSERT_EQ(plain.Status(Packet(0x55, b, 0x10, block)), 0);
    }
    ASSERT_EQ(plain.Status(Packet(0x5A, 0, 0x10, eep)), 0);

    Harness mine(Named("LINE-7", "bench 7"));
    ASSERT_EQ(mine.Status(EncryptedHeader(JobHeader(main, 0x2000, "LINE-7"))), 0);
    EXPECT_EQ(mine.Status(EncryptedData(0x65, 0, main, key)), 0);
    // The other first byte moves the pad starts to the very front of the random part, while the
    // piece before took them from its far end, 63..66.
    EXPECT_EQ(mine.Status(EncryptedData(0x65, 4, main, key, 0x00)), 0);
    EXPECT_EQ(mine.Status(EncryptedData(0x6A, 0, eep, key)), 0);
    // The two headers differ in the name field, the version and the second checksum pair, so the
    // form compared here must not depend on those.
    EXPECT_EQ(mine.unit.job().Canonical(), plain.unit.job().Canonical())
        << "the encrypted job is stored as the plain one";
    EXPECT_EQ(mine.Status(Packet(0x55, 0, 0x10, Bytes(4096, 0))), 69) << "no plain block into an encrypted job";

    // Same name, another description: the header passes, the data sums wrong with the last piece.
    Harness impostor(Named("LINE-7", "bench 8"));
    ASSERT_EQ(impostor.Status(EncryptedHeader(JobHeader(main, 0x2000, "LINE-7"))), 0);
    // A wrong key cannot show yet: the header's sum covers 0x2000 bytes and this piece brings the
    // first 4096.
    EXPECT_EQ(impostor.Status(EncryptedData(0x65, 0, main, key)), 0);
    EXPECT_EQ(impostor.Status(EncryptedData(0x65, 4, main, key)), 52);
    EXPECT_FALSE(impostor.unit.job().present) << "a job that does not sum is dropped";
    // With the job dropped, the EEPROM piece is answered like data sent before a header.
    EXPECT_EQ(impostor.Status(EncryptedData(0x6A, 0, eep, key)), 69);
}

TEST(EncryptedDownload, DataBeforeAHeaderOrOfTheWrongLengthIsRefused) {
    Harness h(Named("LINE-7", "bench 7"));
    const uint16_t key = Key("LINE-7", "bench 7");
    EXPECT_EQ(h.Status(EncryptedData(0x65, 0, Pattern(4096, 1), key)), 69);
    // There is still no job here, yet the answer is 32 and not 69, so a wrong length is reported
    // ahead of the missing job. The expected sizes are 6144 for data and 4096 for a header.
    EXPECT_EQ(h.Status(Packet(0x65, 0, 0x10, Bytes(6143, 0))), 32);
    EXPECT_EQ(h.Status(Packet(0x63, 0, 0x10, Bytes(4095, 0))), 32);
}

}  // namespace
