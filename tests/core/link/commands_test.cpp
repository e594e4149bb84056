// The command packets: every starter's header, state, arming and status line; the flash-driver
// sections appended to the chip commands; the short control block; the download header with its
// scramble; the main-data blocks; the reset guard; the address-range read; the driver loader.
#include "core/link/commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/settings/gather.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/driver_file.h"
#include "core/link/wire_helpers.h"
#include "core/maint/flash_driver.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;
using test::Sent;

constexpr uint8_t kSeries32xx = 2;
constexpr uint8_t kSeriesSh3x = 8;

// A bench with a chip chosen, channels 0 to 2 connected and an image marked as loaded. The driver
// file has to be on disk before ApplyChip, because choosing a chip that needs a driver loads it at
// once. The memo and boxes are cleared last, so a test sees messages of its own steps and not
// those of the set-up.
struct CommandFixture : BenchFixture {
    CommandFixture(uint8_t series, const char* chip, const Bytes& driverFile = {}) {
        if (!driverFile.empty()) test::WriteFile(dir.file("TVDRVSH260x.WDR"), driverFile);
        ApplyChip(b(), series, chip);
        test::ConnectChannels(*this, {0, 1, 2}, 3);
        GatherSettings(b());
        b().ImageLoaded = true;
        b().img.DataSizeKiB = 12;
        // Each 256-byte page is the byte count XORed with the page number, so neighbouring pages
        // differ: offset 0x0000 holds 0x00 and offset 0x1000 holds 0x10. A block taken from the
        // wrong place is noticed. The fill goes past the 12 KiB of data, up to 64 KiB.
        for (size_t i = 0; i < 64 * 1024; ++i) b().img.MainBuffer[i] = static_cast<uint8_t>(i ^ (i >> 8));
        op.memo.clear();
        op.infoBoxes.clear();
    }
    Sent Last(int ch = 0) { return test::LastSent(ports, ch); }
};

// An 8051-class chip: SH79F329 (family 0x20, sub-family 0x80, 32 KiB), given a 2 KiB EEPROM here
// so that the EEPROM steps have a length.
struct Sh79Fixture : CommandFixture {
    // The size is set after the base constructor has run, since ApplyChip in there fills the chip
    // data and would overwrite it.
    Sh79Fixture() : CommandFixture(kSeries32xx, "SH79F329") { b().chip.d.eepSize = 2048; }
};

struct StarterCase {
    const char* name;
    void (*start)(Bench&, int);
    uint8_t state;
    uint8_t command;
    // The packet's parameter. Under the shared command 0x93 it selects the operation, such as 3
    // for erase and 5 for blank check; for the other commands in the table it is 0.
    uint16_t P;
    // Length of the data: 96 is the short control block, 4192 that block and 4096 bytes of data,
    // 4096 the bare data.
    uint16_t L;
    const char* line;
    // End of the progress bar. With timed false it counts KiB: 12 for the image, 2 for the EEPROM,
    // and 32 for reading the main flash, which covers the chip and not the loaded image.
    int maximum;
    bool timed;
};

const StarterCase kStarters[] = {
    {"blank check", StartBlankCheck, 16, 0x93, 5, 96, "Do Chip blank checking......", 500, true},
    {"erase", StartErase, 21, 0x93, 3, 96, "Do Chip Erasing......", 800, true},
    {"program", StartProgram, 25, 0x95, 0, 4192, "Starting Data programming......", 12, false},
    {"write EEPROM/OTP", StartWriteEep, 26, 0x99, 0, 4192, "Write chip OTP Data ......", 2, false},
    {"user/option block", StartWriteUserBlock, 31, 0x96, 0, 4192, "Write Chip User/Option Block data......",
     500, true},
    {"verify", StartVerify, 32, 0x9B, 0, 96, "Do Chip data verification......", 12, false},
    {"verify EEPROM", StartVerifyEep, 35, 0x9D, 0, 96, "Do Chip EEP Data verification......", 500, true},
    {"read main", StartReadMain, 37, 0x9B, 0, 96, "Read Chip Main Flash......", 32, false},
    {"read EEPROM", StartReadEep, 38, 0x9D, 0, 96, "Read Chip EEP Data......", 2, false},
    {"read customer", StartReadCustomer, 41, 0x9C, 0, 96, "Read Chip Customer Block......", 500, true},
    {"read product", StartReadProduct, 53, 0x93, 55, 96, "Read Chip Product Block......", 500, true},
    {"read option", StartReadOption, 44, 0x93, 83, 96, "Read Chip Option Byte......", 500, true},
    {"read password rows", StartReadPasswordRows, 57, 0x93, 85, 96, "Read Chip Password/Row Line......", 500,
     true},
    {"download main", StartDownloadMain, 5, 0x55, 0, 4096, "Download Main Memory Data ......", 12, false},
    {"download EEPROM", StartDownloadEep, 6, 0x5A, 0, 4096, "Download EEP Data ......", 2, false},
};

