// The used size of the main image, the image checksums and the virtual grids.
#include "core/images/views.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/bench/status_log.h"
#include "core/fakes.h"
#include "core/images/image_test_util.h"
#include "core/settings/gather.h"

namespace quilor::test {
namespace {

// Checks the used-size computation, the checksums and the grid views by planting bytes in a
// bench's buffers and reading back what the view functions store, write to the memo and show in
// the cells. A test normally describes a chip, selects it, fills buffers, calls one function, then
// compares bench fields with what the recording operator captured. The chip comes first because
// its descriptor decides sizes, layout and addresses. Expected memo lines carry the prefix ">
// 14:05:09 ", so they hold only while the fixture's clock gives that time.
std::string Info(const std::string& text) { return "> 14:05:09 " + text; }

// Searches all the views recorded so far, and no test here empties that list. After a second call
// in the same test a true result may still come from the first call.
bool Notified(const RecordingOperator& op, View v) {
    return std::find(op.views.begin(), op.views.end(), v) != op.views.end();
}

// Each row plants non-blank bytes in an otherwise blank image. The size is the last used offset
// plus one, rounded up to 256 bytes and never below 0x1000 unless the ROM itself is smaller: a
// last byte at 0x1234 gives 0x1300. Rows with a reserved area lower the limit first: 8128 - 64 =
// 0x1F80, so the byte planted at 0x1F80 is not counted and 0x1500 decides, giving 0x1600.
TEST(ComputeActualDataSize, TrimsToTheLastUsedByteByChipLayout) {
    struct Case {
        const char* what;
        // Also decides whether the row is an ARM-class chip, through the range test in the loop
        // below.
        uint8_t familyCode;
        uint32_t romSize;
        bool isOtp;
        bool blankIsZero;
        // In these rows bit 0x01 goes with a customer block at the end of the ROM and bit 0x08
        // with an EEP area there. The ARM-class row sets both and still expects the full 0x10000.
        uint8_t layoutFlags;
        uint16_t customerBlockSize;
        uint16_t eepSize;
        std::vector<uint32_t> dataAt;  // non-blank bytes
        // Moves only the expected end address. The size is counted from offset 0 of the image, so
        // a start of 0x100 with data at 0x2000 still gives 0x2100.
        uint32_t targetStart;
        uint32_t size;
        // The size rounded up to whole KiB: 0x1300 is 4864 bytes, or 4.75 KiB, and gives 5.
        uint16_t kib;
    } cases[] = {
        {"blank but byte 0: never below 0x0FFF", 0x10, 16384, false, true, 0, 256, 0, {0}, 0, 0x1000, 4},
        {"data ending at 0x1234", 0x10, 16384, false, true, 0, 256, 0, {0, 0x1234}, 0, 0x1300, 5},
        {"a multiple of 256 stays", 0x10, 16384, false, true, 0, 256, 0, {0x12FF}, 0, 0x1300, 5},
        {"only byte 0x0FFE: search stops there", 0x10, 16384, false, true, 0, 256, 0, {0x0FFE}, 0, 0x1000, 4},
        {"end = start + KiB * 1024 - 1", 0x10, 16384, false, true, 0, 256, 0, {0x2000}, 0x100, 0x2100, 9},
        {"OTP: the whole limit whatever the content", 0xE0, 16384, true, true, 0, 32, 0, {}, 0, 0x3FE0, 16},
        {"blank 0xFF", 0x10, 16384, false, false, 0, 256, 0, {0x2000}, 0, 0x2100, 9},
        {"customer block at the end is not data", 0x00, 8128, false, true, 0x01, 64, 0, {0x1500, 0x1F80}, 0,
         0x1600, 6},
        {"EEP after the ROM is not data", 0x20, 32768, false, true, 0x08, 256, 1024, {0x7BFF, 0x7C00}, 0, 0x7C00,
         31},
        {"ARM-class ignores the layout flags", 0xA1, 65536, false, true, 0x09, 1024, 4096, {0xFFFF}, 0, 0x10000,
         64},
        // The search crosses blank runs eight bytes at a time: a data byte at any place of a word,
        // and the last word above the floor, end it where the byte-by-byte search would.
        {"data on the first byte above the floor", 0x10, 16384, false, true, 0, 256, 0, {0x0FFF}, 0, 0x1000, 4},
        {"data inside the lowest whole word", 0x10, 16384, false, true, 0, 256, 0, {0x1006}, 0, 0x1100, 5},
        {"data at the bottom of a word", 0x10, 65536, false, true, 0, 256, 0, {0x8000}, 0, 0x8100, 33},
        {"data at the top of a word", 0x10, 65536, false, true, 0, 256, 0, {0x8007}, 0, 0x8100, 33},
        {"blank 0xFF, data near the top", 0x10, 16384, false, false, 0, 256, 0, {0x3EF9}, 0, 0x3F00, 16},
        {"ROM below 0x1000 is not trimmed", 0x30, 2048, false, true, 0, 256, 0, {}, 0, 0x800, 2},
        {"ROM larger than the image: the image's end", 0xA1, 2097152, false, true, 0, 1024, 4096, {0x1001FF}, 0,
         0x100200, 1025},
    };
    // A new bench for each row keeps planted bytes and chip settings from leaking into the next
    // one.
    for (const Case& c : cases) {
        BenchFixture f;
        ChipDescriptor d = Plain8051Chip();
        d.familyCode = c.familyCode;
        d.romSize = c.romSize;
        d.isOtp = c.isOtp;
        // The upper bound is exclusive, so the OTP row with 0xE0 is not ARM-class, while the 0xA1
        // rows are.
        d.isArm = c.familyCode >= 0xA0 && c.familyCode < 0xE0;
        d.blankIsZero = c.blankIsZero;
        d.layoutFlags = c.layoutFlags;
        d.customerBlockSize = c.customerBlockSize;
        d.eepSize = c.eepSize;
        SelectChip(f.b(), d);
        auto& main = f.b().img.MainBuffer;
        // The fill must match the chip's blank value. With the other value every byte would count
        // as data and the search would stop at the limit at once.
        std::fill(main.begin(), main.end(), c.blankIsZero ? 0x00 : 0xFF);
        // 0x5A differs from both blank values, 0x00 and 0xFF, so it counts as data in every row.
        for (uint32_t at : c.dataAt) main[at] = 0x5A;
        f.b().img.TargetStartAddress = c.targetStart;

        ComputeActualDataSize(f.b());
        EXPECT_EQ(f.b().img.ActualDataSize, c.size) << c.what;
        EXPECT_EQ(f.b().img.DataSizeKiB, c.kib) << c.what;
        // The end follows the rounded KiB figure, not the exact size: start 0x100 with 9 KiB ends
        // at 0x24FF although the size is 0x2100.
        EXPECT_EQ(f.b().img.TargetEndAddress, c.targetStart + c.kib * 1024u - 1u) << c.what;
    }
}

TEST(ComputeActualDataSize, WritesTheSizeLine) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    f.b().img.MainBuffer[0x1234] = 1;
    ComputeActualDataSize(f.b());
    ASSERT_FALSE(f.op.memo.empty());
    // The line shows the size in hex and in decimal, and unlike the checksum lines it has no time
    // in its prefix.
    EXPECT_EQ(f.op.memo.back(), "> Actual Chip Data Size is 0x1300(4864)Bytes.");
}

// The three 0xFF bytes sum to 765, which is 0x2FD, and the same value is expected in the 32-bit
// and 16-bit fields, the memo and the chip panel.
TEST(ComputeMainChecksums, SumsTheRangeAndShowsLinesAndPanels) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    auto& img = f.b().img;
    img.MainBuffer[0] = 0xFF;
    img.MainBuffer[1] = 0xFF;
    img.MainBuffer[2] = 0xFF;
    // One byte past the inclusive end 0xFF. If it were counted, the sum would be 0x374.
    img.MainBuffer[0x100] = 0x77;  // outside the range
    // The first panel must show this stored file checksum, padded to eight digits, and not the sum
    // computed by the call.
    img.FileChecksum = 0xABCD;
    ComputeMainChecksums(f.b(), 0, 0xFF);

