// Event-loop stalls of the window: the main window (offscreen) finds ten simulated units paced at
// the wire speed (in-process simulator, each on its own pseudo-terminal) and programs a 256 KiB
// image on all of them through its toolbar button, while a 5 ms precise timer measures how late
// its ticks come. A stall is the time between two ticks beyond the period; reported: the longest
// and the 99th percentile, over the whole run of "编程". With each stall goes the CPU time the
// window's thread itself used between the two ticks: a long stall with little of it is the
// thread waiting for a core (other processes, the simulator's thread), not the program's work.
//
// Usage: bench_window_stalls [units] [KiB]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "driver_file.h"
#include "firmware_file.h"
#include "gui/main_window.h"
#include "sim/port_config.h"
#include "sim/simulator.h"

namespace {

constexpr int kProbePeriodMs = 5;

template <typename Done>
bool RunUntil(Done done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
    check.start();
    return done() || loop.exec() == 0;
}

qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64{t.tv_sec} * 1000000000 + t.tv_nsec;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[i];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int units = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 10) : 10;
    const int kib = argc > 2 ? std::clamp(std::atoi(argv[2]), 4, 256) : 256;

    QTemporaryDir dir;
    std::string error;
    if (!quilor::tools::WriteDemoDrivers(dir.path().toStdString(), error) ||
        !quilor::tools::WriteDemoFirmware(dir.path().toStdString(), "V1.20", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    {
        std::ofstream image((dir.path() + "/image.bin").toStdString(), std::ios::binary);
        for (int i = 0; i < kib * 1024; ++i) image.put(static_cast<char>((i * 131 + 7) | 1));
    }

    std::vector<quilor::sim::UnitConfig> configs(static_cast<size_t>(units));
    for (int i = 0; i < units; ++i) {
        configs[static_cast<size_t>(i)].number = i + 1;
        configs[static_cast<size_t>(i)].pace = true;
    }
    quilor::sim::Simulator sim(configs);
    sim.SetPortLinkDir((dir.path() + "/ports").toStdString());
    if (!sim.Start(error) ||
        !quilor::sim::WritePortConfig(dir.path().toStdString(), sim.devicePaths(), error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }

    quilor::TQL200SHxForm window;
    window.boxHook = [](quilor::BoxKind, const QString& text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return true;
    };
    window.show();
    window.FormShow(dir.path(), {});
    window.startTimers();
    quilor::Bench& bench = window.bench();
    if (!RunUntil([&] { return bench.FoundCount == units && !bench.Timer2Enabled; }, 15000)) {
        std::fprintf(stderr, "not every unit answered\n");
        return 1;
    }
    quilor::BatchRequest request;
    request.chip = "SH30F9021Pxx";  // seventh character "0": 256 KiB of flash, with a flash driver
    request.load = (dir.path() + "/image.bin").toStdString();
    if (!quilor::PrepareBatch(bench, request, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // The probe: a precise timer whose ticks should come every 5 ms.
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    std::vector<qint64> cpu;
    ticks.reserve(1 << 16);
    cpu.reserve(1 << 16);
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(kProbePeriodMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ticks.push_back(clock.nsecsElapsed());
        cpu.push_back(ThreadCpuNs());
    });

    auto allIdle = [&] {
        for (int ch = 0; ch < units; ++ch)
            if (bench.ct.Busy[ch]) return false;
        return true;
    };
    clock.start();
    probe.start();
    window.SpdBtnProg->click();
    const bool finished = RunUntil(allIdle, 120000);
    probe.stop();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    bool allOk = finished;
    for (int ch = 0; ch < units; ++ch) allOk = allOk && bench.gauges[ch].colour == quilor::GaugeColour::Blue;
    std::vector<double> stalls;
    std::vector<double> busy;  // CPU time of the window's thread between two ticks
    size_t longest = 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        stalls.push_back(std::max(0.0, static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6 - kProbePeriodMs));
        busy.push_back(static_cast<double>(cpu[i] - cpu[i - 1]) / 1e6);
        if (stalls.back() > stalls[longest]) longest = stalls.size() - 1;
    }
    window.close();
    sim.Stop();

    std::printf("units %d, program %d KiB: %s in %.2f s, %zu ticks of a %d ms timer\n", units, kib,
                allOk ? "all succeeded" : "FAILED", seconds, ticks.size(), kProbePeriodMs);
    std::printf("stall beyond the period: longest %.2f ms, 99th percentile %.2f ms, median %.2f ms "
                "(goal: p99 < 16 ms)\n",
                stalls.empty() ? 0.0 : stalls[longest], Percentile(stalls, 0.99), Percentile(stalls, 0.5));
    std::printf("window thread's CPU time between two ticks: %.2f ms in the longest stall, 99th percentile "
                "%.2f ms, longest %.2f ms\n",
                busy.empty() ? 0.0 : busy[longest], Percentile(busy, 0.99),
                busy.empty() ? 0.0 : *std::max_element(busy.begin(), busy.end()));
    return allOk ? 0 : 1;
}