TEST(Starters, HeaderStateArmingAndStatusLine) {
    for (const StarterCase& c : kStarters) {
        SCOPED_TRACE(c.name);
        Sh79Fixture f;
        f.b().cb.ChipClassCode = 0x44;  // as a project file may set it
        c.start(f.b(), 1);
        const Sent s = f.Last(1);
        EXPECT_TRUE(s.wellFormed());
        EXPECT_EQ(s.command(), c.command);
        EXPECT_EQ(s.P(), c.P);
        EXPECT_EQ(s.body[3], 0x44);
        EXPECT_EQ(s.body[4], 0x20);
        EXPECT_EQ(s.body[5], 0x80);
        EXPECT_EQ(s.L(), c.L);
        EXPECT_EQ(f.b().ct.ChannelState[1], c.state);
        EXPECT_EQ(f.b().ct.Busy[1], 1);
        EXPECT_EQ(f.b().ct.Watchdog[1], 600);
        EXPECT_EQ(f.b().ct.TimedGauge[1], c.timed ? 1 : 0);
        EXPECT_EQ(f.b().gauges[1].maximum, c.maximum);
        // A timed bar starts at 50. A counted bar already includes the first block of 4 KiB, held
        // to the maximum: 4 of 12 for the image, 2 of 2 for the EEPROM.
        EXPECT_EQ(f.b().gauges[1].position, c.timed ? 50 : std::min(4, c.maximum));
        if (!c.timed) {
            EXPECT_EQ(f.b().ct.BlockTotal[1], c.maximum);
        }
        EXPECT_EQ(f.op.memo, std::vector<std::string>{std::string("> 14:05:09 C2 ") + c.line});
        EXPECT_TRUE(f.ports.sentOn(0).empty());
        EXPECT_TRUE(f.ports.sentOn(2).empty());
    }
}

TEST(Starters, DownloadStartAndDriverHead) {
    Sh79Fixture f;
    StartDownload(f.b(), 0);
    Sent s = f.Last();
    EXPECT_TRUE(s.wellFormed());
    EXPECT_EQ(s.command(), 0x53);
    EXPECT_EQ(s.L(), 2048);
    EXPECT_EQ(f.b().ct.ChannelState[0], 3);
    EXPECT_EQ(f.b().ct.TimedGauge[0], 0) << "the download bar stands still";
    EXPECT_EQ(f.b().gauges[0].maximum, 500);
    EXPECT_EQ(f.op.memo, std::vector<std::string>{"> 14:05:09 C1 Start Data Download ......"});

    f.b().driver.DriverLength = 0x1234;
    // A nearly spent watchdog shows that the starter arms it anew, with 500 and not the 600 of the
    // table's commands.
    f.b().ct.Watchdog[0] = 1;
    StartFlashDriver(f.b(), 0);
    s = f.Last();
    EXPECT_EQ(s.command(), 0x5F);
    EXPECT_EQ(s.P(), 0x1234);
    EXPECT_EQ(s.L(), 2048);
    EXPECT_EQ(f.b().ct.ChannelState[0], 15);
    EXPECT_EQ(f.b().ct.Watchdog[0], 500);
    EXPECT_EQ(f.b().gauges[0].position, 3);
    EXPECT_EQ(f.op.memo.size(), 1u) << "no status line";
}

// The parameter of the download start also gives the scramble masks (see Unscramble), so equal
// parameters would scramble two packets alike.
TEST(Starters, RandomParameterDiffersFromPacketToPacket) {
    Sh79Fixture f;
    StartDownload(f.b(), 0);
    StartDownload(f.b(), 1);
    EXPECT_NE(f.Last(0).P(), f.Last(1).P());
}

