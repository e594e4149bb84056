// The time-out handling and the two timers: the 10 ms tick (timed bars, time-outs, probe
// schedule, unattended close) and the 1 s tick (start-up search, unattended download, re-search
// after firmware upgrades). Arming and ending a channel's operation: core/bench/channels.h.
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

/// The unattended download's result in the program folder: "Download Success" once every unit
/// has the job (with OFF). Deleted at every start of the program.
inline constexpr const char* kDownloadResultFile = "ResDW.Txt";

/// A busy channel's Watchdog ran out.
void HandleTimeout(Bench& bench, int ch);
/// Timer1 (10 ms); does nothing while a box holds the channels.
void Timer1Timer(Bench& bench);
/// Timer2 (1 s); once the timer is disabled, only the re-search after firmware upgrades remains.
/// Does nothing while a box holds the channels.
void Timer2Timer(Bench& bench);

}  // namespace quilor
