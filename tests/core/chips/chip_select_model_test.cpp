// The chip selection dialog's model: where it starts, what clicks and typing do, and what OK
// and Cancel hand back. What the window's chip button does with it is a window test.
#include "core/chips/chip_select_model.h"

#include <gtest/gtest.h>

namespace quilor {
namespace {

TEST(ChipSelectDialog, OpensAtTheFirstSeriesAndChipEveryTime) {
    ChipSelectModel m;
    m.show();
    ASSERT_EQ(m.seriesNames().size(), 11u);
    EXPECT_EQ(m.seriesNames().front(), "SH79F08xx");
    EXPECT_EQ(m.seriesNames().back(), "Other Chips");
    EXPECT_EQ(m.selectedSeries(), 0);
    EXPECT_EQ(m.selectedChip(), 0);
    EXPECT_EQ(m.text(), "SH79F081");
    ASSERT_EQ(m.chipNames().size(), 12u);
    EXPECT_EQ(m.chipNames().back(), "SH79F089");

    m.selectSeries(9);
    m.selectChip(4);
    EXPECT_FALSE(m.ok().has_value());
    ASSERT_TRUE(m.result());
    EXPECT_EQ(m.result()->seriesIndex, 9);
    EXPECT_EQ(m.result()->name, "SH30F9820Uxx");

    m.show();
    EXPECT_TRUE(m.isOpen());
    EXPECT_FALSE(m.result());
    EXPECT_EQ(m.selectedSeries(), 0);
    EXPECT_EQ(m.selectedChip(), 0);
    EXPECT_EQ(m.text(), "SH79F081");
}

TEST(ChipSelectDialog, SeriesClickListsItsChipsAndTakesTheFirst) {
    ChipSelectModel m;
    m.show();
    m.selectSeries(5);
    ASSERT_EQ(m.chipNames().size(), 9u);
    EXPECT_EQ(m.chipNames().front(), "SH77P1651");
    EXPECT_EQ(m.text(), "SH77P1651");
    m.selectChip(8);
    EXPECT_EQ(m.text(), "SH77P1654A");
    m.selectChip(9);  // no such row: nothing changes
    EXPECT_EQ(m.text(), "SH77P1654A");
    m.selectSeries(11);
    EXPECT_EQ(m.selectedSeries(), 5);
}

TEST(ChipSelectDialog, DoubleClickPutsTheNameAndStaysOpen) {
    ChipSelectModel m;
    m.show();
    m.doubleClickChip(9);
    EXPECT_EQ(m.text(), "SH79F086");
    EXPECT_TRUE(m.isOpen());
    EXPECT_FALSE(m.result());
}

TEST(ChipSelectDialog, CancelAfterDoubleClickHandsBackNothing) {
    ChipSelectModel m;
    m.show();
    m.selectSeries(1);
    m.selectChip(0);
    ASSERT_FALSE(m.ok().has_value());
    ASSERT_TRUE(m.result());
    m.show();
    m.doubleClickChip(9);
    m.cancel();
    EXPECT_FALSE(m.isOpen());
    EXPECT_FALSE(m.result()) << "Cancel forgets the choice of an earlier OK too";
}

TEST(ChipSelectDialog, OkTakesTheTypedTextWithTheSelectedSeries) {
    ChipSelectModel m;
    m.show();
    m.selectSeries(1);
    m.setText("SH79F1699");
    EXPECT_FALSE(m.ok().has_value());
    EXPECT_FALSE(m.isOpen());
    ASSERT_TRUE(m.result());
    EXPECT_EQ(m.result()->seriesIndex, 1);
    EXPECT_EQ(m.result()->name, "SH79F1699");
}

TEST(ChipSelectDialog, RefusedNamesKeepTheDialogOpen) {
    struct Case {
        uint8_t series;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {10, "SH68F83", false},
        {10, "MCF8014", false},
        {1, "sh79f1699", true},           // a part number is upper case ...
        {1, "SH79F1699x", false},          // ... but for the placeholder x
        {1, "SH79F16-99", true},
        {1, "SH79F16\x7f", true},         // a control character would reach the units
        {1, "SH79F16 99", true},
        {10, "SH68F84", true},             // Other Chips lists only two names
        {10, "SH79F161", true},
        {0, "", true},
        {1, "SH79F161ABCDEFGH", false},    // 16 characters fit the name field
        {1, "SH79F161ABCDEFGHI", true},    // 17 do not
        {8, "SH32F2F01", true},            // 2 MiB of flash does not fit the main image
        {9, "SH30F9D21Pxx", false},        // 1 MiB does
        {8, "SH33F2054x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChipSelectModel m;
        m.show();
        m.selectSeries(c.series);
        m.setText(c.text);
        const auto refusal = m.ok();
        EXPECT_EQ(refusal.has_value(), c.refused);
        EXPECT_EQ(m.isOpen(), c.refused);
        EXPECT_EQ(m.result().has_value(), !c.refused);
        if (refusal) {
            EXPECT_FALSE(refusal->empty());
        }
        EXPECT_EQ(CheckChipName(c.series, c.text).has_value(), c.refused);
    }
}

}  // namespace
}  // namespace quilor
