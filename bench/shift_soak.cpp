// A production shift in fast-forward. Ten simulated units (the simulator as its own process, paced
// at the wire speed of 1,000,000 baud 8N2) send the reports of stand-alone runs back to back, as
// fast as the link carries them, until the program has counted RESULTS results (the periodic log
// written every 2000). Measured in the program's own process: host CPU time per result (the
// thread that runs the event loop, the serial channels and the core), resident memory, heap in
// use and the memo's own size at the start and every 2000 results, and the time of each periodic
// log write. Then RUNS automatic runs ("自动") in a row on the same ten units, and memory again.
// The bench holds the program's 1 MiB images, every page of the main image written, and keeps the
// result records (results.sqlite in the program folder, one transaction a result) as the program does.
//
// Usage: bench_shift_soak [results] [runs]      (defaults 100000 and 200)
//        bench_shift_soak week|yield ...        (a week in fast-forward: see shift_week.cpp)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/bench/status_log.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "core/app/receive.h"
#include "platform/bench_host.h"

namespace {

constexpr int kUnits = 10;
constexpr int kResultsPerLog = 2000;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// Resident memory of this process, from /proc/self/status.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib * 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

struct MemoSize {
    size_t lines = 0;
    size_t textBytes = 0;   // the characters of every line
    size_t footprint = 0;   // what the lines take in memory: the vector's used part, the strings' heap blocks
};

MemoSize MeasureMemo(const quilor::Bench& bench) {
    MemoSize m;
    m.lines = bench.InfoMemo.size();
    // The vector's slots beyond its size are reserved but never written, so not resident.
    m.footprint = bench.InfoMemo.size() * sizeof(std::string);
    for (const std::string& line : bench.InfoMemo) {
        m.textBytes += line.size();
        // A long string has a heap block of capacity + 1 bytes, rounded to 16 with 8 of overhead.
        if (line.capacity() > 15) m.footprint += (line.capacity() + 1 + 8 + 15) / 16 * 16;
    }
    return m;
}

template <typename Done>
bool RunUntil(Done done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
    check.start();
    return done() || loop.exec() == 0;
}

void PrintMemory(const char* when, const quilor::Bench& bench) {
    const MemoSize memo = MeasureMemo(bench);
    const double rss = ResidentBytes();
    std::printf("%-28s RSS %7.1f MiB, heap %7.1f MiB, memo %8zu lines %7.1f MiB text %7.1f MiB in memory, "
                "RSS outside the memo %6.1f MiB\n",
                when, MiB(rss), MiB(HeapInUse()), memo.lines, MiB(static_cast<double>(memo.textBytes)),
                MiB(static_cast<double>(memo.footprint)), MiB(rss - static_cast<double>(memo.footprint)));
    std::fflush(stdout);
}

}  // namespace

