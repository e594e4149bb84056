// The bit-panel dialog model of the ARM-class chips: read protection with its complement, the
// write-protection bits with theirs, the radio pairs in the customer bytes, what OK copies back,
// and OptionEdited with the operation-flag bit that follows it.
#include "core/options/bit_panel.h"

#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/options/option_commands.h"

namespace quilor {
namespace {

constexpr uint8_t kSeriesSh3x = 8;
constexpr uint8_t kSeriesSh30 = 9;

// The buffers a dialog is opened from and that Ok writes back to. The customer bytes start at zero
// and the option block at its defaults, so a test sets only the bytes it is about.
struct Images {
    OptionBlockImage block{};
    CustomerImage customer{};
    Images() { WriteDefaultOptionBlock(block); }
};

// The editor must be one FindBitPanelMember knows, since its result is dereferenced unchecked. The
// model reads both images here, so a test has to set its bytes before calling this.
BitPanelModel Open(OptionEditor editor, const Images& img, const char* chip = "SH32F205P") {
    return BitPanelModel(*FindBitPanelMember(editor), chip, img.block, img.customer);
}

// A missing group is recorded as a failure but does not stop the test: the caller goes on with
// index 0, so later mismatches may only follow from this one.
size_t RadioIndex(const BitPanelModel& m, const std::string& group) {
    for (size_t i = 0; i < m.member().radios.size(); ++i)
        if (m.member().radios[i].group == group) return i;
    ADD_FAILURE() << "no group " << group;
    return 0;
}

// The default block stores 0x5A in byte 0, which shows as level 0, and write-protection bytes that
// show as 0x00 in all four rows. Opening alone must not count as an edit.
TEST(BitPanel, OpensOnAChipJustChosen) {
    Images img;
    const BitPanelModel m = Open(OptionEditor::TSH32F26xOpbFM, img);
    EXPECT_EQ(m.caption(), "SH32F205P Option Byte Setting");
    EXPECT_EQ(m.readProtection(), 0);
    EXPECT_EQ(m.readProtectionText(), "0x5A");
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(m.wrpText(row), "0x00");
        for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(m.panelText(row, bit), "Bit" + std::to_string(bit) + "=0");
    }
    EXPECT_FALSE(m.edited());
}

TEST(BitPanel, ReadProtectionLevels) {
    struct Case {
        uint8_t stored;
        int shown;
    };
    // Only 0x5A and 0x3C have levels of their own; the other values tried, 0x00 and 0xA5 as well
    // as 0xAA, show as level 1.
    for (const Case c : {Case{0x5A, 0}, Case{0xAA, 1}, Case{0x3C, 2}, Case{0x00, 1}, Case{0xA5, 1}}) {
        Images img;
        img.block[0] = c.stored;
        EXPECT_EQ(Open(OptionEditor::TSH33F205xOpbFM, img).readProtection(), c.shown) << int{c.stored};
    }
    // Each level's byte and its complement, as Ok must store them: 0x5A ^ 0xFF = 0xA5.
    const uint8_t bytes[3][2] = {{0x5A, 0xA5}, {0xAA, 0x55}, {0x3C, 0xC3}};
    for (int level = 0; level < 3; ++level) {
        Images img;
        // 0x11 is none of the three level bytes, so a match after Ok proves the byte was written,
        // whichever level is chosen.
        img.block[0] = 0x11;
        BitPanelModel m = Open(OptionEditor::TSH30F98xOpbFM, img, "SH30F9871Pxx");
        m.chooseReadProtection(level);
        EXPECT_TRUE(m.edited());
        m.Ok(img.block, img.customer);
        EXPECT_EQ(img.block[0], bytes[level][0]);
        EXPECT_EQ(img.block[1], bytes[level][1]);
    }
}

TEST(BitPanel, WriteProtectionBitsKeepTheirComplements) {
    Images img;
    BitPanelModel m = Open(OptionEditor::TSH32F26xOpbFM, img);
    m.menuSet(true);  // no panel selected yet: nothing changes
    EXPECT_FALSE(m.edited());
    m.selectPanel(1, 3);
    m.menuSet(true);
    EXPECT_EQ(m.wrpText(1), "0x08");
    EXPECT_EQ(m.panelText(1, 3), "Bit3=1");
    // setBit names its row and bit itself and needs no selected panel. Row 3 goes 0x80, 0x81, then
    // 0x01 once bit 7 is cleared again.
    m.setBit(3, 7, true);
    m.setBit(3, 0, true);
    m.setBit(3, 7, false);
    m.Ok(img.block, img.customer);
    // Row r is stored at byte 16 + 2r with its complement right after it: row 1 gives bytes 18 and
    // 19, and 0x08 ^ 0xFF = 0xF7.
    EXPECT_EQ(img.block[18], 0x08);
    EXPECT_EQ(img.block[19], 0xF7);
    EXPECT_EQ(img.block[22], 0x01);
    EXPECT_EQ(img.block[23], 0xFE);
    // Row 0 was not touched and still holds a valid pair.
    EXPECT_EQ(img.block[16], 0x00);
    EXPECT_EQ(img.block[17], 0xFF);
}

TEST(BitPanel, TwoRowMemberLeavesBytes20To23) {
    Images img;
    // Bytes 20 to 23 become 0x44 to 0x47. Neighbours are not complements here, so a model that
    // wrote rows 2 and 3 for this member would change them.
    for (size_t i = 20; i < 24; ++i) img.block[i] = static_cast<uint8_t>(0x30 + i);
    BitPanelModel m = Open(OptionEditor::TSH30F98xOpbFM, img, "SH30F9071Pxx");
    m.setBit(2, 0, true);  // there is no third row
    m.setBit(0, 5, true);
    m.setBit(1, 1, true);
    m.Ok(img.block, img.customer);
    EXPECT_EQ(img.block[16], 0x20);
    EXPECT_EQ(img.block[17], 0xDF);
    EXPECT_EQ(img.block[18], 0x02);
    EXPECT_EQ(img.block[19], 0xFD);
    for (size_t i = 20; i < 24; ++i) EXPECT_EQ(img.block[i], 0x30 + i);
}

TEST(BitPanel, RadioPairsWriteTheirCustomerBits) {
    struct Case {
        OptionEditor editor;
        const char* group;
        bool first;
        size_t byte;
        // The customer byte before the dialog opens and after Ok. Bits set in before that lie
        // outside the pair must survive: 0xF0 becomes 0xF5, because only the low nibble takes
        // 0101.
        uint8_t before, after;
    };
    const Case cases[] = {
        {OptionEditor::TSH32F26xOpbFM, "OP_IWDT", true, 8, 0xF0, 0xF5},
        {OptionEditor::TSH32F26xOpbFM, "OP_IWDT", false, 8, 0x05, 0x0F},
        {OptionEditor::TSH32F26xOpbFM, "OP_WDTPD", false, 8, 0x00, 0x10},
        {OptionEditor::TSH32F26xOpbFM, "FLASH_BACKUP", false, 10, 0x00, 0x02},
        {OptionEditor::TSH32F26xOpbFM, "FLASH_SELECT", false, 10, 0x00, 0x01},
        {OptionEditor::TSH33F205xOpbFM, "OP_ISP", false, 15, 0x01, 0x81},
        {OptionEditor::TSH33F205xOpbFM, "OP_ISP", true, 15, 0xFF, 0x7F},
        {OptionEditor::TSH30F98xOpbFM, "FLASH_DIVDE", false, 8, 0x00, 0x80},
        {OptionEditor::TSH30F98xOpbFM, "FLASH_SELECT", false, 8, 0x00, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + (c.first ? " first" : " second"));
        Images img;
        img.customer[c.byte] = c.before;
        BitPanelModel m = Open(c.editor, img);
        m.clickRadio(RadioIndex(m, c.group), c.first);
        EXPECT_EQ(m.firstChecked(RadioIndex(m, c.group)), c.first);
        m.Ok(img.block, img.customer);
        EXPECT_EQ(img.customer[c.byte], c.after);
    }
    // "0101：Disable WDT function" then "Others：Enable WDT function" leaves 1111 in the nibble.
    Images img;
    BitPanelModel m = Open(OptionEditor::TSH32F26xOpbFM, img);
    const size_t iwdt = RadioIndex(m, "OP_IWDT");
    EXPECT_FALSE(m.firstChecked(iwdt));  // 0000 is not 0101
    m.clickRadio(iwdt, true);
    m.clickRadio(iwdt, false);
    m.Ok(img.block, img.customer);
    EXPECT_EQ(img.customer[8] & 0x0F, 0x0F);
}

TEST(BitPanel, OkCopiesOnlyOptionBytes0To31AndCustomerBytes0To15) {
    Images img;
    for (size_t i = 0; i < 64; ++i) {
        img.block[i] = static_cast<uint8_t>(i * 3);
        img.customer[i] = static_cast<uint8_t>(0x80 + i);
    }
    // Taken before the dialog opens, so it holds the same bytes as the model's copies.
    const Images before = img;
    BitPanelModel m = Open(OptionEditor::TSH32F26xOpbFM, img);
    // Bytes changed behind the open dialog beyond what OK copies keep the new values; those OK
    // copies get the dialog's (unchanged) copies.
    img.block[32] = 0xEE;
    // Bytes 31 and 15 are the last that Ok copies, 32 and 16 the first it leaves alone; an
    // off-by-one in either length fails here.
    img.block[31] = 0xEE;
    img.customer[16] = 0xEE;
    img.customer[15] = 0xEE;
    m.Ok(img.block, img.customer);
    EXPECT_EQ(img.block[31], before.block[31]);
    EXPECT_EQ(img.customer[15], before.customer[15]);
    EXPECT_EQ(img.block[32], 0xEE);
    EXPECT_EQ(img.customer[16], 0xEE);
    // The filled bytes are not complement pairs (byte 16 is 0x30, byte 17 is 0x33), so this also
    // shows that Ok without an edit does not recompute complements. Byte 31 was checked above.
    for (size_t i = 0; i < 31; ++i) EXPECT_EQ(img.block[i], before.block[i]);
}

// The order matters: opening clears OptionEdited, BitPanelClosed sets it again if the model was
// edited, and BitBtnOptionClickDone then carries it into bit 3 of operationFlags.
TEST(BitPanel, OptionEditedAndTheOperationFlagThroughTheBench) {
    test::BenchFixture f;
    ApplyChip(f.b(), kSeriesSh3x, "SH33F2054x");
    EXPECT_EQ(OptionDialogFor(f.b()), OptionDialogKind::BitPanel);
    f.b().chip.OptionEdited = true;
    auto m = OpenBitPanel(f.b());
    ASSERT_TRUE(m.has_value());
    EXPECT_FALSE(f.b().chip.OptionEdited);  // cleared on opening
    // The last argument tells whether the dialog was closed with OK. Without an edit, even OK
    // leaves bit 3 clear.
    BitPanelClosed(f.b(), *m, true);
    BitBtnOptionClickDone(f.b());
    EXPECT_EQ(f.b().chip.d.operationFlags & 0x08, 0);

    // An edit closed by the window frame: nothing written, yet OptionEdited and bit 3 are set.
    m = OpenBitPanel(f.b());
    m->chooseReadProtection(1);
    BitPanelClosed(f.b(), *m, false);
    // Level 1 would have stored 0xAA, so 0x5A shows the choice stayed in the model.
    EXPECT_EQ(f.b().img.OptionBlockBuffer[0], 0x5A);
    EXPECT_TRUE(f.b().chip.OptionEdited);
    BitBtnOptionClickDone(f.b());
    EXPECT_EQ(f.b().chip.d.operationFlags & 0x08, 0x08);
    EXPECT_TRUE(f.op.hasLineContaining("芯片所有数据CRC16 CheckSum"));

    // A chip of the other series must open the member with two write-protection rows, not four.
    ApplyChip(f.b(), kSeriesSh30, "SH30F9621Qxx");
    m = OpenBitPanel(f.b());
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->member().wrpCount, 2);
}

}  // namespace
}  // namespace quilor
