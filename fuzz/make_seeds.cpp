// quilor-fuzz-seeds DIR [TARGET...]: writes the seeds of every fuzz target (or of those named)
// into DIR/<target>/seed-NNN.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/entries.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [TARGET...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int written = 0;
    for (const quilor::fuzz::Target& t : quilor::fuzz::Targets()) {
        // With only DIR given, argc is 2 and each target starts out wanted; otherwise a target is
        // taken only when one of the arguments equals its name exactly.
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i) wanted = wanted || std::string(argv[i]) == t.name;
        if (!wanted) continue;
        const std::filesystem::path sub = dir / t.name;
        std::filesystem::create_directories(sub);
        // The numbering starts again at seed-000 in each target's folder. A second run overwrites
        // files of the same number, but leaves higher-numbered files from an earlier, longer set
        // in place.
        int n = 0;
        for (const auto& seed : quilor::fuzz::Seeds(t.name)) {
            char name[32];
            std::snprintf(name, sizeof name, "seed-%03d", n++);
            std::ofstream out(sub / name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
            // A failed open also sets the stream's fail state, so this one test covers both
            // opening and writing.
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", (sub / name).c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d seeds written to %s\n", written, dir.c_str());
    return 0;
}
