// Firmware files made by quilor-mkfirmware's builder, read back by the program's loader: the
// image, the version and the block count come back as they went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/app/bench.h"
#include "core/fakes.h"
#include "core/link/driver_file.h"
#include "core/maint/firmware.h"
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
