// The receive path of every channel: bytes from the port are cut into frames and handed to the
// identification (not yet connected) or the reply dispatch (connected); and the common tail of
// every packet builder.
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
/// Decodes the frame in the channel's FrameBuffer into its PacketBuffer. Returns false when the
/// frame is unusable (dropped) or was a unit's status report (shown and counted here).
bool DecodeChannelFrame(Bench& bench, size_t frameLength, int ch);
/// Throws away the received bytes of a channel, including a partial frame.
void ClearReceiveBuffer(Bench& bench, int ch);
/// Frames the packet of L data bytes standing in the channel's PacketBuffer (its checksum is
/// written at 8 + L) and sends it.
void SendPacket(Bench& bench, int ch, uint16_t L);

}  // namespace quilor
