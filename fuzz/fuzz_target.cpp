// One libFuzzer target: QUILOR_FUZZ_TARGET names the entry (see entries.h) it feeds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const quilor::fuzz::Target* target = [] {
        const quilor::fuzz::Target* t = quilor::fuzz::FindTarget(QUILOR_FUZZ_TARGET);
        if (t == nullptr) {
            std::fprintf(stderr, "no fuzz entry named %s\n", QUILOR_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    target->entry(data, size);
    return 0;
}
