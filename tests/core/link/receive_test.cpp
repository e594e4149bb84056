// The receive path: chunks of any size are cut into frames and each frame is handled once, in
// order, on its own channel; noise, bad frames and floods are dropped without touching the
// buffers' neighbours; a hang-up closes only its own channel.
#include "core/app/receive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/app/sequencing.h"
#include "core/fakes.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;
using test::Frame;
using test::StatusReportBody;

// A frame that is easy to recognise once handled: a main-flash programming report whose total
// holds the two special bytes (0xC0 and 0xDB travel escaped). It prints one line and sets the
// channel's gauge maximum to the total.
Bytes MarkerFrame(uint16_t total) {
    return Frame(StatusReportBody(0x40, 0, 0, total));
}
constexpr uint16_t kTotalA = 0xC0DB;
constexpr uint16_t kTotalB = 0xDBC0;
constexpr uint16_t kTotalC = 0x1234;

struct ReceiveFixture : BenchFixture {
    ReceiveFixture() {
        test::ConnectChannels(*this, {0, 1, 2});
        for (int ch = 0; ch < 3; ++ch) b().ct.ChannelState[ch] = state::StateFinished;
    }
    void Send(int ch, const Bytes& bytes) { test::Deliver(b(), ch, bytes); }
    void Send(int ch, const Bytes& bytes, size_t from, size_t to) {
        OnReceiveData(b(), ch, bytes.data() + from, to - from);
    }
    size_t MarkerLines(int ch) const {
        const std::string tag = "C" + std::to_string(ch + 1) + " : Do Main Flash Programming....";
        size_t n = 0;
        for (const auto& l : op.memo)
            if (l.find(tag) != std::string::npos) ++n;
        return n;
    }
};

TEST(Receive, OneFrameSplitAtEveryPosition) {
    const Bytes wire = MarkerFrame(kTotalA);
    size_t closing = wire.size() - 6;  // index of the closing delimiter
    ASSERT_EQ(wire[closing], 0xC0);
    for (size_t cut = 1; cut < wire.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        ReceiveFixture f;
        f.Send(0, wire, 0, cut);
        if (cut <= closing) {
            EXPECT_EQ(f.MarkerLines(0), 0u);
        }
        f.Send(0, wire, cut, wire.size());
        EXPECT_EQ(f.MarkerLines(0), 1u);
        EXPECT_EQ(f.b().gauges[0].maximum, kTotalA);
        EXPECT_EQ(f.b().ct.RxCount[0], 0u);
    }
}

TEST(Receive, ByteByByte) {
    ReceiveFixture f;
    Bytes wire = MarkerFrame(kTotalA);
    const Bytes second = MarkerFrame(kTotalB);
    wire.insert(wire.end(), second.begin(), second.end());
    for (size_t i = 0; i < wire.size(); ++i) f.Send(0, wire, i, i + 1);
    EXPECT_EQ(f.MarkerLines(0), 2u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalB);
}

TEST(Receive, TwoFramesAndHalfAThirdInOneChunk) {
    ReceiveFixture f;
    const Bytes a = MarkerFrame(kTotalA), b = MarkerFrame(kTotalB), c = MarkerFrame(kTotalC);
    Bytes chunk = a;
    chunk.insert(chunk.end(), b.begin(), b.end());
    const size_t half = c.size() / 2;
    chunk.insert(chunk.end(), c.begin(), c.begin() + static_cast<std::ptrdiff_t>(half));
    f.Send(0, chunk);
    EXPECT_EQ(f.MarkerLines(0), 2u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalB) << "the frames are handled in order";
    // The half frame waits at the front of the receive buffer.
    ASSERT_EQ(f.b().ct.RxCount[0], half);
    EXPECT_EQ(f.b().ct.RxBuffer[0][0], 0xC0);
    f.Send(0, c, half, c.size());
    EXPECT_EQ(f.MarkerLines(0), 3u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalC);
}