// --- Flash-driver sections -----------------------------------------------------------------

// An ARM-class chip, SH32F205P (family 0xA0), with a driver file made in the test.
struct ArmFixture : CommandFixture {
    // The bench reads the scrambled file while plain keeps the clear bytes to compare with. The
    // base is constructed before the member, so the driver is built twice from the same layout
    // instead of being passed on from plain.
    explicit ArmFixture(const test::DriverLayout& layout = {})
        : CommandFixture(kSeriesSh3x, "SH32F205P", test::ScrambleDriver(test::PlainDriver(layout))),
          plain(test::PlainDriver(layout)) {}
    Bytes Section(size_t offset, size_t length) const {
        return Bytes(plain.begin() + static_cast<std::ptrdiff_t>(offset),
                     plain.begin() + static_cast<std::ptrdiff_t>(offset + length));
    }
    Bytes plain;
};

TEST(DriverSections, ChipCommandsCarryTheirSection) {
    ArmFixture f;
    ASSERT_TRUE(f.b().driver.DriverLoaded);
    EXPECT_TRUE(f.op.infoBoxes.empty());
    struct Case {
        void (*start)(Bench&, int);
        uint16_t baseLength;
        size_t offset, length;  // expected section
    };
    // The sections lie one after another: 64 to 163, 164 to 363, 364 to 413 and 414 to 443, the
    // last shared by both write commands. A section is appended to the usual data, so erase grows
    // from 96 to 296 bytes. Verify and the reads carry none.
    const Case cases[] = {
        {StartBlankCheck, 96, 64, 100},
        {StartErase, 96, 164, 200},
        {StartProgram, 4192, 364, 50},
        {StartWriteEep, 4192, 414, 30},
        {StartWriteUserBlock, 4192, 414, 30},
        {StartVerify, 96, 0, 0},
        {StartVerifyEep, 96, 0, 0},
        {StartReadMain, 96, 0, 0},
        {StartReadEep, 96, 0, 0},
        {StartReadCustomer, 96, 0, 0},
        {StartReadProduct, 96, 0, 0},
        {StartReadOption, 96, 0, 0},
        {StartReadPasswordRows, 96, 0, 0},
    };
    for (const Case& c : cases) {
        c.start(f.b(), 0);
        const Sent s = f.Last();
        SCOPED_TRACE(static_cast<int>(s.command()));
        EXPECT_TRUE(s.wellFormed());
        EXPECT_EQ(s.body[4], 0xA0);
        ASSERT_EQ(s.L(), c.baseLength + c.length);
        EXPECT_EQ(Bytes(s.data() + c.baseLength, s.data() + c.baseLength + c.length),
                  f.Section(c.offset, c.length));
    }
}

TEST(DriverSections, HeadOfTheDriverForTheDownload) {
    ArmFixture f;
    StartFlashDriver(f.b(), 0);
    const Sent s = f.Last();
    EXPECT_EQ(s.P(), f.plain.size());
    EXPECT_EQ(s.L(), 2048);
    EXPECT_EQ(Bytes(s.data(), s.data() + f.plain.size()), f.plain) << "descrambled";
}

TEST(DriverSections, EmptyEntryAddsNothing) {
    test::DriverLayout layout;
    // Entry 2 is the erase section. Its offset still points into the driver, so it is the zero
    // length that makes the entry count as empty.
    layout.sections[2] = {164, 0};
    ArmFixture f(layout);
    StartErase(f.b(), 0);
    EXPECT_EQ(f.Last().L(), 96);
}

TEST(DriverSections, LargestSectionThatFitsAPacket) {
    test::DriverLayout layout;
    layout.bodyLength = 4100;
    // With 4192 bytes before it the section makes 8182 bytes of data; 8 header bytes and 2
    // checksum bytes bring the packet body to 8192. The body length of 4100 makes room for the
    // section, which ends at 4054.
    layout.sections[3] = {64, 3990};
    ArmFixture f(layout);
    ASSERT_TRUE(f.b().driver.DriverLoaded);
    StartProgram(f.b(), 0);
    const Sent s = f.Last();
    EXPECT_TRUE(s.wellFormed());
    EXPECT_EQ(s.L(), 4192 + 3990);
    EXPECT_EQ(Bytes(s.data() + 4192, s.data() + 4192 + 3990), f.Section(64, 3990));
}

