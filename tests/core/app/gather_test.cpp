// Gathering the settings into the control block: the 128 bytes of a packed block written out, the
// control line, each settings rule, the customer fields and secure codes, the class differences,
// the refusal of texts that are not numbers, and the settings handlers.
#include "core/settings/gather.h"

#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/text.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/wire_helpers.h"
#include "core/options/option_text.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;

constexpr uint8_t kSeries16xx = 1;
constexpr uint8_t kSeriesSh77p = 5;
constexpr uint8_t kSeriesSh69p = 6;
constexpr uint8_t kSeriesSh3x = 8;

struct GatherFixture : BenchFixture {
    explicit GatherFixture(uint8_t series = kSeries16xx, const char* chip = "SH79F161") {
        ApplyChip(b(), series, chip);
        op.memo.clear();
        b().InfoMemo.clear();
        op.infoBoxes.clear();
    }
    Bytes Pack() {
        Bytes block(128);
        PackControlBlock(b(), block.data());
        return block;
    }
};

// An SH79F161 (family 0x10, 16 KiB, customer block 256 at 0x0800, product block at 0x0A00, four
// option bytes, four sectors, modeFlags 0x20, operationFlags 0x03, secure code at 27, serial
// field at 60) gathered with every default, its image sums set to values easy to tell apart.
TEST(PackControlBlock, Sh79f161WithDefaultsByteForByte) {
    GatherFixture f;
    Images& img = f.b().img;
    img.ChipCrc16 = 0x1122;
    img.ChipAcc16 = 0x3344;
    img.EepCrc16 = 0x5566;
    img.EepAcc16 = 0x7788;
    img.ActualDataSize = 0x2000;
    img.ChipCrc16Copy = 0xA1B2;
    img.ChipAcc16Copy = 0xC3D4;
    GatherSettings(f.b());

    // The customer image: customer ID 0 at 0..3, ChipAcc16 at 4..5, new secure code 0 at 27..32.
    Bytes customer(1024, 0);
    customer[4] = 0x44;
    customer[5] = 0x33;
    EXPECT_TRUE(std::equal(customer.begin(), customer.end(), img.CustomerBuffer.begin()));
    const uint16_t customerCrc = test::WireCrc16(customer);

    f.random.next = 300;  // byte 4 draws 300 % 255 = 45, bytes 8..9 draw 301
    const Bytes block = f.Pack();
    // clang-format off
    const Bytes expected = {
        0x00, 0x33, 0x10, 0x00, 0x2D, 0x00, 0x04, 0x04,  // 0..7
        0x2D, 0x01, 0x10, 0x60, 0x11, 0x11, 0x00, 0x0A,  // 8..15: random, 5.0 V, mode, 510/30, 510/30, 7/10, 10
        0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,  // 16..23: 16 KiB, 0, customer 256, EEP 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 24..31: EEP start, op flags, layout, 30, 31
        0x22, 0x11, 0x44, 0x33, 0x66, 0x55, 0x88, 0x77,  // 32..39: image sums
        0x00, 0x08, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00,  // 40..47: block addresses (low), start address
        0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00,  // 48..55: used size, product high, TCK 10, wait 0
        0xBC, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 56..63: power-on 700, customer high, option block
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 64..71: reference option bytes
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 72..79
        0x00, 0x04, 0x01, 0x00, 0x3C, 0x00, 0x00, 0x00,  // 80..87: serial flags, 4, increment 1, field 60
        0x00, 0x00, 0x00, 0x00, static_cast<uint8_t>(customerCrc), static_cast<uint8_t>(customerCrc >> 8), 0x00,
        0x00,                                            // 88..95: serial start, customer CRC, option CRC
        0x00, 0x00, 0x00, 0x00, 0xB2, 0xA1, 0xD4, 0xC3,  // 96..103: count limit, copies of the sums
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 104..111
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1B, 0x00,  // 112..119: old code, secure-code offset 27
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 120..127: zero, new code
    };
    // clang-format on
    ASSERT_EQ(expected.size(), 128u);
    for (size_t i = 0; i < 128; ++i) EXPECT_EQ(block[i], expected[i]) << "byte " << i;

    // Each packing draws its random bytes anew.
    const Bytes again = f.Pack();
    EXPECT_NE(again[4], block[4]);
    EXPECT_NE(test::Le16(&again[8]), test::Le16(&block[8]));
}

