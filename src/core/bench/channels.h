// The channel primitives every module stands on: arming a channel for a command and ending its
// operation, the Yes/Abort box that holds every channel, and a channel's packets (sending one,
// decoding a received frame, throwing the received bytes away).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

/// Arms channel `ch` for a command: not-yet-moved blocks, a fresh time-out, busy, the bar.
void StartChannelOperation(Bench& bench, uint16_t max, bool timed, int ch);
/// Ends the operation of channel `ch`: red bar when `failed`, else blue; state StateFinished.
void FinishChannel(Bench& bench, bool failed, int ch);
/// Asks Yes/Abort in a box that holds every channel until it is answered, as a modal box on the
/// one thread of the design does: ticks that arrive meanwhile count no time-out.
bool AskYesAbortHoldingChannels(Bench& bench, const std::string& text);
/// True when a command the operator starts may start on channel `ch` (Bench::OfferedChannels).
bool ChannelOffered(const Bench& bench, int ch);

/// Decodes the frame in the channel's FrameBuffer into its PacketBuffer. Returns false when the
/// frame is unusable (dropped) or was a unit's status report (shown and counted here).
bool DecodeChannelFrame(Bench& bench, size_t frameLength, int ch);
/// Throws away the received bytes of a channel, including a partial frame.
void ClearReceiveBuffer(Bench& bench, int ch);
/// Frames the packet of L data bytes standing in the channel's PacketBuffer (its checksum is
/// written at 8 + L) and sends it.
void SendPacket(Bench& bench, int ch, uint16_t L);

}  // namespace quilor
