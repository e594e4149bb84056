// Console operator.
#include "app/headless_operator.h"

#include <cstdio>

#include "core/bench/bench.h"
#include "platform/translations.h"

namespace quilor {

namespace {
void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
// A box of several lines: every line carries the box's tag, so that each reads as part of it.
void PrintBox(const std::string& tag, const std::string& text) {
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        Print(tag + text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) return;
        from = end + 1;
    }
}
}  // namespace

void HeadlessOperator::memoLineAdded(const std::string& line) { Print(line); }

void HeadlessOperator::gaugeChanged(int ch) {
    if (!bench_ || ch < 0 || ch >= 10) return;
    const Gauge& g = bench_->gauges[ch];
    const int tenth = g.maximum > 0 ? g.position * 10 / g.maximum : 0;
    const int colour = g.colour == GaugeColour::Red ? 1 : 0;
    Shown& s = shown_[ch];
    // One line per tenth of the bar, and whenever the colour or the length of the bar changes.
    if (tenth == s.tenth && colour == s.colour && g.maximum == s.maximum) return;
    s = {tenth, colour, g.maximum};
    std::string bar(10, '.');
    for (int i = 0; i < tenth && i < 10; ++i) bar[i] = '#';
    Print("[gauge C" + std::to_string(ch + 1) + "] " + bar + " " + std::to_string(g.position) + "/" +
          std::to_string(g.maximum) + (colour ? " red" : " blue"));
}

void HeadlessOperator::infoBox(const std::string& text) {
    PrintBox("[message] ", TranslateCoreError(QString::fromStdString(text)).toStdString());
}

void HeadlessOperator::errorBox(const std::string& text) {
    PrintBox("[error] ", TranslateCoreError(QString::fromStdString(text)).toStdString());
}

bool HeadlessOperator::askYesAbort(const std::string& text) {
    Print("[prompt] " + text + (answerYes_ ? " -> Yes" : " -> Abort"));
    return answerYes_;
}

bool HeadlessOperator::askOkAbort(const std::string& text) {
    Print("[prompt] " + TranslateCoreError(QString::fromStdString(text)).toStdString() + (answerYes_ ? " -> OK" : " -> Abort"));
    return answerYes_;
}

}  // namespace quilor