TEST(Receive, NoiseAndRunsOfDelimitersBeforeAFrame) {
    ReceiveFixture f;
    Bytes chunk = {0xFF, 0xFF, 0x12, 0x00, 0xC0, 0xC0, 0xC0};
    const Bytes a = MarkerFrame(kTotalA);
    chunk.insert(chunk.end(), a.begin(), a.end());
    f.Send(0, chunk);
    EXPECT_EQ(f.MarkerLines(0), 1u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalA);
    EXPECT_EQ(f.b().ct.RxCount[0], 0u);
}

TEST(Receive, EscapeErrorFrameIsDroppedAndTheNextFrameHandled) {
    ReceiveFixture f;
    const size_t linesBefore = f.op.memo.size();
    Bytes chunk = {0xC0, 0xFD, 0x40, 0, 0, 0, 0xDB, 0x11, 0, 0, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes a = MarkerFrame(kTotalA);
    chunk.insert(chunk.end(), a.begin(), a.end());
    f.Send(0, chunk);
    EXPECT_EQ(f.op.memo.size(), linesBefore + 1);
    EXPECT_EQ(f.MarkerLines(0), 1u);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
}

TEST(Receive, FramesThatDecodeShorterThanAHeaderAreIgnored) {
    ReceiveFixture f;
    const size_t linesBefore = f.op.memo.size();
    f.Send(0, Frame({0xFD, 0x40, 0, 0, 0, 0, 0}));  // seven bytes
    EXPECT_EQ(f.op.memo.size(), linesBefore);
    f.Send(0, MarkerFrame(kTotalA));
    EXPECT_EQ(f.MarkerLines(0), 1u);
}

// A frame longer than the frame buffer is dropped; the frame after it (behind the long frame's
// trailer) must still be handled.
TEST(Receive, FrameLongerThanTheFrameBufferIsDroppedAndTheNextKept) {
    ReceiveFixture f;
    Bytes chunk = {0xC0};
    chunk.insert(chunk.end(), kFrameBufferSize + 100, 0x55);
    chunk.push_back(0xC0);
    chunk.insert(chunk.end(), 5, 0xFF);
    const Bytes a = MarkerFrame(kTotalA), b = MarkerFrame(kTotalB);
    chunk.insert(chunk.end(), a.begin(), a.end());
    chunk.insert(chunk.end(), b.begin(), b.end());
    for (size_t at = 0; at < chunk.size(); at += 1000)
        f.Send(0, chunk, at, std::min(chunk.size(), at + 1000));
    EXPECT_EQ(f.MarkerLines(0), 2u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalB);
    EXPECT_EQ(f.b().ct.RxCount[0], 0u);
}

// A frame longer than the receive buffer itself: the buffer never overflows, the long frame is
// lost, and the frames that follow it are handled again.
TEST(Receive, FrameLongerThanTheReceiveBufferLosesOnlyItself) {
    ReceiveFixture f;
    Bytes chunk = {0xC0};
    chunk.insert(chunk.end(), kRxBufferSize + 5000, 0x55);
    chunk.push_back(0xC0);
    chunk.insert(chunk.end(), 5, 0xFF);
    const Bytes a = MarkerFrame(kTotalA), b = MarkerFrame(kTotalB);
    chunk.insert(chunk.end(), a.begin(), a.end());
    chunk.insert(chunk.end(), b.begin(), b.end());
    for (size_t at = 0; at < chunk.size(); at += 4096) {
        f.Send(0, chunk, at, std::min(chunk.size(), at + 4096));
        ASSERT_LE(f.b().ct.RxCount[0], kRxBufferSize);
    }
    EXPECT_EQ(f.MarkerLines(0), 2u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalB);
}

// A frame that never closes is thrown away with the buffer when the next command starts; the
// replies to that command are handled.
TEST(Receive, UnclosedOversizedFrameIsForgottenByTheNextCommand) {
    ReceiveFixture f;
    Bytes chunk = {0xC0};
    chunk.insert(chunk.end(), kRxBufferSize + 100, 0x55);
    f.Send(0, chunk);
    ClearReceiveBuffer(f.b(), 0);
    f.Send(0, MarkerFrame(kTotalA));
    EXPECT_EQ(f.MarkerLines(0), 1u);
}

TEST(Receive, FloodWithoutDelimiterNeverOverflows) {
    ReceiveFixture f;
    const Bytes noise(3 * kRxBufferSize + 17, 0x5A);
    f.Send(0, noise);  // one huge chunk
    EXPECT_LE(f.b().ct.RxCount[0], kRxBufferSize);
    for (int i = 0; i < 50; ++i) f.Send(0, noise, 0, 4093);
    EXPECT_LE(f.b().ct.RxCount[0], kRxBufferSize);
    // An opened frame that never closes does not grow past the buffer either.
    f.Send(0, Bytes{0xC0});
    f.Send(0, noise);
    EXPECT_LE(f.b().ct.RxCount[0], kRxBufferSize);
    f.Send(0, Bytes{0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    f.Send(0, MarkerFrame(kTotalA));
    f.Send(0, MarkerFrame(kTotalB));
    EXPECT_EQ(f.MarkerLines(0), 2u);
}

// Many frames with noise (never a delimiter) between them, cut into chunks of random sizes: every
// frame is handled once and in order.
TEST(Receive, RandomChunksOfManyFrames) {
    ReceiveFixture f;
    std::mt19937 rng(12345);
    Bytes stream;
    std::vector<uint16_t> totals;
    for (int i = 0; i < 300; ++i) {
        const uint16_t total = static_cast<uint16_t>(rng());
        totals.push_back(total);
        const Bytes frame = MarkerFrame(total);
        stream.insert(stream.end(), frame.begin(), frame.end());
        const int noise = static_cast<int>(rng() % 20);
        for (int k = 0; k < noise; ++k) {
            uint8_t b = static_cast<uint8_t>(rng());
            stream.push_back(b == 0xC0 ? 0xFF : b);
        }
    }
    size_t at = 0;
    while (at < stream.size()) {
        const size_t n = std::min<size_t>(stream.size() - at, 1 + rng() % 300);
        f.Send(0, stream, at, at + n);
        at += n;
    }
    EXPECT_EQ(f.MarkerLines(0), totals.size());
    EXPECT_EQ(f.b().gauges[0].maximum, totals.back());
}

// Random frames on a channel being searched and on a connected one: nothing is written out of
// place (the sanitizer build watches), and a good frame afterwards is still understood.
TEST(Receive, RandomFramesAreHandledSafely) {
    ReceiveFixture f;
    f.b().ct.Connected[2] = 0;
    std::mt19937 rng(777);
    for (int i = 0; i < 3000; ++i) {
        Bytes body(rng() % 400);
        for (auto& b : body) b = static_cast<uint8_t>(rng());
        if (!body.empty() && rng() % 3 == 0) body[0] = 0xA3;
        if (body.size() > 2 && rng() % 3 == 0) body[1] = 0xA5, body[2] = 0x35;
        Bytes wire = Frame(body);
        if (rng() % 5 == 0) wire[rng() % wire.size()] = 0xDB;  // now and then a broken escape
        f.Send(2, wire);
        f.Send(1, wire);
    }
    f.b().ct.Connected[2] = 1;
    f.b().ct.ChannelState[2] = state::StateFinished;
    f.b().ct.ChannelState[1] = state::StateFinished;
    f.Send(2, Bytes{0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // ends whatever frame the last bytes opened
    f.Send(1, Bytes{0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const size_t before2 = f.MarkerLines(2), before1 = f.MarkerLines(1);
    f.Send(2, MarkerFrame(kTotalA));
    f.Send(1, MarkerFrame(kTotalA));
    EXPECT_EQ(f.MarkerLines(2), before2 + 1);
    EXPECT_EQ(f.MarkerLines(1), before1 + 1);
}

TEST(Receive, ChannelsAreIndependent) {
    ReceiveFixture f;
    const Bytes a = MarkerFrame(kTotalA), b = MarkerFrame(kTotalB);
    f.Send(0, a, 0, 5);
    f.Send(1, b);
    f.Send(2, a, 0, 3);
    EXPECT_EQ(f.MarkerLines(0), 0u);
    EXPECT_EQ(f.MarkerLines(1), 1u);
    EXPECT_EQ(f.b().gauges[1].maximum, kTotalB);
    f.Send(0, a, 5, a.size());
    EXPECT_EQ(f.MarkerLines(0), 1u);
    EXPECT_EQ(f.b().gauges[0].maximum, kTotalA);
    EXPECT_EQ(f.MarkerLines(2), 0u);
    EXPECT_EQ(f.b().ct.RxCount[2], 3u);
    f.Send(2, a, 3, a.size());
    EXPECT_EQ(f.MarkerLines(2), 1u);
}

TEST(Receive, BytesReloadTheWatchdog) {
    ReceiveFixture f;
    f.b().ct.Watchdog[1] = 7;
    f.Send(1, Bytes{0xFF});
    EXPECT_EQ(f.b().ct.Watchdog[1], 1000);
    EXPECT_EQ(f.b().ct.Watchdog[0], 500);
}

TEST(Receive, FramesOfUnconnectedChannelsGoToIdentification) {
    BenchFixture f;
    f.b().ChannelCount = 2;
    test::Deliver(f.b(), 1, Frame(test::IdentifyBody("Quilor200SH V1.00")));
    EXPECT_EQ(f.b().ct.Connected[1], 1);
    EXPECT_EQ(f.b().FoundCount, 1);
}

TEST(Receive, HangupClosesOnlyItsChannel) {
    ReceiveFixture f;
    f.b().ct.Busy[1] = 1;
    f.b().ct.ChannelState[1] = state::Program;
    f.b().ct.Busy[2] = 1;
    f.b().ct.ChannelState[2] = state::Program;
    OnHangup(f.b(), 1);
    EXPECT_FALSE(f.ports.isOpen(1));
    EXPECT_EQ(f.b().ct.Connected[1], 0);
    for (int ch : {0, 2}) {
        EXPECT_TRUE(f.ports.isOpen(ch));
        EXPECT_EQ(f.b().ct.Connected[ch], 1);
    }
    EXPECT_EQ(f.b().ct.Busy[2], 1) << "another channel's command goes on";
}

// A port lost in mid-command ends that command at once, red and saying so, instead of leaving
// it busy until its time-out reports a unit that did not answer.
TEST(Receive, HangupEndsTheRunningCommandAtOnce) {
    ReceiveFixture f;
    Bench& b = f.b();
    b.PortList = {"/dev/serial/by-path/a", "/dev/serial/by-path/b", "/dev/serial/by-path/c"};
    StartChannelOperation(b, 16, false, 1);
    b.ct.ChannelState[1] = state::Program;
    f.op.memo.clear();
    OnHangup(b, 1);
    EXPECT_EQ(b.ct.Busy[1], 0);
    EXPECT_EQ(b.ct.ChannelState[1], state::StateFinished);
    EXPECT_EQ(b.gauges[1].colour, GaugeColour::Red);
    EXPECT_EQ(b.gauges[1].position, b.gauges[1].maximum);
    ASSERT_EQ(f.op.memo.size(), 1u);
    EXPECT_EQ(f.op.memo[0], "> 14:05:09 C2 Port /dev/serial/by-path/b lost (adapter unplugged or unit switched off): "
                            "the command is ended!");
}

TEST(Receive, HangupOfAnIdleChannelSaysNothing) {
    ReceiveFixture f;
    f.op.memo.clear();
    OnHangup(f.b(), 0);
    EXPECT_TRUE(f.op.memo.empty());
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Blue);
}

}  // namespace
}  // namespace quilor
