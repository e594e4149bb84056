// The receive path of every channel: bytes from the port are cut into frames and handed to the
// identification (not yet connected) or the reply dispatch (connected), which hands each reply to
// the module whose step the channel is in. A channel's packets: core/bench/channels.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilor {

struct Bench;

/// A chunk of received bytes on channel `ch` (any length, any split of frames).
void OnReceiveData(Bench& bench, int ch, const uint8_t* data, size_t n);
/// The port of channel `ch` failed (adapter unplugged): close it, the channel is not connected,
/// and a command running on it ends at once, red, with a memo line naming the port.
void OnHangup(Bench& bench, int ch);
/// Handles one complete frame received on a connected channel.
void HandleReply(Bench& bench, size_t frameLength, int ch);
/// Runs the continuation of the channel's state with the reply status `s`: the link's steps, the
/// encrypted download and the programmer names of the jobs, the firmware upgrade; a unit's status
/// report in any other state.
void DispatchReply(Bench& bench, uint8_t s, int ch);

}  // namespace quilor