    // Crc16 of FF FF FF and 253 zeros, pinned (computed outside the program).
    EXPECT_EQ(img.ChipChecksum32, 0x2FDu);
    EXPECT_EQ(img.ChipAcc16, 0x02FD);
    EXPECT_EQ(img.ChipCrc16, 0x3BB9);
    EXPECT_EQ(img.ChipCrc16Copy, 0x3BB9);
    EXPECT_EQ(img.ChipAcc16Copy, 0x02FD);
    // The whole memo is compared, so the two empty separator lines and the order of the groups
    // matter as much as the values.
    const std::vector<std::string> expected = {"",
                                               Info("Actual Data ACC CheckSum = 0x02FD"),
                                               Info("Actual Data CRC CheckSum = 0x3BB9"),
                                               "",
                                               Info("芯片 ACC CheckSum = 0x02FD"),
                                               Info("芯片 CRC CheckSum = 0x3BB9")};
    EXPECT_EQ(f.op.memo, expected);
    EXPECT_EQ(f.op.panels[0], "文件校验和：0x0000ABCD");
    EXPECT_EQ(f.op.panels[1], "芯片校验和：0x000002FD");
    // The bench keeps the panel text it sent to the operator, so both copies must agree.
    EXPECT_EQ(f.b().StatusPanels[1], "芯片校验和：0x000002FD");
}

