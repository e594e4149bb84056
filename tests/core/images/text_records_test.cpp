// Intel HEX and S-record readers and writers: line codes, address handling, the OK/Abort prompt,
// and the exact record layout of the writers.
#include <gtest/gtest.h>

#include "core/bench/errors.h"
#include "core/fakes.h"
#include "core/images/object_files.h"
#include "core/images/image_test_util.h"

namespace quilor::test {
namespace {

// Room for addresses above 1 MiB, such as the S3 record at 0x100000.
constexpr size_t kMain = 0x100200;

// Holds what a reader fills in. The image starts empty, so a test must size it before loading. The
// two addresses start at 12345, a value no test expects, which shows that the reader sets them
// itself.
struct Load {
    std::vector<uint8_t> image;
    uint32_t checksum = 0;
    uint32_t highest = 12345;
    uint32_t lowest = 12345;
    RecordingOperator op;
};

// Writes the text to a file and loads it; despite the name it uses the S-record reader when
// srecord is true.
void LoadHex(Load& l, const TempDir& dir, const std::string& text, bool srecord = false) {
    const auto path = dir.file(srecord ? "in.s19" : "in.hex");
    WriteText(path, text);
    if (srecord)
        ReadSRecordFile(l.op, path.string(), Ref(l.image), l.checksum, l.highest, l.lowest);
    else
        ReadIntelHexFile(l.op, path.string(), Ref(l.image), l.checksum, l.highest, l.lowest);
}

TEST(IntelHexLine, ResultCodes) {
    // The checksum makes all bytes of the record add up to 0 modulo 256: 01 + 11 = 12, so EE. The
    // lines for codes 3 and 5 mostly carry a valid checksum, so the code comes from the address or
    // type. The type 03 lines return 0 although 04 + 03 + 12 + 34 = 4D would need B3: their
    // checksum is not checked.
    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {":0100000011EE", 0},
        {"0100000011EE", 1},                // no colon
        {";0100000011EE", 1},
        {":0100000011EF", 4},               // checksum
        {":020000021000EC", 0},             // segment base
        {":020001021000EB", 3},             // extended record with an address
        {":020001040001F8", 3},
        {":020000040001F8", 4},
        {":00000001ff", 0},                 // empty record, no checksum check
        {":0000000000", 0},
        {":04000003000012349E", 0},         // start address records are ignored
        {":0400000300001234FF", 0},
        {":0100000600F9", 5},               // unknown type
        {":0100000011", 4},                 // checksum byte missing
        {":10000000010203", 4},             // line shorter than its count
        {":01000", 4},                      // header incomplete
        {":010000001GEE", 4},               // a bad digit shows up as a checksum error
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(256);
        // A new state for each line, so a base address set by one case cannot move the next.
        TextReadState state;
        uint32_t checksum = 0;
        EXPECT_EQ(ParseIntelHexLine(c.line, state, Ref(image), checksum), c.code) << c.line;
    }
}

TEST(SRecordLine, ResultCodes) {
    // The count covers address, data and checksum, and the checksum is the complement of the sum
    // of count, address and data: 04 + 12 + 34 + AA = F4, so 0B. The S4 and S6 lines have the same
    // valid sum, so code 2 comes from the type alone.
    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {"S1041234AA0B", 0},
        {"S205010000BB3E", 0},
        {"S30600100000CC1D", 0},
        {"S1041234AA0C", 4},
        {"X1041234AA0B", 1},
        {"s1041234AA0B", 1},
        {"S4041234AA0B", 2},
        {"S6041234AA0B", 2},
        {"SX041234AA0B", 2},
        {"S00600004844521B", 0},
        {"S5030002FA", 0},
        {"S9030000FC", 0},
        {"S804000000FB", 0},
        {"S70500000000FA", 0},
        {"S1041234AA", 4},     // checksum byte missing
        {"S10A1234AABB", 4},   // shorter than its count
        {"S1041", 4},
    };
    for (const Case& c : cases) {
        // Holds 0x1234 and 0x10000 but not 0x100000: the S3 line returns 0 all the same, so an
        // address outside the image is no error.
        std::vector<uint8_t> image(0x20000);
        TextReadState state;
        uint32_t checksum = 0;
        EXPECT_EQ(ParseSRecordLine(c.line, state, Ref(image), checksum), c.code) << c.line;
    }
}

