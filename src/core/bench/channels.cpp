// Channel arming and ending, and the packets of a channel.
#include "core/bench/channels.h"

#include "core/bench/bench.h"
#include "core/bench/result_records.h"
#include "core/bench/status_log.h"
#include "core/wire/checksums.h"
#include "core/wire/frame_codec.h"

namespace quilor {

// ChannelState must already hold the command's number, because the record's operation is derived
// from it here.
void StartChannelOperation(Bench& bench, uint16_t max, bool timed, int ch) {
    ChannelTable& ct = bench.ct;
    BeginChannelRecord(bench, ch, OperationOfState(ct.ChannelState[ch]));
    ct.BlockDone[ch] = 0;
    ct.Watchdog[ch] = 600;
    ct.Busy[ch] = 1;
    ct.RetryUsed[ch] = 0;
    if (timed) {
        ct.TimedGauge[ch] = 1;
        SetGaugePosition(bench, ch, 50);
    } else {
        ct.TimedGauge[ch] = 0;
        // Only a block-counted command sets BlockTotal; a timed one leaves the previous command's
        // total standing.
        ct.BlockTotal[ch] = max;
        SetGaugePosition(bench, ch, 4);
    }
    SetGaugeMaximum(bench, ch, max);
    SetGaugeColour(bench, ch, GaugeColour::Blue);
}

void FinishChannel(Bench& bench, bool failed, int ch) {
    bench.ct.Busy[ch] = 0;
    bench.ct.RetryUsed[ch] = 0;
    SetGaugeColour(bench, ch, failed ? GaugeColour::Red : GaugeColour::Blue);
    SetGaugeFull(bench, ch);
    bench.ct.ChannelState[ch] = state::StateFinished;
    // A failure is recorded under the status byte of the unit's last reply, a success always under
    // 0.
    const uint8_t code = failed ? bench.records[ch].lastStatus : 0;
    EndChannelRecord(bench, ch, code, ResultText(code), !failed);
}

void CutOffChannel(Bench& bench, int ch, const std::string& line) {
    ChannelLog(bench, line, ch);
    // Ends the record before FinishChannel does, since that call passes the last reply's status as
    // the code instead of kResultCutOff.
    EndChannelRecord(bench, ch, kResultCutOff, kCutOffResultText, false);
    FinishChannel(bench, true, ch);
}

bool AskYesAbortHoldingChannels(Bench& bench, const std::string& text) {
    // The destructor lowers the count on every way out, an exception included; a count rather than
    // a flag lets boxes overlap.
    struct Hold {
        explicit Hold(Bench& b) : bench(b) { ++bench.ChannelsHeld; }
        ~Hold() { --bench.ChannelsHeld; }
        Bench& bench;
    } hold(bench);
    return bench.op.askYesAbort(text);
}

bool ChannelOffered(const Bench& bench, int ch) {
    // The range test comes first because shifting by a negative or too large count is undefined.
    // With 0x3FF, channels 0 to 9 pass and 10 to 15 do not.
    return ch >= 0 && ch < 16 && ((bench.OfferedChannels >> ch) & 1) != 0;
}

bool DecodeChannelFrame(Bench& bench, size_t frameLength, int ch) {
    ChannelTable& ct = bench.ct;
    uint8_t* body = ct.PacketBuffer[ch].data();
    size_t n = 0;
    if (DecodeFrame(ct.FrameBuffer[ch].data(), frameLength, body, kPacketBufferSize, n) != kDecodeOk) return false;
    ct.PacketLength[ch] = static_cast<uint16_t>(n);
    // A status report is used up here, so the caller never takes it for the reply to its command.
    // It has already replaced the previous contents of PacketBuffer and PacketLength.
    if (body[0] == 0xFD) {
        HandleStatusReport(bench, ch);
        return false;
    }
    return true;
}

void ClearReceiveBuffer(Bench& bench, int ch) {
    bench.ct.RxCount[ch] = 0;
    bench.ct.RxDiscarding[ch] = 0;
    bench.ct.RxReset[ch] = 1;
    // The mark survives only while a frame is being handled, to show that handling that its buffer
    // was emptied; otherwise it would linger into the next frame.
    if (!bench.ct.InFrameLoop[ch]) bench.ct.RxReset[ch] = 0;
}

void SendPacket(Bench& bench, int ch, uint16_t L) {
    uint8_t* body = bench.ct.PacketBuffer[ch].data();
    // Ten bytes come on top of the data, the last two being the checksum, low byte first. For L =
    // 4128, n is 4138 and the checksum stands at 4136 and 4137; the largest L that passes is 8182.
    const size_t n = static_cast<size_t>(L) + 10;
    if (n > kPacketBufferSize) return;  // builders never get here; refuse rather than overrun
    const uint16_t crc = Crc16(body, 0, static_cast<uint32_t>(7 + L));
    body[8 + L] = static_cast<uint8_t>(crc & 0xFF);
    body[9 + L] = static_cast<uint8_t>(crc >> 8);
    const size_t framed = EncodeFrame(body, n, bench.ct.TxBuffer[ch].data());
    bench.ports.send(ch, bench.ct.TxBuffer[ch].data(), framed);
}

}  // namespace quilor