// A range whose end lies beyond the image must not read outside it.
TEST(ComputeMainChecksums, RangeBeyondTheImageIsClipped) {
    BenchFixture f;
    auto& img = f.b().img;
    // The last valid byte is the only one set, so a sum of 9 shows that clipping keeps the whole
    // image and does not drop its final byte.
    img.MainBuffer.back() = 9;
    ComputeMainChecksums(f.b(), 0, 0x1FFFFF);
    EXPECT_EQ(img.ChipChecksum32, 9u);
}

// On the plain chip the 256 customer bytes sum to 0x7F80, giving 0x00FF7F80. With 512 EEP bytes of
// 0xFF the sum 0x1FE00 is cut to 0xFE00 before it is added, giving 0x01007D80. On the ARM-class
// row EEP adds 0xF000 and customer 0xFE00, which already reaches 0x0707F304, so the option block's
// 16-bit sum is 0 and only the CRC shows its part.
TEST(ComputeAllDataChecksums, AddsEepCustomerAndArmOptionBlock) {
    // The totals add 16-bit sums of each area (EEP, customer, ARM option block) to the main sum
    // (0x00FF0000; 0x07060504 on the ARM-class chip) and continue the CRC from 0x1234 over the
    // areas in that order; pinned values, computed outside the program. The customer bytes are
    // those the settings and sums derive (ID 0x03020100, sum 0x0504 at 4, on the ARM-class chip
    // the 32-bit sum at 4, new secure code 1B..20 at 27), so the derivation leaves them as they are.
    struct Case {
        bool isArm;
        uint16_t eepSize;
        uint16_t crc;
        uint32_t acc;
        const char* crcLine;
        const char* accLine;
    } cases[] = {
        {false, 0, 0x550E, 0x00FF7F80, "芯片所有数据CRC16 CheckSum = 0x550E", "芯片所有数据ACC32 CheckSum = 0x00FF7F80"},
        {false, 512, 0x26D2, 0x01007D80, "芯片所有数据CRC16 CheckSum = 0x26D2",
         "芯片所有数据ACC32 CheckSum = 0x01007D80"},
        {true, 4096, 0x78A1, 0x0707F304, "芯片所有数据CRC16 CheckSum = 0x78A1",
         "芯片所有数据ACC32 CheckSum = 0x0707F304"},
    };
    for (const Case& c : cases) {
        BenchFixture f;
        ChipDescriptor d = Plain8051Chip();
        d.isArm = c.isArm;
        d.eepSize = c.eepSize;
        // Sets how many customer bytes enter the totals: 256 bytes of 0..255 sum to 0x7F80, and
        // 1024 bytes sum to 0x1FE00, cut to 0xFE00.
        d.customerTransferSize = c.isArm ? 1024 : 256;
        SelectChip(f.b(), d);
        auto& img = f.b().img;
        // The main results are set by hand in place of a ComputeMainChecksums call, because the
        // totals continue from whatever these fields hold.
        img.ChipCrc16 = 0x1234;
        img.ChipChecksum32 = c.isArm ? 0x07060504 : 0x00FF0000;
        // Low byte first this is 04 05, the same as customer bytes 4 and 5 of the counting pattern
        // filled in below.
        img.ChipAcc16 = 0x0504;
        f.b().settings.CustIDEdit = "0x03020100";
        f.b().settings.EditNewC = {"1B", "1C", "1D", "1E", "1F", "20"};
        for (size_t i = 0; i < img.EepBuffer.size(); ++i) img.EepBuffer[i] = 0xFF;  // 65535 * 16 overflows 16 bits
        for (size_t i = 0; i < img.CustomerBuffer.size(); ++i) img.CustomerBuffer[i] = static_cast<uint8_t>(i);
        for (size_t i = 0; i < img.OptionBlockBuffer.size(); ++i) img.OptionBlockBuffer[i] = 0x80;

        ComputeAllDataChecksums(f.b());
        // The EEP size is printed on failure because it differs in every row and so names the row.
        EXPECT_EQ(img.AllDataAcc32, c.acc) << c.eepSize;
        EXPECT_EQ(img.AllDataCrc16, c.crc) << c.eepSize;
        ASSERT_EQ(f.op.memo.size(), 3u);
        EXPECT_EQ(f.op.memo[1], Info(c.crcLine));
        EXPECT_EQ(f.op.memo[2], Info(c.accLine));
    }
}

