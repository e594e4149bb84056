// The operator of the console front end: memo lines go to standard output as they are added,
// message boxes become lines, a gauge becomes a compact progress line, and prompts are answered
// by the command line's choice.
#pragma once

#include <array>

#include "core/bench/interfaces.h"

namespace quilor {

struct Bench;

class HeadlessOperator : public Operator {
public:
    explicit HeadlessOperator(bool answerYes) : answerYes_(answerYes) {}
    void attach(const Bench* bench) { bench_ = bench; }

    void memoLineAdded(const std::string& line) override;
    void memoCleared() override {}
    void gaugeChanged(int ch) override;
    void infoBox(const std::string& text) override;
    void errorBox(const std::string& text) override;
    bool askYesAbort(const std::string& text) override;
    bool askOkAbort(const std::string& text) override;
    void statusPanel(int panel, const std::string& text) override {}
    void infoPanel(const std::string& caption) override {}
    void viewChanged(View view) override {}
    void closeRequested() override { closeRequested_ = true; }

    bool wasCloseRequested() const { return closeRequested_; }

private:
    struct Shown {
        int tenth = -1;
        int colour = -1;
        int maximum = -1;
    };
    const Bench* bench_ = nullptr;
    bool answerYes_;
    bool closeRequested_ = false;
    std::array<Shown, 10> shown_{};
};

}  // namespace quilor
