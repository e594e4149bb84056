// Firmware files made by quilor-mkfirmware's builder, read back by the program's loader: the
// image, the version and the block count come back as they went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/bench/bench.h"
#include "core/fakes.h"
#include "core/link/driver_file.h"
#include "core/maint/firmware.h"
#include "core/maint/firmware_layout.h"
#include "firmware_file.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;

TEST(FirmwareTool, FileReadsBackToTheImageItWasMadeFrom) {
    const size_t sizes[] = {1, 2048, 5000, 29 * 2048};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        Bytes image(size);
        for (size_t i = 0; i < size; ++i) image[i] = i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 131 + (i >> 10));
        Bytes file;
        std::string error;
        ASSERT_TRUE(tools::MakeFirmwareFile(image, "V2.05", tools::RandomFirmwareNoise(), file, error))
            << error;
        BenchFixture f;
        test::WriteFile(f.dir.file("QLorSHX.FWR"), file);
        LoadFirmwareFile(f.b(), f.dir.file("QLorSHX.FWR").string());
        ASSERT_TRUE(f.b().FirmwareValid);
        EXPECT_EQ(f.b().MinimumFirmwareVersion, "V2.05");
        const size_t blocks = (size + 2047) / 2048;
        EXPECT_EQ(FirmwareBlockCount(f.b().firmware.ImageEnd), static_cast<int>(blocks));
        const auto& loaded = f.b().firmware.FirmwareImage;
        EXPECT_TRUE(std::equal(image.begin(), image.end(), loaded.begin()));
        // The rest of the last block is erased flash.
        EXPECT_TRUE(std::all_of(loaded.begin() + size, loaded.begin() + blocks * 2048,
                                [](uint8_t b) { return b == 0xFF; }));
    }
}

// Program bytes: 1 in the first three bytes of every 4-byte group, 0 in the fourth.
Bytes ProgramBytes(size_t n) {
    Bytes image(n, 1);
    for (size_t i = 3; i < n; i += 4) image[i] = 0;
    return image;
}

TEST(FirmwareTool, RefusesWhatNoFileCanCarry) {
    Bytes file;
    std::string error;
    const auto noise = tools::RandomFirmwareNoise();
    EXPECT_FALSE(tools::MakeFirmwareFile({}, "V1.00", noise, file, error));
    EXPECT_FALSE(tools::MakeFirmwareFile(ProgramBytes(29 * 2048 + 1), "V1.00", noise, file, error));
    for (const char* version : {"", "1.00", "V1.000000", "V1 0", "V1,0", "V\x01"}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(tools::MakeFirmwareFile(ProgramBytes(100), version, noise, file, error));
    }
    EXPECT_TRUE(tools::MakeFirmwareFile(ProgramBytes(100), "V1.00000", noise, file, error)) << error;
}