// With no view shown yet each grid has just its header row. Column 0 is for addresses, columns 1
// to 16 are labelled with the byte offset, column minus one in hex, so column 11 reads "  A", and
// column 17 is for characters. Cells outside the grid give empty text.
TEST(Grids, HeaderRowAndEmptyGrids) {
    BenchFixture f;
    for (Grid g : {Grid::Main, Grid::Eep, Grid::Customer, Grid::Read}) {
        EXPECT_EQ(GridRowCount(f.b(), g), 1);
        EXPECT_EQ(GridCellText(f.b(), g, 0, 0), "");
        EXPECT_EQ(GridCellText(f.b(), g, 0, 1), "  0");
        EXPECT_EQ(GridCellText(f.b(), g, 0, 11), "  A");
        EXPECT_EQ(GridCellText(f.b(), g, 0, 16), "  F");
        EXPECT_EQ(GridCellText(f.b(), g, 0, 17), "");
        EXPECT_EQ(GridCellText(f.b(), g, 1, 1), "");   // no data row
        EXPECT_EQ(GridCellText(f.b(), g, 0, 18), "");  // no such column
    }
}

TEST(Grids, MainViewRowsBytesAndCharacterColumn) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    auto& main = f.b().img.MainBuffer;
    const uint8_t row[16] = {0x41, 0x7F, 0x80, 0x1F, 0x20, 0x7E, 0xFF, 0x00, 0x30, 0xAB, 0x61, 0x5C, 0x21, 0x7B, 0x0A, 0x42};
    // The pattern starts at 0x20, so it fills exactly one row once the view begins at a multiple
    // of 16.
    std::copy(std::begin(row), std::end(row), main.begin() + 0x20);

    // The row count comes from the number of bytes, 0x22 - 0x13 + 1 = 16, so there is one row
    // although the range touches two.
    ShowMainView(f.b(), 0x13, 0x22);  // 16 bytes from an unaligned start: one row from 0x10
    EXPECT_EQ(GridRowCount(f.b(), Grid::Main), 2);
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 1, 0), "0x000010");
    EXPECT_TRUE(Notified(f.op, View::MainGrid));

    // 32 bytes give two data rows under the header, and the pattern lands in row 2.
    ShowMainView(f.b(), 0x10, 0x2F);
    ASSERT_EQ(GridRowCount(f.b(), Grid::Main), 3);
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 2, 0), "0x000020");
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 2, 1), "41");
    // Column 10 holds offset 9, since column 0 is the address.
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 2, 10), "AB");
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 2, 16), "42");
    // 0x20..0x7F show as themselves (0x7F included), everything else as ".".
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 2, 17), std::string("A\x7F") + ".. ~..0.a\\!{.B");
}

