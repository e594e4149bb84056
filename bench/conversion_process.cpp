// A file conversion as a whole process against srec_cat: a 256 KiB Intel HEX file is converted to
// S-records by `quilor200 --headless --chip SH32F205P --load in.hex --save out.s28` and by
// `srec_cat in.hex -intel -o out.s28 -motorola -address-length=3`, each started as its own process
// (start-up, loading of the libraries, the conversion, exit), best and median of several rounds.
// The two outputs must hold the same data records.
//
// Usage: bench_conversion_process [rounds] [program]   (default 15 rounds, the quilor200 built
// with this benchmark; another program, e.g. an older build, can be timed the same way)
#include <fcntl.h>
#include <spawn.h>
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

// Runs a program with its output sent to /dev/null; the wall-clock milliseconds, or -1 on failure.
double TimeProcess(const std::vector<std::string>& argv) {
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
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> ms = Clock::now() - t0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms.count() : -1;
}

struct Figures {
    double best = 1e30;
    double median = 0;
};

Figures Rounds(int rounds, const std::vector<std::string>& argv) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double ms = TimeProcess(argv);
        if (ms < 0) {
            std::fprintf(stderr, "failed: %s\n", argv[0].c_str());
            std::exit(1);
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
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
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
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

    const Figures quilor = Rounds(rounds, {program, "--headless", "--app-dir", (dir / "app").string(),
                                           "--chip", "SH32F205P", "--load", input, "--save", ours});
    const Figures cat =
        Rounds(rounds, {"srec_cat", input, "-intel", "-o", theirs, "-motorola", "-address-length=3"});
    const std::vector<std::string> a = DataRecords(ours), b = DataRecords(theirs);
    if (a.empty() || a != b) {
        std::fprintf(stderr, "the two conversions differ (%zu and %zu data records)\n", a.size(), b.size());
        return 1;
    }

    std::printf("input: %s, %llu bytes (256 KiB of data), %d rounds each, %zu S2 records alike\n",
                input.c_str(), static_cast<unsigned long long>(std::filesystem::file_size(input)), rounds,
                a.size());
    std::printf("%-44s %9s %9s\n", "whole process", "best ms", "median ms");
    std::printf("%-44s %9.1f %9.1f\n", "quilor200 --load in.hex --save out.s28", quilor.best, quilor.median);
    std::printf("%-44s %9.1f %9.1f\n", "srec_cat in.hex -intel -o out.s28 -motorola", cat.best, cat.median);
    std::printf("srec_cat / quilor200: best %.2fx, median %.2fx\n", cat.best / quilor.best,
                cat.median / quilor.median);

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
