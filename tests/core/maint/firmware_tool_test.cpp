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
        for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 131 + (i >> 10));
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

TEST(FirmwareTool, RefusesWhatNoFileCanCarry) {
    Bytes file;
    std::string error;
    const auto noise = tools::RandomFirmwareNoise();
    EXPECT_FALSE(tools::MakeFirmwareFile({}, "V1.00", noise, file, error));
    EXPECT_FALSE(tools::MakeFirmwareFile(Bytes(29 * 2048 + 1, 1), "V1.00", noise, file, error));
    for (const char* version : {"", "1.00", "V1.000000", "V1 0", "V1,0", "V\x01"}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(tools::MakeFirmwareFile(Bytes(100, 1), version, noise, file, error));
    }
    EXPECT_TRUE(tools::MakeFirmwareFile(Bytes(100, 1), "V1.00000", noise, file, error)) << error;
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
