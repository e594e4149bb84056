// The security dialog models: pages and boxes by chip, where each sector and security bit is
// stored, the row-line parser, the OTP encryption setting and row lines, and the secure code.
#include "core/options/security.h"

#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/settings/gather.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/options/option_commands.h"

namespace quilor {
namespace {

ChipDescriptor Chip(const char* name) { return LookupChip(*FindSeriesOfChip(name), name); }

TEST(SectorSecurity, PagesSectorsAndBoxesByChip) {
    struct Case {
        const char* chip;
        std::array<bool, 4> pages;
        int lastVisibleSector;
        bool us, ssp;
    };
    const Case cases[] = {
        {"SH79F081", {true, false, false, false}, 7, true, false},   // 2 sectors: the first page whole
        {"SH79F168", {true, true, false, false}, 15, true, false},   // 16 sectors
        {"SH79F6481", {true, true, false, false}, 15, true, false},  // 16 sectors
        {"SH79F169B", {true, false, false, false}, 7, true, true},   // 8 sectors
        {"SH79F161", {true, false, false, false}, 7, true, true},
        {"SH79F082", {true, true, false, false}, 15, false, false},
        {"SH79F084A", {true, false, false, false}, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        const SectorSecurityModel m(Chip(c.chip), CustomerImage{});
        for (int p = 0; p < 4; ++p) EXPECT_EQ(m.pageVisible(p), c.pages[p]) << "page " << p;
        for (int s = 0; s < 32; ++s) EXPECT_EQ(m.sectorVisible(s), s <= c.lastVisibleSector) << "sector " << s;
        EXPECT_EQ(m.usVisible(), c.us);
        EXPECT_EQ(m.sspVisible(), c.ssp);
    }
    // A made-up chip with 20 sectors shows the third page with sectors 16 to 19 only.
    ChipDescriptor d = Chip("SH79F161");
    d.sectorCount = 20;
    const SectorSecurityModel m(d, CustomerImage{});
    EXPECT_TRUE(m.pageVisible(2));
    EXPECT_FALSE(m.pageVisible(3));
    EXPECT_TRUE(m.sectorVisible(19));
    EXPECT_FALSE(m.sectorVisible(20));
}

TEST(SectorSecurity, WhereEachBoxIsStored) {
    struct Case {
        std::vector<std::pair<int, int>> cps;  // sector, CP bit
        std::array<bool, 2> us, ssp;
        std::vector<std::pair<size_t, uint8_t>> bytes;  // customer offset, value
    };
    const Case cases[] = {
        {{{8, 2}}, {}, {}, {{14, 0x04}, {26, 0x00}}},
        {{{9, 0}, {9, 3}}, {}, {}, {{14, 0x90}}},
        {{{0, 0}, {1, 1}, {31, 3}}, {}, {}, {{10, 0x21}, {25, 0x80}}},
        {{}, {false, false}, {false, true}, {{26, 0x20}}},
        {{}, {true, false}, {true, false}, {{26, 0x11}}},
        {{}, {true, true}, {true, true}, {{26, 0x33}}},
    };
    for (const Case& c : cases) {
        CustomerImage image{};
        image[26] = 0xCC;  // bits the dialog does not own are written as 0
        SectorSecurityModel m(Chip("SH79F161"), image);
        for (auto [s, k] : c.cps) m.setCp(s, k, true);
        for (int i = 0; i < 2; ++i) {
            m.setUs(i, c.us[i]);
            m.setSsp(i, c.ssp[i]);
        }
        m.Ok(image);
        for (size_t b = 10; b < 26; ++b) {
            uint8_t expected = 0;
            for (auto [offset, value] : c.bytes)
                if (offset == b) expected = value;
            EXPECT_EQ(image[b], expected) << "byte " << b;
        }
        uint8_t security = 0;
        for (auto [offset, value] : c.bytes)
            if (offset == 26) security = value;
        EXPECT_EQ(image[26], security);
    }
}

TEST(SectorSecurity, OpensFromTheBitsAndWritesHiddenSectorsBack) {
    CustomerImage image{};
    image[10] = 0x5A;  // sectors 0 and 1
    image[24] = 0x0F;  // sector 28, hidden on a 2-sector chip
    image[26] = 0x21;
    SectorSecurityModel m(Chip("SH79F081"), image);
    EXPECT_FALSE(m.cp(0, 0));
    EXPECT_TRUE(m.cp(0, 1));
    EXPECT_TRUE(m.cp(1, 0));
    EXPECT_TRUE(m.cp(1, 2));
    EXPECT_TRUE(m.cp(28, 3));
    EXPECT_TRUE(m.us(0));
    EXPECT_FALSE(m.us(1));
    EXPECT_TRUE(m.ssp(1));
    CustomerImage out{};
    m.Ok(out);
    EXPECT_EQ(out[10], 0x5A);
    EXPECT_EQ(out[24], 0x0F);
    EXPECT_EQ(out[26], 0x21);
}

TEST(SectorSecurity, BoxesFollowTheChipNotTheGatheredFlags) {
    test::BenchFixture f;
    ApplyChip(f.b(), 1, "SH79F161");
    GatherSettings(f.b());  // clears operation-flag bit 1 and rewrites bit 0
    ASSERT_EQ(f.b().chip.d.operationFlags & 0x03, 0);
    EXPECT_EQ(SecurityDialogFor(f.b()), SecurityDialogKind::Sectors);
    SectorSecurityModel m = OpenSectorSecurity(f.b());
    EXPECT_TRUE(m.usVisible());
    EXPECT_TRUE(m.sspVisible());
    m.setCp(8, 2, true);
    SectorSecurityOk(f.b(), m);
    SpdBtnSecurityClickDone(f.b());
    EXPECT_EQ(f.b().img.CustomerBuffer[14], 0x04);
    EXPECT_TRUE(f.op.hasLineContaining("芯片所有数据CRC16 CheckSum"));
}

TEST(RowLine, Parse) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"00 11 22 33 44 55 66 77", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}},
        {"5", {0x05}},
        {"a B", {0x0A, 0x0B}},
        {"123", {0x23}},           // the low 8 bits of the value
        {"1G", {0x10}},            // G counts as the digit 0
        {"12 ", {0x12}},           // a trailing blank stores the value; nothing follows it
        {"1  2", {0x01, 0x00, 0x02}},  // each blank stores, even an empty value
        {"", {}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 16> dest{};
        dest.fill(0xEE);
        const size_t n = ParseRowLine(c.text, dest.data(), dest.size());
        EXPECT_EQ(std::vector<uint8_t>(dest.begin(), dest.begin() + static_cast<long>(n)), c.bytes) << c.text;
        EXPECT_EQ(dest[n], 0xEE) << c.text;
    }
    // Never beyond the capacity.
    std::array<uint8_t, 3> small{};
    EXPECT_EQ(ParseRowLine("1 2 3 4 5", small.data(), 2), 2u);
    EXPECT_EQ(small[2], 0);
}