TEST(Grids, MainViewAddsFourRowsForTheCustomerAreaAndStaysInsideTheImage) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.layoutFlags = 0x01;
    SelectChip(f.b(), d);
    // 0x1F80 bytes make 0x1F8 rows. Flag 0x01 adds four more, which hold 64 further bytes.
    ShowMainView(f.b(), 0, 0x1F7F);
    EXPECT_EQ(GridRowCount(f.b(), Grid::Main), 1 + 0x1F8 + 4);

    // Selecting a chip without the flag again must also take away the four extra rows.
    SelectChip(f.b(), Plain8051Chip());
    ShowMainView(f.b(), 0, 0xFFFFF);
    EXPECT_EQ(GridRowCount(f.b(), Grid::Main), 1 + 65536);
    // Row r starts at (r - 1) * 16, so row 65536 starts at 0xFFFF0.
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, 65536, 0), "0x0FFFF0");

    ShowMainView(f.b(), 0, 0x1FFFFF);  // beyond the image: only the image's rows
    const int rows = GridRowCount(f.b(), Grid::Main);
    EXPECT_EQ(rows, 1 + 0x100200 / 16);
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, rows - 1, 0), "0x1001F0");
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, rows - 1, 16), "00");
    // The index equal to the row count is the first one past the end and gives empty text.
    EXPECT_EQ(GridCellText(f.b(), Grid::Main, rows, 1), "");
}

// The shown EEP bytes decide the program box: all blank clears it, any data sets it. Only the
// chip's eepSize bytes count, not the rest of the buffer.
TEST(ShowEepView, ChecksumsLabelsAndTheProgramEepBox) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.eepSize = 512;
    SelectChip(f.b(), d);
    auto& eep = f.b().img.EepBuffer;
    eep[600] = 0x55;  // beyond the shown bytes
    // Starts ticked so that clearing it can be seen.
    f.b().settings.CheckBoxEep = true;

    ShowEepView(f.b());
    EXPECT_FALSE(f.b().settings.CheckBoxEep);
    EXPECT_TRUE(Notified(f.op, View::Settings));
    EXPECT_TRUE(Notified(f.op, View::EepGrid));
    // 512 bytes are 32 rows of 16, plus the header.
    EXPECT_EQ(GridRowCount(f.b(), Grid::Eep), 33);
    EXPECT_EQ(GridCellText(f.b(), Grid::Eep, 1, 0), "0x00000000");
    EXPECT_EQ(GridCellText(f.b(), Grid::Eep, 32, 0), "0x000001F0");
    // Just the first three lines are compared, so lines that follow them do not matter here.
    const std::vector<std::string> lines(f.op.memo.begin(), f.op.memo.begin() + 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"", Info("EEP Data AccChkSum  = 0x0000"),
                                               Info("EEP Data CRC Sum   = 0x0000")}));

    // Uses the last and the first shown byte, so the sum 3 is reached only if both ends of the
    // range are included.
    eep[511] = 0x02;
    eep[0] = 0x01;
    ShowEepView(f.b());
    EXPECT_TRUE(f.b().settings.CheckBoxEep);
    EXPECT_EQ(f.b().img.EepAcc16, 3);
    EXPECT_TRUE(f.op.hasLineContaining("EEP Data AccChkSum  = 0x0003"));

    // On this chip the row addresses start at eepStartAddress, and 4096 bytes give 256 rows plus
    // the header.
    d.isArm = true;
    d.eepStartAddress = 0x0FFC0000;
    d.eepSize = 4096;
    SelectChip(f.b(), d);
    ShowEepView(f.b());
    EXPECT_EQ(GridRowCount(f.b(), Grid::Eep), 257);
    EXPECT_EQ(GridCellText(f.b(), Grid::Eep, 2, 0), "0x0FFC0010");
}