// The 32-bit addresses of an ARM-class chip are split over the block: low halves at 40..43, high
// halves at 52..53 and 58..59, whole words at 24, 60 and 76.
TEST(PackControlBlock, ArmChipAddressesAndSizes) {
    GatherFixture f(kSeriesSh3x, "SH32F205P");
    GatherSettings(f.b());
    const Bytes block = f.Pack();
    EXPECT_EQ(test::Le16(&block[16]), 256) << "ROM size in KiB";
    EXPECT_EQ(test::Le16(&block[20]), 1024) << "customer block size";
    EXPECT_EQ(test::Le16(&block[22]), 4096) << "EEPROM size";
    EXPECT_EQ(test::Le32(&block[24]), 0x0FFF0000u) << "EEPROM start";
    EXPECT_EQ(test::Le16(&block[40]), 0xE800) << "customer block, low half";
    EXPECT_EQ(test::Le16(&block[58]), 0x0FFF) << "customer block, high half";
    EXPECT_EQ(test::Le16(&block[42]), 0xF000) << "product block, low half";
    EXPECT_EQ(test::Le16(&block[52]), 0x0FFF) << "product block, high half";
    EXPECT_EQ(test::Le32(&block[60]), 0x0FFFE000u) << "option block";
    EXPECT_EQ(test::Le32(&block[76]), 0x0FFFF800u) << "fourth block";
    EXPECT_EQ(block[6], 8) << "option bytes";
    EXPECT_EQ(block[7], 1) << "sectors";
    EXPECT_EQ(block[2], 0xA0);
}

// Choosing another OTP block layout of an SH77P chip changes the packed size and layout bits.
TEST(GatherSettings, Sh77pBlockLayout) {
    GatherFixture f(kSeriesSh77p, "SH77P1651");
    f.b().settings.ComBoxOTPC = 2;
    GatherSettings(f.b());
    Bytes block = f.Pack();
    EXPECT_EQ(block[31] & 0x03, 2);
    EXPECT_EQ(test::Le16(&block[16]), 4);
    f.b().settings.ComBoxOTPC = 0;
    GatherSettings(f.b());
    block = f.Pack();
    EXPECT_EQ(block[31] & 0x03, 0);
    EXPECT_EQ(test::Le16(&block[16]), 16);
}

TEST(GatherSettings, MemoLinesAndTheControlLine) {
    GatherFixture f;
    GatherSettings(f.b());
    // An empty line, the secure codes, the customer view's own line, the control line, an empty line.
    // The customer image is all zeros: its Crc16 is 0.
    const auto& memo = f.op.memo;
    EXPECT_EQ(memo, (std::vector<std::string>{"", "> 14:05:09 Secure Code(Old): 000000000000",
                                              "> 14:05:09 Secure Code(New): 000000000000",
                                              "> 14:05:09 Chip Option Set is : 0x00000000",
                                              "> Control Setting(Hex): 10,00,10,60,  00,00,00,00,  04,04,02BC,0000,0000.",
                                              ""}));
    // Upper-case hexadecimal digits; the secure codes as typed.
    f.op.memo.clear();
    f.b().settings.EditNewC = {"ab", "00", "00", "00", "00", "0c"};
    f.b().settings.SpinEditPow = 50;  // 5000 = 0x1388
    f.b().settings.ChkBoxPow = true;
    GatherSettings(f.b());
    EXPECT_EQ(memo[2], "> 14:05:09 Secure Code(New): ab000000000c");
    // The new secure code lies in the customer image from byte 27, so its Crc16 follows it.
    Bytes customer(1024, 0);
    customer[27] = 0xAB;
    customer[32] = 0x0C;
    EXPECT_EQ(memo[memo.size() - 2],
              Format("> Control Setting(Hex): 10,00,90,60,  01,00,00,00,  04,04,1388,%.4X,0000.",
                     test::WireCrc16(customer)));
}

