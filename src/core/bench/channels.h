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
/// A device search cuts off the command running on channel `ch`: after the memo line `line` it ends
/// as a failed result of its run (kResultCutOff, kCutOffResultText), as a time-out does.
void CutOffChannel(Bench& bench, int ch, const std::string& line);
/// The result text of a command a device search cut off (records and the API; not translated).
inline constexpr const char* kCutOffResultText = "Cut off by a device search";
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
