// The continuations of the link's steps: each reply of a download, blank check, erase,
// programming, EEP write, verification, user block write or read goes on to the step's next packet,
// the next step of the chain or the step's end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilor {

struct Bench;

/// Runs the continuation of the channel's step with the reply status `s`. In a state that is no
/// step (idle, finished) the packet is a unit's status report.
void ContinueStep(Bench& bench, uint8_t s, int ch);

}  // namespace quilor