TEST(DriverSections, NoSectionForAChipWithoutDriverNeed) {
    Sh79Fixture f;
    f.b().driver.DriverLoaded = true;  // a driver left from an earlier chip
    // An offset of 64 and a length of 100 are put into the table as the blank-check entry. If the
    // table were consulted, the packet would grow from 96 to 196 bytes.
    f.b().driver.FlashDriver[32] = 64;
    f.b().driver.FlashDriver[34] = 100;
    StartBlankCheck(f.b(), 0);
    EXPECT_EQ(f.Last().L(), 96);
}

struct LoaderCase {
    const char* what;
    Bytes file;
};

TEST(LoadFlashDriver, RefusesDamagedFiles) {
    test::DriverLayout outside;
    outside.sections[2] = {500, 200};  // ends at 700, the file has 604 bytes
    test::DriverLayout tooLong;
    tooLong.bodyLength = 4100;
    tooLong.sections[3] = {64, 3991};  // one byte more than a program packet can carry
    Bytes wrongTag = test::PlainDriver({});
    wrongTag[0] = 'X';
    Bytes wrongCrc = test::PlainDriver({});
    wrongCrc[10] ^= 1;
    // The extra byte is added after scrambling, so the driver itself is whole and the file size
    // alone is wrong. Taking two bytes off this copy, as a later case does, leaves it one byte
    // short of the right size.
    Bytes longer = test::ScrambleDriver(test::PlainDriver({}));
    longer.push_back(0x00);
    const LoaderCase cases[] = {
        {"wrong tag", test::ScrambleDriver(wrongTag)},
        {"wrong checksum", test::ScrambleDriver(wrongCrc)},
        {"one byte too long", longer},
        {"one byte too short", Bytes(longer.begin(), longer.end() - 2)},
        {"section outside the file", test::ScrambleDriver(test::PlainDriver(outside))},
        {"section too long for a packet", test::ScrambleDriver(test::PlainDriver(tooLong))},
        {"shorter than a header", Bytes(20, 0)},
        {"empty", Bytes{}},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sh79Fixture f;
        // Written after the fixture is built: its constructor skips an empty driver file, and the
        // empty case needs one that exists. The constructor also clears the boxes, while the
        // message of the ApplyChip below has to be kept.
        test::WriteFile(f.dir.file("TVDRVSH260x.WDR"), c.file);
        ApplyChip(f.b(), kSeriesSh3x, "SH32F205P");
        EXPECT_FALSE(f.b().driver.DriverLoaded);
        EXPECT_EQ(f.op.infoBoxes,
                  std::vector<std::string>{"Driver Data Check Error, File may be corrupted!"});
        // Operations still run, without sections.
        StartErase(f.b(), 0);
        EXPECT_EQ(f.Last().L(), 96);
    }
}

TEST(LoadFlashDriver, FileChoiceAndMissingFiles) {
    Sh79Fixture f;
    // The chip data is set directly because ApplyChip would load the driver itself and add a box
    // of its own.
    f.b().chip.d = LookupChip(kSeriesSh3x, "SH32F205P");
    LoadFlashDriver(f.b());
    EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"File \"" + f.dir.path() +
                                                       "TVDRVSH260x.WDR\" is not exists, please check it!"});
    EXPECT_TRUE(std::all_of(f.b().driver.FlashDriver.begin(), f.b().driver.FlashDriver.end(),
                            [](uint8_t v) { return v == 0xFF; }));
    f.op.infoBoxes.clear();
    f.b().chip.d = LookupChip(2, "SH79F329");
    LoadFlashDriver(f.b());
    EXPECT_EQ(f.op.infoBoxes, (std::vector<std::string>{"Error Chip or Driver not exists!",
                                                        "No Driver Has been Founded, Please Check!"}));
}

// --- Data pieces ---------------------------------------------------------------------------

