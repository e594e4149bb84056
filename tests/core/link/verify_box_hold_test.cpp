// A verification mismatch box holds every channel while it is open: the ticks that a window's
// event loop still delivers behind the box count no time-out, so the channel with the mismatch
// ends once, with the data-check error, and the other channels are not timed out behind it.
#include <gtest/gtest.h>

#include <functional>

#include "core/bench/bench.h"
#include "core/settings/gather.h"
#include "core/app/sequencing.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/commands.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::Bytes;

// Runs `whileOpen` while a Yes/Abort box is shown, as a nested event loop would.
class BoxOperator : public test::RecordingOperator {
public:
    bool askYesAbort(const std::string& text) override {
        if (whileOpen) whileOpen();
        return RecordingOperator::askYesAbort(text);
    }
    std::function<void()> whileOpen;
};

struct HoldFixture {
    HoldFixture() : bench(std::make_unique<Bench>(ports, op, clock, random)) {
        b().AppDir = dir.path();
        const auto series = FindSeriesOfChip("SH79F1611");  // 4 KiB of main data, 2 KiB EEPROM
        ApplyChip(b(), *series, "SH79F1611");
        b().ChannelCount = 3;
        for (int ch = 0; ch < 3; ++ch) {
            std::string error;
            ports.open(ch, "PORT" + std::to_string(ch), error);
            b().ct.Connected[ch] = 1;
            b().ct.ChannelState[ch] = state::StateIdle;
        }
        b().ImageLoaded = true;
        b().img.DataSizeKiB = 4;
        for (size_t i = 0; i < 4096; ++i) b().img.MainBuffer[i] = static_cast<uint8_t>(i * 13 + 1);
        for (size_t i = 0; i < 4096; ++i) b().img.EepBuffer[i] = static_cast<uint8_t>(i * 7 + 5);
        b().settings.CheckBoxEep = true;
        GatherSettings(b());
    }
    Bench& b() { return *bench; }
    int Lines(const std::string& text) const {
        int n = 0;
        for (const auto& l : op.memo) n += l.find(text) != std::string::npos;
        return n;
    }

    test::FakePorts ports;
    BoxOperator op;
    test::FixedClock clock;
    test::CountingRandom random;
    test::TempDir dir;
    std::unique_ptr<Bench> bench;
};

TEST(VerifyBox, HoldsEveryChannelUntilAnswered) {
    for (bool eep : {false, true}) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(eep ? "EEP" : "main") + (yes ? " Yes" : " Abort"));
            HoldFixture f;
            f.op.answerYes = yes;
            if (eep) {
                StartVerifyEep(f.b(), 0);
                StartVerifyEep(f.b(), 1);
            } else {
                StartVerify(f.b(), 0);
                StartVerify(f.b(), 1);
            }
            // 20 s of ticks while the box is open: three times every time-out of the channels.
            int boxes = 0;
            f.op.whileOpen = [&] {
                ++boxes;
                for (int t = 0; t < 2000; ++t) Timer1Timer(f.b());
                for (int t = 0; t < 20; ++t) Timer2Timer(f.b());
            };
            Bytes data(4096);
            if (eep)
                std::copy(f.b().img.EepBuffer.begin(), f.b().img.EepBuffer.end(), data.begin());
            else
                std::copy(f.b().img.MainBuffer.begin(), f.b().img.MainBuffer.begin() + 4096, data.begin());
            data[0x10] ^= 0xFF;
            data[0x20] ^= 0xFF;
            test::Deliver(f.b(), 0, test::DataReply(data));

            EXPECT_EQ(boxes, yes ? 2 : 1);
            EXPECT_EQ(f.Lines("命令执行操作超时！"), 0);
            EXPECT_EQ(f.Lines(" C1 数据校验错误！"), 1) << "one closing line for channel 1";
            EXPECT_EQ(f.b().ct.Busy[0], 0);
            EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
            EXPECT_EQ(f.b().ct.Busy[1], 1) << "channel 2 still waits for its reply";
            EXPECT_EQ(f.b().ChannelsHeld, 0);

            // Once the box is answered the time-outs count again.
            for (int t = 0; t < 700; ++t) Timer1Timer(f.b());
            EXPECT_EQ(f.Lines(" C2 命令执行操作超时！"), 1);
        }
    }
}

}  // namespace
}  // namespace quilor
