// OPF files: the three passes, the customer fields of the information block, the FileChecksum
// formula and files that end early.
#include "core/images/opf.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/bench/errors.h"
#include "core/bench/text.h"
#include "core/images/object_files.h"
#include "core/fakes.h"
#include "core/images/image_test_util.h"

namespace quilor::test {
namespace {

// File offsets of the layout.
constexpr size_t kNameLength = 0x20010;
// The name field runs to 0x2002F and the checksum follows at once, so a 16-character name fills it
// with no room for a terminator.
constexpr size_t kName = 0x20020;
constexpr size_t kChecksum = 0x20030;
constexpr size_t kOption = 0x20040;
constexpr size_t kSerial = 0x20080;
constexpr size_t kCustomerId = 0x200C0;
// Four bytes from here end at 0x20203, which is where the expected sum of the third pass stops for
// a complete file.
constexpr size_t kProtection = 0x20200;
// EEPROM data starts here; with 256 bytes of it the second pass ends at 0x300FF.
constexpr size_t kEep = 0x30000;

// Lays the known fields over a pattern background, so bytes between the fields are not blank and
// count in the sums. A small size yields a truncated file: whatever lies past the end is dropped,
// not appended. The length byte is independent of the name, which lets a test make the two
// disagree.
std::vector<uint8_t> MakeOpf(size_t size, const std::string& name, uint8_t length) {
    std::vector<uint8_t> f = PatternBytes(size, 11);
    // The offset is a by-value copy that advances with each stored byte. A field cut by the end of
    // the file keeps its first bytes: with a size of kOption + 5, five of the eight option bytes
    // remain.
    auto put = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            if (at < f.size()) f[at++] = b;
    };
    put(kNameLength, {length});
    for (size_t i = 0; i < name.size() && kName + i < f.size(); ++i) f[kName + i] = static_cast<uint8_t>(name[i]);
    // Low byte first: these two bytes are shown as 0x1234 in the memo.
    put(kChecksum, {0x34, 0x12});
    put(kOption, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    put(kSerial, {0x51, 0x52, 0x53, 0x54});
    put(kCustomerId, {0xC1, 0xC2, 0xC3, 0xC4});
    put(kProtection, {0xF1, 0xF2, 0xF3, 0xF4});
    return f;
}

// The usual 8051-class parameters: option bytes at 6, protection at 10, serial number at 60.
struct OpfBench : BenchFixture {
    // The buffers are filled after SelectChip, so each test starts from these values whatever the
    // selection does. 0xEE differs from the field bytes MakeOpf writes, so a customer byte that
    // still reads 0xEE was not written by the reader.
    explicit OpfBench(uint16_t eepSize = 256) {
        ChipDescriptor d = Plain8051Chip();
        d.eepSize = eepSize;
        SelectChip(b(), d);
        b().img.CustomerBuffer.fill(0xEE);
        b().img.EepBuffer.fill(0x00);
    }
    // Goes through a real file but calls ReadOpfFile directly, without the choice of reader that
    // LoadMainObjectFile makes.
    void read(const std::vector<uint8_t>& file) {
        const std::string path = dir.file("chip.opf").string();
        WriteBytes(path, file);
        ReadOpfFile(b(), path);
    }
    const Images& img() { return b().img; }
};

TEST(OpfFile, CompleteFileFillsImagesAndSumsEveryPass) {
    OpfBench f(256);
    const std::vector<uint8_t> file = MakeOpf(kEep + 256, "SH79F1616", 9);
    f.read(file);

    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 0x4000, f.img().MainBuffer.begin()));
    // The ROM of this chip ends at 0x3FFF, so the next file byte must not reach the image although
    // the file has one.
    EXPECT_EQ(f.img().MainBuffer[0x4000], 0x00);
    EXPECT_TRUE(std::equal(file.begin() + kEep, file.begin() + kEep + 256, f.img().EepBuffer.begin()));
    // Each pass sums from offset 0 again, so the ranges overlap: ROM bytes count three times, and
    // bytes 0x4000..0x20203 twice. ByteSum takes an inclusive last offset.
    EXPECT_EQ(f.img().FileChecksum,
              ByteSum(file, 0, 0x3FFF) + ByteSum(file, 0, 0x300FF) + ByteSum(file, 0, 0x20203));
    EXPECT_EQ(f.img().FileEndAddress, 0x3FFFu);

    const auto& c = f.img().CustomerBuffer;
    // Option bytes 0..3 at 6..9; option bytes 4..7 at 10..13 are overwritten by the protection bytes.
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 6, c.begin() + 14),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0xF1, 0xF2, 0xF3, 0xF4}));
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 60, c.begin() + 64), (std::vector<uint8_t>{0x51, 0x52, 0x53, 0x54}));
    EXPECT_EQ(std::vector<uint8_t>(c.begin(), c.begin() + 4), (std::vector<uint8_t>{0xC1, 0xC2, 0xC3, 0xC4}));
    // The customer ID is four bytes long, so the byte behind it keeps the fill value.
    EXPECT_EQ(c[4], 0xEE);

    const std::vector<std::string> lines(f.op.memo.end() - 4, f.op.memo.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"", "> OPF File Basic Information :", "     Chip Name is :SH79F1616",
                                               "     Chip Data ChckSum : 0x1234."}));
}

