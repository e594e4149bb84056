// Program start-up and shut-down of the bench.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quilor {

struct Bench;

/// Resets the per-channel table to its start-up values.
void InitChannelTable(Bench& bench);
/// The main window's first showing. `AppDir` must be set; `args` are the command-line arguments
/// after the program name (an optional project file and "OFF").
void FormShow(Bench& bench, const std::vector<std::string>& args);
/// The main window closes: every open port is closed and the closing log written, once
/// (`writeLog` false: a console run that contacted no unit and wrote no file leaves no log).
void FormClose(Bench& bench, bool writeLog = true);
/// "退出": closes every open port and asks the window to close.
void SpdBtnExitClick(Bench& bench);

/// How the progress bars stand under the memo for a channel count.
struct GaugeLayout {
    int shown = 1;                // Gauge1 .. Gauge<shown>
    std::array<int, 10> tops{};   // tops of the shown gauges
    int memoHeight = 448;
};
GaugeLayout GaugeLayoutFor(int channelCount);

}  // namespace quilor
