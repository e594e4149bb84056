// Driver files made by the tool, read back by the layout: descramble from offset 32 with the
// mask 0x6B, the row number and the key, then tag, checksum, length and section table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver_file.h"
#include "sim/packets.h"

using namespace simtest;
using quilor::tools::SectionName;
using quilor::tools::SectionSpecs;

namespace {

Bytes Descramble(Bytes file) {
    // Bytes 0..31 are stored in clear, and the key at 16..31 is among them, so it can be read
    // while the rest is changed in place.
    for (size_t j = 32; j < file.size(); ++j) {
        const size_t r = (j - 32) / 16;
        // With the key byte 0xF0 at 16, byte 64 is in row 2, column 0, and its mask is 0x6B ^ 0x02
        // ^ 0xF0 = 0x99. The row number is cut to 8 bits and starts again after 256 rows, or 4096
        // bytes.
        file[j] ^= static_cast<uint8_t>(0x6B ^ (r & 0xFF) ^ file[16 + (j - 32) % 16]);
    }
    return file;
}

void ExpectValidDriver(const Bytes& stored) {
    // 104 is the size of a file with an empty body. The check has to stop the helper here, because
    // the fixed fields below are read without further bounds tests.
    ASSERT_GE(stored.size(), 104u);
    const Bytes d = Descramble(stored);
    EXPECT_EQ(std::string(d.begin(), d.begin() + 8), "TVFLSDRV");
    const size_t n = Word(d, 12);
    EXPECT_EQ(stored.size(), n + 104);
    EXPECT_EQ(Word(d, 10), Crc(d, 64, 63 + n));
    // Five entries of four bytes from 32 on, each an offset followed by a length. Offsets count
    // from the start of the file, so a used section cannot begin before the body at 64.
    for (size_t k = 0; k < 5; ++k) {
        const size_t offset = Word(d, 32 + 4 * k);
        const size_t length = Word(d, 34 + 4 * k);
        // An unused entry holds offset 0, which would fail the lower bound below.
        if (length == 0) continue;
        EXPECT_GE(offset, 64u);
        EXPECT_LE(offset + length, 64 + n);
    }
}

}  // namespace

TEST(DriverFile, LayoutAndScrambleReadBack) {
    const Bytes body = Pattern(700, 0x42);
    SectionSpecs sections{};
    // The section ends at 100 + 600 = 700, exactly the end of the body, which is still allowed.
    sections[static_cast<size_t>(SectionName::Erase)] = {100, 600};
    std::array<uint8_t, 16> key{};
    for (size_t i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(0xF0 + i);
    Bytes file;
    std::string error;
    ASSERT_TRUE(quilor::tools::MakeDriverFile(body, sections, key, file, error)) << error;
    ExpectValidDriver(file);
    const Bytes d = Descramble(file);
    EXPECT_EQ(Bytes(d.begin() + 16, d.begin() + 32), Bytes(key.begin(), key.end()));
    EXPECT_EQ(Bytes(d.begin() + 64, d.begin() + 764), body);
    // The erase entry at 40: offset 64 + 100 into the file, 600 bytes.
    EXPECT_EQ(Word(d, 40), 164);
    EXPECT_EQ(Word(d, 42), 600);
    EXPECT_EQ(Word(d, 32), 0);
    EXPECT_EQ(Word(d, 34), 0);
    // Bytes 32.. are stored scrambled.
    EXPECT_NE(Bytes(file.begin() + 64, file.begin() + 764), body);
}

TEST(DriverFile, RefusesSectionsOutsideTheBodyAndOversizedFiles) {
    std::string error;
    Bytes file;
    SectionSpecs outside{};
    // 600 + 200 = 800 runs past the 700-byte body.
    outside[static_cast<size_t>(SectionName::Program)] = {600, 200};
    EXPECT_FALSE(quilor::tools::MakeDriverFile(Pattern(700, 1), outside, {}, file, error));
    // With the 104 extra bytes this makes 16385, one more than the largest file accepted; the next
    // call hits 16384 exactly.
    EXPECT_FALSE(quilor::tools::MakeDriverFile(Pattern(16384 - 103, 1), {}, {}, file, error));
    EXPECT_TRUE(quilor::tools::MakeDriverFile(Pattern(16384 - 104, 1), {}, {}, file, error)) << error;
}

TEST(DriverFile, DemoWritesTheThreeDriverFiles) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("quilor-mkdriver-test-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(quilor::tools::WriteDemoDrivers(dir.string(), error)) << error;
    for (const char* name : {"TVDRVSH260x.WDR", "TVDRVSH205D.WDR", "TVDRVSH982x.WDR"}) {
        std::ifstream in(dir / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ExpectValidDriver(file);
        const Bytes d = Descramble(file);
        // Blank check, erase, program and write carry sections; the unused entry does not.
        for (size_t k : {0u, 2u, 3u, 4u}) EXPECT_GT(Word(d, 34 + 4 * k), 0) << name << " entry " << k;
        // 38 is the length of entry 1 (34 + 4 * 1), the one the loop above leaves out.
        EXPECT_EQ(Word(d, 38), 0) << name;
    }
    std::filesystem::remove_all(dir);
}