TEST(ShortControlBlock, FirstEightyBytesThenTheSecureCodeArea) {
    Sh79Fixture f;
    f.b().settings.EditOldC = {"11", "22", "33", "44", "55", "66"};
    f.b().settings.EditNewC = {"A1", "A2", "A3", "A4", "A5", "A6"};
    f.b().settings.SpinEditNum = 77;
    GatherSettings(f.b());
    Bytes block(128);
    // Packing draws random bytes. Both packings start from the same random value, or the blocks
    // would differ in those bytes.
    f.random.next = 1000;
    PackControlBlock(f.b(), block.data());
    f.random.next = 1000;
    StartBlankCheck(f.b(), 0);
    const Sent s = f.Last();
    // The last 16 bytes, compared after these 80, are the secure codes: the old one at 80, four
    // zeros at 86, the new one at 90.
    EXPECT_EQ(Bytes(s.data(), s.data() + 80), Bytes(block.begin(), block.begin() + 80));
    EXPECT_EQ(Bytes(s.data() + 80, s.data() + 96),
              (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0, 0, 0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}));
}

TEST(ProgramBlock, CarriesTheShortControlBlockAndTheImageBlock) {
    Sh79Fixture f;
    StartProgram(f.b(), 0);
    const Sent s = f.Last();
    const auto& main = f.b().img.MainBuffer;
    EXPECT_EQ(Bytes(s.data() + 96, s.data() + 96 + 4096), Bytes(main.begin(), main.begin() + 4096));
}

TEST(UserBlock, CarriesCustomerAndOptionAreas) {
    Sh79Fixture f;
    Images& img = f.b().img;
    // The three areas get different patterns, so a swap between them shows. In the packet they
    // follow the 96 control bytes: 2048 bytes of the customer buffer from 96, 1024 of the option
    // block from 2144 and 1024 of the option work area from 3168.
    for (size_t i = 0; i < img.CustomerBuffer.size(); ++i)
        img.CustomerBuffer[i] = static_cast<uint8_t>(i * 5);
    for (size_t i = 0; i < img.OptionBlockBuffer.size(); ++i)
        img.OptionBlockBuffer[i] = static_cast<uint8_t>(i + 9);
    for (size_t i = 0; i < img.OptionWorkArea.size(); ++i)
        img.OptionWorkArea[i] = static_cast<uint8_t>(i * 3);
    StartWriteUserBlock(f.b(), 0);
    const Sent s = f.Last();
    EXPECT_EQ(Bytes(s.data() + 96, s.data() + 96 + 2048),
              Bytes(img.CustomerBuffer.begin(), img.CustomerBuffer.begin() + 2048));
    EXPECT_EQ(Bytes(s.data() + 2144, s.data() + 3168),
              Bytes(img.OptionBlockBuffer.begin(), img.OptionBlockBuffer.end()));
    EXPECT_EQ(Bytes(s.data() + 3168, s.data() + 4192),
              Bytes(img.OptionWorkArea.begin(), img.OptionWorkArea.end()));
}

TEST(EepWrite, CarriesTheEepImage) {
    Sh79Fixture f;
    for (size_t i = 0; i < 4096; ++i) f.b().img.EepBuffer[i] = static_cast<uint8_t>(255 - i);
    StartWriteEep(f.b(), 0);
    Sent s = f.Last();
    EXPECT_EQ(Bytes(s.data() + 96, s.data() + 4192),
              Bytes(f.b().img.EepBuffer.begin(), f.b().img.EepBuffer.end()));
    StartDownloadEep(f.b(), 1);
    s = f.Last(1);
    EXPECT_EQ(Bytes(s.data(), s.data() + 4096),
              Bytes(f.b().img.EepBuffer.begin(), f.b().img.EepBuffer.end()));
}

// Undoes the scramble of the download header: even bytes are XORed with the parameter's low byte ^
// 0x5C, odd bytes with its high byte ^ 0xA3. A parameter of 0x1234 gives the masks 0x68 and 0xB1.
// The loop takes bytes in pairs, so the data length must be even.
Bytes Unscramble(const Sent& s) {
    Bytes d = s.dataBytes();
    const uint8_t lo = static_cast<uint8_t>(s.P()) ^ 0x5C, hi = static_cast<uint8_t>(s.P() >> 8) ^ 0xA3;
    for (size_t i = 0; i < d.size(); i += 2) {
        d[i] ^= lo;
        d[i + 1] ^= hi;
    }
    return d;
}

