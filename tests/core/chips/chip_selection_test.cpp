// Choosing a chip: what the window shows for each class of chip, the memo lines, the images and
// values it resets, and the OTP block layout of the SH77P chips.
#include "core/chips/chip_selection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/chips/catalogue.h"
#include "core/fakes.h"

namespace quilor {
namespace {

using test::BenchFixture;

// Runs ApplyChip and its companions on a Bench wired to the fakes, then compares the view state,
// settings, limits, images and memo with literal values. Tables carry the expectations: one row
// per chip, each on a new BenchFixture, so no row inherits state from another. Fields are first
// set to values the call must replace, so that a skipped write shows up as a mismatch. Later tests
// cover repeated selection, a view refresh after the descriptor is swapped, and OTP layouts, which
// are applied only after a chip has been chosen, because ApplyChip puts layout 0 in force.
struct ClassCase {
    uint8_t series;
    const char* name;
    const char* labelInfo;
    const char* endLine;  // memo line with TargetEndAddress
    uint32_t end;
    bool passwordPage;    // "安全码设置"
    bool eep;             // "EEP Data", "烧写EEP", EEP menus
    bool customerPage;
    bool erase;
    bool otpCombo;
    bool opNum;
    bool arm;             // SWD shown, option text and "Security Bits" hidden, MASS Erase shown
    bool passwordRows;    // "Read Password/Row Lines" instead of product/customer reads
    bool readOption;
    bool rstHiChecked;
    bool reEntChecked;
    bool firstSettingsPage;
    int tck;
    int pow, powMin, powMax, powStep;
    int radioGpVolt;      // -1: left as it was
    bool level5V;         // TargetFlags bit 4
    int optionMaxLength;
};

// The end address is the last byte, not the size: 16384 bytes give 0x3FFF. The KB figure in the
// label is cut down to whole KiB, so 8128 bytes read as 7KB and end at 0x1FBF. Values are in the
// field order of ClassCase, so a new bool field must be inserted at the same place in every row;
// bools and ints convert silently, and a shifted row may still compile.
const ClassCase kClassCases[] = {
    {1, "SH79F161", "芯片:ROM=16384Bytes(16KB),EEP=0Bytes.", "> 14:05:09 目标芯片尾地址 = 0x3FFF.", 0x3FFF,
     true, false, true, true, false, false, false, false, false, false, false, false, 10, 7, 1, 50, 1, -1, true,
     10},
    {0, "SH79F082", "芯片:ROM=8128Bytes(7KB),EEP=0Bytes.", "> 14:05:09 目标芯片尾地址 = 0x1FBF.", 0x1FBF,
     false, false, true, true, false, false, false, false, false, false, false, false, 10, 7, 1, 50, 1, -1, true,
     10},
    {4, "SH79F7016", "芯片:ROM=131072Bytes(128KB),EEP=4096Bytes.", "> 14:05:09 目标芯片尾地址 = 0x1FFFF.",
     0x1FFFF, true, true, true, true, false, false, false, false, false, false, true, false, 10, 7, 1, 50, 1, -1,
     true, 10},
    {2, "SH79F329", "芯片:ROM=32768Bytes(32KB),EEP=0Bytes.", "> 14:05:09 目标芯片尾地址 = 0x7FFF.", 0x7FFF,
     false, false, true, true, false, false, false, false, false, false, false, false, 5, 4, 1, 50, 1, -1, true,
     10},
    {5, "SH77P1651", "芯片:ROM=16384Bytes(16KB),EEP=0Bytes.", "> 14:05:09 目标芯片尾地址 = 0x3FFF.", 0x3FFF,
     false, false, true, false, true, true, false, false, false, true, false, true, 15, 100, 10, 2000, 10, 0,
     false, 10},
    {6, "SH69P42x", "芯片:ROM=6144Bytes(6KB),EEP=0Bytes.", "> 14:05:09 目标芯片尾地址 = 0x17FF.", 0x17FF,
     false, false, false, false, false, true, false, true, true, false, false, true, 15, 100, 10, 2000, 10, 1,
     true, 6},
    {9, "SH30F9621Qxx", "芯片:ROM=65536Bytes(64KB),EEP=4096Bytes.", "> 14:05:09 目标芯片尾地址 = 0xFFFF.",
     0xFFFF, false, true, true, true, false, false, true, false, true, false, false, false, 5, 100, 10, 2000, 10,
     -1, true, 18},
};

TEST(ChipSelection, ViewStateSettingsAndMemoOfEachClass) {
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(c.name);
        BenchFixture f;
        Bench& b = f.b();
        // Operator state that the chip change must override.
        b.settings.ChkBoxSpd = true;
        b.settings.CheckBoxEep = true;
        b.settings.ChkBoxErsCP = true;
        b.settings.ChkBoxErsCuB = true;
        // Both boxes start as the opposite of the expected value, so the row passes only if
        // ApplyChip writes them.
        b.settings.ChkBoxRstHI = !c.rstHiChecked;
        b.settings.ChkBoxReEnt = !c.reEntChecked;
        // Rows with radioGpVolt -1 expect this 1 to survive, while the SH77P row expects it to
        // become 0.
        b.settings.RadioGpVolt = 1;
        b.ImageLoaded = true;
        b.img.TargetStartAddress = 0x100;

        ApplyChip(b, c.series, c.name);

        const ChipViewState& v = b.chipView;
        EXPECT_TRUE(b.ChipSelected);
        EXPECT_FALSE(b.ImageLoaded);
        EXPECT_EQ(b.ChipName, c.name);
        EXPECT_EQ(v.MCUNameEdit, c.name);
        EXPECT_EQ(v.LabelInfo, c.labelInfo);
        EXPECT_EQ(b.img.TargetStartAddress, 0u);
        EXPECT_EQ(b.img.TargetEndAddress, c.end);
        EXPECT_TRUE(v.BitBtnOptionEnabled);
        EXPECT_TRUE(v.SpdBtnSecurityEnabled);

        EXPECT_EQ(v.TabSheetPSWVisible, c.passwordPage);
        EXPECT_EQ(v.EepPageVisible, c.eep);
        EXPECT_EQ(v.CheckBoxEepVisible, c.eep);
        EXPECT_EQ(v.CheckBoxEepEnabled, c.eep);
        EXPECT_EQ(v.EepMenusEnabled, c.eep);
        EXPECT_EQ(v.CustomerPageVisible, c.customerPage);
        EXPECT_EQ(v.EraseVisible, c.erase);
        EXPECT_EQ(v.OtpBlockConfigVisible, c.otpCombo);
        EXPECT_EQ(v.EditOpNumVisible, c.opNum);
        // The two edits share one flag: exactly one of them is visible for any chip class in the
        // table.
        EXPECT_EQ(v.EditCodCHVisible, !c.opNum);
        EXPECT_EQ(v.ComBoxPIFShowsSwd, c.arm);
        EXPECT_EQ(v.ComBoxPIFEnabled, !c.arm);
        EXPECT_EQ(v.OptionTextVisible, !c.arm);
        EXPECT_EQ(v.SpdBtnSecurityVisible, !c.arm);
        EXPECT_EQ(v.ChkBoxErsCPVisible, c.arm);
        EXPECT_EQ(v.ReadAddressMemoryVisible, c.arm);
        EXPECT_EQ(v.ChkBoxSpdVisible, !c.arm);
        EXPECT_EQ(v.ChkBoxReEntVisible, !c.arm);
        EXPECT_FALSE(v.ChkBoxErsCuBVisible);
        EXPECT_EQ(v.ReadPasswordRowLinesVisible, c.passwordRows);
        EXPECT_EQ(v.ReadChipInfoBlkVisible, !c.passwordRows);
        EXPECT_EQ(v.ReadCustomerBlockVisible, !c.passwordRows);
        EXPECT_EQ(v.ChkBoxRstHIVisible, !c.passwordRows);
        EXPECT_EQ(v.ReadOptionBytesVisible, c.readOption);
        EXPECT_EQ(v.SettingsFirstPage, c.firstSettingsPage);
        EXPECT_EQ(v.EditOptionMaxLength, c.optionMaxLength);

        EXPECT_EQ(b.settings.ChkBoxRstHI, c.rstHiChecked);
        EXPECT_EQ(b.settings.ChkBoxReEnt, c.reEntChecked);
        EXPECT_FALSE(b.settings.ChkBoxSpd);
        EXPECT_FALSE(b.settings.CheckBoxEep);
        EXPECT_FALSE(b.settings.ChkBoxErsCuB);
        // The box was ticked above. Only the ARM row states that it ends cleared; for the other
        // classes its final value is not checked.
        if (c.arm) {
            EXPECT_FALSE(b.settings.ChkBoxErsCP);
        }
        EXPECT_EQ(b.settings.SpinEditTCK, c.tck);
        EXPECT_EQ(b.settings.SpinEditPow, c.pow);
        EXPECT_EQ(b.limits.SpinEditPowMin, c.powMin);
        EXPECT_EQ(b.limits.SpinEditPowMax, c.powMax);
        EXPECT_EQ(b.limits.SpinEditPowStep, c.powStep);
        // A negative entry stands for the 1 set before the call, any other entry is the value
        // ApplyChip must write.
        EXPECT_EQ(b.settings.RadioGpVolt, c.radioGpVolt < 0 ? 1 : c.radioGpVolt);
        EXPECT_EQ((b.cb.TargetFlags & 0x10) != 0, c.level5V);

        // The time in these lines is the fixed text of FixedClock, so they can be compared whole.
        // The second entry is an empty line that separates the selection from the address range.
        const std::vector<std::string> memo = {
            std::string("> 14:05:09 Chip of ") + c.name + " is Selected.",
            "",
            "> 14:05:09 目标芯片首地址 = 0x0000.",
            c.endLine,
        };
        // The refresh writes the last four lines (showing the customer view may write before it).
        ASSERT_GE(b.InfoMemo.size(), memo.size());
        // Taking end() - 4 needs at least four lines, which is why the size is asserted first and
        // stops the test when it fails.
        EXPECT_EQ(std::vector<std::string>(b.InfoMemo.end() - 4, b.InfoMemo.end()), memo);
        // The operator is told of each line as it is added, so its copy must match the memo the
        // Bench keeps, including any lines before the last four.
        EXPECT_EQ(f.op.memo, test::MemoLines(b));

        // Only ARM-class chips load a flash driver; the fresh program folder has none, so the
        // load reports it.
        EXPECT_EQ(!f.op.infoBoxes.empty(), c.arm);

        const auto& views = f.op.views;
        // ChipView may be announced at any point, but Settings has to come last.
        EXPECT_NE(std::find(views.begin(), views.end(), View::ChipView), views.end());
        EXPECT_EQ(views.back(), View::Settings);
        // All three hex views must end without rows, since the chip change drops the image they
        // would show.
        EXPECT_EQ(b.img.mainView.rows, 0u);
        EXPECT_EQ(b.img.eepView.rows, 0u);
        EXPECT_EQ(b.img.customerView.rows, 0u);
    }
}

TEST(ChipSelection, ClearsChipImagesAndWritesDefaultOptionBytes) {
    struct Case {
        uint8_t series;
        const char* name;
        // Where the first four reference bytes land in the customer image. The last four go to
        // 256..259 whatever this offset is.
        size_t optionOffset;
        std::array<uint8_t, 8> reference;
    };
    // For SH79F3212 the offset is 6, so reference byte 3 (0xC0) is expected at customer byte 9,
    // and reference byte 7 (0x80) at byte 259. All customer bytes below 1024 outside the two
    // groups of four must be zero.
    const Case cases[] = {
        {0, "SH79F082", 6, {0, 0, 0, 0x80, 0, 0, 0, 0}},
        {2, "SH79F3212", 6, {0, 0, 0, 0xC0, 0, 0, 0, 0x80}},
        {2, "SH79F3213", 6, {0x80, 0, 0x03, 0, 0, 0, 0, 0}},
        {10, "MCF8014", 6, {0, 0, 0, 0x84, 0, 0, 0, 0}},
        {6, "SH69P23x", 0, {0xFF, 0, 0xFF, 0, 0, 0, 0, 0}},
        {8, "SH32F2601P", 16, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchFixture f;
        Bench& b = f.b();
        // 0x5C occurs in no expected value except the untouched byte 1024, so it tells a cleared
        // byte from one that was never written.
        b.img.CustomerBuffer.fill(0x5C);
        b.img.OptionBlockBuffer.fill(0x5C);
        b.chip.OptionEdited = true;
        b.chip.referenceOptionBytes.fill(0x11);
        // 0x87 has both layout bits set. Clearing them alone gives 0x84, which proves that the
        // remaining bits pass through.
        b.cb.Byte31 = 0x87;

        ApplyChip(b, c.series, c.name);

        const auto& cust = b.img.CustomerBuffer;
        for (size_t i = 0; i < 1024; ++i) {
            uint8_t expected = 0;
            // The largest offset is 16, so this group ends at byte 19 and cannot overlap the one
            // at 256.
            if (i >= c.optionOffset && i < c.optionOffset + 4) expected = c.reference[i - c.optionOffset];
            if (i >= 256 && i < 260) expected = c.reference[4 + i - 256];
            ASSERT_EQ(cust[i], expected) << "customer byte " << i;
        }
        EXPECT_EQ(cust[1024], 0x5C);  // beyond the first 1 KiB the customer image is kept
        EXPECT_EQ(b.chip.referenceOptionBytes, c.reference);
        EXPECT_FALSE(b.chip.OptionEdited);
        EXPECT_EQ(b.cb.Byte31, 0x84);  // OTP block layout 0, other bits kept
        EXPECT_EQ(b.chip.d.name, c.name);
        EXPECT_EQ(b.chip.catalogue.name, c.name);

        const auto& opb = b.img.OptionBlockBuffer;
        // Series 8 is the only row here whose option block gets defaults; for the other rows every
        // sampled byte must be zero, which also shows the 0x5C fill is gone.
        const bool arm = c.series == 8;
        EXPECT_EQ(opb[0], arm ? 0x5A : 0x00);
        EXPECT_EQ(opb[1], arm ? 0xA5 : 0x00);
        EXPECT_EQ(opb[17], arm ? 0xFF : 0x00);
        EXPECT_EQ(opb[23], arm ? 0xFF : 0x00);
        EXPECT_EQ(opb[24], 0x00);
        EXPECT_EQ(opb[1023], 0x00);
    }
}

// The second chip is applied to the same Bench, so the level bit has to go from clear to set, and
// the size must be replaced: 16384 / 1024 = 16, then 7.
TEST(ChipSelection, RomSizeInKibAndLevelBitFollowTheChip) {
    BenchFixture f;
    Bench& b = f.b();
    ApplyChip(b, 5, "SH77P1652");
    EXPECT_EQ(b.chip.RomSizeKiB, 16);
    EXPECT_EQ(b.cb.TargetFlags & 0x10, 0);
    ApplyChip(b, 0, "SH79F081");
    EXPECT_EQ(b.chip.RomSizeKiB, 7);  // 8128 / 1024
    EXPECT_EQ(b.cb.TargetFlags & 0x10, 0x10);
    EXPECT_EQ(b.cb.ChipClassCode, 0x33);  // choosing a chip leaves it
}

// Choosing the chip already shown refreshes the window again: the TCK setting returns to the
// chip's default instead of keeping the 10 ApplyChip writes before the refresh.
TEST(ChipSelection, ChoosingTheShownChipAgainRefreshesTheWindow) {
    BenchFixture f;
    Bench& b = f.b();
    ApplyChip(b, 5, "SH77P1651");
    // 40 differs from both the default 15 and the interim 10, so the final value shows which write
    // came last.
    b.settings.SpinEditTCK = 40;
    b.ImageLoaded = true;
    // Without this the line from the first ApplyChip would satisfy the check below.
    f.op.memo.clear();
    ApplyChip(b, 5, "SH77P1651");
    EXPECT_EQ(b.settings.SpinEditTCK, 15);
    EXPECT_FALSE(b.ImageLoaded);
    EXPECT_TRUE(f.op.hasLineContaining("> 14:05:09 Chip of SH77P1651 is Selected."));
}

TEST(ChipSelection, RefreshChipViewShowsTheRestoredChipAndName) {
    // As after a project load: the descriptor and the name are restored, then the view refreshed.
    BenchFixture f;
    Bench& b = f.b();
    ApplyChip(b, 1, "SH79F161");
    // The descriptor in use and its catalogue copy are set together, because the refresh is given
    // no chip name or series and must work from what the Bench holds.
    b.chip.d = b.chip.catalogue = LookupChip(3, "SH79F6442");
    b.ChipName = "SH79F6442";
    f.op.memo.clear();
    RefreshChipView(b);
    EXPECT_EQ(b.chipView.MCUNameEdit, "SH79F6442");
    // 60 KiB: 61440 bytes, less one for the last address.
    EXPECT_EQ(b.img.TargetEndAddress, 61439u);
    EXPECT_TRUE(f.op.hasLineContaining("> 14:05:09 Chip of SH79F6442 is Selected."));
    EXPECT_TRUE(b.chipView.EepPageVisible);
}

TEST(ChipSelection, OtpBlockConfigurationChangesOnceAndClearsTheTopOfTheBlock) {
    BenchFixture f;
    Bench& b = f.b();
    ApplyChip(b, 5, "SH77P1651");
    b.cb.Byte31 |= 0x80;
    // Fills the full 16 KiB, so that bytes kept above the new 8 KiB end can be told from cleared
    // ones.
    std::fill(b.img.MainBuffer.begin(), b.img.MainBuffer.begin() + 0x4000, uint8_t{0xAA});
    f.op.memo.clear();

    EXPECT_TRUE(ApplyOtpBlockConfiguration(b, 1));
    const std::vector<std::string> memo = {"", "> Chip Block Configuration has been changed : 8KB/2 Blocks."};
    EXPECT_EQ(f.op.memo, memo);
    EXPECT_EQ(b.chip.RomSizeKiB, 8);
    EXPECT_EQ(b.chip.d.romSize, 8192u);
    EXPECT_EQ(b.img.TargetStartAddress, 0u);
    EXPECT_EQ(b.img.TargetEndAddress, 0x1FFFu);
    // The low two bits hold the layout index. Bit 7 was set beforehand and must survive, hence
    // 0x80 with layout 1 gives 0x81.
    EXPECT_EQ(b.cb.Byte31, 0x81);
    EXPECT_EQ(b.img.MainBuffer[0x1FDF], 0xAA);
    // The last 32 bytes of the new 8 KiB block are cleared: 0x2000 - 0x20 = 0x1FE0. The bytes on
    // either side keep 0xAA.
    for (size_t i = 0x1FE0; i <= 0x1FFF; ++i) ASSERT_EQ(b.img.MainBuffer[i], 0x00) << i;
    EXPECT_EQ(b.img.MainBuffer[0x2000], 0xAA);
    EXPECT_EQ(b.img.MainBuffer[0x3FFF], 0xAA);

    // The same layout again: no change, nothing logged.
    EXPECT_FALSE(ApplyOtpBlockConfiguration(b, 1));
    EXPECT_EQ(f.op.memo, memo);
}

TEST(ChipSelection, OtpBlockLayouts) {
    struct Case {
        int index;
        bool changed;
        const char* text;
        uint32_t rom;
    };
    // Block size times block count stays 16 KiB, while romSize becomes the size of one block.
    // Layouts 2 and 3 give the same text and size.
    const Case cases[] = {
        {0, false, nullptr, 16384},  // layout 0 is in force after ApplyChip
        {1, true, "> Chip Block Configuration has been changed : 8KB/2 Blocks.", 8192},
        {2, true, "> Chip Block Configuration has been changed : 4KB/4 Blocks.", 4096},
        {3, true, "> Chip Block Configuration has been changed : 4KB/4 Blocks.", 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        BenchFixture f;
        Bench& b = f.b();
        ApplyChip(b, 5, "SH77P1654A");
        f.op.memo.clear();
        EXPECT_EQ(ApplyOtpBlockConfiguration(b, c.index), c.changed);
        EXPECT_EQ(b.chip.d.romSize, c.rom);
        EXPECT_EQ(b.img.TargetEndAddress, c.rom - 1);
        if (c.text) {
            ASSERT_EQ(f.op.memo.size(), 2u);
            EXPECT_EQ(f.op.memo[1], c.text);
        } else {
            EXPECT_TRUE(f.op.memo.empty());
        }
    }

    // Back to one 16 KiB block after another layout.
    BenchFixture f;
    ApplyChip(f.b(), 5, "SH77P1651");
    // Layout 2 comes first because asking for layout 0 straight after ApplyChip counts as no
    // change and returns false.
    ApplyOtpBlockConfiguration(f.b(), 2);
    EXPECT_TRUE(ApplyOtpBlockConfiguration(f.b(), 0));
    EXPECT_EQ(f.op.memo.back(), "> Chip Block Configuration has been changed : 16KB/1 Block.");
    EXPECT_EQ(f.b().chip.RomSizeKiB, 16);
}

TEST(ChipSelection, OtpBlockConfigurationIgnoresOtherChips) {
    // Only the first pair names its type; the plain braces after it are converted to that type.
    for (auto [series, name] : {std::pair<uint8_t, const char*>{6, "SH69P23x"}, {1, "SH79F161"},
                                {9, "SH30F9071Pxx"}}) {
        SCOPED_TRACE(name);
        BenchFixture f;
        Bench& b = f.b();
        ApplyChip(b, series, name);
        // Read after ApplyChip, so the later comparison sees only what the layout call does.
        const uint32_t rom = b.chip.d.romSize;
        f.op.memo.clear();
        EXPECT_FALSE(ApplyOtpBlockConfiguration(b, 1));
        EXPECT_TRUE(f.op.memo.empty());
        EXPECT_EQ(b.chip.d.romSize, rom);
        EXPECT_EQ(b.cb.Byte31 & 0x03, 0);
    }
}

}  // namespace
}  // namespace quilor
