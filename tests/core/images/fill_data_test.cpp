// The fill-data wizard: dialog state, data rules, the fill of either image and the refresh after it.
#include "core/images/fill_data.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/bench/errors.h"
#include "core/fakes.h"
#include "core/images/image_test_util.h"
#include "core/images/views.h"

namespace quilor::test {
namespace {

// Format 1 reads the field as hexadecimal runs split by spaces. Each run gives one byte, and extra
// spaces give none, so "a  b" is two bytes and "   " is empty. Format 0 stores one byte per
// character, spaces included, so "1 2" is three bytes.
TEST(FillDataBytes, HexadecimalAndTextRules) {
    struct Case {
        const char* text;
        int format;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"12 34 56", 1, {0x12, 0x34, 0x56}},
        {"1234", 1, {0x34}},  // only the last two digits of a run count
        {"G1", 1, {0x01}},    // any other character counts 0
        {"  7F  ", 1, {0x7F}},
        {"a  b", 1, {0x0A, 0x0B}},
        {"   ", 1, {}},
        {"ab", 0, {0x41, 0x42}},  // letters are upper case in the field
        {"1 2", 0, {0x31, 0x20, 0x32}},
    };
    for (const Case& c : cases) EXPECT_EQ(FillDataBytes(c.text, c.format), c.bytes) << c.text;
}

// Each instance is a new bench with the dialog already shown once, so cases can't see each other's
// fills.
struct FillBench : BenchFixture {
    FillBench() {
        SelectChip(b(), Plain8051Chip());  // customer block of 256 bytes
        // These lines must follow SelectChip, which sets the target range to the whole 16 KiB ROM
        // (0..0x3FFF). The range tests below count on 0..0x0FFF.
        b().img.TargetStartAddress = 0;
        b().img.TargetEndAddress = 0x0FFF;
        b().img.DataSizeKiB = 4;
        ConfigSNFormShow(b());
    }
    FillDataWizard& w() { return b().img.fillWizard; }
    // Fills in the dialog and presses OK. Area 0 is the main image and 1 the customer block;
    // format 0 is text and 1 hexadecimal. False means the fill was refused, while an offset that
    // can't be parsed throws instead.
    bool ok(const char* offset, int area, int format, const char* data) {
        w().AddrEditSN = offset;
        w().RadioGrpSN = area;
        w().RadioGroupFM = format;
        w().EditDataSN = data;
        return ConfigSNFormOkClick(b());
    }
};

TEST(FillWizard, ShowResetsOffsetAndLabelsButKeepsDataAndChoices) {
    FillBench f;
    EXPECT_EQ(f.w().Caption, "Fill Data Wizard");
    EXPECT_EQ(f.w().Label6, "填充地址区域 ：   ");
    EXPECT_EQ(f.w().RadioGrpSNCaption, " SN地址区域 ");
    EXPECT_EQ(f.w().RadioGrpSNItems[0], "MainFalsh数据地址区");
    EXPECT_EQ(f.w().RadioGroupFMItems[1], "16进制数据");
    ASSERT_TRUE(f.ok("0x10", 1, 1, "AA BB"));
    // FillResult records which image was filled: 5 for the customer block, 3 for main, 0 for
    // nothing. Button1ClickAfterDialog is called after it to refresh.
    EXPECT_EQ(f.w().FillResult, 5);

    ConfigSNFormShow(f.b());
    EXPECT_EQ(f.w().FillResult, 0);
    EXPECT_EQ(f.w().AddrEditSN, "0x0000");
    EXPECT_EQ(f.w().EditDataSN, "AA BB");
    EXPECT_EQ(f.w().RadioGrpSN, 1);
    EXPECT_EQ(f.w().RadioGroupFM, 1);
}

TEST(FillWizard, EmptyDataIsRefusedAndTheDialogStays) {
    FillBench f;
    EXPECT_FALSE(f.ok("0x100", 0, 0, ""));
    EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"请输入有效的填充数据!"});
    EXPECT_EQ(f.w().FillResult, 0);
}

TEST(FillWizard, OffsetThatIsNoNumberFillsNothing) {
    FillBench f;
    EXPECT_THROW(f.ok("0xZZ", 0, 1, "12"), CoreError);
    EXPECT_EQ(f.w().FillResult, 0);
    // The 0x12 must not land at offset 0, as it would if the bad text were read as zero.
    EXPECT_EQ(f.b().img.MainBuffer[0], 0x00);
    // Views recorded while the bench was set up would hide whether the refresh asks for one.
    f.op.views.clear();
    Button1ClickAfterDialog(f.b());
    EXPECT_TRUE(f.op.views.empty());
    EXPECT_TRUE(f.op.memo.empty());
}