TEST(GatherSettings, WriteWaitCode) {
    const uint8_t codes[6] = {0, 1, 2, 3, 7, 15};
    for (int item = 0; item < 6; ++item) {
        GatherFixture f;
        f.b().settings.ComoBoxPTM = item;
        GatherSettings(f.b());
        EXPECT_EQ(f.b().cb.WriteWaitCode, codes[item]) << "item " << item;
        EXPECT_EQ(f.Pack()[55], codes[item]);
    }
}

TEST(GatherSettings, Delays) {
    struct Case {
        int in, out, pow;
        uint8_t start, remove, coarse;
        uint16_t powerOn;
    };
    const Case cases[] = {
        {510, 510, 7, 17, 17, 0, 700},
        {1500, 2000, 100, 50, 66, 10, 10000},
        {300, 329, 1, 10, 10, 0, 100},
        {330, 300, 19, 11, 10, 1, 1900},
    };
    for (const Case& c : cases) {
        GatherFixture f;
        f.b().settings.SpinEditIn = c.in;
        f.b().settings.SpinEditOut = c.out;
        f.b().settings.SpinEditPow = c.pow;
        GatherSettings(f.b());
        const Bytes block = f.Pack();
        EXPECT_EQ(block[12], c.start) << c.in;
        EXPECT_EQ(block[13], c.remove) << c.out;
        EXPECT_EQ(block[14], c.coarse) << c.pow;
        EXPECT_EQ(test::Le16(&block[56]), c.powerOn) << c.pow;
    }
}

// OTP and ARM-class chips allow 10..2000 ms: a delay above 655 ms no longer wraps in the 16-bit
// field (700 ms went out as 0x1170, 44.64 ms) but is sent as 0xFFFF, and the memo says so.
TEST(GatherSettings, PowerOnDelayAboveTheFieldIsSentAsItsLargestValue) {
    struct Case {
        int pow;
        uint16_t powerOn;
        uint8_t coarse;
        bool said;
    };
    const Case cases[] = {{650, 65000, 65, false},
                          {655, 65500, 65, false},
                          {656, 0xFFFF, 65, true},
                          {700, 0xFFFF, 70, true},
                          {2000, 0xFFFF, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pow);
        GatherFixture f(kSeriesSh3x, "SH32F205P");
        f.b().settings.SpinEditPow = c.pow;
        GatherSettings(f.b());
        const Bytes block = f.Pack();
        EXPECT_EQ(test::Le16(&block[56]), c.powerOn);
        EXPECT_EQ(block[14], c.coarse);
        EXPECT_EQ(f.op.hasLineContaining(Format(
                      "Power-on delay %d ms is more than the units' 16-bit field holds: 0xFFFF (655.35 ms) "
                      "is sent.",
                      c.pow)),
                  c.said);
    }
}

TEST(GatherSettings, InterfaceAndModeBits) {
    GatherFixture f;
    OperatorSettings& s = f.b().settings;
    f.b().cb.TargetFlags = 0x27;  // bits 0..2 are kept, bit 5 is cleared
    s.RadioGpVolt = 0;            // 3.3 V
    s.ChkBoxSpd = true;
    s.ChkBoxRun = true;
    s.ChkBoxPow = true;
    s.ChkBoxRstHI = true;
    s.ChkBoxErsCP = true;
    s.ComBoxPIF = 1;  // SWE
    s.ChkBoxUsdB = true;
    s.ChkBoxReEnt = true;
    s.SpinEditTCK = 250;
    s.ChkBoxAutoDet = true;
    GatherSettings(f.b());
    const Bytes block = f.Pack();
    EXPECT_EQ(block[10], 0x07 | 0x08 | 0x40 | 0x80);
    EXPECT_EQ(block[11], 0x20 | 0x01 | 0x08) << "SWE, reset high, MASS erase checked clears bit 6";
    EXPECT_EQ(block[29], 0x40 | 0x80);
    EXPECT_EQ(block[54], 250);
    EXPECT_EQ(block[5], 5);
}

