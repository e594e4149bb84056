// Wire efficiency: program and verify a 64 KiB image on ten simulated units paced at the wire
// speed of 1,000,000 baud 8N2, all in parallel, through the real serial channels over
// pseudo-terminals. Reports (ideal wire time of every packet and reply) / (measured time).
// With a latency, every reply of the units reaches the program that much after its last byte
// left the wire, as through a USB serial adapter's latency timer (16 ms: an FTDI adapter as it
// comes; 1 ms: one set for low latency).
//
// Usage: bench_wire_efficiency [units] [latency-ms]
#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "bench_support.h"
#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "platform/bench_host.h"
#include "sim/simulator.h"

namespace {

constexpr double kSecondsPerByte = 11.0 / 1'000'000.0;  // 8N2: start, 8 data, 2 stop bits

// Runs the event loop (without spinning) until `done` holds or `timeoutMs` passes.
template <typename Done>
bool RunUntil(Done done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
    check.start();
    return done() || loop.exec() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int units = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 10) : 10;
    const int latencyMs = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 255) : 0;

    std::vector<quilor::sim::UnitConfig> configs(static_cast<size_t>(units));
    for (int i = 0; i < units; ++i) {
        configs[static_cast<size_t>(i)].number = i + 1;
        configs[static_cast<size_t>(i)].pace = true;
        configs[static_cast<size_t>(i)].latencyUs = static_cast<quilor::sim::SimTime>(latencyMs) * 1000;
    }
    quilor::sim::Simulator sim(configs);
    std::string error;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    QTemporaryDir dir;
    {
        std::ofstream ini((dir.path() + "/ConfigQlg.ini").toStdString());
        ini << "[Connection]\n";
        for (int i = 0; i < units; ++i) ini << "DEV" << i + 1 << "=" << sim.devicePaths()[static_cast<size_t>(i)] << "\n";
    }

    quilor::bench::SilentOperator op(false);
    quilor::BenchHost host(op);
    quilor::Bench& bench = host.bench();
    host.setAppDir(dir.path());
    host.startUp({});
    host.startTimers();
    if (!RunUntil([&] { return !bench.Timer2Enabled; }, 15000)) {
        std::fprintf(stderr, "not every unit answered\n");
        return 1;
    }

    // A 64 KiB image with no blank tail, on a 64 KiB chip.
    quilor::bench::LoadPatternImage(bench, "SH79F64", 65536);

    auto allIdle = [&] {
        for (int ch = 0; ch < units; ++ch)
            if (bench.ct.Busy[ch]) return false;
        return true;
    };
    const auto sentBefore = host.ports().bytesSent;
    const auto receivedBefore = host.ports().bytesReceived;
    QElapsedTimer timer;
    timer.start();
    quilor::SpdBtnProgClick(bench);
    if (!RunUntil(allIdle, 60000)) return 1;
    quilor::SpdBtnVerifyClick(bench);
    if (!RunUntil(allIdle, 60000)) return 1;
    const double measured = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    bool allOk = true;
    double ideal = 0;
    for (int ch = 0; ch < units; ++ch) {
        allOk = allOk && bench.gauges[ch].colour == quilor::GaugeColour::Blue;
        const uint64_t bytes = (host.ports().bytesSent[ch] - sentBefore[ch]) +
                               (host.ports().bytesReceived[ch] - receivedBefore[ch]);
        ideal = std::max(ideal, static_cast<double>(bytes) * kSecondsPerByte);
    }
    host.shutDown();
    sim.Stop();
    std::printf("units %d, adapter latency %d ms, program + verify of 64 KiB: %s\n", units, latencyMs,
                allOk ? "all succeeded" : "FAILED");
    std::printf("ideal wire time %.1f ms, measured %.1f ms, efficiency %.3f (goal >= 0.95)\n", ideal * 1e3,
                measured * 1e3, ideal / measured);
    return allOk ? 0 : 1;
}
