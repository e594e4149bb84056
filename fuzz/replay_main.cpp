// quilor-fuzz-replay [-v] TARGET PATH...: runs every file named, and every file in every folder
// named, through the target's entry as its fuzzer does (the empty input first, one harness, put
// back after each input), and prints how many inputs ran and how many the program took as valid; -v also prints each
// input's answer and time. fuzz/coverage.sh replays the kept corpus with it; it also reproduces a
// fuzzer's finding in a build without libFuzzer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/entries.h"

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    if (verbose) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: quilor-fuzz-replay [-v] TARGET FILE-OR-FOLDER...\n");
        return 2;
    }
    const quilor::fuzz::Target* target = quilor::fuzz::FindTarget(argv[1]);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& e : std::filesystem::directory_iterator(argv[i], ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(argv[i], ec)) {
            files.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    // libFuzzer runs the empty input before any other (for the program-folder targets it means a
    // missing file); so does the replay, so that a replay reaches what a fuzzer run reaches.
    target->entry(nullptr, 0);
    int taken = 0;
    for (const auto& f : files) {
        // Read in one piece: byte by byte through a stream iterator, a large input took longer
        // under AddressSanitizer than the entry it was read for.
        std::ifstream in(f, std::ios::binary | std::ios::ate);
        std::vector<uint8_t> input(in ? static_cast<size_t>(in.tellg()) : 0);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
        input.resize(in ? input.size() : static_cast<size_t>(in.gcount()));
        const auto start = std::chrono::steady_clock::now();
        const bool valid = target->entry(input.data(), input.size());
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        if (valid) ++taken;
        if (verbose)
            std::printf("%s: %zu bytes, %s, %lld us\n", f.c_str(), input.size(), valid ? "valid" : "refused",
                        static_cast<long long>(us));
    }
    std::printf("%s: %zu inputs replayed, %d taken as valid\n", target->name, files.size(), taken);
    return 0;
}
