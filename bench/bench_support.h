// Stand-ins for the program's interfaces shared by the benchmarks: an operator that shows
// nothing (but file errors) and answers every prompt alike, a fixed clock, counting random numbers.
#pragma once

#include <cstdio>
#include <string>

#include "core/bench/bench.h"
#include "core/bench/interfaces.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"

namespace quilor::bench {

class SilentOperator : public Operator {
public:
    explicit SilentOperator(bool answer = true) : answer_(answer) {}
    void memoLineAdded(const std::string&) override {}
    void memoCleared() override {}
    void gaugeChanged(int) override {}
    void infoBox(const std::string&) override {}
    void errorBox(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    bool askYesAbort(const std::string&) override { return answer_; }
    bool askOkAbort(const std::string&) override {
        ++lineErrors;
        return answer_;
    }
    void statusPanel(int, const std::string&) override {}
    void infoPanel(const std::string&) override {}
    void viewChanged(View) override {}
    void closeRequested() override {}
    int lineErrors = 0;

private:
    bool answer_;
};

class FixedClock : public Clock {
public:
    std::string longTime() override { return "12:00:00"; }
    std::string shortDate() override { return "2026/01/01"; }
    std::string fileStamp(const std::string&) override { return "2026_01_01_12_00_00"; }
};

class CountingRandom : public Random {
public:
    uint32_t below(uint32_t limit) override { return limit ? (n++ % limit) : 0; }
    uint32_t n = 0;
};

// Chooses `chip` and loads `bytes` of a pattern with no blank byte as its main image, with the
// checksums a loaded file gets.
inline void LoadPatternImage(Bench& bench, const char* chip, size_t bytes) {
    ApplyChip(bench, *FindSeriesOfChip(chip), chip);
    for (size_t i = 0; i < bytes; ++i) bench.img.MainBuffer[i] = static_cast<uint8_t>((i * 131 + 7) | 1);
    ComputeActualDataSize(bench);
    ComputeMainChecksums(bench, 0, bench.img.ActualDataSize - 1);
    bench.ImageLoaded = true;
}

}  // namespace quilor::bench