int RunWeekBench(int argc, char** argv);

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "week" || std::string(argv[1]) == "yield")) return RunWeekBench(argc, argv);
    QCoreApplication app(argc, argv);
    const int results = argc > 1 ? std::max(kUnits, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 200;
    const int perUnit = (results + kUnits - 1) / kUnits;

    QTemporaryDir dir;
    QStringList simArgs{"--units", QString::number(kUnits), "--dir", dir.path(), "--pace"};
    for (int u = 1; u <= kUnits; ++u)
        simArgs << "--standalone" << QString("%1:%2:%3:fast").arg(u).arg(perUnit).arg(perUnit / 50);
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QUILOR_SIM_EXE, simArgs);
    if (!sim.waitForStarted(5000)) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    QElapsedTimer wait;
    wait.start();
    while (!QDir(dir.path()).exists("ConfigQlg.ini") && wait.elapsed() < 10000) sim.waitForReadyRead(100);
    sim.readAllStandardOutput();

    quilor::bench::SilentOperator op(false);
    quilor::BenchHost host(op);
    quilor::Bench& bench = host.bench();
    host.setAppDir(dir.path());
    PrintMemory("before the start-up", bench);
    host.startUp({});
    // As the program does: every result becomes a row of the records file in the program folder.
    host.startRecords("soak", quilor::ServerSettings{});

    // The program's images in use: an ARM-class chip chosen and every byte of the 1 MiB main image written.
    quilor::ApplyChip(bench, *quilor::FindSeriesOfChip("SH32F205P"), "SH32F205P");
    for (size_t i = 0; i < bench.img.MainBuffer.size(); ++i)
        bench.img.MainBuffer[i] = static_cast<uint8_t>((i * 131 + 7) | 1);
    std::printf("chip %s, ROM %u bytes, main image %zu bytes\n", bench.ChipName.c_str(),
                static_cast<unsigned>(bench.chip.d.romSize), bench.img.MainBuffer.size());

    // Every received chunk goes through here: a chunk whose handling wrote the periodic log is
    // timed (the log write plus the few frames that came with it).
    std::vector<double> logWriteMs;
    host.ports().onData = [&](int ch, const uint8_t* data, size_t n) {
        const uint32_t before = bench.ResultsSinceSave;
        QElapsedTimer t;
        t.start();
        quilor::OnReceiveData(bench, ch, data, n);
        if (bench.ResultsSinceSave < before) logWriteMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    };

    // The start of the shift: the units begin their cycles 0.3 s after they have been found.
    PrintMemory("start of the shift", bench);
    const double rssStart = ResidentBytes();
    const MemoSize memoStart = MeasureMemo(bench);
    const double cpu0 = ThreadCpuSeconds();
    QElapsedTimer shift;
    shift.start();
    host.startTimers();
    if (!RunUntil([&] { return !bench.Timer2Enabled; }, 15000) || bench.FoundCount != kUnits) {
        std::fprintf(stderr, "not every unit answered (%d found)\n", bench.FoundCount);
        return 1;
    }

    // The shift.
    std::printf("\nshift: %d units, %d results back to back, periodic log every %d\n", kUnits, perUnit * kUnits,
                kResultsPerLog);
    std::printf("%8s %10s %12s %10s %10s %12s %10s\n", "results", "wall s", "cpu us/res", "RSS MiB", "heap MiB",
                "memo MiB", "log ms");
    const int total = perUnit * kUnits;
    auto counted = [&] { return bench.TotalOk + bench.TotalNg; };
    double cpuMark = cpu0;
    int mark = 0;
    size_t logsShown = 0;
    while (counted() < total) {
        const int next = std::min(total, mark + kResultsPerLog);
        if (!RunUntil([&] { return counted() >= next; }, 120000)) {
            std::fprintf(stderr, "the shift stalled at %d results\n", counted());
            return 1;
        }
        const double cpu = ThreadCpuSeconds();
        const int done = counted();
        const MemoSize memo = MeasureMemo(bench);
        std::string logs;
        for (; logsShown < logWriteMs.size(); ++logsShown) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%.1f", logs.empty() ? "" : ",", logWriteMs[logsShown]);
            logs += text;
        }
        std::printf("%8d %10.1f %12.1f %10.1f %10.1f %12.1f %10s\n", done, shift.elapsed() / 1000.0,
                    (cpu - cpuMark) * 1e6 / std::max(1, done - mark), MiB(ResidentBytes()), MiB(HeapInUse()),
                    MiB(static_cast<double>(memo.footprint)), logs.c_str());
        std::fflush(stdout);
        cpuMark = cpu;
        mark = done;
    }
    const double shiftCpu = ThreadCpuSeconds() - cpu0;
    const double rssEnd = ResidentBytes();
    const MemoSize memoEnd = MeasureMemo(bench);
    std::printf("\nshift done: %d results (OK %d, NG %d) in %.1f s wall, host CPU %.1f us a result\n", counted(),
                bench.TotalOk, bench.TotalNg, shift.elapsed() / 1000.0, shiftCpu * 1e6 / counted());
    double maxLog = 0;
    double sumLog = 0;
    for (double ms : logWriteMs) {
        maxLog = std::max(maxLog, ms);
        sumLog += ms;
    }
    std::printf("periodic logs: %zu written, %.1f ms on average, longest %.1f ms (the last wrote %.1f MiB)\n",
                logWriteMs.size(), logWriteMs.empty() ? 0.0 : sumLog / logWriteMs.size(), maxLog,
                MiB(static_cast<double>(memoEnd.textBytes + 2 * memoEnd.lines)));
    PrintMemory("end of the shift", bench);
    std::printf("records file %.1f MiB\n", MiB(static_cast<double>(QFileInfo(dir.path() + "/results.sqlite").size())));
    std::printf("RSS grew %.1f MiB, the memo's footprint %.1f MiB: growth outside the memo %.1f MiB\n",
                MiB(rssEnd - rssStart), MiB(static_cast<double>(memoEnd.footprint - memoStart.footprint)),
                MiB(rssEnd - rssStart - static_cast<double>(memoEnd.footprint - memoStart.footprint)));

    // Automatic runs in a row on the same units: 16 KiB on an SH79F161 (an 8051-class chip needs
    // no flash driver); the 1 MiB images stay allocated and touched.
    if (runs > 0) {
        quilor::bench::LoadPatternImage(bench, "SH79F161", 16384);
        auto allIdle = [&] {
            for (int ch = 0; ch < kUnits; ++ch)
                if (bench.ct.Busy[ch]) return false;
            return true;
        };
        const double rssRunsStart = ResidentBytes();
        const MemoSize memoRunsStart = MeasureMemo(bench);
        const double cpuRuns0 = ThreadCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        int failed = 0;
        for (int run = 1; run <= runs; ++run) {
            quilor::AutoSpdBtnClick(bench);
            if (!RunUntil(allIdle, 60000)) {
                std::fprintf(stderr, "automatic run %d did not end\n", run);
                return 1;
            }
            for (int ch = 0; ch < kUnits; ++ch)
                if (bench.gauges[ch].colour == quilor::GaugeColour::Red) ++failed;
            if (run % 50 == 0) {
                char when[64];
                std::snprintf(when, sizeof when, "after %d automatic runs", run);
                PrintMemory(when, bench);
            }
        }
        const double rssRunsEnd = ResidentBytes();
        const MemoSize memoRunsEnd = MeasureMemo(bench);
        std::printf("\n%d automatic runs on %d units: %.1f s wall (%.2f s a run), host CPU %.1f ms a run, "
                    "%d channel runs failed\n",
                    runs, kUnits, timer.elapsed() / 1000.0, timer.elapsed() / 1000.0 / runs,
                    (ThreadCpuSeconds() - cpuRuns0) * 1e3 / runs, failed);
        std::printf("RSS grew %.1f MiB, the memo's footprint %.1f MiB: growth outside the memo %.1f MiB\n",
                    MiB(rssRunsEnd - rssRunsStart),
                    MiB(static_cast<double>(memoRunsEnd.footprint - memoRunsStart.footprint)),
                    MiB(rssRunsEnd - rssRunsStart -
                        static_cast<double>(memoRunsEnd.footprint - memoRunsStart.footprint)));
        if (failed > 0) return 1;
    }
    host.shutDown();  // closes the ports and writes the closing log of the whole memo
    sim.terminate();
    sim.waitForFinished(5000);
    return 0;
}
