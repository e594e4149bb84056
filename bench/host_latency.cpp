// Host latency: in process, with fake ports, the time from handing a reply's last byte to the
// receive path until the next packet is handed to the port, over a 1 MiB program on ten
// channels. Reports the median and the 99th percentile.
//
// Usage: bench_host_latency
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

#include "bench_support.h"
#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "core/wire/checksums.h"
#include "core/wire/frame_codec.h"
#include "core/app/receive.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
    int ch;
    uint8_t command;
};

class Ports : public quilor::SerialPorts {
public:
    bool open(int, const std::string&, std::string&) override { return true; }
    void close(int) override {}
    bool isOpen(int) const override { return true; }
    bool send(int ch, const uint8_t* data, size_t n) override {
        sentAt = Clock::now();
        // The command code is the first body byte (escaped only if it were 0xC0 or 0xDB).
        queue.push_back({ch, data[1]});
        return n > 0;
    }
    Clock::time_point sentAt;
    std::deque<Pending> queue;
};

// A unit's success reply to `command`: header, one status byte 0, checksum, framed.
std::vector<uint8_t> OkReply(uint8_t command) {
    uint8_t body[11] = {command, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    const uint16_t crc = quilor::Crc16(body, 0, 8);
    body[9] = static_cast<uint8_t>(crc);
    body[10] = static_cast<uint8_t>(crc >> 8);
    std::vector<uint8_t> frame(quilor::MaxFramedSize(sizeof body));
    frame.resize(quilor::EncodeFrame(body, sizeof body, frame.data()));
    return frame;
}

}  // namespace

int main() {
    Ports ports;
    quilor::bench::SilentOperator op(false);
    quilor::bench::FixedClock clock;
    quilor::bench::CountingRandom random;
    auto bench = std::make_unique<quilor::Bench>(ports, op, clock, random);

    // A chip of 1 MiB and an image filling it.
    const std::string name = "SH30F9D21Pxx";  // seventh character "D": 1 MiB of flash
    quilor::ApplyChip(*bench, *quilor::FindSeriesOfChip("SH30F9021Pxx"), name);
    for (size_t i = 0; i < 0x100000; ++i) bench->img.MainBuffer[i] = static_cast<uint8_t>((i * 7) | 1);
    quilor::ComputeActualDataSize(*bench);
    bench->ImageLoaded = true;
    bench->ChannelCount = 10;
    for (int ch = 0; ch < 10; ++ch) {
        bench->ct.Connected[ch] = 1;
        bench->ct.ChannelState[ch] = quilor::state::StateIdle;
    }
    quilor::SpdBtnProgClick(*bench);

    std::vector<double> latencies;
    latencies.reserve(3000);
    while (!ports.queue.empty()) {
        const Pending p = ports.queue.front();
        ports.queue.pop_front();
        const std::vector<uint8_t> reply = OkReply(p.command);
        const size_t before = ports.queue.size();
        const auto start = Clock::now();
        quilor::OnReceiveData(*bench, p.ch, reply.data(), reply.size());
        if (ports.queue.size() > before && bench->ct.ChannelState[p.ch] == quilor::state::Program)
            latencies.push_back(std::chrono::duration<double, std::micro>(ports.sentAt - start).count());
    }
    if (latencies.empty()) {
        std::fprintf(stderr, "no packet followed a reply\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    const double p99 = latencies[latencies.size() * 99 / 100];
    std::printf("1 MiB program on 10 channels: %zu reply-to-packet samples (DataSizeKiB %u)\n", latencies.size(),
                bench->img.DataSizeKiB);
    std::printf("median %.2f us, 99th percentile %.2f us (goal: median < 20 us)\n", median, p99);
    return 0;
}