// Expects bytes that are already unscrambled. The function returns void because ASSERT_EQ needs
// that; when the size is wrong it leaves before the offsets are read, but the calling test goes
// on.
void ExpectHeaderStructure(const Bytes& d, const Images& img) {
    ASSERT_EQ(d.size(), 2048u);
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 4), (Bytes{0x48, 0x53, 0x5A, 0x57}));
    // The CRC covers 0 to 251 and the sum after it 0 to 253, the CRC included, so the CRC must be
    // stored first. The pair at 508 and 510 repeats this over the longer range, with the first
    // pair inside it.
    EXPECT_EQ(test::Le16(&d[252]), test::WireCrc16(d.data(), 252));
    EXPECT_EQ(test::Le16(&d[254]), test::WireSum16(d.data(), 254));
    EXPECT_EQ(test::Le16(&d[384]), static_cast<uint16_t>(img.ChipChecksum32));
    EXPECT_EQ(test::Le32(&d[386]), img.FileChecksum);
    EXPECT_EQ(test::Le32(&d[390]), img.ChipChecksum32);
    EXPECT_EQ(test::Le16(&d[508]), test::WireCrc16(d.data(), 508));
    EXPECT_EQ(test::Le16(&d[510]), test::WireSum16(d.data(), 510));
    EXPECT_TRUE(std::equal(d.begin(), d.begin() + 512, d.begin() + 512)) << "512..1023 copy 0..511";
    EXPECT_TRUE(std::equal(d.begin() + 1024, d.end(), img.CustomerBuffer.begin()));
}

