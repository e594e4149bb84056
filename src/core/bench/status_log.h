// Status memo lines, progress bars, unit result codes, status reports of units working alone,
// result tallies and the log files that preserve the memo.
#pragma once

#include <cstdint>
#include <string>

#include "core/bench/bench.h"

namespace quilor {

/// Appends a line as it is, without time stamp.
void AddPlainLine(Bench& bench, const std::string& text);
/// Appends "> " + long time + " " + text.
void AddInfoLine(Bench& bench, const std::string& text);
/// Appends "> " + long time + " C" + (ch + 1) + " " + text.
void ChannelLog(Bench& bench, const std::string& text, int ch);
/// "Clear Information": empties the memo; the closing log starts after the lines so far.
void ClearInformation(Bench& bench);

/// Gauge setters behave as the window's progress bar: the position is clamped to 0..maximum,
/// and lowering the maximum below the position lowers the position.
void SetGaugePosition(Bench& bench, int ch, int position);
void SetGaugeMaximum(Bench& bench, int ch, int maximum);
void SetGaugeColour(Bench& bench, int ch, GaugeColour colour);
void SetGaugeFull(Bench& bench, int ch);

/// The message of a unit result code ("操作成功！" for 0 and 6).
std::string ResultText(uint8_t code);
/// ResultText in the chosen language, for the memo (the records keep the design's text).
std::string ShownResultText(const Bench& bench, uint8_t code);
/// Ends a channel's operation with a unit result code: not busy, full bar, blue or red, message.
void ReportResult(Bench& bench, uint8_t code, int ch);
/// Shows and counts the status report in the channel's PacketBuffer (dropped when its check byte
/// is wrong or its stage unknown).
void HandleStatusReport(Bench& bench, int ch);
/// Adds the totals line; every 2000 results saves the periodic log in AppDir: the memo's lines
/// since the previous periodic log, whose name its first line gives. A failed save is reported
/// once (memo line, error box) until one succeeds, and tried again at every further result: the
/// count starts again only once the log is saved.
void AddTotalsLine(Bench& bench);
/// Writes the closing log as the log configuration says (called when the main window closes): the
/// memo's lines since the last clearing, copied from the session log. The system-named log
/// ("Log/SHX_" + date + "_" + time) never replaces one: a name taken gets "_2", "_3"....
/// "生成新的文件" keeps an earlier file of the same name under its time stamp; every failure adds a
/// memo line naming the file and shows an error box. True when the log was written or none is due.
bool WriteClosingLog(Bench& bench);

/// "SHx_" / "SHX_" + date + "_" + time with "-", "/" and ":" replaced by "_".
std::string LogFileStem(Bench& bench, const char* prefix);
/// Saves the memo's lines since the last clearing (CR LF line ends, from the session log) to `path`
/// through a temporary file renamed over it, so an earlier file is only replaced by a complete one;
/// false on failure.
bool SaveMemoToFile(Bench& bench, const std::string& path);

}  // namespace quilor
