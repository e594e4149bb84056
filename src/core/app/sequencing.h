// Arming and ending channel operations, the time-out handling and the two timers: the 10 ms tick
// (timed bars, time-outs, probe schedule, unattended close) and the 1 s tick (start-up search,
// unattended download, re-search after firmware upgrades).
#pragma once

#include <cstdint>

namespace quilor {

struct Bench;

/// Arms channel `ch` for a command: not-yet-moved blocks, a fresh time-out, busy, the bar.
void StartChannelOperation(Bench& bench, uint16_t max, bool timed, int ch);
/// Ends the operation of channel `ch`: red bar when `failed`, else blue; state StateFinished.
void FinishChannel(Bench& bench, bool failed, int ch);
/// A busy channel's Watchdog ran out.
void HandleTimeout(Bench& bench, int ch);
/// Timer1 (10 ms).
void Timer1Timer(Bench& bench);
/// Timer2 (1 s); once the timer is disabled, only the re-search after firmware upgrades remains.
void Timer2Timer(Bench& bench);

}  // namespace quilor
