// The chip catalogue: every listed chip passes the named checks, the lists and sizes are those of
// the chip list, one chip of every parameter row carries its row's values, and typed names
// follow the naming rules.
#include "core/chips/catalogue.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quilor {
namespace {

// ValidateCatalogue hands back a list of failures instead of stopping at the first, so one run
// shows each chip and check that needs attention after a change to the records.
TEST(Catalogue, EveryListedChipPassesValidation) {
    const auto failures = ValidateCatalogue();
    std::ostringstream text;
    // The message is built before the expectation, one line per failure with chip, check and
    // detail. With an empty list it stays empty and is not printed.
    for (const auto& f : failures) text << f.chip << ": " << f.check << " (" << f.detail << ")\n";
    EXPECT_TRUE(failures.empty()) << text.str();
}

// Catches a checker that passes everything: each broken descriptor must be reported by its check.
TEST(Catalogue, ValidateNamesTheCheckThatFails) {
    // One deliberate defect: the check that must report it, the chip to start from, and a function
    // that changes the looked-up descriptor in place. A plain function pointer is enough because
    // the lambdas in the table capture nothing; one that captured a variable would not convert.
    struct Case {
        const char* check;
        uint8_t series;
        const char* chip;
        void (*breakIt)(ChipDescriptor&);
    };
    // The broken values sit close to the limits they cross. SH79F082 has a 64-byte customer block
    // and 4 option bytes, so an option offset of 62 would end at 66. Its block belongs at 8128 -
    // 64 = 0x1F80, so 0x1F00 is wrong. SH33F2054x has 3072 bytes of EEP from 0x0FFC0000, so its
    // last address is 0x0FFC0BFF, and 0x0FFC0FFF is what 4096 bytes would give. Masking with 0xBF
    // clears only bit 0x40, which SH79F7010 needs for its 131072 bytes. A check with two entries
    // is tried on chips of different series.
    const Case cases[] = {
        {"name-length", 0, "SH79F081", [](ChipDescriptor& d) { d.name = "SH79F081ABCDEFGHI"; }},
        {"rom-fits-main-image", 9, "SH30F9071Pxx", [](ChipDescriptor& d) { d.romSize = 2097152; }},
        {"eep-fits-eep-image", 3, "SH79F6442", [](ChipDescriptor& d) { d.eepSize = 8192; }},
        {"option-bytes-in-customer-image", 0, "SH79F082", [](ChipDescriptor& d) { d.optionOffset = 62; }},
        {"high-option-bytes-in-customer-image", 0, "SH79F081",
         [](ChipDescriptor& d) { d.optionByteCount = 8; }},
        {"protection-in-customer-image", 5, "SH77P1651", [](ChipDescriptor& d) { d.protectionOffset = 120; }},
        {"secure-code-in-customer-image", 6, "SH69P23x", [](ChipDescriptor& d) { d.secureCodeOffset = 60; }},
        {"serial-number-in-customer-image", 5, "SH77P1651",
         [](ChipDescriptor& d) { d.serialNumberOffset = 126; }},
        {"family-code-class", 1, "SH79F161", [](ChipDescriptor& d) { d.familyCode = 0xA0; }},
        {"family-code-class", 6, "SH69P23x", [](ChipDescriptor& d) { d.familyCode = 0xE0; }},
        {"flash-driver-exactly-for-arm", 1, "SH79F161", [](ChipDescriptor& d) { d.needsFlashDriver = true; }},
        {"customer-at-end-of-flash", 0, "SH79F082", [](ChipDescriptor& d) { d.customerBlockAddress = 0x1F00; }},
        {"customer-at-end-of-flash", 5, "SH77P1651", [](ChipDescriptor& d) { d.customerBlockAddress = 0x3F00; }},
        {"eep-end-address", 8, "SH33F2054x", [](ChipDescriptor& d) { d.eepEndAddress = 0x0FFC0FFF; }},
        {"large-flash-bit", 4, "SH79F7010", [](ChipDescriptor& d) { d.operationFlags &= 0xBF; }},
        {"arm-addresses-zero", 1, "SH79F161", [](ChipDescriptor& d) { d.eepStartAddress = 0x100; }},
        {"option-editor-class", 9, "SH30F9871Pxx", [](ChipDescriptor& d) { d.optionEditor = OptionEditor::None; }},
    };
    for (const auto& c : cases) {
        // The descriptor is a local copy, so breaking it changes neither the catalogue nor the
        // next case.
        ChipDescriptor d = LookupChip(c.series, c.chip);
        // The untouched descriptor has to pass first. Otherwise a failure that was there already
        // could be taken for the effect of breakIt. Being an ASSERT, it ends the whole test, and
        // the cases after it are not tried.
        ASSERT_TRUE(validate(d).empty()) << c.chip;
        c.breakIt(d);
        const auto failures = validate(d);
        bool named = false;
        // One defect may upset several checks, so other failures are tolerated as long as the
        // expected one is among them. The chip is compared with d.name as it stands after the
        // change: in the name-length case the failure must carry the lengthened name, not
        // SH79F081.
        for (const auto& f : failures) named = named || (f.check == c.check && f.chip == d.name);
        EXPECT_TRUE(named) << c.chip << " not reported by " << c.check;
    }
}

// Expected name, ROM size and EEP size in bytes. In the table below, the position of the outer
// list is the series index and the position of the inner one is the place in the series' list, so
// a new chip has to be entered at the same place as in the catalogue. ROM sizes go up to 262144
// and need 32 bits; the EEP sizes end at 4096 and fit 16.
struct Listed {
    const char* name;
    uint32_t rom;
    uint16_t eep;
};

// Every listed chip in list order with its ROM and EEP sizes.
const std::vector<std::vector<Listed>> kListedChips = {
    {{"SH79F081", 8128, 0}, {"SH79F0819", 8192, 1024}, {"SH79F081A", 8192, 2048}, {"SH79F082", 8128, 0},
     {"SH79F083", 8192, 512}, {"SH79F083A", 8192, 512}, {"SH79F084A", 8192, 512}, {"SH79F084B", 8192, 512},
     {"SH79F085", 8192, 512}, {"SH79F086", 16384, 2048}, {"SH79F088", 8192, 256}, {"SH79F089", 8192, 1024}},
    {{"SH79F161", 16384, 0},     {"SH79F1611", 16384, 2048},  {"SH79F1612", 16384, 512},
     {"SH79F1612A", 16384, 512}, {"SH79F1615", 16384, 2048},  {"SH79F1616", 16384, 0},
     {"SH79F1617", 16384, 0},    {"SH79F1618", 16384, 2048},  {"SH79F1619", 16384, 1024},
     {"SH79F161A", 16384, 2048}, {"SH79F162", 16384, 0},      {"SH79F1620", 16384, 1024},
     {"SH79F1621", 16384, 1024}, {"SH79F1622", 16384, 2048},  {"SH79F1623", 16384, 512},
     {"SH79F1624A", 16384, 512}, {"SH79F1625", 16384, 2048},  {"SH79F163", 16384, 0},
     {"SH79F164", 16384, 0},     {"SH79F165", 16384, 512},    {"SH79F166", 16384, 1024},
     {"SH79F166A", 16384, 1024}, {"SH79F168", 32768, 0},      {"SH79F169", 65536, 2048},
     {"SH79F169B", 65536, 2048}},
    {{"SH79F32", 32704, 0}, {"SH79F321", 31744, 1024}, {"SH79F3212", 31744, 1024}, {"SH79F3213", 31744, 1024},
     {"SH79F326", 32768, 0}, {"SH79F3283", 32768, 2048}, {"SH79F3284", 32768, 2048}, {"SH79F329", 32768, 0},
     {"SH79F329A", 32768, 0}},
    {{"SH79F64", 65536, 2048}, {"SH79F642", 65536, 2048}, {"SH79F6421", 65536, 2048},
     {"SH79F642B", 65536, 2048}, {"SH79F6431", 65536, 2048}, {"SH79F6442", 61440, 4096},
     {"SH79F6486", 65536, 4096}, {"SH79F6488", 65536, 2048}, {"SH79F6489", 65536, 2048},
     {"SH79F6489H", 65536, 2048}, {"SH79F6481", 65536, 0}, {"SH79F6484", 65536, 2048},
     {"SH79F649", 65536, 2048}, {"SH79F6413", 64512, 1024}},
    {{"SH79F7010", 131072, 4096}, {"SH79F7012", 131072, 4096}, {"SH79F7016", 131072, 4096}},
    {{"SH77P1651", 16384, 0}, {"SH77P1652", 16384, 0}, {"SH77P1653", 16384, 0}, {"SH77P1654", 16384, 0},
     {"SH77P1656", 16384, 0}, {"SH77P1651A", 16384, 0}, {"SH77P1652A", 16384, 0}, {"SH77P1653A", 16384, 0},
     {"SH77P1654A", 16384, 0}},
    {{"SH69P23x", 8192, 0}, {"SH69P24x", 8192, 0}, {"SH69P25x", 8192, 0}, {"SH69P26x", 12288, 0},
     {"SH69P42x", 6144, 0}, {"SH69P43x", 6144, 0}, {"SH69P45x", 8192, 0}, {"SH69P46x", 4096, 0}},
    {{"SH79F9401P", 65536, 0}, {"SH79F9403M", 65536, 0}, {"SH79F9403P", 65536, 0},
     {"SH79F9476Px", 61440, 4096}, {"SH79F9476Mx", 61440, 4096}, {"SH79F9476Lx", 61440, 4096}},
    {{"SH32F205P", 262144, 4096}, {"SH32F2601U", 65536, 4096}, {"SH32F2601P", 65536, 4096},
     {"SH33F2801U", 131072, 4096}, {"SH33F2801P", 131072, 4096}, {"SH33F2054x", 258048, 3072}},
    {{"SH30F9871Pxx", 131072, 4096}, {"SH30F9071Pxx", 262144, 4096}, {"SH30F9071Uxx", 262144, 4096},
     {"SH30F9820Pxx", 131072, 4096}, {"SH30F9820Uxx", 131072, 4096}, {"SH30F9020Sxx", 262144, 4096},
     {"SH30F9020Uxx", 262144, 4096}, {"SH30F9020Pxx", 262144, 4096}, {"SH30F9821Pxx", 131072, 4096},
     {"SH30F9021Pxx", 262144, 4096}, {"SH30F9021Sxx", 262144, 4096}, {"SH30F9621Sxx", 65536, 4096},
     {"SH30F9621Qxx", 65536, 4096}},
    {{"MCF8014", 16384, 1024}, {"SH68F83", 16384, 2048}},
};

// Fixes the order of the series as well as their contents. The position in the table is the index
// that LookupChip and ChipNamesOfSeries take, so moving a series would change the meaning of the
// index numbers used throughout these tests.
TEST(Catalogue, SeriesTableNamesCodesAndListCounts) {
    struct Series {
        const char* name;
        uint8_t family;
        size_t count;
    };
    // The family code here is the one of the series, and a chip's descriptor may carry another:
    // SH33F2054x has 0xA4 in a series marked 0xA0, and MCF8014 has 0x50 in one marked 0xFE. The
    // count is the number of listed names, so adding a chip means raising it here and in the total
    // below.
    const Series expected[] = {
        {"SH79F08xx", 0x00, 12}, {"SH79F16xx", 0x10, 25}, {"SH79F32xx", 0x20, 9}, {"SH79F64xx", 0x30, 14},
        {"SH79F70xx", 0x40, 3},  {"SH77Pxxxx", 0xE0, 9},  {"SH69Pxxx", 0xE2, 8},  {"SH79F9xxx", 0x60, 6},
        {"SH3xF2xxx", 0xA0, 6},  {"SH30F9xxx", 0xA1, 13}, {"Other Chips", 0xFE, 2},
    };
    // Has to hold before the loop, which indexes the table up to 10; a shorter table would
    // otherwise be read past its end.
    ASSERT_EQ(SeriesTable().size(), 11u);
    size_t total = 0;
    for (uint8_t i = 0; i < 11; ++i) {
        EXPECT_STREQ(SeriesTable()[i].name, expected[i].name);
        EXPECT_EQ(SeriesTable()[i].familyCode, expected[i].family) << expected[i].name;
        EXPECT_EQ(ChipNamesOfSeries(i).size(), expected[i].count) << expected[i].name;
        total += ChipNamesOfSeries(i).size();
    }
    // The sum of the counts above: 12 + 25 + 9 + 14 + 3 + 9 + 8 + 6 + 6 + 13 + 2 = 107.
    EXPECT_EQ(total, 107u);
    // Index 11 is the first one past the table. It must give an empty list, so a loop over the
    // names of such a series simply does nothing.
    EXPECT_TRUE(ChipNamesOfSeries(11).empty());
}

// Compares the lists position by position, then looks up each expected name in its own series. The
// order is part of what is fixed and is not alphabetical: SH79F6481 stands after SH79F6489H, and
// SH79F6413 comes last in its series.
TEST(Catalogue, ListOrderAndSizesOfEveryListedChip) {
    ASSERT_EQ(kListedChips.size(), 11u);
    for (uint8_t s = 0; s < 11; ++s) {
        const auto names = ChipNamesOfSeries(s);
        // Equal lengths are asserted because the inner loop counts by the catalogue's list but
        // also indexes the expected one. With an extra chip in the catalogue it would read beyond
        // the expected row.
        ASSERT_EQ(names.size(), kListedChips[s].size()) << SeriesTable()[s].name;
        for (size_t i = 0; i < names.size(); ++i) {
            const Listed& e = kListedChips[s][i];
            EXPECT_EQ(names[i], e.name) << "position " << i << " of " << SeriesTable()[s].name;
            // The lookup uses the expected name, not names[i], so when a chip is out of place the
            // sizes are still checked for the chip the table means.
            const ChipDescriptor d = LookupChip(s, e.name);
            EXPECT_EQ(d.name, e.name);
            EXPECT_EQ(d.seriesIndex, s);
            EXPECT_EQ(d.romSize, e.rom) << e.name;
            EXPECT_EQ(d.eepSize, e.eep) << e.name;
        }
    }
}

// One chip of every parameter row with the row's values and exceptions.
TEST(Catalogue, DescriptorOfOneChipPerParameterRow) {
    using B = std::array<uint8_t, 4>;
    // The checks in the loop below tie the short names to descriptor fields: c and t are the
    // customer block and transfer sizes, n the option byte count, s the sector count, m, o and l
    // the mode, operation and layout flags, sn the serial number offset. The rows are filled by
    // position and neighbours often share a type, so two swapped numbers still compile and show
    // only as failed checks.
    struct Row {
        uint8_t series;
        const char* name;
        uint8_t family, sub;
        uint16_t c, t;
        uint32_t caddr, paddr;
        uint8_t n, s, m, o, l;
        B opt, high;
        const char* editor;
        uint8_t tck;
        uint16_t pod, sn;
    };
    // Two patterns help when adding a row. Where a product address is given, it lies 0x200 above
    // the customer address, even for a 256-byte block: 0x0800 and 0x0A00. Where the customer block
    // is at the end of the flash, its address is ROM size less block size and the product address
    // is 0: SH79F168 gives 32768 - 64 = 0x7FC0, SH77P1654A gives 16384 - 32 = 0x3FE0. SH69P46x has
    // neither address. An empty pair of braces means four zero bytes.
    const Row rows[] = {
        {0, "SH79F081", 0x00, 0, 256, 256, 0x0800, 0x0A00, 4, 2, 0x08, 0x01, 0x00, {0, 0, 0, 0x80}, {}, "TOpt081SetForm", 10, 700, 60},
        {0, "SH79F0819", 0x00, 0, 256, 256, 0x0800, 0x0A00, 4, 2, 0x08, 0x01, 0x00, {0, 0, 0, 0x80}, {}, "", 10, 700, 60},
        {0, "SH79F083", 0x00, 0, 256, 256, 0x0800, 0x0A00, 4, 2, 0x08, 0x01, 0x00, {0, 0, 0, 0x80}, {}, "TOptSet083xForm", 10, 700, 60},
        {0, "SH79F081A", 0x00, 0, 256, 256, 0x0800, 0x0A00, 4, 2, 0x00, 0x01, 0x00, {0, 0, 0, 0x80}, {}, "TOpt081ASetForm", 10, 700, 60},
        {0, "SH79F082", 0x00, 0, 64, 64, 0x1F80, 0, 4, 16, 0x04, 0x00, 0x01, {0, 0, 0, 0x80}, {}, "TOptSet082xForm", 10, 700, 60},
        {0, "SH79F084B", 0x00, 0, 256, 256, 0x0800, 0x0A00, 4, 4, 0x08, 0x13, 0x00, {0, 0, 0, 0x80}, {}, "TOptSet084xForm", 10, 700, 60},
        {1, "SH79F161", 0x10, 0, 256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x03, 0x00, {}, {}, "", 10, 700, 60},
        {1, "SH79F1611", 0x10, 0, 256, 256, 0x1000, 0x1200, 4, 2, 0x20, 0x00, 0x00, {0, 0, 0, 0x18}, {}, "TOptionSet1611Fm", 10, 700, 60},
        {1, "SH79F1617", 0x10, 0, 256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x01, 0x00, {0, 0, 0, 0x80}, {}, "TOptionSet1617Fm", 10, 700, 60},
        {1, "SH79F161A", 0x10, 0, 256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x01, 0x00, {0, 0, 0, 0x80}, {}, "TOptionSet161AFm", 10, 700, 60},
        {1, "SH79F166A", 0x10, 0, 256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x03, 0x00, {0, 0, 0, 0x80}, {}, "TOptionSet166AFm", 10, 700, 60},
        {1, "SH79F168", 0x10, 0, 64, 64, 0x7FC0, 0, 4, 16, 0x24, 0x09, 0x01, {}, {}, "TOptSet082xForm", 10, 700, 60},
        {1, "SH79F169B", 0x10, 0, 256, 256, 0x0800, 0x0A00, 4, 8, 0x28, 0x13, 0x00, {0, 0, 0, 0x02}, {}, "TOptionSet6442Fm", 10, 700, 60},
        {2, "SH79F32", 0x20, 0, 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x08, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}, "TOptionSet326Fm", 10, 700, 60},
        {2, "SH79F3212", 0x20, 0, 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x08, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}, "TOptionSet326Fm", 10, 700, 60},
        {2, "SH79F3213", 0x20, 0, 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x0A, {0x80, 0, 0x03, 0}, {}, "TOptionSet3213Fm", 10, 700, 60},
        {2, "SH79F326", 0x20, 0, 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x0A, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}, "TOptionSet326Fm", 10, 700, 60},
        {2, "SH79F3284", 0x20, 0, 256, 256, 0x0800, 0x0A00, 4, 8, 0x28, 0x03, 0x08, {0, 0, 0, 0x80}, {}, "TOptSet328xFm", 10, 700, 60},
        {2, "SH79F329A", 0x20, 0x80, 64, 64, 0x7FC0, 0, 4, 16, 0x28, 0x00, 0x01, {}, {}, "TOptSet329xFm", 5, 400, 12},
        {3, "SH79F64", 0x30, 0, 512, 512, 0x1000, 0x1200, 8, 8, 0x20, 0x00, 0x00, {0, 0, 0, 0x02}, {}, "TOptSet642xFm", 10, 700, 60},
        {3, "SH79F6421", 0x30, 0, 256, 256, 0x1000, 0x1200, 4, 8, 0x28, 0x03, 0x00, {0, 0, 0, 0x02}, {}, "TOptSet642xFm", 10, 700, 60},
        {3, "SH79F6442", 0x30, 0, 512, 512, 0x1000, 0x1200, 8, 8, 0x28, 0x01, 0x1A, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}, "TOptionSet6442Fm", 10, 700, 60},
        {3, "SH79F6481", 0x30, 0, 512, 512, 0x1000, 0x1200, 8, 16, 0x60, 0x01, 0x12, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}, "TOptionSet6481Fm", 10, 700, 60},
        {3, "SH79F6484", 0x30, 0, 256, 256, 0x0800, 0x0A00, 4, 16, 0x60, 0x03, 0x00, {0, 0, 0, 0x80}, {}, "TOptionSet6484Fm", 10, 700, 60},
        {3, "SH79F649", 0x30, 0, 256, 256, 0x0800, 0x0A00, 4, 16, 0x60, 0x03, 0x10, {}, {}, "TOptionSet649Fm", 10, 700, 60},
        {3, "SH79F6413", 0x30, 0, 512, 512, 0x1000, 0x1200, 4, 16, 0x20, 0x81, 0x0A, {0, 0, 0x03, 0}, {}, "TOptionSet6413Fm", 10, 700, 60},
        {4, "SH79F7016", 0x40, 0, 256, 256, 0x2000, 0x2200, 4, 16, 0x28, 0x43, 0x48, {0, 0, 0, 0x02}, {}, "TOptSet701xFm", 10, 700, 60},
        {7, "SH79F9403M", 0x60, 0, 512, 512, 0x1000, 0x1200, 8, 8, 0x28, 0x01, 0x0A, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}, "TOptSet940xFm", 10, 700, 60},
        {7, "SH79F9476Lx", 0x60, 0, 512, 512, 0x1000, 0x1200, 8, 8, 0x28, 0x01, 0x0A, {0, 0, 0, 0x80}, {0, 0, 0, 0x80}, "TOptSet9476xFRM", 10, 700, 60},
        {10, "MCF8014", 0x50, 0, 256, 256, 0x1000, 0x1200, 4, 4, 0x28, 0x03, 0x00, {0, 0, 0, 0x84}, {}, "TOptSetMCF8xFm", 10, 700, 60},
        {10, "SH68F83", 0x50, 0, 256, 256, 0x0800, 0x0A00, 4, 4, 0x28, 0x01, 0x00, {}, {}, "", 10, 700, 60},
        {5, "SH77P1654A", 0xE0, 0, 32, 128, 0x3FE0, 0, 4, 1, 0x10, 0x00, 0x00, {}, {}, "TOptionSetP16xFm", 15, 10000, 28},
        {6, "SH69P46x", 0xE2, 0, 64, 64, 0, 0, 2, 9, 0x12, 0x00, 0x00, {0xFF, 0, 0xFF, 0}, {}, "TSH69PxxForm", 15, 10000, 60},
    };
    for (const Row& r : rows) {
        // Adds the chip's name to each failure in this pass; the checks below print only values
        // and would not tell which row they belong to.
        SCOPED_TRACE(r.name);
        const ChipDescriptor d = LookupChip(r.series, r.name);
        EXPECT_EQ(d.familyCode, r.family);
        EXPECT_EQ(d.subFamilyCode, r.sub);
        EXPECT_EQ(d.customerBlockSize, r.c);
        EXPECT_EQ(d.customerTransferSize, r.t);
        EXPECT_EQ(d.customerBlockAddress, r.caddr);
        EXPECT_EQ(d.productBlockAddress, r.paddr);
        EXPECT_EQ(d.optionByteCount, r.n);
        EXPECT_EQ(d.sectorCount, r.s);
        EXPECT_EQ(d.modeFlags, r.m);
        EXPECT_EQ(d.operationFlags, r.o);
        EXPECT_EQ(d.layoutFlags, r.l);
        EXPECT_EQ(d.defaultOptionBytes, r.opt);
        // The high bytes are compared apart from the option byte count, because the two do not go
        // together: SH79F32 has a count of 4 and a high byte of 0x80, while SH79F64 has a count of
        // 8 and high bytes that are all zero.
        EXPECT_EQ(d.defaultOptionBytesHigh, r.high);
        EXPECT_STREQ(OptionEditorName(d.optionEditor), r.editor);
        EXPECT_EQ(d.defaultTck, r.tck);
        EXPECT_EQ(d.powerOnDelay, r.pod);
        EXPECT_EQ(d.serialNumberOffset, r.sn);
        // Values every 8051-class and OTP chip shares.
        EXPECT_FALSE(d.isArm);
        EXPECT_FALSE(d.needsFlashDriver);
        EXPECT_TRUE(d.blankIsZero);
        // From here the expected value follows from the family code instead of a column. Family
        // 0xE2 keeps its option bytes at the start of the customer image, the other families in
        // these rows at offset 6.
        EXPECT_EQ(d.optionOffset, r.family == 0xE2 ? 0 : 6);
        EXPECT_EQ(d.protectionOffset, 10);
        EXPECT_EQ(d.secureCodeOffset, 27);
        EXPECT_EQ(d.customerIdOffset, 0);
        EXPECT_EQ(d.constantWordA, r.family == 0xE2 ? 0x9494 : 0);
        EXPECT_EQ(d.constantWordB, r.family == 0xE2 ? 0x9494 : 0);
        // Works because the OTP families here are 0xE0 and 0xE2 and the others lie below. The code
        // 0xFE of the series Other Chips would also pass this comparison, but its chips carry 0x50
        // and so count as not OTP.
        EXPECT_EQ(d.isOtp, r.family >= 0xE0);
        EXPECT_EQ(d.hasPasswordRows, r.family == 0xE2);
        EXPECT_EQ(d.interfaceVoltage, r.family == 0xE0 ? InterfaceVoltage::V3_3 : InterfaceVoltage::V5_0);
        // These four addresses have a meaning for the ARM class only, so they must be zero here;
        // the arm-addresses-zero check reports a chip such as SH79F161 when one of them is set.
        EXPECT_EQ(d.optionBlockAddress, 0u);
        EXPECT_EQ(d.fourthBlockAddress, 0u);
        EXPECT_EQ(d.eepStartAddress, 0u);
        EXPECT_EQ(d.eepEndAddress, 0u);
    }
}