TEST(GatherSettings, SerialNumberingAndCountLimit) {
    GatherFixture f;
    OperatorSettings& s = f.b().settings;
    s.GainEdit = "0x10";
    s.SNEdit = "0x55";
    s.CheckBoxSN = false;
    f.b().cb.SerialFlags = 0xFF;
    GatherSettings(f.b());
    EXPECT_EQ(f.b().cb.SerialStart, 0u);
    EXPECT_EQ(f.b().cb.SerialIncrement, 16) << "kept with serial numbering off";
    EXPECT_EQ(f.b().cb.SerialFlags, 0x00) << "bits 0..5 off without numbering, 6..7 off without a limit";

    s.CheckBoxSN = true;
    s.SpinEditNum = 300;
    GatherSettings(f.b());
    Bytes block = f.Pack();
    EXPECT_EQ(block[80], 0x41);
    EXPECT_EQ(test::Le16(&block[82]), 16);
    EXPECT_EQ(test::Le32(&block[88]), 0x55u);
    EXPECT_EQ(test::Le32(&block[96]), 300u);

    s.SpinEditNum = 0;
    GatherSettings(f.b());
    EXPECT_EQ(f.b().cb.SerialFlags, 0x01);
    EXPECT_EQ(f.b().cb.CountLimit, 0u);
}

