// Option and security values from a command line: the bytes each gives, the refusals that name
// what is wrong and leave the images as they were, and the listing of --show-options.
#include "core/options/option_batch.h"

#include <gtest/gtest.h>

#include <map>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/fakes.h"

namespace quilor {
namespace {

// Runs option and security texts through batch preparation against a fake bench and compares the
// resulting image bytes, messages and listing lines. Prepare packs the texts into a BatchRequest
// for PrepareBatch, which selects the chip and then applies them. The refusal test splits these
// two steps: it prepares the chip alone, takes a snapshot, then calls ApplyOptionTexts directly.
// The listing tests read back through DescribeOptions what Prepare has put into the same bench.
// Bench state lives in the fixture, so a separate run needs a fixture of its own.
struct Applied {
    const char* chip;
    std::vector<std::string> options;
    std::vector<std::string> security;
    bool yes;
    std::vector<std::pair<size_t, uint8_t>> customer;     // offset, value
    std::vector<std::pair<size_t, uint8_t>> optionBlock;  // offset, value
};

// Takes the vectors by value so that they can be moved into the request. Request members not set
// here keep their defaults, and the result is false with the reason in message when the batch is
// refused.
bool Prepare(test::BenchFixture& f, const char* chip, std::vector<std::string> options,
             std::vector<std::string> security, bool yes, std::string& message) {
    BatchRequest r;
    r.chip = chip;
    r.options = std::move(options);
    r.security = std::move(security);
    r.yes = yes;
    return PrepareBatch(f.b(), r, message);
}

TEST(OptionBatch, ValuesGiveTheirBytes) {
    // Offsets are absolute. For SH79F084A the option bytes begin at customer offset 6, so LVRLE=10
    // in bits 6-5 of option byte 1 gives 0x40 at 7, and 0x80 at 9 is the forced bit 7 of option
    // byte 3. Option bytes 4 to 7 lie at 256 to 259, which puts EESIZ=0011 plus its forced bit 7
    // at 259 as 0x83. In the option block WRPn takes byte 16+2n and its complement the byte after:
    // WRP1=0x08 gives 0x08 at 18 and 0xF7 at 19.
    const Applied cases[] = {
        {"SH79F084A", {"LVRLE=10"}, {}, false, {{7, 0x40}, {9, 0x80}}, {}},
        {"SH79F9476Px", {"OSC=1111", "OP_WDT=1010", "EESIZ=0011"}, {}, false,
         {{8, 0x0F}, {9, 0x8A}, {259, 0x83}}, {}},
        {"SH79F9476Px", {"OpWDT=1010", "OpWDTPD=1"}, {}, false, {{9, 0x8B}}, {}},  // the later choice sets bit 0
        {"SH79F1611", {"osc=0110"}, {}, false, {{8, 0x06}, {9, 0x18}}, {}},
        {"SH79F642B", {"WDT=1"}, {}, false, {{6, 0}, {7, 0}, {8, 0}, {9, 0x82}}, {}},
        {"SH69P23x", {}, {}, false, {{0, 0xFF}, {1, 0x00}, {2, 0xFF}, {3, 0x00}}, {}},  // nothing asked: unchanged
        {"SH69P23x", {"RST=0"}, {}, false, {{0, 0xFF}, {1, 0x00}, {2, 0xFF}, {3, 0xFF}}, {}},
        {"SH79F168", {}, {"S8CP2=1"}, false, {{14, 0x04}}, {}},
        {"SH79F161", {}, {"SSP1=1"}, false, {{26, 0x20}}, {}},
        {"SH79F161", {}, {"US0=1", "SSP0=1", "S1CP3=1"}, false, {{26, 0x11}, {10, 0x80}}, {}},
        {"SH77P1651", {}, {"ENCRYPT=1"}, false, {{10, 0x03}}, {}},
        {"SH69P45x", {}, {"ROW1=01 02 03 04 05 06 07 08", "ROW2=5"}, false,
         {{16, 0x5A}, {17, 0x69}, {24, 0x01}, {31, 0x08}, {32, 0x05}}, {}},
        {"SH32F205P", {}, {"RDP=1", "WRP1=0x08"}, false, {}, {{0, 0xAA}, {1, 0x55}, {18, 0x08}, {19, 0xF7}}},
        {"SH32F205P", {}, {"RDP=2"}, true, {}, {{0, 0x3C}, {1, 0xC3}}},
        {"SH33F2054x", {"OP_IWDT=0101", "op_isp=1"}, {"WRP3=255"}, false, {{8, 0x05}, {15, 0x80}},
         {{22, 0xFF}, {23, 0x00}}},
        {"SH30F9871Pxx", {"FLASH_DIVDE=1", "FLASH_SELECT=1"}, {}, false, {{8, 0xC0}}, {}},
    };
    for (const Applied& c : cases) {
        SCOPED_TRACE(c.chip);
        // A new fixture for each row, since several rows name the same chip and bytes left from
        // one row could make the next one pass.
        test::BenchFixture f;
        std::string message;
        ASSERT_TRUE(Prepare(f, c.chip, c.options, c.security, c.yes, message)) << message;
        // Only the listed offsets are compared; a stray write to another byte goes unnoticed in
        // this test.
        for (auto [offset, value] : c.customer) EXPECT_EQ(f.b().img.CustomerBuffer[offset], value) << offset;
        for (auto [offset, value] : c.optionBlock) EXPECT_EQ(f.b().img.OptionBlockBuffer[offset], value) << offset;
    }
}

TEST(OptionBatch, ArmValuesSetOptionEditedAndTheOperationFlag) {
    test::BenchFixture f;
    std::string message;
    ASSERT_TRUE(Prepare(f, "SH32F2601U", {"OP_WDTPD=1"}, {}, false, message)) << message;
    EXPECT_TRUE(f.b().chip.OptionEdited);
    // Masked with 0x08 because the other operation flags are not the subject here.
    EXPECT_EQ(f.b().chip.d.operationFlags & 0x08, 0x08);
    EXPECT_TRUE(f.op.hasLineContaining("Option OP_WDTPD = 1"));

    test::BenchFixture level2;
    // Level 2 goes through only with yes set, and the warning must still reach the operator. The
    // refusal table has the same value without yes.
    ASSERT_TRUE(Prepare(level2, "SH32F2601U", {}, {"RDP=2"}, true, message)) << message;
    EXPECT_TRUE(level2.op.hasLineContaining("警告：选择此设置芯片将不能再擦除和编程（OTP）!"));
}

// Each refusal names what is wrong, and no value of the command line reaches the images.
TEST(OptionBatch, RefusalsNameTheValueAndChangeNothing) {
    struct Refused {
        const char* chip;
        std::vector<std::string> options;
        std::vector<std::string> security;
        bool yes;
        // Parts that must each occur somewhere in the message, so the rest of the wording may
        // change freely.
        std::vector<std::string> named;
    };
    // Some rows put a valid value ahead of the bad one, such as OSC=1111 before XYZ=1, or
    // WRP1=0x08 before the unconfirmed RDP=2. An implementation that writes each value as soon as
    // it is parsed would fail on those rows, because the whole command line has to be checked
    // before the first byte is stored.
    const Refused cases[] = {
        {"SH79F9476Px", {"OSC=1111", "XYZ=1"}, {}, false, {"\"XYZ\"", "SH79F9476Px", "OpWDT"}},
        {"SH79F9476Px", {"OSC=0101"}, {}, false, {"\"0101\"", "OSC", "0000, 0011, 1010, 1111"}},
        {"SH79F9476Px", {"OSC=11"}, {}, false, {"\"11\"", "OSC"}},
        {"SH79F9476Px", {"OSC=00x1"}, {}, false, {"\"00x1\""}},
        {"SH79F9476Px", {"OSC"}, {}, false, {"\"OSC\"", "NAME=CODE"}},
        {"SH79F086", {"OSC=1"}, {}, false, {"SH79F086", "EditOption"}},
        {"SH79F9476Px", {"OSC=1111"}, {"SSP0=1"}, false, {"\"SSP0\"", "US1"}},
        {"SH79F161", {}, {"S8CP0=1"}, false, {"\"S8CP0\"", "S0CP0 .. S7CP3"}},
        {"SH79F161", {}, {"S1CP4=1"}, false, {"\"S1CP4\""}},
        {"SH79F082", {}, {"US0=1"}, false, {"\"US0\"", "S0CP0 .. S15CP3"}},
        {"SH79F161", {}, {"US0=2"}, false, {"\"2\"", "US0"}},
        {"SH79F161", {}, {"RDP=1"}, false, {"\"RDP\""}},
        {"SH77P1651", {}, {"ROW1=11"}, false, {"\"ROW1\"", "ENCRYPT"}},
        {"SH69P23x", {}, {"ROW1=1 2 3 4 5 6 7 8 9 0 1 2 3"}, false, {"ROW1", "23"}},
        {"SH32F205P", {}, {"WRP1=0x08", "RDP=2"}, false, {"RDP=2", "警告", "--yes"}},
        {"SH32F205P", {}, {"RDP=3"}, false, {"\"3\"", "RDP"}},
        {"SH32F205P", {}, {"WRP1=0x100"}, false, {"\"0x100\"", "WRP1"}},
        {"SH30F9621Qxx", {}, {"WRP2=1"}, false, {"\"WRP2\"", "WRP0, WRP1"}},
        {"SH32F205P", {"OP_IWDT=0011"}, {}, false, {"\"0011\"", "OP_IWDT", "0101 or 1111"}},
        {"SH32F205P", {"OSC=1"}, {}, false, {"\"OSC\"", "OP_ISP"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.chip);
        test::BenchFixture f;
        // Choosing the chip alone first loads its defaults, so the snapshot below differs from the
        // later state only by what ApplyOptionTexts does.
        BatchRequest chipOnly;
        chipOnly.chip = c.chip;
        std::string message;
        ASSERT_TRUE(PrepareBatch(f.b(), chipOnly, message));
        // These are copies, not references; a reference would follow the image and the comparison
        // would pass whatever was written.
        const auto customer = f.b().img.CustomerBuffer;
        const auto block = f.b().img.OptionBlockBuffer;
        const auto flags = f.b().chip.d.operationFlags;
        EXPECT_FALSE(ApplyOptionTexts(f.b(), c.options, c.security, c.yes, message));
        for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_EQ(f.b().img.CustomerBuffer, customer);
        EXPECT_EQ(f.b().img.OptionBlockBuffer, block);
        EXPECT_EQ(f.b().chip.d.operationFlags, flags);
        // A refused value must not mark the options as edited either.
        EXPECT_FALSE(f.b().chip.OptionEdited);
    }
    // No chip has been chosen in this fixture, so there is no field table to look the name up in
    // and the message must point to --chip.
    test::BenchFixture none;
    std::string message;
    EXPECT_FALSE(ApplyOptionTexts(none.b(), {"OSC=1"}, {}, false, message));
    EXPECT_NE(message.find("--chip"), std::string::npos);
}

// SH79F086 has no option dialog, so its option word can only be given as text. The last pair of
// digits is option byte 0: 0x11223344 puts 0x44 at offset 6 and 0x11 at offset 9.
TEST(OptionBatch, OptionTextSetOnTheCommandLineIsRead) {
    test::BenchFixture f;
    BatchRequest r;
    r.chip = "SH79F086";
    r.settings = {"EditOption=0x11223344"};
    std::string message;
    ASSERT_TRUE(PrepareBatch(f.b(), r, message)) << message;
    EXPECT_EQ(f.b().img.CustomerBuffer[6], 0x44);
    EXPECT_EQ(f.b().img.CustomerBuffer[9], 0x11);
    EXPECT_TRUE(f.b().chip.OptionEdited);
}

TEST(OptionBatch, ListingShowsFieldsChoicesBytesAndSecurity) {
    test::BenchFixture f;
    std::string message;
    ASSERT_TRUE(Prepare(f, "SH79F084B", {"LVRLE=10"}, {"S2CP1=1"}, false, message)) << message;
    const std::vector<std::string> lines = DescribeOptions(f.b());
    // Compares whole lines, so indentation and spacing are part of what is tested.
    auto has = [&](const std::string& text) {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    };
    EXPECT_TRUE(has("Options of SH79F084B:"));
    EXPECT_TRUE(has("  LVRLE (OP_LVRLE, byte 1 bits 6-5) = 10"));
    // The star marks the choice in force; the other choices are indented to the same column
    // without it.
    EXPECT_TRUE(has("    * 10: 3.7V LVR Level 2"));
    EXPECT_TRUE(has("      01: OP_LVRLE = 01"));
    EXPECT_TRUE(has("  OSC (OP_OSC, byte 0 bits 2-0) = 000"));
    // Shows the bytes as OK would leave them, so byte 3 reads 80 from its forced bit although no
    // field asked for it.
    EXPECT_TRUE(has("  Option bytes OK writes: 0:00 1:40 2:00 3:80 (bytes 0-3 at customer offset 6)"));
    // Each customer byte from 10 on holds two sectors of four bits: sector s is in byte 10 + s/2,
    // so sector 2 is in byte 11 and sector 7 in byte 13.
    EXPECT_TRUE(has("  S2CP0=0 S2CP1=1 S2CP2=0 S2CP3=0 (customer byte 11)"));
    EXPECT_TRUE(has("  US0=0 US1=0 SSP0=0 SSP1=0 (customer byte 26: 00)"));
    // The first page's eight sectors are listed, the ones beyond it are not.
    EXPECT_TRUE(has("  S7CP0=0 S7CP1=0 S7CP2=0 S7CP3=0 (customer byte 13)"));
    EXPECT_FALSE(has("  S8CP0=0 S8CP1=0 S8CP2=0 S8CP3=0 (customer byte 14)"));

    test::BenchFixture arm;
    ASSERT_TRUE(Prepare(arm, "SH30F9020Sxx", {}, {"WRP0=0x81"}, false, message)) << message;
    const std::vector<std::string> armLines = DescribeOptions(arm.b());
    const auto hasArm = [&](const std::string& text) {
        return std::find(armLines.begin(), armLines.end(), text) != armLines.end();
    };
    // The word is stored low byte first, so 0xA55A is listed as 5A A5.
    EXPECT_TRUE(hasArm("  RDP = 0 (0xA55A : Level 0, no protection), option block bytes 0, 1: 5A A5"));
    EXPECT_TRUE(hasArm("  WRP0 = 0x81, option block bytes 16, 17: 81 7E"));
    // This panel has two WRP bytes, so no line for a third may appear even with a zero value.
    EXPECT_FALSE(hasArm("  WRP2 = 0x00, option block bytes 20, 21: 00 FF"));
    EXPECT_TRUE(hasArm("    * 0 : Flash is not divided into blocks"));
}

// Catches a listing that prints a value its own input refuses: a row line of eight "%.2x " bytes
// is 24 characters, one more than the field holds, and must still be taken back as printed.
TEST(OptionBatch, RowLinesAsListedAreTakenBackAsInput) {
    test::BenchFixture f;
    std::string message;
    ASSERT_TRUE(Prepare(f, "SH69P45x", {}, {"ROW1=12 34 56 78 9A BC DE F0", "ROW2=1 2 3"}, false, message)) << message;
    std::map<std::string, std::string> listed;
    for (const std::string& line : DescribeOptions(f.b())) {
        for (const char* key : {"ROW1", "ROW2"}) {
            const std::string head = std::string("  ") + key + " = \"";
            // The length runs up to the last quote of the line, which keeps the trailing blank of
            // the row. That blank is the point of the test.
            if (line.rfind(head, 0) == 0) listed[key] = line.substr(head.size(), line.rfind('"') - head.size());
        }
    }
    // Eight bytes of three characters each make 24, the last being the blank; ROW2 below has
    // sixteen bytes and so 48. A row missing from the listing gives an empty string here and
    // fails.
    ASSERT_EQ(listed["ROW1"], "12 34 56 78 9A BC DE F0 ");
    ASSERT_EQ(listed["ROW2"].size(), 48u);
    // The listed texts go into a second bench, so equal bytes can only come from reading them, not
    // from the first input.
    test::BenchFixture again;
    ASSERT_TRUE(Prepare(again, "SH69P45x", {}, {"ROW1=" + listed["ROW1"], "ROW2=" + listed["ROW2"]}, false, message))
        << message;
    // Covers the rows' whole area, including bytes that the input left out and the listing
    // printed.
    for (size_t i = 16; i < 64; ++i) EXPECT_EQ(again.b().img.CustomerBuffer[i], f.b().img.CustomerBuffer[i]) << i;
    // More than the field holds is still refused.
    EXPECT_FALSE(Prepare(again, "SH69P45x", {}, {"ROW1=12 34 56 78 9A BC DE F0 1"}, false, message));
}

}  // namespace
}  // namespace quilor