// Catches an image whose fourth bytes (never sent to a unit) are dropped without a word: a
// quarter of a random image.
TEST(FirmwareTool, RefusesAnImageWithDataInTheFourthByteOfAGroupNamingTheOffsets) {
    struct Case {
        const char* what;
        std::vector<size_t> set;  // fourth bytes made non-zero
        const char* error;        // nullptr: accepted
    };
    const Case cases[] = {
        {"every fourth byte 0", {}, nullptr},
        {"one", {0x7}, "it is not at offset 0x7"},
        {"the last of the image", {0x63}, "it is not at offset 0x63"},
        {"nine", {3, 7, 11, 15, 19, 23, 27, 31, 35},
         "it is not at offsets 0x3, 0x7, 0xB, 0xF, 0x13, 0x17, 0x1B, 0x1F and 1 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = ProgramBytes(100);
        for (size_t at : c.set) image[at] = 0x5A;
        Bytes file;
        std::string error;
        const bool made = tools::MakeFirmwareFile(image, "V1.00", tools::RandomFirmwareNoise(), file, error);
        EXPECT_EQ(made, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find("the fourth byte of every 4-byte group must be 0"), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// The tool and the loader keep one rule for the fourth bytes: an image the tool refuses, the
// loader refuses in a file made by hand, and every file the tool makes loads with its image as
// the tool padded it. Catches a loader that sends a file whose data a unit never gets, and a tool
// that refuses what the loader takes (0xFF that ends the image, the padding's own value).
TEST(FirmwareTool, ToolAndLoaderTakeTheSameImages) {
    struct Case {
        const char* what;
        size_t size;
        std::vector<std::pair<size_t, uint8_t>> set;
        bool taken;
    };
    const Case cases[] = {
        {"fourth bytes 0, padded", 100, {}, true},
        {"data in a fourth byte", 2048, {{0x7FF, 0x5A}}, false},
        {"0xFF in a fourth byte before the end", 100, {{0x13, 0xFF}}, false},
        {"0xFF in the last fourth byte, then the padding", 100, {{0x63, 0xFF}}, true},
        {"0xFF in the last fourth byte of whole blocks", 4096, {{0xFFF, 0xFF}}, true},
        {"0xFF ends the image, fourth bytes too", 4096,
         {{0xFF8, 0xFF}, {0xFF9, 0xFF}, {0xFFA, 0xFF}, {0xFFB, 0xFF}, {0xFFC, 0xFF}, {0xFFD, 0xFF}, {0xFFE, 0xFF}, {0xFFF, 0xFF}},
         true},
        {"0xFF run, then data", 4096, {{0xFF3, 0xFF}, {0xFF4, 0xFF}, {0xFF5, 0xFF}, {0xFF6, 0xFF}, {0xFF7, 0xFF}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = ProgramBytes(c.size);
        for (const auto& [at, value] : c.set) image[at] = value;
        Bytes padded = image;
        padded.resize((c.size + 2047) / 2048 * 2048, 0xFF);

        Bytes made;
        std::string error;
        EXPECT_EQ(tools::MakeFirmwareFile(image, "V2.05", tools::RandomFirmwareNoise(), made, error), c.taken)
            << error;
        test::FirmwareLayout byHand;
        byHand.image = padded;
        byHand.imageEnd = static_cast<uint16_t>(0x1000 + padded.size() / 2 - 1);
        for (const Bytes& file : {made, test::MakeFirmwareFile(byHand)}) {
            if (file.empty()) continue;
            BenchFixture f;
            test::WriteFile(f.dir.file("QLorSHX.FWR"), file);
            LoadFirmwareFile(f.b(), f.dir.file("QLorSHX.FWR").string());
            EXPECT_EQ(f.b().FirmwareValid, c.taken) << (f.op.memo.empty() ? "" : f.op.memo[0]);
            if (c.taken) {
                EXPECT_TRUE(std::equal(padded.begin(), padded.end(), f.b().firmware.FirmwareImage.begin()));
            }
        }
    }
}

// A file the tool made for a 4-block image, one field changed and its sum recomputed: each is
// refused with its memo line and never reaches a unit. Catches blocks of file tail and zeros (or of
// the file's own header) sent beyond the payload, a partial firmware reported complete, and a
// minimum version no unit's version word can be compared with.
TEST(FirmwareTool, FileWithOneFieldChangedIsRefused) {
    struct Case {
        const char* what;
        void (*change)(Bytes& file);
        const char* why;
    };
    // Words 17 (ImageEnd) and 23 (PayloadLength) are stored XOR the key word at 15.
    static const auto setWord = [](Bytes& f, size_t at, uint16_t v) {
        const uint16_t k = static_cast<uint16_t>(f[15] | (f[16] << 8));
        f[at] = static_cast<uint8_t>(v ^ k);
        f[at + 1] = static_cast<uint8_t>((v ^ k) >> 8);
    };
    const Case cases[] = {
        {"ImageEnd of 32 blocks", [](Bytes& f) { setWord(f, 17, 0x8FFF); },
         "its ImageEnd 0x8FFF gives 32 blocks of 2048 bytes, its payload holds 8192 bytes!"},
        {"ImageEnd of 1 block", [](Bytes& f) { setWord(f, 17, 0x1000); },
         "its ImageEnd 0x1000 gives 1 blocks of 2048 bytes, its payload holds 8192 bytes!"},
        {"PayloadLength 0", [](Bytes& f) { setWord(f, 23, 0); },
         "its ImageEnd 0x1FFF gives 4 blocks of 2048 bytes, its payload holds 0 bytes!"},
        {"version V alone", [](Bytes& f) { std::fill_n(f.begin() + 8, 7, 0); },
         "its version text is not \"V\" followed by printable characters!"},
        {"version with a control byte", [](Bytes& f) { f[9] = 0x01; }, "its version text is not"},
    };
    Bytes image(4 * 2048);
    for (size_t i = 0; i < image.size(); ++i) image[i] = i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 7 + 1);
    Bytes made;
    std::string error;
    ASSERT_TRUE(tools::MakeFirmwareFile(image, "V2.05", tools::RandomFirmwareNoise(), made, error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = made;
        c.change(file);
        // The sum after the trailer, where the loader looks for it with the changed PayloadLength.
        const uint16_t k = static_cast<uint16_t>(file[15] | (file[16] << 8));
        const size_t payload = static_cast<uint16_t>((file[23] | (file[24] << 8)) ^ k);
        const size_t sumAt = 3315 + (payload + 15) / 16 * 16 + 876;
        uint32_t sum = 0;
        for (size_t i = 0; i < sumAt; ++i) sum += file[i];
        for (size_t i = 0; i < 4; ++i) file[sumAt + i] = static_cast<uint8_t>(sum >> (8 * i));

        BenchFixture f;
        test::WriteFile(f.dir.file("QLorSHX.FWR"), file);
        LoadFirmwareFile(f.b(), f.dir.file("QLorSHX.FWR").string());
        EXPECT_FALSE(f.b().FirmwareValid);
        ASSERT_EQ(f.op.memo.size(), 1u);
        EXPECT_NE(f.op.memo[0].find(c.why), std::string::npos) << f.op.memo[0];
    }
}

TEST(FirmwareTool, DemoFirmwareMatchesTheSimulatedUnits) {
    BenchFixture f;
    std::string error;
    ASSERT_TRUE(tools::WriteDemoFirmware(f.dir.path(), "V1.20", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("QLorSHX.FWR.tmp")));
    LoadFirmwareFile(f.b(), f.dir.file("QLorSHX.FWR").string());
    ASSERT_TRUE(f.b().FirmwareValid);
    EXPECT_EQ(f.b().MinimumFirmwareVersion, "V1.20");
    // The simulated unit's name stands in the program bytes: three of every four image bytes.
    const auto& image = f.b().firmware.FirmwareImage;
    std::string name;
    for (size_t k = 0; image[4 * (k / 3) + k % 3] != 0; ++k)
        name.push_back(static_cast<char>(image[4 * (k / 3) + k % 3]));
    EXPECT_EQ(name, "Quilor200SH V1.20, Sim");
}

}  // namespace
}  // namespace quilor