TEST(IntelHexFile, LowerCaseEndRecordIsReadToThePhysicalEnd) {
    TempDir dir;
    Load l;
    l.image.assign(256, 0);
    // Lower-case ff does not match the end record, so the line passes as an empty record and the
    // byte after it is still loaded.
    LoadHex(l, dir, ":0100000011EE\r\n:00000001ff\r\n:0100010022DC\r\n");
    EXPECT_EQ(l.image[0], 0x11);
    EXPECT_EQ(l.image[1], 0x22);
    EXPECT_TRUE(l.op.okAbortBoxes.empty());
    EXPECT_EQ(l.lowest, 0u);
    EXPECT_EQ(l.highest, 1u);
    EXPECT_EQ(l.checksum, 0x33u);
}

TEST(IntelHexFile, ExactEndRecordsStopReading) {
    for (const char* end : {":00000001FF", ":00FFFF0101"}) {
        TempDir dir;
        Load l;
        l.image.assign(256, 0);
        // The last line would raise the prompt if it were read, so the empty prompt list shows
        // that reading stopped at the end record.
        LoadHex(l, dir, std::string(":0100000011EE\n") + end + "\n:0100010022DC\nnot a record\n");
        EXPECT_EQ(l.image[0], 0x11) << end;
        EXPECT_EQ(l.image[1], 0x00) << end;
        EXPECT_TRUE(l.op.okAbortBoxes.empty()) << end;
    }
}