// The option text is read from customer byte 6 upward and written highest byte first, so 11 22 33
// 44 shows as 0x44332211. Eight option bytes come from two places: the lower four from 6..9 and
// the upper four from 256..259.
TEST(ShowCustomerView, OptionTextOf8051Chips) {
    struct Case {
        int optionBytes;
        const char* text;
    } cases[] = {{4, "0x44332211"}, {2, "0x2211"}, {8, "0xA4A3A2A144332211"}};
    for (const Case& c : cases) {
        BenchFixture f;
        ChipDescriptor d = Plain8051Chip();
        d.optionByteCount = static_cast<uint8_t>(c.optionBytes);
        d.customerBlockAddress = 0x1000;
        d.customerBlockSize = 512;
        SelectChip(f.b(), d);
        auto& cust = f.b().img.CustomerBuffer;
        cust[6] = 0x11, cust[7] = 0x22, cust[8] = 0x33, cust[9] = 0x44;
        cust[256] = 0xA1, cust[257] = 0xA2, cust[258] = 0xA3, cust[259] = 0xA4;

        ShowCustomerView(f.b());
        EXPECT_EQ(f.b().settings.EditOption, c.text);
        EXPECT_EQ(f.op.memo.back(), Info(std::string("Chip Option Set is : ") + c.text));
        EXPECT_TRUE(Notified(f.op, View::Settings));
        EXPECT_EQ(GridRowCount(f.b(), Grid::Customer), 33);
        EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 1, 0), "0x001000");
        // Column 7 is offset 6, the first option byte.
        EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 1, 7), "11");
        EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 32, 0), "0x0011F0");
    }
}

// The ARM-class grid joins two areas: rows 1 to 4 are the first 64 option bytes, row 5 is a
// separator, and rows 6 to 69 are the 1024 customer bytes. Each part counts its addresses from its
// own base.
TEST(ShowCustomerView, ArmLayoutHasOptionRowsSeparatorAndBlock) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.familyCode = 0xA1;
    d.isArm = true;
    d.customerBlockSize = 1024;
    d.optionBlockAddress = 0x0FFF8000;
    d.customerBlockAddress = 0x0FFFA000;
    SelectChip(f.b(), d);
    f.b().img.OptionBlockBuffer[0] = 0x5A;
    f.b().img.OptionBlockBuffer[63] = 0x7E;
    f.b().img.CustomerBuffer[0] = 0xC1;
    // A marker value: it must survive, because this layout neither derives the option text nor
    // writes a memo line.
    f.b().settings.EditOption = "unchanged";

    ShowCustomerView(f.b());
    EXPECT_EQ(f.b().settings.EditOption, "unchanged");
    EXPECT_TRUE(f.op.memo.empty());
    ASSERT_EQ(GridRowCount(f.b(), Grid::Customer), 1 + 4 + 1 + 64);
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 1, 0), "0x0FFF8000");
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 1, 1), "5A");
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 4, 0), "0x0FFF8030");
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 4, 16), "7E");
    for (int col : {0, 1, 8, 16, 17}) EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 5, col), "----");
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 6, 0), "0x0FFFA000");
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 6, 1), "C1");
    // The last row is the 64th of the block: 0x0FFFA000 + 63 * 16 = 0x0FFFA3F0.
    EXPECT_EQ(GridCellText(f.b(), Grid::Customer, 69, 0), "0x0FFFA3F0");
}