TEST(OpfFile, ChipWithoutEepStillSkipsTheEepArea) {
    // The file does hold 64 bytes at 0x30000, but with an EEPROM size of 0 they are neither stored
    // nor summed: the second pass stops at 0x2FFFF.
    OpfBench f(0);
    const std::vector<uint8_t> file = MakeOpf(kEep + 64, "X", 1);
    f.read(file);
    EXPECT_EQ(f.img().FileChecksum,
              ByteSum(file, 0, 0x3FFF) + ByteSum(file, 0, 0x2FFFF) + ByteSum(file, 0, 0x20203));
    EXPECT_EQ(f.img().EepBuffer[0], 0x00);
}

TEST(OpfFile, FileOf0x20100BytesEndsPassTwoShortAndPassThreeEarly) {
    OpfBench f(256);
    // The file ends at 0x200FF, behind the customer ID at 0x200C0..0x200C3 but before the
    // protection bytes at 0x20200. Passes two and three therefore sum the same range, hence the
    // factor 2.
    const std::vector<uint8_t> file = MakeOpf(0x20100, "NAME", 4);
    f.read(file);
    EXPECT_EQ(f.img().FileChecksum, ByteSum(file, 0, 0x3FFF) + 2 * ByteSum(file, 0, 0x200FF));
    EXPECT_EQ(f.img().EepBuffer[0], 0x00);
    const auto& c = f.img().CustomerBuffer;
    // No protection bytes: the option bytes 4..7 stay at 10..13.
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 6, c.begin() + 14),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(c[60], 0x51);
    EXPECT_EQ(c[0], 0xC1);
    EXPECT_TRUE(f.op.hasLineContaining("     Chip Name is :NAME"));
    EXPECT_TRUE(f.op.hasLineContaining("     Chip Data ChckSum : 0x1234."));
}

TEST(OpfFile, NameLengths) {
    struct Case {
        std::string field;
        uint8_t length;
        std::string shown;
    } cases[] = {
        {"0123456789ABCDEF", 16, "0123456789ABCDEF"},  // a full field; the checksum is still at 0x20030
        {"0123456789ABCDEF", 200, "0123456789ABCDEF"}, // above 16: the field's 16 characters
        {"ABC", 0, ""},
    };
    for (const Case& c : cases) {
        OpfBench f(0);
        f.read(MakeOpf(kEep, c.field, c.length));
        // Stops the test before the indexing below if the memo has fewer lines than expected.
        ASSERT_EQ(f.op.memo.size(), 4u);
        EXPECT_EQ(f.op.memo[1], "> OPF File Basic Information :");
        // The int conversion makes a failure print the length as a number; a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(f.op.memo[f.op.memo.size() - 2], "     Chip Name is :" + c.shown) << int{c.length};
        EXPECT_EQ(f.op.memo.back(), "     Chip Data ChckSum : 0x1234.") << int{c.length};
        // The first option byte still lands at 6, so the length byte does not shift the fields
        // read after the name.
        EXPECT_EQ(f.img().CustomerBuffer[6], 0x01) << int{c.length};
    }
}

// Fixture: a 1000-byte OPF file that ends inside the main data.
TEST(OpfFile, FileEndingInsideTheMainData) {
    OpfBench f(256);
    // Zeroed so that the check of byte 1000 proves that nothing was stored behind the 1000 file
    // bytes.
    f.b().img.MainBuffer.assign(f.b().img.MainBuffer.size(), 0);
    ReadOpfFile(f.b(), DataFile("truncated_main.opf"));
    const std::vector<uint8_t> file = ReadBytes(DataFile("truncated_main.opf"));
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), f.img().MainBuffer.begin()));
    EXPECT_EQ(f.img().MainBuffer[1000], 0x00);
    EXPECT_EQ(f.img().FileChecksum, 3 * ByteSum(file, 0, 999));  // each pass reads the whole file
    // The end address follows the bytes really read, not the ROM size, which would give 0x3FFF.
    EXPECT_EQ(f.img().FileEndAddress, 999u);
    EXPECT_EQ(f.img().CustomerBuffer[6], 0xEE);
    EXPECT_TRUE(f.op.hasLineContaining("     Chip Name is :"));
    EXPECT_EQ(f.op.memo.back(), "     Chip Data ChckSum : 0x0000.");
}

