// Arming and ending channel operations, the time-out handling and the two timers: the 10 ms tick
// (timed bars, time-outs, probe schedule, unattended close) and the 1 s tick (start-up search,
// unattended download, re-search after firmware upgrades).
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

/// The unattended download's result in the program folder: "Download Success" once every unit
/// has the job (with OFF). Deleted at every start of the program.
inline constexpr const char* kDownloadResultFile = "ResDW.Txt";

/// Arms channel `ch` for a command: not-yet-moved blocks, a fresh time-out, busy, the bar.
void StartChannelOperation(Bench& bench, uint16_t max, bool timed, int ch);
/// Ends the operation of channel `ch`: red bar when `failed`, else blue; state StateFinished.
void FinishChannel(Bench& bench, bool failed, int ch);
/// A busy channel's Watchdog ran out.
void HandleTimeout(Bench& bench, int ch);
/// Timer1 (10 ms); does nothing while a box holds the channels.
void Timer1Timer(Bench& bench);
/// Timer2 (1 s); once the timer is disabled, only the re-search after firmware upgrades remains.
/// Does nothing while a box holds the channels.
void Timer2Timer(Bench& bench);
/// Asks Yes/Abort in a box that holds every channel until it is answered, as a modal box on the
/// one thread of the design does: ticks that arrive meanwhile count no time-out.
bool AskYesAbortHoldingChannels(Bench& bench, const std::string& text);

}  // namespace quilor