TEST(Catalogue, ArmClassDescriptors) {
    // Holds only what differs between the ARM-class chips; the values they share are written out
    // in the loop. The seven 32-bit numbers follow each other as ROM size, option, customer,
    // product and fourth block, then first and last EEP address.
    struct Row {
        uint8_t series;
        const char* name;
        uint8_t family, o;
        uint32_t rom, opt, cust, prod, fourth, eepStart, eepEnd;
        uint16_t eep;
        const char* editor;
    };
    // There are two address layouts. Family 0xA0 has its four blocks 0x800 apart from 0x0FFFE000,
    // while 0xA4 and 0xA1 have them 0x2000 apart from 0x0FFF8000. The last EEP address is
    // inclusive: 0x0FFF0000 + 4096 - 1 = 0x0FFF0FFF, and for the 3072 bytes of SH33F2054x
    // 0x0FFC0000 + 3072 - 1 = 0x0FFC0BFF.
    const Row rows[] = {
        {8, "SH32F205P", 0xA0, 0x40, 262144, 0x0FFFE000, 0x0FFFE800, 0x0FFFF000, 0x0FFFF800, 0x0FFF0000,
         0x0FFF0FFF, 4096, "TSH32F26xOpbFM"},
        {8, "SH33F2801P", 0xA0, 0x40, 131072, 0x0FFFE000, 0x0FFFE800, 0x0FFFF000, 0x0FFFF800, 0x0FFF0000,
         0x0FFF0FFF, 4096, "TSH32F26xOpbFM"},
        {8, "SH33F2054x", 0xA4, 0x00, 258048, 0x0FFF8000, 0x0FFFA000, 0x0FFFC000, 0x0FFFE000, 0x0FFC0000,
         0x0FFC0BFF, 3072, "TSH33F205xOpbFM"},
        {9, "SH30F9621Qxx", 0xA1, 0x00, 65536, 0x0FFF8000, 0x0FFFA000, 0x0FFFC000, 0x0FFFE000, 0x0FFC0000,
         0x0FFC0FFF, 4096, "TSH30F98xOpbFM"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ChipDescriptor d = LookupChip(r.series, r.name);
        EXPECT_EQ(d.familyCode, r.family);
        // The whole flag byte is compared, so a stray bit fails too. Bit 0x40 does not follow the
        // ROM size in this class: SH33F2054x has 258048 bytes and must not have it.
        EXPECT_EQ(d.operationFlags, r.o);
        EXPECT_EQ(d.romSize, r.rom);
        EXPECT_EQ(d.eepSize, r.eep);
        EXPECT_EQ(d.optionBlockAddress, r.opt);
        EXPECT_EQ(d.customerBlockAddress, r.cust);
        EXPECT_EQ(d.productBlockAddress, r.prod);
        EXPECT_EQ(d.fourthBlockAddress, r.fourth);
        EXPECT_EQ(d.eepStartAddress, r.eepStart);
        EXPECT_EQ(d.eepEndAddress, r.eepEnd);
        EXPECT_STREQ(OptionEditorName(d.optionEditor), r.editor);
        EXPECT_TRUE(d.isArm);
        EXPECT_TRUE(d.needsFlashDriver);
        EXPECT_FALSE(d.isOtp);
        EXPECT_EQ(d.subFamilyCode, 0);
        EXPECT_EQ(d.customerBlockSize, 1024);
        EXPECT_EQ(d.customerTransferSize, 1024);
        // Eight bytes from offset 16 take up bytes 16 to 23, the same stretch in which
        // WriteDefaultOptionBlock sets its 0xFF bytes. The two four-byte default arrays stay zero
        // for this class, as checked at the end of the loop.
        EXPECT_EQ(d.optionByteCount, 8);
        EXPECT_EQ(d.optionOffset, 16);
        EXPECT_EQ(d.sectorCount, 1);
        EXPECT_EQ(d.protectionOffset, 0);
        EXPECT_EQ(d.secureCodeOffset, 27);
        EXPECT_EQ(d.modeFlags, 0x04);
        EXPECT_EQ(d.layoutFlags, 0x00);
        EXPECT_EQ(d.defaultTck, 5);
        EXPECT_EQ(d.powerOnDelay, 10000);
        EXPECT_EQ(d.serialNumberOffset, 60);
        EXPECT_EQ(d.interfaceVoltage, InterfaceVoltage::V5_0);
        EXPECT_EQ(d.defaultOptionBytes, (std::array<uint8_t, 4>{}));
        EXPECT_EQ(d.defaultOptionBytesHigh, (std::array<uint8_t, 4>{}));
    }
}

// Names the operator types: the rules decide, and unlisted names take their family's default row.
TEST(Catalogue, TypedNamesFollowTheRules) {
    // Only the values that tell the naming rules apart. The customer block size shows which
    // parameter row was taken, and opt3 is the last of the four low default option bytes, the one
    // that differs between these cases.
    struct Case {
        uint8_t series;
        const char* name;
        uint8_t family;
        uint32_t rom;
        uint16_t eep;
        uint16_t customerBlockSize;
        uint8_t opt3;
        const char* editor;
    };
    // In SH30F9D21 the seventh character is D and gives 1048576 bytes, B gives 524288, and a small
    // a gives 2097152. SH33F2054x typed into series 9 is sized by its 0 as 262144, not by its own
    // record's 258048. SH79F3285 shows the mixture of rules: it shares the option byte 0x80 and
    // the editor with the listed SH79F3284, yet has a 512-byte customer block where that chip has
    // 256, and no EEP.
    const Case cases[] = {
        // ARM ROM from the seventh character, case-sensitive.
        {8, "SH32F2F01", 0xA0, 2097152, 4096, 1024, 0, "TSH32F26xOpbFM"},
        {9, "SH30F9a21", 0xA1, 2097152, 4096, 1024, 0, "TSH30F98xOpbFM"},
        {9, "SH30F9D21", 0xA1, 1048576, 4096, 1024, 0, "TSH30F98xOpbFM"},
        {9, "SH30F9B21", 0xA1, 524288, 4096, 1024, 0, "TSH30F98xOpbFM"},
        {9, "SH30F93", 0xA1, 24576, 4096, 1024, 0, "TSH30F98xOpbFM"},
        {9, "SH33F2054x", 0xA1, 262144, 4096, 1024, 0, "TSH30F98xOpbFM"},  // the 0xA4 rule is SH3xF2xxx's
        // Prefix rules take option bytes and editor; the parameter row stays the family default.
        {2, "SH79F3285", 0x20, 32768, 0, 512, 0x80, "TOptSet328xFm"},
        {2, "SH79F33", 0x20, 32704, 0, 512, 0xC0, "TOptionSet326Fm"},  // any name of seven characters
        {2, "SH79F329B", 0x20, 32768, 0, 512, 0x00, "TOptSet329xFm"},
        {7, "SH79F9476Zx", 0x60, 61440, 4096, 512, 0x80, "TOptSet9476xFRM"},
        // Family default rows.
        {0, "SH79F08", 0x00, 8192, 1024, 256, 0x80, ""},
        {1, "SH79F1699", 0x10, 65536, 2048, 256, 0x00, ""},
        {1, "SH79F1613", 0x10, 16384, 0, 256, 0x00, ""},
        {3, "SH79F6441", 0x30, 65536, 0, 512, 0x02, "TOptSet642xFm"},
        {3, "SH79F6499", 0x30, 65536, 2048, 512, 0x02, "TOptSet642xFm"},
        // A listed name typed into another series is sized and parameterised by that series.
        {0, "SH79F161", 0x00, 8192, 1024, 256, 0x80, ""},
        // Other Chips: the two listed names, and the defined values of any other name.
        {10, "MCF8014", 0x50, 16384, 1024, 256, 0x84, "TOptSetMCF8xFm"},
        {10, "SH68F83", 0x50, 16384, 2048, 256, 0x00, ""},
        {10, "SH68F84", 0x50, 16384, 0, 256, 0x00, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChipDescriptor d = LookupChip(c.series, c.name);
        // The descriptor keeps the name as it was typed, even when the values come from a default
        // row, so the name alone does not show whether the chip is a listed one.
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.familyCode, c.family);
        EXPECT_EQ(d.romSize, c.rom);
        EXPECT_EQ(d.eepSize, c.eep);
        EXPECT_EQ(d.customerBlockSize, c.customerBlockSize);
        EXPECT_EQ(d.defaultOptionBytes[3], c.opt3);
        EXPECT_STREQ(OptionEditorName(d.optionEditor), c.editor);
    }
}

// The flash driver: a listed chip's is its record's; a typed ARM-class name takes the one its
// beginning names, whatever the series; an 8051-class or OTP chip has none.
TEST(Catalogue, FlashDriverOfListedAndTypedNames) {
    struct Case {
        uint8_t series;
        const char* name;
        const char* driver;
    };
    // The beginning is matched with regard to case, so sh32F205P finds no driver, and neither does
    // SH33F2901, whose beginning is not known. SH32F2999 in series 9 still gets the driver of the
    // SH32F2 names, while SH32F205P in series 0 gets none because that series is not ARM-class.
    const Case cases[] = {
        {8, "SH33F2801P", "TVDRVSH260x.WDR"}, {8, "SH33F2054x", "TVDRVSH205D.WDR"},
        {9, "SH30F9820Pxx", "TVDRVSH982x.WDR"}, {8, "SH32F205P", "TVDRVSH260x.WDR"},
        {8, "SH33F2901", ""},  {8, "sh32F205P", ""}, {9, "SH32F2999", "TVDRVSH260x.WDR"},
        {8, "SH30F9D21", "TVDRVSH982x.WDR"}, {8, "SH33F2059", "TVDRVSH205D.WDR"}, {0, "SH32F205P", ""},
    };
    for (const Case& c : cases) {
        const ChipDescriptor d = LookupChip(c.series, c.name);
        EXPECT_EQ(d.flashDriver, c.driver) << c.name << " in series " << int{c.series};
        // The need for a driver depends on the series alone, not on whether one was found. For
        // SH33F2901 needsFlashDriver is true and flashDriver is empty, so code that loads the
        // driver has to expect both together.
        EXPECT_EQ(d.needsFlashDriver, c.series == 8 || c.series == 9) << c.name;
    }
}

// A lookup must depend on its two arguments only. The calls in between use series with other sizes
// and customer addresses; if a lookup kept anything from them, the second descriptor of SH79F082
// would differ from the first.
TEST(Catalogue, LookupHasNoMemory) {
    // SH79F082's customer block is the top 64 bytes of its 8128, whatever was looked up before.
    const ChipDescriptor first = LookupChip(0, "SH79F082");
    LookupChip(4, "SH79F7010");
    LookupChip(9, "SH30F9071Pxx");
    LookupChip(5, "SH77P1651");
    const ChipDescriptor again = LookupChip(0, "SH79F082");
    // 8128 - 64 = 8064, which is 0x1F80. An address worked out from another chip's ROM size would
    // land elsewhere.
    EXPECT_EQ(first.customerBlockAddress, 0x1F80u);
    EXPECT_EQ(again.customerBlockAddress, 0x1F80u);
    EXPECT_EQ(again.romSize, 8128u);
}

// For the 8051 class the bit follows the size: 131072 bytes set it, exactly 65536 do not. In the
// ARM class the family decides: SH32F2601U has it with only 65536 bytes, while SH30F9071Pxx lacks
// it with 262144.
TEST(Catalogue, LargeFlashBit) {
    EXPECT_EQ(LookupChip(4, "SH79F7012").operationFlags & 0x40, 0x40);
    EXPECT_EQ(LookupChip(1, "SH79F169").operationFlags & 0x40, 0);  // 65536 is not more than 65536
    EXPECT_EQ(LookupChip(8, "SH32F2601U").operationFlags & 0x40, 0x40);
    EXPECT_EQ(LookupChip(9, "SH30F9071Pxx").operationFlags & 0x40, 0);
}

// The search takes complete names in their exact case. A series name such as SH79F16xx, a mere
// beginning and the empty string all give no result. Since 0 is a valid answer, for SH79F081,
// callers have to ask whether there is a value and not whether it is non-zero.
TEST(Catalogue, FindSeriesOfChip) {
    EXPECT_EQ(FindSeriesOfChip("SH79F081"), 0);
    EXPECT_EQ(FindSeriesOfChip("SH79F161"), 1);
    EXPECT_EQ(FindSeriesOfChip("SH79F329A"), 2);
    EXPECT_EQ(FindSeriesOfChip("SH69P46x"), 6);
    EXPECT_EQ(FindSeriesOfChip("SH33F2054x"), 8);
    EXPECT_EQ(FindSeriesOfChip("SH30F9621Qxx"), 9);
    EXPECT_EQ(FindSeriesOfChip("SH68F83"), 10);
    EXPECT_EQ(FindSeriesOfChip("sh79f161"), std::nullopt);
    EXPECT_EQ(FindSeriesOfChip("SH79F16xx"), std::nullopt);
    EXPECT_EQ(FindSeriesOfChip("SH79F"), std::nullopt);
    EXPECT_EQ(FindSeriesOfChip(""), std::nullopt);
}

// Both buffers are filled beforehand with a value that the functions do not write. A byte that was
// skipped then keeps 0x33 or 0x77 and is noticed, where a buffer of zeros would hide it.
TEST(Catalogue, DefaultOptionBlockAndSh69pCustomerBytes) {
    std::array<uint8_t, 1024> block;
    block.fill(0x33);
    WriteDefaultOptionBlock(block);
    for (size_t i = 0; i < block.size(); ++i) {
        // Zero is the rule and the rest are exceptions: 0x5A and 0xA5 in the first two bytes, and
        // 0xFF in the odd bytes from 17 to 23. The even bytes between them, such as 18, must be
        // zero.
        uint8_t expected = 0;
        if (i == 0) expected = 0x5A;
        if (i == 1) expected = 0xA5;
        if (i == 17 || i == 19 || i == 21 || i == 23) expected = 0xFF;
        // An ASSERT ends the test at the first wrong byte; an EXPECT could print up to 1024
        // failures for one mistake.
        ASSERT_EQ(block[i], expected) << "byte " << i;
    }

    std::array<uint8_t, 4096> customer;
    customer.fill(0x77);
    WriteSh69pDefaultCustomer(customer);
    // The 0xFF in bytes 0 and 2 agrees with the descriptor of SH69P46x, whose default option bytes
    // are 0xFF, 0, 0xFF, 0 at option offset 0. A change to one has to be made in the other as
    // well.
    for (size_t i = 0; i < 256; ++i) ASSERT_EQ(customer[i], (i == 0 || i == 2) ? 0xFF : 0x00) << "byte " << i;
    EXPECT_EQ(customer[256], 0x77);  // only the first 256 bytes are the SH69P block
}

}  // namespace
}  // namespace quilor
