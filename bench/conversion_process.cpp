// A file conversion as a whole process against srec_cat: a 256 KiB Intel HEX file is converted to
// S-records by `quilor200 --headless --chip SH32F205P --load in.hex --save out.s28` and by
// `srec_cat in.hex -intel -o out.s28 -motorola -address-length=3`, each started as its own process
// (start-up, loading of the libraries, the conversion, exit). The rounds are paired: each round
// runs both, in turns which one goes first, so that the load of a shared machine weighs on both
// alike; the figures are the best and median wall-clock time, the median CPU time (user and
// system, from the process's own accounting) and the median of the rounds' ratios. The two
// outputs must hold the same data records. `quilor200 --version` is timed the same way, for the
// start-up alone.
//
// Usage: bench_conversion_process [rounds] [program]   (default 21 rounds, the quilor200 built
// with this benchmark; another program, e.g. an older build, can be timed the same way)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/bench/bench.h"
#include "core/images/object_files.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class NullPorts : public quilor::SerialPorts {
public:
    bool open(int, const std::string&, std::string&) override { return false; }
    void close(int) override {}
    bool isOpen(int) const override { return false; }
    bool send(int, const uint8_t*, size_t) override { return false; }
};

struct Run {
    double wallMs = -1;  // -1: the program failed
    double cpuMs = 0;
};

// Runs a program with its output sent to /dev/null: its wall-clock and CPU milliseconds.
Run TimeProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> ms = Clock::now() - t0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
    return {ms.count(), cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    std::vector<double> wall, cpu;
    double best() const { return *std::min_element(wall.begin(), wall.end()); }
    double median() const { return Median(wall); }
    double cpuMedian() const { return Median(cpu); }
};

void Add(Figures& f, const Run& run, const std::vector<std::string>& argv) {
    if (run.wallMs < 0) {
        std::fprintf(stderr, "failed: %s\n", argv[0].c_str());
        std::exit(1);
    }
    f.wall.push_back(run.wallMs);
    f.cpu.push_back(run.cpuMs);
}

// Paired rounds of two commands, taking turns to go first; `ratios` gets a / b of each round.
void PairedRounds(int rounds, const std::vector<std::string>& a, const std::vector<std::string>& b, Figures& fa,
                  Figures& fb, std::vector<double>& ratios, std::vector<double>& cpuRatios) {
    for (int i = 0; i < rounds; ++i) {
        Run ra, rb;
        if (i % 2 == 0) {
            ra = TimeProcess(a);
            rb = TimeProcess(b);
        } else {
            rb = TimeProcess(b);
            ra = TimeProcess(a);
        }
        Add(fa, ra, a);
        Add(fb, rb, b);
        ratios.push_back(ra.wallMs / rb.wallMs);
        cpuRatios.push_back(rb.cpuMs > 0 ? ra.cpuMs / rb.cpuMs : 0);
    }
}

// The S2 data records of a file, line ends dropped.
std::vector<std::string> DataRecords(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> records;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("S2", 0) == 0) records.push_back(line);
    }
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string program = argc > 2 ? argv[2] : QUILOR_APP_EXE;
    if (std::system("srec_cat -VERSion > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "srec_cat (Debian package srecord) is needed for the comparison\n");
        return 1;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_conversion_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "app");
    const std::string input = (dir / "in.hex").string();
    const std::string ours = (dir / "ours.s28").string();
    const std::string theirs = (dir / "cat.s28").string();

    // The input: 256 KiB of random bytes as Intel HEX, 32-byte records.
    NullPorts ports;
    quilor::bench::SilentOperator op;
    quilor::bench::FixedClock clock;
    quilor::bench::CountingRandom random;
    auto bench = std::make_unique<quilor::Bench>(ports, op, clock, random);
    auto& main = bench->img.MainBuffer;
    std::mt19937 gen(256);
    for (size_t i = 0; i < 0x40000; ++i) main[i] = static_cast<uint8_t>(gen());
    quilor::WriteIntelHexFile(input, quilor::ImageRef{main.data(), main.size()}, 0, 0x3FFFF);

    const std::vector<std::string> ourCommand{program, "--headless", "--app-dir", (dir / "app").string(),
                                              "--chip", "SH32F205P", "--load", input, "--save", ours};
    const std::vector<std::string> catCommand{"srec_cat", input, "-intel", "-o", theirs, "-motorola",
                                              "-address-length=3"};
    // One round of each first, so that neither pays for a cold page cache.
    TimeProcess(ourCommand);
    TimeProcess(catCommand);
    Figures quilor, cat, version, catAgain;
    std::vector<double> ratios, cpuRatios, versionRatios, versionCpuRatios;
    PairedRounds(rounds, ourCommand, catCommand, quilor, cat, ratios, cpuRatios);
    PairedRounds(rounds, {program, "--version"}, catCommand, version, catAgain, versionRatios, versionCpuRatios);
    const std::vector<std::string> a = DataRecords(ours), b = DataRecords(theirs);
    if (a.empty() || a != b) {
        std::fprintf(stderr, "the two conversions differ (%zu and %zu data records)\n", a.size(), b.size());
        return 1;
    }

    std::printf("input: %s, %llu bytes (256 KiB of data), %d paired rounds, %zu S2 records alike\n",
                input.c_str(), static_cast<unsigned long long>(std::filesystem::file_size(input)), rounds,
                a.size());
    std::printf("%-44s %9s %10s %11s\n", "whole process", "best ms", "median ms", "CPU med ms");
    std::printf("%-44s %9.1f %10.1f %11.1f\n", "quilor200 --load in.hex --save out.s28", quilor.best(),
                quilor.median(), quilor.cpuMedian());
    std::printf("%-44s %9.1f %10.1f %11.1f\n", "srec_cat in.hex -intel -o out.s28 -motorola", cat.best(),
                cat.median(), cat.cpuMedian());
    std::printf("%-44s %9.1f %10.1f %11.1f\n", "quilor200 --version", version.best(), version.median(),
                version.cpuMedian());
    std::printf("quilor200 / srec_cat, median of the paired rounds: wall %.2fx, CPU %.2fx\n", Median(ratios),
                Median(cpuRatios));
    std::printf("quilor200 --version / srec_cat conversion, median of the paired rounds: wall %.2fx, CPU %.2fx\n",
                Median(versionRatios), Median(versionCpuRatios));

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
