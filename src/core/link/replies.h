// Reply handling: each complete frame of a connected channel is decoded, checked and handed to
// the continuation of the channel's current step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilor {

struct Bench;

/// Handles one complete frame received on a connected channel.
void HandleReply(Bench& bench, size_t frameLength, int ch);
/// Runs the continuation of the channel's state with the reply status `s`.
void DispatchReply(Bench& bench, uint8_t s, int ch);

}  // namespace quilor