TEST(DownloadHeader, LayoutAfterUnscrambling) {
    Sh79Fixture f;
    Images& img = f.b().img;
    img.ChipChecksum32 = 0x11223344;
    img.FileChecksum = 0xA1B2C3D4;
    for (size_t i = 0; i < 1024; ++i) img.CustomerBuffer[i] = static_cast<uint8_t>(i * 13 + 1);
    f.b().ChipName = "";
    f.b().ObjectFileName = std::string(60, 'f');
    Bytes block(128);
    PackControlBlock(f.b(), block.data());
    StartDownload(f.b(), 0);
    const Bytes d = Unscramble(f.Last());
    ExpectHeaderStructure(d, img);
    // The control block (its random bytes drawn anew).
    for (size_t i = 0; i < 128; ++i)
        if (i != 4 && i != 8 && i != 9) {
            EXPECT_EQ(d[4 + i], block[i]) << "control block byte " << i;
        }
    // An empty chip name is "?" then zeros; a long file name is cut to its 48 bytes.
    EXPECT_EQ(d[256], '?');
    EXPECT_TRUE(std::all_of(d.begin() + 257, d.begin() + 272, [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(d.begin() + 272, d.begin() + 320, [](uint8_t v) { return v == 'f'; }));
}

TEST(DownloadHeader, SixteenCharacterNameHasNoTerminatorAndArmOptionBytes) {
    ArmFixture f;
    Images& img = f.b().img;
    for (size_t i = 0; i < 1024; ++i) img.OptionBlockBuffer[i] = static_cast<uint8_t>(0x80 + i);
    // The name has exactly 16 characters and fills 256 to 271, so a reader must stop at the
    // field's end. The next byte belongs to the file name, which is "?" when empty.
    f.b().ChipName = "SH30F9820Pxx1234";
    f.b().ObjectFileName = "";
    StartDownload(f.b(), 0);
    const Bytes d = Unscramble(f.Last());
    ExpectHeaderStructure(d, img);
    EXPECT_EQ(std::string(d.begin() + 256, d.begin() + 272), "SH30F9820Pxx1234");
    EXPECT_EQ(d[272], '?');
    EXPECT_TRUE(std::equal(d.begin() + 400, d.begin() + 508, img.OptionBlockBuffer.begin()));
}

// --- Series, reset, address-range read ------------------------------------------------------

TEST(DownloadMain, FiveKiBSendsBlocksZeroAndFour) {
    Sh79Fixture f;
    // Five KiB need two blocks of 4 KiB, and the parameter counts KiB: 0, then 4. The second block
    // is sent whole, offsets 4096 to 8191, although only its first KiB belongs to the data.
    f.b().img.DataSizeKiB = 5;
    f.b().WriteEep = false;
    StartDownloadMain(f.b(), 0);
    test::Deliver(f.b(), 0, test::StatusReply(0));
    test::Deliver(f.b(), 0, test::StatusReply(6));
    const auto sent = test::SentPackets(f.ports, 0);
    ASSERT_EQ(sent.size(), 3u);
    const auto& main = f.b().img.MainBuffer;
    EXPECT_EQ(sent[0].command(), 0x55);
    EXPECT_EQ(sent[0].P(), 0);
    EXPECT_EQ(sent[0].dataBytes(), Bytes(main.begin(), main.begin() + 4096));
    EXPECT_EQ(sent[1].command(), 0x55);
    EXPECT_EQ(sent[1].P(), 4);
    EXPECT_EQ(sent[1].dataBytes(), Bytes(main.begin() + 4096, main.begin() + 8192));
    EXPECT_EQ(sent[2].command(), 0x8A) << "the download ends with the reset command";
    EXPECT_EQ(f.b().DownloadDoneCount, 1);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
    EXPECT_TRUE(f.op.hasLineContaining(" C1 Download Success!"));
}

TEST(Reset, CarriesTheGuard) {
    Sh79Fixture f;
    SendReset(f.b(), 2);
    const Sent s = f.Last(2);
    EXPECT_TRUE(s.wellFormed());
    // Offsets 3 to 5, which hold class, family and sub-family in the chip commands, are part of
    // the guard here.
    EXPECT_EQ(Bytes(s.body.begin(), s.body.begin() + 10),
              (Bytes{0x8A, 'Q', 'R', 'S', 'T', 0xA5, 2, 0, 0, 0}));
}

TEST(Reset, ProgrammerResetReachesEveryChannelWhateverItsState) {
    Sh79Fixture f;
    // One channel is at work and one is finished with five bytes received, to show that neither
    // state keeps the reset back. The reset drops the received bytes but leaves the state of the
    // working channel alone.
    f.b().ct.ChannelState[0] = state::Program;
    f.b().ct.ChannelState[1] = state::StateFinished;
    f.b().ct.RxCount[1] = 5;
    DoProgrammerReset1Click(f.b());
    for (int ch = 0; ch < 3; ++ch) {
        ASSERT_EQ(f.ports.sentOn(ch).size(), 1u);
        EXPECT_EQ(f.Last(ch).command(), 0x8A);
    }
    EXPECT_EQ(f.b().ct.RxCount[1], 0);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::Program);
    EXPECT_TRUE(f.op.memo.empty());
}

TEST(AddressRangeRead, CarriesAddressAndLength) {
    Sh79Fixture f;
    Images& img = f.b().img;
    img.ChipCrc16 = 0x1122;
    img.ChipAcc16 = 0x3344;
    img.EepCrc16 = 0x5566;
    // The low bits of the address are dropped: 0x12345 becomes 0x12340.
    SetAddressOKClick(f.b(), "0x12345", 0x120);
    EXPECT_EQ(f.b().ReadAddress, 0x12340u);
    Bytes block(128);
    f.random.next = 77;
    PackControlBlock(f.b(), block.data());
    f.random.next = 77;
    ReadAddressMemory(f.b());
    Sent s = f.Last();
    EXPECT_TRUE(s.wellFormed());
    EXPECT_EQ(s.command(), 0x93);
    EXPECT_EQ(s.P(), 121);
    EXPECT_EQ(s.L(), 96);
    // The address and the length take the place of the checksums at 32 to 37, little-endian: 40 23
    // 01 00, then 20 01. The remaining bytes must equal the block packed from the same random
    // value.
    EXPECT_EQ(test::Le32(s.data() + 32), 0x12340u);
    EXPECT_EQ(test::Le16(s.data() + 36), 0x120);
    for (size_t i = 0; i < 96; ++i)
        if (i < 32 || i > 37) {
            EXPECT_EQ(s.data()[i], block[i]) << "byte " << i;
        }
    EXPECT_EQ(f.b().ct.ChannelState[0], state::ReadAddressRange);
    EXPECT_EQ(f.b().gauges[0].maximum, 32);
    EXPECT_EQ(f.b().ct.TimedGauge[0], 0);
    // The control block kept for other commands is unchanged.
    StartBlankCheck(f.b(), 1);
    s = f.Last(1);
    EXPECT_EQ(test::Le16(s.data() + 32), 0x1122);
    EXPECT_EQ(test::Le16(s.data() + 36), 0x5566);
}

}  // namespace
}  // namespace quilor
