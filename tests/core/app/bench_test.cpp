// ResetBench: a Bench that has been through a chip choice, an image load, received bytes and
// edits of every part is afterwards the same, field for field, as one just made; its images
// keep their storage and the stand-ins stay wired.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/app/receive.h"
#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/images/object_files.h"
#include "fuzz/harness.h"

namespace quilor {
namespace {

using test::BenchFixture;

uint64_t StateDigest(const Bench& b) {
    fuzz::Digest d;
    fuzz::AddBenchState(d, b);
    return d.value();
}

// Catches a reset that leaves any field, buffer or image byte as the last user left it, or that
// gives the images new storage (the allocation it exists to avoid).
TEST(ResetBench, LeavesTheStateOfANewBenchAndKeepsTheImagesStorage) {
    BenchFixture f;
    Bench& b = f.b();
    const uint64_t fresh = [&] {
        Bench made(f.ports, f.op, f.clock, f.random);
        return StateDigest(made);
    }();

    // Real use: a chip with an EEP, an image loaded, a frame half received on a channel.
    const uint8_t series = 1;
    ApplyChip(b, series, ChipNamesOfSeries(series).front());
    std::vector<uint8_t> image(5000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
    std::ofstream(f.dir.file("code.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    LoadMainObjectFile(b, f.dir.path() + "code.bin");
    const uint8_t bytes[] = {0x7E, 0x01, 0x02, 0x03};
    OnReceiveData(b, 3, bytes, sizeof bytes);
    // And a field of every other part.
    test::RecordingRecorder recorder;
    b.recorder = &recorder;
    b.ct.TxBuffer[9].back() = 1;
    b.gauges[4].position = 30;
    b.img.ReadBuffer.back() = 0x5A;
    b.img.fillWizard.EditDataSN = "AB";
    b.settings.SNEdit = "0x12";
    b.cb.SecureCodeArea[3] = 9;
    b.jobs.setup.records.push_back({1, "Line-7", "bench"});
    b.firmware.FirmwareTable[100] = 1;
    b.upgrade[2].attempted = true;
    b.driver.DriverLength = 12;
    b.records[5].unitName = "unit";
    b.logConfig.EditLogName = "x.log";
    b.probeSchedule.delayTicks = 3;
    b.ChannelsHeld = 1;
    ASSERT_NE(StateDigest(b), fresh);

    const uint8_t* mainStorage = b.img.MainBuffer.data();
    const uint8_t* readStorage = b.img.ReadBuffer.data();
    ResetBench(b);

    EXPECT_EQ(StateDigest(b), fresh);
    EXPECT_EQ(b.img.MainBuffer.data(), mainStorage);
    EXPECT_EQ(b.img.ReadBuffer.data(), readStorage);
    EXPECT_EQ(b.img.MainBuffer.size(), kMainImageSize);
    EXPECT_EQ(b.img.ReadBuffer.size(), kMainImageSize);
    EXPECT_EQ(&b.ports, &f.ports);
    EXPECT_EQ(&b.op, &f.op);
    EXPECT_EQ(&b.clock, &f.clock);
    EXPECT_EQ(&b.random, &f.random);
    EXPECT_EQ(b.recorder, nullptr);
    EXPECT_EQ(b.ct.ChannelState[3], state::StateNone);
    EXPECT_EQ(b.chip.d.romSize, 8192u);
}

}  // namespace
}  // namespace quilor