TEST(FillWizard, MainFillThenChecksumsAndViewOverTheTargetRange) {
    FillBench f;
    ASSERT_TRUE(f.ok("0x100", 0, 1, "12 34 56"));
    const auto& main = f.b().img.MainBuffer;
    EXPECT_EQ(main[0x100], 0x12);
    EXPECT_EQ(main[0x101], 0x34);
    EXPECT_EQ(main[0x102], 0x56);
    EXPECT_EQ(f.w().FillResult, 3);

    Button1ClickAfterDialog(f.b());
    // The other bytes of the range are zero, so the sum is the three filled bytes: 0x12 + 0x34 +
    // 0x56 = 0x9C.
    EXPECT_EQ(f.b().img.ChipChecksum32, 0x12u + 0x34 + 0x56);
    // One header row plus 0x1000 / 16 = 256 data rows.
    EXPECT_EQ(GridRowCount(f.b(), Grid::Main), 1 + 256);
    EXPECT_TRUE(f.op.hasLineContaining("Actual Data ACC CheckSum = 0x009C"));
}

// A fill that reaches outside TargetStartAddress..TargetEndAddress (0..0x0FFF here) would be
// neither summed nor programmed: it is refused whole, naming both ranges, and the dialog stays.
TEST(FillWizard, MainFillOutsideTheTargetRangeIsRefused) {
    struct Case {
        const char* offset;
        const char* data;
        const char* message;
    } cases[] = {
        {"8192", "FF",
         "The fill data 0x00002000..0x00002000 lies outside the main data 0x00000000..0x00000FFF!"},
        {"0x0FFE", "01 02 03",
         "The fill data 0x00000FFE..0x00001000 lies outside the main data 0x00000000..0x00000FFF!"},
        {"0x1001FE", "01 02",
         "The fill data 0x001001FE..0x001001FF lies outside the main data 0x00000000..0x00000FFF!"},
        {"-1", "05",
         "The fill data 0xFFFFFFFF..0xFFFFFFFF lies outside the main data 0x00000000..0x00000FFF!"},
    };
    for (const Case& c : cases) {
        FillBench f;
        // A full copy, so that a partial fill shows too: 0x0FFE with three bytes ends at 0x1000,
        // and even the two bytes that would fit must not be stored.
        const auto before = f.b().img.MainBuffer;
        EXPECT_FALSE(f.ok(c.offset, 0, 1, c.data)) << c.offset;
        EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{c.message});
        EXPECT_EQ(f.w().FillResult, 0) << c.offset;
        EXPECT_TRUE(f.b().img.MainBuffer == before) << c.offset;
    }
    FillBench f;
    ASSERT_TRUE(f.ok("0x0FFD", 0, 1, "01 02 03"));  // ends on the last byte of the range
    EXPECT_EQ(f.b().img.MainBuffer[0x0FFF], 0x03);
    EXPECT_TRUE(f.op.infoBoxes.empty());
}

// An offset beyond the 256-byte block is refused with a message naming the block; the dialog stays.
TEST(FillWizard, CustomerFillByOffset) {
    // Only the start offset decides: four bytes at 255 run to 258 and are still stored, while 256
    // is refused.
    struct Case {
        const char* offset;
        bool stored;
    } cases[] = {{"0", true}, {"255", true}, {"256", false}, {"-1", false}, {"$FFFF", false}};
    for (const Case& c : cases) {
        FillBench f;
        auto& cust = f.b().img.CustomerBuffer;
        EXPECT_EQ(f.ok(c.offset, 1, 1, "A1 A2 A3 A4"), c.stored) << c.offset;
        EXPECT_EQ(f.w().FillResult, c.stored ? 5 : 0) << c.offset;
        // 0xA4 is the last of the four bytes, so finding it once shows that the whole run was
        // stored, and finding none that a refused fill left nothing.
        EXPECT_EQ(std::count(cust.begin(), cust.end(), 0xA4), c.stored ? 1 : 0) << c.offset;
        if (!c.stored) {
            // Stops here if no box was shown, since the next check reads the first one.
            ASSERT_EQ(f.op.infoBoxes.size(), 1u) << c.offset;
            EXPECT_NE(f.op.infoBoxes[0].find("lies outside the customer block 0x0000..0x00FF!"),
                      std::string::npos)
                << f.op.infoBoxes[0];
            continue;
        }
        // Dropped so that the CustomerGrid found below can only come from the refresh.
        f.op.views.clear();
        Button1ClickAfterDialog(f.b());
        EXPECT_NE(std::find(f.op.views.begin(), f.op.views.end(), View::CustomerGrid), f.op.views.end());
    }
    FillBench f;
    ASSERT_TRUE(f.ok("255", 1, 0, "abcd"));  // three of four bytes beyond the shown block
    // Text is stored in upper case, and 255 + 3 = 258 still lies within the 4096-byte buffer.
    EXPECT_EQ(f.b().img.CustomerBuffer[255], 'A');
    EXPECT_EQ(f.b().img.CustomerBuffer[258], 'D');
}

}  // namespace
}  // namespace quilor::test