// The view and its sums run from 0 to the inclusive target end and ignore the start address. The
// planted 0x20 and 0x01 give 0x0021, and the 0x40 just past the end would have made it 0x0061.
TEST(ShowReadView, RowsFromZeroToTheTargetEnd) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    auto& img = f.b().img;
    img.TargetStartAddress = 0x1000;
    img.TargetEndAddress = 0x1FFF;
    img.ReadBuffer[0x10] = 0x20;  // below the start address: still summed
    img.ReadBuffer[0x1FFF] = 0x01;
    img.ReadBuffer[0x2000] = 0x40;  // beyond the end: not summed

    ShowReadView(f.b());
    EXPECT_TRUE(img.readTabVisible);
    EXPECT_TRUE(Notified(f.op, View::ReadGrid));
    ASSERT_EQ(GridRowCount(f.b(), Grid::Read), 513);
    EXPECT_EQ(GridCellText(f.b(), Grid::Read, 1, 0), "0x000000");
    EXPECT_EQ(GridCellText(f.b(), Grid::Read, 512, 0), "0x001FF0");
    EXPECT_EQ(GridCellText(f.b(), Grid::Read, 512, 16), "01");
    ASSERT_EQ(f.op.memo.size(), 4u);
    EXPECT_EQ(f.op.memo[1], Info("Read Chip ACC CheckSum = 0x0021"));
    EXPECT_EQ(f.op.memo[2], Info("Read Chip CRC CheckSum = 0x681A"));  // pinned, computed outside the program
    EXPECT_EQ(f.op.memo[3], "");
}

// The block is the last customerBlockSize bytes up to the target end: 0x3FFF - 64 + 1 = 0x3FC0.
// Its first four bytes are the ID, low byte first, so CD AB 34 12 shows as 0x1234ABCD.
TEST(ExtractCustomerFromMain, CopiesTheTopOfTheFlashAndShowsTheId) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.familyCode = 0xE0;
    d.customerBlockSize = 64;
    SelectChip(f.b(), d);
    auto& img = f.b().img;
    img.TargetEndAddress = 0x3FFF;
    // If the copy began one byte too low, this value would appear at CustomerBuffer[0].
    img.MainBuffer[0x3FBF] = 0x99;  // just below the block
    img.MainBuffer[0x3FC0] = 0xCD;
    img.MainBuffer[0x3FC1] = 0xAB;
    img.MainBuffer[0x3FC2] = 0x34;
    img.MainBuffer[0x3FC3] = 0x12;
    img.MainBuffer[0x3FFF] = 0x77;

    ExtractCustomerFromMain(f.b());
    EXPECT_EQ(img.CustomerBuffer[0], 0xCD);
    EXPECT_EQ(img.CustomerBuffer[63], 0x77);
    // The byte after the block stays zero, so the copy stops at the block size.
    EXPECT_EQ(img.CustomerBuffer[64], 0x00);
    EXPECT_EQ(f.b().settings.CustIDEdit, "0x1234ABCD");
    EXPECT_TRUE(Notified(f.op, View::Settings));
}

TEST(ShowCustomerInformation, NeedsAChipThenListsTheFirst256Bytes) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    // The descriptor stays in place and only the flag is dropped, so the flag alone must stop the
    // command.
    f.b().ChipSelected = false;
    for (size_t i = 0; i < 256; ++i) f.b().img.CustomerBuffer[i] = static_cast<uint8_t>(i);
    ShowCustomerInformation1Click(f.b());
    EXPECT_TRUE(f.op.memo.empty());

    f.b().ChipSelected = true;
    ShowCustomerInformation1Click(f.b());
    // The settings gathering writes its six lines first; the listing is the last 18 lines.
    ASSERT_EQ(f.op.memo.size(), 6u + 18u);
    const std::vector<std::string> list(f.op.memo.end() - 18, f.op.memo.end());
    EXPECT_EQ(list.front(), ">---------Show Chip Customer Block Data---------");
    // Entry 0 is the title, so entry 9 is the ninth data row, starting at 0x80. The rows checked
    // lie beyond the low customer bytes that the settings derive.
    EXPECT_EQ(list[9], "80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F ");
    EXPECT_EQ(list[16], "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF ");
    EXPECT_EQ(list.back(), ">-----------------------------------------------");
}

}  // namespace
}  // namespace quilor::test