TEST(OpfFile, FileEndingInsideTheInformationBlock) {
    OpfBench f(0);
    // The last byte is option byte 4, at 0x20044. Bytes 0..4 reach customer offsets 6..10, offset
    // 11 keeps 0xEE, and the serial number is absent.
    const std::vector<uint8_t> file = MakeOpf(kOption + 5, "SH", 2);
    f.read(file);
    const auto& c = f.img().CustomerBuffer;
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 6, c.begin() + 12),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 0xEE}));
    EXPECT_EQ(c[60], 0xEE);
    EXPECT_EQ(f.img().FileChecksum, ByteSum(file, 0, 0x3FFF) + 2 * ByteSum(file, 0, file.size() - 1));
}

// Option offsets near the end of the customer image must not write past it.
TEST(OpfFile, CustomerFieldsStayInsideTheImage) {
    OpfBench f(0);
    // Eight option bytes from 4092 would reach 4099, and four protection bytes from 4094 would
    // reach 4097. The protection bytes are written later, so they win at 4094 and 4095.
    f.b().chip.d.optionOffset = 4092;
    f.b().chip.d.protectionOffset = 4094;
    f.read(MakeOpf(kProtection + 4, "SH", 2));
    const auto& c = f.img().CustomerBuffer;
    EXPECT_EQ(c[4092], 0x01);
    EXPECT_EQ(c[4094], 0xF1);
    EXPECT_EQ(c[4095], 0xF2);
}

TEST(OpfFile, MissingFileThrows) {
    OpfBench f(0);
    EXPECT_THROW(ReadOpfFile(f.b(), f.dir.file("none.opf").string()), CoreError);
}

// Chips with an 8-byte option word (SH79F64 and its series) keep option bytes 4..7 at customer
// offsets 256..259; the protection bytes at 10..13 no longer overwrite them.
TEST(OpfFile, EightOptionBytesGoWhereTheOptionWordLives) {
    OpfBench f(256);
    // Changed on the selected chip after the fixture has run SelectChip, so it affects just this
    // bench.
    f.b().chip.d.optionByteCount = 8;
    f.read(MakeOpf(kEep + 256, "SH79F64", 7));
    const auto& c = f.img().CustomerBuffer;
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 6, c.begin() + 14),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0xF1, 0xF2, 0xF3, 0xF4}));
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 256, c.begin() + 260),
              (std::vector<uint8_t>{0x05, 0x06, 0x07, 0x08}));
    EXPECT_EQ(c[60], 0x51);
}

// SH79F081/082 hold 8128 bytes of ROM and SH79F32 32704: not whole KiB. Every ROM byte the file
// holds is read (and summed), not only the whole KiB below it.
TEST(OpfFile, RomThatIsNotWholeKiBIsReadToItsEnd) {
    for (uint32_t rom : {8128u, 32704u}) {
        SCOPED_TRACE(rom);
        OpfBench f(0);
        f.b().chip.d.romSize = rom;
        // Division drops the remainder: 8128 / 1024 is 7, and 7 KiB is 7168 bytes, 960 short of
        // the ROM. A reader that went by this field would fail the comparison below.
        f.b().chip.RomSizeKiB = static_cast<uint16_t>(rom / 1024);
        f.b().img.MainBuffer.assign(f.b().img.MainBuffer.size(), 0);
        const std::vector<uint8_t> file = MakeOpf(kEep, "SH79F082", 8);
        f.read(file);
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + rom, f.img().MainBuffer.begin()));
        EXPECT_EQ(f.img().MainBuffer[rom], 0x00);
        EXPECT_EQ(f.img().FileEndAddress, rom - 1);
        // The ROM size moves the end of the first pass alone; the other two stop at the same
        // offsets as for a 16 KiB chip without EEPROM.
        EXPECT_EQ(f.img().FileChecksum,
                  ByteSum(file, 0, rom - 1) + ByteSum(file, 0, 0x2FFFF) + ByteSum(file, 0, 0x20203));
    }
}

TEST(OpfFile, MainLoadHandsOpfFilesToTheReader) {
    OpfBench f(256);
    const std::vector<uint8_t> file = MakeOpf(kEep + 256, "SH79F1616", 9);
    // The upper-case extension checks that the choice of the OPF reader does not depend on letter
    // case.
    const std::string path = f.dir.file("Chip.OPF").string();
    WriteBytes(path, file);
    // A stale value, so that the 0x3FFF below can come from nothing but this load.
    f.b().img.FileEndAddress = 0x1234;
    LoadMainObjectFile(f.b(), path);
    EXPECT_EQ(f.img().FileStartAddress, 0u);
    EXPECT_EQ(f.img().FileEndAddress, 0x3FFFu);
    EXPECT_TRUE(f.op.hasLineContaining("目标文件尾地址 = 0x3FFF."));
    EXPECT_EQ(f.img().FileChecksum,
              ByteSum(file, 0, 0x3FFF) + ByteSum(file, 0, 0x300FF) + ByteSum(file, 0, 0x20203));
    EXPECT_EQ(f.op.panels[0], Format("文件校验和：0x%.8x", f.img().FileChecksum));
}

}  // namespace
}  // namespace quilor::test