TEST(GatherSettings, SecureCodes) {
    GatherFixture f;
    OperatorSettings& s = f.b().settings;
    GatherSettings(f.b());
    EXPECT_EQ(f.b().chip.d.operationFlags & 0x01, 0) << "a zero new code leaves bit 0 clear";

    s.EditOldC = {"11", "22", "33", "44", "55", "66"};
    s.EditNewC = {"00", "00", "00", "5A", "00", "00"};
    GatherSettings(f.b());
    EXPECT_EQ(f.b().chip.d.operationFlags & 0x01, 0x01);
    const auto& customer = f.b().img.CustomerBuffer;
    EXPECT_EQ(customer[27 + 3], 0x5A);
    EXPECT_EQ(customer[27], 0x00);
    const std::array<uint8_t, 16> area = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0,
                                          0,    0,    0,    0,    0,    0x5A, 0, 0};
    EXPECT_EQ(f.b().cb.SecureCodeArea, area);
    const Bytes block = f.Pack();
    EXPECT_EQ(Bytes(block.begin() + 112, block.begin() + 118), (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
    EXPECT_EQ(Bytes(block.begin() + 122, block.end()), (Bytes{0, 0, 0, 0x5A, 0, 0}));
    EXPECT_EQ(block[28] & 0x01, 0x01);

    // Texts that are not hexadecimal are read as the pair parser reads them, without an error.
    s.EditNewC = {"G7", "7", "", "zz", "7z", "00"};
    GatherSettings(f.b());
    EXPECT_EQ(customer[27], 0x07);
    EXPECT_EQ(customer[28], 0x07);
    EXPECT_EQ(customer[29], 0x00);
    EXPECT_EQ(customer[30], 0x00);
    EXPECT_EQ(customer[31], 0x07);
}

TEST(GatherSettings, CustomerIdAndChecksum) {
    GatherFixture f;
    f.b().settings.CustIDEdit = "0x12345678";
    f.b().img.ChipAcc16 = 0xBEEF;
    GatherSettings(f.b());
    const auto& c = f.b().img.CustomerBuffer;
    EXPECT_EQ(Bytes(c.begin(), c.begin() + 6), (Bytes{0x78, 0x56, 0x34, 0x12, 0xEF, 0xBE}));
    EXPECT_EQ(f.b().cb.CustomerCrc16, test::WireCrc16(c.data(), 1024));
}

TEST(GatherSettings, ChipWithoutEepUnchecksTheBox) {
    GatherFixture f;
    f.b().settings.CheckBoxEep = true;  // for example restored from a project
    GatherSettings(f.b());
    EXPECT_FALSE(f.b().settings.CheckBoxEep);
    EXPECT_FALSE(f.b().WriteEep);
    EXPECT_EQ(f.Pack()[28] & 0x04, 0);

    GatherFixture eep(kSeries16xx, "SH79F1611");  // 2 KiB EEPROM
    eep.b().settings.CheckBoxEep = true;
    GatherSettings(eep.b());
    EXPECT_TRUE(eep.b().WriteEep);
    EXPECT_EQ(eep.Pack()[28] & 0x04, 0x04);
    EXPECT_EQ(test::Le16(&eep.Pack()[22]), 2048);
}

TEST(GatherSettings, Sh69pLeavesCustomerBytesAndSecureCodeAlone) {
    GatherFixture f(kSeriesSh69p, "SH69P42x");
    auto& customer = f.b().img.CustomerBuffer;
    for (size_t i = 0; i < customer.size(); ++i) customer[i] = static_cast<uint8_t>(i * 3 + 1);
    const auto before = customer;
    std::array<uint8_t, 16> area{};
    for (size_t i = 0; i < 16; ++i) area[i] = static_cast<uint8_t>(0xA0 + i);
    f.b().cb.SecureCodeArea = area;
    f.b().settings.EditNewC = {"11", "22", "33", "44", "55", "66"};
    f.b().settings.CustIDEdit = "0x99999999";
    GatherSettings(f.b());
    EXPECT_EQ(customer, before);
    EXPECT_EQ(f.b().cb.SecureCodeArea, area);
    EXPECT_FALSE(f.op.hasLineContaining("Secure Code"));
    EXPECT_EQ(f.b().cb.CustomerCrc16, test::WireCrc16(customer.data(), 1024));
}

TEST(GatherSettings, Sh77pWritesCustomerIdOperationNumberAndSecurity) {
    GatherFixture f(kSeriesSh77p, "SH77P1651");
    std::array<uint8_t, 16> area{};
    area[3] = 0x77;
    f.b().cb.SecureCodeArea = area;
    f.b().settings.CustIDEdit = "0x0A0B0C0D";
    f.b().settings.EditOpNum = "0x12CF";
    f.b().settings.OtpSecurity = 3;
    GatherSettings(f.b());
    const auto& c = f.b().img.CustomerBuffer;
    EXPECT_EQ(Bytes(c.begin(), c.begin() + 6), (Bytes{0x0D, 0x0C, 0x0B, 0x0A, 0x12, 0xCF}));
    EXPECT_EQ(c[10], 3);
    EXPECT_EQ(f.b().cb.SecureCodeArea, area);
}

TEST(GatherSettings, ArmChipOptionBlockAndCustomerFields) {
    GatherFixture f(kSeriesSh3x, "SH32F205P");
    Images& img = f.b().img;
    img.ChipChecksum32 = 0x11223344;
    img.ChipAcc16 = 0x5566;
    f.b().settings.CustIDEdit = "$CAFE";
    GatherSettings(f.b());
    // The customer ID and ChipChecksum32 go in first; the common customer step then writes the ID
    // again and ChipAcc16 over bytes 4..5.
    EXPECT_EQ(Bytes(img.CustomerBuffer.begin(), img.CustomerBuffer.begin() + 8),
              (Bytes{0xFE, 0xCA, 0, 0, 0x66, 0x55, 0x22, 0x11}));
    EXPECT_EQ(f.b().cb.OptionCrc16, test::WireCrc16(img.OptionBlockBuffer.data(), 128));
    Bytes block = f.Pack();
    EXPECT_EQ(block[28], 0x40) << "default option block: no option write, no customer erase";
    EXPECT_EQ(block[11], 0x80 | 0x40) << "driver bit set, bit 2 cleared, MASS erase not checked";
    EXPECT_EQ(test::Le16(&block[94]), f.b().cb.OptionCrc16);

    f.b().settings.ChkBoxErsCuB = true;
    img.OptionBlockBuffer[18] = 1;  // a protection byte set: the option block is written
    GatherSettings(f.b());
    EXPECT_EQ(f.Pack()[28], 0x40 | 0x02 | 0x08);
}

// The option word typed as text is read back into the customer image before the block is packed.
TEST(GatherSettings, OptionTextReadBackWhenEdited) {
    struct Case {
        uint8_t series;
        const char* chip;
        const char* text;
        std::vector<std::pair<size_t, uint8_t>> bytes;  // customer offset, value
        const char* shown;
    };
    const Case cases[] = {
        {kSeries16xx, "SH79F161", "0x11223344", {{6, 0x44}, {7, 0x33}, {8, 0x22}, {9, 0x11}}, "0x11223344"},
        // A shorter text leaves the higher bytes as they were (0xEE here).
        {kSeries16xx, "SH79F161", "0x1234", {{6, 0x34}, {7, 0x12}, {8, 0xEE}, {9, 0xEE}}, "0xEEEE1234"},
        {kSeries16xx, "SH79F161", "0x123", {{6, 0x03}, {7, 0x12}}, "0xEEEE1203"},
        {kSeries16xx, "SH79F161", "Z1x2", {{6, 0x02}, {7, 0x01}}, "0xEEEE0102"},
        {3,
         "SH79F64",
         "0x1122334455667788",
         {{6, 0x88}, {7, 0x77}, {8, 0x66}, {9, 0x55}, {256, 0x44}, {257, 0x33}, {258, 0x22}, {259, 0x11}},
         "0x1122334455667788"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GatherFixture f(c.series, c.chip);
        auto& customer = f.b().img.CustomerBuffer;
        for (size_t i = 6; i < 10; ++i) customer[i] = 0xEE;
        f.b().settings.EditOption = c.text;
        GatherSettings(f.b());
        EXPECT_EQ(customer[6], 0xEE) << "not read while the text is unedited";
        f.b().settings.EditOption = c.text;  // typed again: the gathering showed the image's bytes
        EditOptionChanged(f.b());
        GatherSettings(f.b());
        for (const auto& [offset, value] : c.bytes) EXPECT_EQ(customer[offset], value) << "offset " << offset;
        EXPECT_EQ(f.b().settings.EditOption, c.shown);
        EXPECT_TRUE(f.op.hasLineContaining(std::string("> Option Set is ") + c.shown));
    }
}

TEST(GatherSettings, ChipOperationFlagsOfOtherClasses) {
    struct Case {
        uint8_t series;
        const char* chip;
        uint8_t packed;  // byte 28 with a zero secure code and no EEPROM box
    };
    const Case cases[] = {
        {0, "SH79F084A", 0x00},  // 0x13: bits 1 and 4 cleared, bit 0 cleared
        {3, "SH79F6413", 0x80},  // 0x81: bit 7 kept
        {4, "SH79F7010", 0x40},  // 0x43 with the large-flash bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        GatherFixture f(c.series, c.chip);
        GatherSettings(f.b());
        EXPECT_EQ(f.Pack()[28], c.packed);
    }
}

struct BadTextCase {
    const char* field;
    std::string OperatorSettings::*text;
    bool serialOn;
};

TEST(GatherSettings, TextThatIsNotANumberThrowsNamingIt) {
    const BadTextCase cases[] = {
        {"SNEdit", &OperatorSettings::SNEdit, true},
        {"GainEdit", &OperatorSettings::GainEdit, false},
        {"CustIDEdit", &OperatorSettings::CustIDEdit, false},
    };
    for (const BadTextCase& c : cases) {
        SCOPED_TRACE(c.field);
        GatherFixture f;
        f.b().settings.CheckBoxSN = c.serialOn;
        f.b().settings.SpinEditNum = 42;
        f.b().settings.*c.text = "12q4";
        try {
            GatherSettings(f.b());
            ADD_FAILURE() << "no error";
        } catch (const CoreError& e) {
            EXPECT_NE(std::string(e.what()).find("12q4"), std::string::npos) << e.what();
        }
        // The fields written before the failing step keep their new values.
        EXPECT_EQ(f.b().cb.CountLimit, 42u);
    }
    // The serial start is read only with numbering on.
    GatherFixture off;
    off.b().settings.SNEdit = "junk";
    EXPECT_NO_THROW(GatherSettings(off.b()));
}

TEST(IntegerValue, Texts) {
    struct Case {
        const char* text;
        int64_t value;  // -0x100000000: refused
    };
    constexpr int64_t kRefused = -0x100000000LL;
    // clang-format off
    const Case cases[] = {
        {"$1F", 31},          {"x1f", 31},         {"0X1F", 31},        {"0x1f", 31},
        {"X1F", 31},          {"-5", -5},          {"+7", 7},           {"0", 0},
        {"123", 123},         {"4294967295", -1},  {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"0xFFFFFFFF", -1},   {"$12345678", 0x12345678},
        {"0x123456789", kRefused}, {"12a", kRefused}, {"", kRefused},     {"0x", kRefused},
        {"$", kRefused},      {"-", kRefused},     {"4294967296", kRefused}, {"0x1G", kRefused},
        {"1 2", kRefused},    {"-0x5", kRefused},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value == kRefused) {
            EXPECT_THROW(IntegerValue(c.text), CoreError);
        } else {
            EXPECT_EQ(IntegerValue(c.text), static_cast<int32_t>(c.value));
        }
    }
}

TEST(SettingsHandlers, EnableAndRewrite) {
    GatherFixture f;
    Bench& b = f.b();
    b.settings.CheckBoxSN = true;
    CheckBoxSNClick(b);
    EXPECT_TRUE(b.limits.SNEditEnabled);
    EXPECT_TRUE(b.limits.GainEditEnabled);
    b.settings.CheckBoxSN = false;
    CheckBoxSNClick(b);
    EXPECT_FALSE(b.limits.SNEditEnabled);

    b.settings.SNEdit = "0x0000007b";
    b.settings.ChkBoxSNDP = true;
    ChkBoxSNDPClick(b);
    EXPECT_EQ(b.settings.SNEdit, "123");
    b.settings.SNEdit = "4294967295";
    b.settings.ChkBoxSNDP = false;
    ChkBoxSNDPClick(b);
    EXPECT_EQ(b.settings.SNEdit, "0xFFFFFFFF");

    b.settings.ChkBoxAutoDet = true;
    ChkBoxAutoDetClick(b);
    EXPECT_TRUE(b.limits.SpinEditInEnabled);
    EXPECT_TRUE(b.limits.SpinEditOutEnabled);

    b.settings.ComBoxPIF = 0;
    b.settings.RadioGpVolt = 0;
    RadioGpVoltClick(b);
    EXPECT_EQ(b.settings.SpinEditPow, 5);
    b.settings.RadioGpVolt = 1;
    RadioGpVoltClick(b);
    EXPECT_EQ(b.settings.SpinEditPow, 10);

    b.settings.ComBoxPIF = 1;
    ComBoxPIFChange(b);
    EXPECT_EQ(b.settings.SpinEditPow, 3);
    EXPECT_EQ(f.op.memo.back(), "> 14:05:09 SWE Interface is Used!");
    b.settings.RadioGpVolt = 0;
    RadioGpVoltClick(b);
    EXPECT_EQ(b.settings.SpinEditPow, 3) << "nothing with SWE";
    b.settings.ComBoxPIF = 0;
    ComBoxPIFChange(b);
    EXPECT_EQ(b.settings.SpinEditPow, 7) << "powerOnDelay 700 / 100";
    EXPECT_EQ(f.op.memo.back(), "> 14:05:09 JTAG Interface is Used!");
}

}  // namespace
}  // namespace quilor
