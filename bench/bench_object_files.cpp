// Object-file speed against srec_cat: a 1 MiB Intel HEX file is loaded into the main image and
// written back out as Intel HEX and as S-records; srec_cat does the same two conversions on the
// same file in the same run. Whole-operation wall-clock timing, best of several rounds.
//
// Usage: bench_object_files [rounds]   (default 7)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/bench/bench.h"
#include "core/images/object_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lets a Bench be built without hardware: opening and sending report failure and closing does
// nothing, so the timed file routines are the only work done.
class NullPorts : public quilor::SerialPorts {
public:
    bool open(int, const std::string&, std::string&) override { return false; }
    void close(int) override {}
    bool isOpen(int) const override { return false; }
    bool send(int, const uint8_t*, size_t) override { return false; }
};


// Keeps the shortest round, since other load on the machine can only lengthen one: rounds of 12,
// 10 and 15 ms give 10. With zero rounds it would return the 1e30 start value.
double Best(int rounds, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        run();
        const std::chrono::duration<double, std::milli> ms = Clock::now() - t0;
        best = std::min(best, ms.count());
    }
    return best;
}

// Ends the whole benchmark when a command fails, so a conversion that broke off early never enters
// the figures as a fast one.
void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 and is raised to 1, so Best has at least one round to
    // measure.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (std::system("srec_cat -VERSion > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "srec_cat (Debian package srecord) is needed for the comparison\n");
        return 1;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("bench_object_files_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "in.hex").string();
    const std::string ourHex = (dir / "ours.hex").string();
    const std::string ourSrec = (dir / "ours.s28").string();
    const std::string catHex = (dir / "cat.hex").string();
    const std::string catSrec = (dir / "cat.s28").string();

    NullPorts ports;
    quilor::bench::SilentOperator op;
    quilor::bench::FixedClock clock;
    quilor::bench::CountingRandom random;
    auto bench = std::make_unique<quilor::Bench>(ports, op, clock, random);
    auto& main = bench->img.MainBuffer;
    const quilor::ImageRef image{main.data(), main.size()};

    // The input: 1 MiB of random bytes as Intel HEX.
    std::mt19937 gen(12345);
    // The fixed seed gives the same bytes on every run; the cast keeps the low eight bits of each
    // 32-bit number.
    for (size_t i = 0; i < 0x100000; ++i) main[i] = static_cast<uint8_t>(gen());
    quilor::WriteIntelHexFile(input, image, 0, 0xFFFFF);
    const auto inputBytes = std::filesystem::file_size(input);

    uint32_t checksum = 0, highest = 0, lowest = 0;
    // Shared by the plain load and both conversions. highest and lowest stay set after the
    // timings, for the check further down.
    auto load = [&] {
        checksum = 0;
        quilor::ReadIntelHexFile(op, input, image, checksum, highest, lowest);
    };
    const double tLoad = Best(rounds, load);

    // The whole main load routine (blank fill, read, size, checksums, views) for a 1 MiB ARM-class chip.
    auto& chip = bench->chip.d;
    // The size is set in three forms that must agree: romSize 0x100000 bytes, 1024 KiB, and a last
    // address of 0xFFFFF.
    chip.familyCode = 0xA1;
    chip.isArm = true;
    chip.romSize = 0x100000;
    chip.eepSize = 4096;
    chip.customerBlockSize = 1024;
    chip.customerTransferSize = 1024;
    bench->chip.RomSizeKiB = 1024;
    bench->img.TargetEndAddress = chip.romSize - 1;
    bench->ChipSelected = true;
    const double tMainLoad = Best(rounds, [&] { quilor::LoadMainObjectFile(*bench, input); });
    // Loads again in every round because srec_cat also reads its input each time. The srec_cat
    // figures include starting a shell and a process, while this side runs in process.
    const double tOursHex = Best(rounds, [&] {
        load();
        quilor::WriteIntelHexFile(ourHex, image, 0, 0xFFFFF);
    });
    const double tOursSrec = Best(rounds, [&] {
        load();
        quilor::WriteSRecordFile(ourSrec, image, 0, 0xFFFFF);
    });
    const double tCatHex = Best(rounds, [&] { Run("srec_cat " + input + " -intel -o " + catHex + " -intel"); });
    const double tCatSrec = Best(rounds, [&] {
        // Three address bytes select S2 records; the top address 0xFFFFF does not fit the two
        // bytes of S1.
        Run("srec_cat " + input + " -intel -o " + catSrec + " -motorola -address-length=3");
    });
    // lineErrors adds up the askOkAbort prompts of all the loads above, so one bad line in any
    // round discards the results.
    if (op.lineErrors != 0 || highest != 0xFFFFF || lowest != 0 || bench->img.FileEndAddress != 0xFFFFF) {
        std::fprintf(stderr, "the input did not load cleanly\n");
        return 1;
    }

    std::printf("input: %s, %llu bytes (1 MiB of data), best of %d rounds\n", input.c_str(),
                static_cast<unsigned long long>(inputBytes), rounds);
    std::printf("%-34s %10s %10s %8s\n", "operation", "ours ms", "srec_cat", "ratio");
    std::printf("%-34s %10.2f %10s %8s\n", "load HEX into the main image", tLoad, "-", "-");
    std::printf("%-34s %10.2f %10s %8s\n", "main load routine (1 MiB chip)", tMainLoad, "-", "-");
    // The ratio is srec_cat's time over ours: 30 ms against 10 ms prints 3.0x, and above 1 means
    // ours is faster.
    std::printf("%-34s %10.2f %10.2f %7.1fx\n", "HEX -> HEX (load + write)", tOursHex, tCatHex, tCatHex / tOursHex);
    std::printf("%-34s %10.2f %10.2f %7.1fx\n", "HEX -> S-records (load + write)", tOursSrec, tCatSrec,
                tCatSrec / tOursSrec);

    // With an error code, a failed removal does not throw after the results are printed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