TEST(OtpSecurity, Sh69pRowLinesAndMarks) {
    CustomerImage image{};
    for (size_t i = 16; i < 80; ++i) image[i] = 0xEE;
    image[10] = 0xEE;
    image[24] = 0xAB;
    image[47] = 0x0C;
    OtpSecurityModel m(Chip("SH69P43x"), 0, image);
    ASSERT_TRUE(m.rowsVisible());
    EXPECT_FALSE(m.encrypt);
    EXPECT_EQ(m.row1, "AB EE EE EE EE EE EE EE ");
    EXPECT_EQ(m.row2.substr(45), "0C ");
    m.encrypt = true;
    m.row1 = "01 02 03 04 05 06 07 08";
    m.row2 = "f 1";
    uint8_t setting = 0;
    m.Ok(setting, image);
    EXPECT_EQ(setting, 3);
    EXPECT_EQ(image[16], 0x5A);
    EXPECT_EQ(image[17], 0x69);
    for (size_t i = 18; i < 24; ++i) EXPECT_EQ(image[i], 0) << i;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(image[24 + i], i + 1);
    EXPECT_EQ(image[32], 0x0F);
    EXPECT_EQ(image[33], 0x01);
    for (size_t i = 34; i < 64; ++i) EXPECT_EQ(image[i], 0) << i;
    EXPECT_EQ(image[64], 0xEE);
    EXPECT_EQ(image[10], 0xEE);  // the SH77P byte is not touched
}

TEST(OtpSecurity, Sh77pEncryptionIntoByte10) {
    test::BenchFixture f;
    ApplyChip(f.b(), 5, "SH77P1653A");
    EXPECT_EQ(SecurityDialogFor(f.b()), SecurityDialogKind::Otp);
    OtpSecurityModel m = OpenOtpSecurity(f.b());
    EXPECT_FALSE(m.rowsVisible());
    EXPECT_FALSE(m.encrypt);
    m.encrypt = true;
    OtpSecurityOk(f.b(), m);
    EXPECT_EQ(f.b().settings.OtpSecurity, 3);
    EXPECT_EQ(f.b().img.CustomerBuffer[10], 3);
    // The setting is kept: the next opening shows the box checked, the gathering writes it again.
    EXPECT_TRUE(OpenOtpSecurity(f.b()).encrypt);
    f.b().img.CustomerBuffer[10] = 0;
    GatherSettings(f.b());
    EXPECT_EQ(f.b().img.CustomerBuffer[10], 3);
    m.encrypt = false;
    OtpSecurityOk(f.b(), m);
    EXPECT_EQ(f.b().img.CustomerBuffer[10], 0);
}

}  // namespace
}  // namespace quilor