TEST(IntelHexFile, LinearAndSegmentBasesAddUp) {
    // A linear base counts in units of 64 KiB and a segment base in units of 16 bytes: 0001 and
    // 1000 both give 0x10000, and together 0x20000.
    struct Case {
        const char* records;
        uint32_t at;
    } cases[] = {
        {":020000040001F9\n:0100000011EE\n", 0x10000},
        {":020000021000EC\n:0100000011EE\n", 0x10000},
        {":020000040001F9\n:020000021000EC\n:0100000011EE\n", 0x20000},
        // a base stays until replaced
        {":020000040001F9\n:0100000022DD\n:020000040000FA\n:0100000011EE\n", 0x0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Load l;
        l.image.assign(kMain, 0);
        LoadHex(l, dir, c.records);
        EXPECT_EQ(l.image[c.at], 0x11) << c.records;
        EXPECT_TRUE(l.op.okAbortBoxes.empty()) << c.records;
    }
}

TEST(IntelHexFile, BadChecksumStillStoresAndAsksOkOrAbort) {
    TempDir dir;
    Load l;
    l.image.assign(256, 0);
    l.op.answerOk = true;
    // The third line needs BC, since 01 + 10 + 33 = 44, but carries EF. Its byte is stored before
    // the prompt, and after OK the next line is loaded too.
    LoadHex(l, dir, ":0100000011EE\n\n:0100100033EF\n:01002000449B\n");
    EXPECT_EQ(l.op.okAbortBoxes, std::vector<std::string>{"Line 3 Data Error : 4."});  // short lines still count
    EXPECT_EQ(l.image[0x10], 0x33);
    EXPECT_EQ(l.image[0x20], 0x44);
    EXPECT_EQ(l.highest, 0x20u);

    Load a;
    a.image.assign(256, 0);
    a.op.answerOk = false;  // Abort: stop; what was stored stays, the addresses are those before the line
    LoadHex(a, dir, ":0100000011EE\n:0100100033EF\n:01002000449B\n");
    EXPECT_EQ(a.image[0x10], 0x33);
    EXPECT_EQ(a.image[0x20], 0x00);
    // The byte at 0x10 was stored, yet its address is not taken over, so after an abort the range
    // can be smaller than what the image holds.
    EXPECT_EQ(a.highest, 0u);
    EXPECT_EQ(a.lowest, 0u);
}

TEST(IntelHexFile, OnlyAnEndRecordLeavesTheStartValues) {
    TempDir dir;
    Load l;
    l.image.assign(256, 0);
    LoadHex(l, dir, ":00000001FF\r\n");
    // The reader replaces 12345 with the start values of a minimum and maximum search. A lowest
    // above the highest means that no data record was seen.
    EXPECT_EQ(l.lowest, 0xFFFFFFFFu);
    EXPECT_EQ(l.highest, 0u);
}

TEST(IntelHexFile, MissingFileThrowsNamingIt) {
    RecordingOperator op;
    std::vector<uint8_t> image(16);
    uint32_t c = 0, h = 0, lo = 0;
    try {
        ReadIntelHexFile(op, "/nonexistent/dir/x.hex", Ref(image), c, h, lo);
        FAIL() << "no error";
    } catch (const CoreError& e) {
        // The message must contain the path, so the operator can tell which file failed.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/x.hex"), std::string::npos);
    }
}

// Fixture: records partly or wholly outside a 4096-byte image, and one at an ARM flash address.
TEST(IntelHexFile, RecordsOutsideTheImageStoreNothingThere) {
    Load l;
    l.image.assign(4096 + 16, 0xEE);  // 16 guard bytes behind a 4096-byte image
    // The length is given by hand because Ref(l.image) would include the guard bytes and let a
    // write into them pass as valid.
    ReadIntelHexFile(l.op, DataFile("record_outside_image.hex"), ImageRef{l.image.data(), 4096}, l.checksum,
                     l.highest, l.lowest);
    EXPECT_TRUE(l.op.okAbortBoxes.empty());
    EXPECT_EQ(l.image[0x0FFE], 0x01);
    EXPECT_EQ(l.image[0x0FFF], 0x02);
    for (size_t i = 4096; i < l.image.size(); ++i) EXPECT_EQ(l.image[i], 0xEE) << i;
    EXPECT_EQ(l.checksum, 0x03u);  // only stored bytes count
    EXPECT_EQ(l.lowest, 0x0FFEu);
    // The addresses follow the records, not the stored bytes: the record at the flash address
    // raises the highest although none of its data fits the image.
    EXPECT_EQ(l.highest, 0x08000003u);
}

// Fixture: a data record whose line is shorter than its count says.
TEST(IntelHexFile, ShortLineStoresWhatItHoldsAndReportsIt) {
    Load l;
    l.image.assign(256, 0);
    ReadIntelHexFile(l.op, DataFile("short_line.hex"), Ref(l.image), l.checksum, l.highest, l.lowest);
    // The prompt comes after the bytes present have been stored; byte 3, which the line lacks,
    // leaves the image unchanged.
    EXPECT_EQ(l.op.okAbortBoxes, std::vector<std::string>{"Line 1 Data Error : 4."});
    EXPECT_EQ(l.image[0], 0x01);
    EXPECT_EQ(l.image[2], 0x03);
    EXPECT_EQ(l.image[3], 0x00);
    EXPECT_EQ(l.image[0x10], 0x11);  // the next line is read after OK
}

TEST(SRecordFile, ReadsS1S2S3AndEndRecordsWithoutPrompt) {
    TempDir dir;
    Load l;
    l.image.assign(kMain, 0);
    // S1, S2 and S3 carry two, three and four address bytes, so the same load reaches 0x1234,
    // 0x10000 and 0x100000.
    LoadHex(l, dir, "S00600004844521B\nS1041234AA0B\nS205010000BB3E\nS30600100000CC1D\nS9030000FC\n", true);
    EXPECT_TRUE(l.op.okAbortBoxes.empty());
    EXPECT_EQ(l.image[0x1234], 0xAA);
    EXPECT_EQ(l.image[0x10000], 0xBB);
    EXPECT_EQ(l.image[0x100000], 0xCC);
    EXPECT_EQ(l.lowest, 0x1234u);
    EXPECT_EQ(l.highest, 0x100000u);
    // The total is 0x231, so the sum is not cut to one byte.
    EXPECT_EQ(l.checksum, 0xAAu + 0xBB + 0xCC);
}

TEST(SRecordFile, RecordWithoutDataMovesOnlyTheLowestAddress) {
    TempDir dir;
    Load l;
    l.image.assign(256, 0);
    // The second line has count 03, two address bytes and the checksum, so it holds no data, yet
    // it pulls the lowest address down to 0x10.
    LoadHex(l, dir, "S1041234AA0B\nS1030010EC\n", true);
    EXPECT_TRUE(l.op.okAbortBoxes.empty());
    EXPECT_EQ(l.lowest, 0x10u);
    EXPECT_EQ(l.highest, 0x1234u);
    EXPECT_EQ(l.checksum, 0u);  // 0x1234 lies outside the 256-byte image
}

// Returns the exact text of the written file, line ends included. The bounds are inclusive and
// signed, so an empty range can be given as last = first - 1, even for first = 0.
std::string WriteAndRead(const TempDir& dir, bool srecord, std::vector<uint8_t>& image, int64_t first, int64_t last) {
    const auto path = dir.file("out.txt");
    if (srecord)
        WriteSRecordFile(path.string(), Ref(image), first, last);
    else
        WriteIntelHexFile(path.string(), Ref(image), first, last);
    return ReadText(path);
}

TEST(IntelHexWriter, RecordLayouts) {
    TempDir dir;
    std::vector<uint8_t> image(kMain, 0);
    for (int i = 0; i < 32; ++i) image[static_cast<size_t>(i)] = static_cast<uint8_t>(i);

    EXPECT_EQ(WriteAndRead(dir, false, image, 0, 0x1F),
              ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
              ":10001000101112131415161718191A1B1C1D1E1F68\r\n"
              ":00000001FF\r\n");
    EXPECT_EQ(WriteAndRead(dir, false, image, 0x10, 0x10), ":0100100010DF\r\n:00000001FF\r\n");
    // An empty range is no error: the file then consists of the end record alone.
    EXPECT_EQ(WriteAndRead(dir, false, image, 0x10, 0x0F), ":00000001FF\r\n");
    // A range that reaches beyond 64 KiB opens with a base record even while the base is still 0,
    // and gets a new one at 0x10000. The range 0..0x1F above has none.
    EXPECT_EQ(WriteAndRead(dir, false, image, 0xFFF0, 0x1000F),
              ":020000040000FA\r\n"
              ":10FFF0000000000000000000000000000000000001\r\n"
              ":020000040001F9\r\n"
              ":1000000000000000000000000000000000000000F0\r\n"
              ":00000001FF\r\n");
}

TEST(IntelHexWriter, LongRangesUse32ByteRecordsFromTheFirstAddress) {
    TempDir dir;
    std::vector<uint8_t> image(kMain, 0);
    // 0x42 bytes, split as 32 + 32 + 2. The records begin at 0x0001, 0x0021 and 0x0041, so they
    // are not aligned to multiples of 32.
    const std::string text = WriteAndRead(dir, false, image, 0x10001, 0x10042);
    EXPECT_EQ(text,
              ":020000040001F9\r\n"
              ":20000100" + std::string(64, '0') + "DF\r\n"
              ":20002100" + std::string(64, '0') + "BF\r\n"
              ":02004100" + std::string(4, '0') + "BD\r\n"
              ":00000001FF\r\n");
}

TEST(SRecordWriter, RecordLayouts) {
    TempDir dir;
    std::vector<uint8_t> image(kMain, 0);
    for (int i = 0; i < 32; ++i) image[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // Count 0x23 is 35: two address bytes, 32 data bytes and the checksum. The end record matches
    // the address width: S9 goes with S1, S8 with S2 and S7 with S3.
    EXPECT_EQ(WriteAndRead(dir, true, image, 0, 0x1F),
              "S1230000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEC\r\n"
              "S9030000FC\r\n");
    EXPECT_EQ(WriteAndRead(dir, true, image, 0x1F, 0x1F), "S104001F1FBD\r\nS9030000FC\r\n");
    EXPECT_EQ(WriteAndRead(dir, true, image, 0x10000, 0x10000), "S20501000000F9\r\nS804000000FB\r\n");
}

TEST(SRecordWriter, S3RecordsAbove16MiB) {
    TempDir dir;
    // 0x1000000 is the first address that does not fit the three address bytes of S2; the image is
    // just 16 bytes larger to hold it.
    std::vector<uint8_t> image(0x1000010, 0);
    image[0x1000000] = 0xCC;
    EXPECT_EQ(WriteAndRead(dir, true, image, 0x1000000, 0x1000000), "S30601000000CC2C\r\nS70500000000FA\r\n");
}

TEST(Writers, RangesAreClippedToTheImageAndFailuresThrow) {
    TempDir dir;
    std::vector<uint8_t> image(16, 0xAB);
    // 8..100 is cut to 8..15, the last byte of the image, so eight bytes are written.
    WriteBinaryFile(dir.file("a.bin").string(), Ref(image), 8, 100);
    EXPECT_EQ(ReadBytes(dir.file("a.bin")).size(), 8u);
    // The empty range still creates the file, with no bytes in it.
    WriteBinaryFile(dir.file("b.bin").string(), Ref(image), 0, -1);
    EXPECT_TRUE(ReadBytes(dir.file("b.bin")).empty());
    EXPECT_EQ(WriteAndRead(dir, false, image, 0x0E, 0x1000), ":02000E00ABAB9A\r\n:00000001FF\r\n");
    EXPECT_THROW(WriteIntelHexFile("/nonexistent/dir/o.hex", Ref(image), 0, 15), CoreError);
    EXPECT_THROW(WriteSRecordFile("/nonexistent/dir/o.s19", Ref(image), 0, 15), CoreError);
    EXPECT_THROW(WriteBinaryFile("/nonexistent/dir/o.bin", Ref(image), 0, 15), CoreError);
}

TEST(TextReaders, LineEndsOfEveryKindAndLongFiles) {
    TempDir dir;
    // CR, LF, CR LF, and a last line without an end.
    Load l;
    l.image.assign(256, 0);
    // A CR alone, an LF alone and a CR LF pair each end one line, and the last line is loaded
    // although nothing ends it.
    LoadHex(l, dir, ":0100000011EE\r:0100010022DC\n:0100020033CA\r\n:0100030044B8");
    EXPECT_TRUE(l.op.okAbortBoxes.empty());
    EXPECT_EQ(l.image[0], 0x11);
    EXPECT_EQ(l.image[3], 0x44);

    // Lines that straddle the reader's internal chunks: our own 1 MiB file read back whole.
    std::vector<uint8_t> data = PatternBytes(kMain, 7);
    WriteIntelHexFile(dir.file("big.hex").string(), Ref(data), 0, 0xFFFFF);
    Load big;
    big.image.assign(kMain, 0);
    ReadIntelHexFile(big.op, dir.file("big.hex").string(), Ref(big.image), big.checksum, big.highest, big.lowest);
    EXPECT_TRUE(big.op.okAbortBoxes.empty());
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 0x100000, big.image.begin()));
    // The sum over the whole 1 MiB also catches a line that is lost or read twice where two chunks
    // meet.
    EXPECT_EQ(big.checksum, ByteSum(data, 0, 0xFFFFF));
    EXPECT_EQ(big.lowest, 0u);
    EXPECT_EQ(big.highest, 0xFFFFFu);
}

}  // namespace
}  // namespace quilor::test
