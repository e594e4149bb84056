// Receive path and packet sending.
#include "core/app/receive.h"

#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/result_records.h"
#include "core/app/sequencing.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/wire/checksums.h"
#include "core/wire/frame_codec.h"
#include "core/link/identify.h"
#include "core/link/replies.h"
#include "core/maint/firmware.h"

namespace quilor {

namespace {

// Handles every complete frame in the channel's RxBuffer and keeps what follows the last one.
// A handler may show a modal box whose event loop delivers more bytes on the same channel: those
// are only appended (the guard below) and picked up by this loop.
void ProcessFrames(Bench& bench, int ch) {
    ChannelTable& ct = bench.ct;
    if (ct.InFrameLoop[ch]) return;
    ct.InFrameLoop[ch] = 1;
    size_t scan = 0;
    for (;;) {
        if (ct.RxReset[ch]) {  // a handler threw the buffer away
            ct.RxReset[ch] = 0;
            scan = 0;
        }
        size_t frameLength = 0;
        if (!ExtractFrameFrom(ct.RxBuffer[ch].data(), ct.RxCount[ch], scan, ct.FrameBuffer[ch].data(),
                              kFrameBufferSize, frameLength))
            break;
        if (ct.Connected[ch])
            HandleReply(bench, frameLength, ch);
        else
            HandleIdentifyReply(bench, frameLength, ch);
    }
    if (ct.RxReset[ch]) {
        ct.RxReset[ch] = 0;
        scan = 0;
    }
    const size_t count = ct.RxCount[ch];
    if (scan > count) scan = count;
    if (scan > 0) std::memmove(ct.RxBuffer[ch].data(), ct.RxBuffer[ch].data() + scan, count - scan);
    ct.RxCount[ch] = static_cast<uint16_t>(count - scan);
    ct.InFrameLoop[ch] = 0;
}

}  // namespace

bool DecodeChannelFrame(Bench& bench, size_t frameLength, int ch) {
    ChannelTable& ct = bench.ct;
    uint8_t* body = ct.PacketBuffer[ch].data();
    size_t n = 0;
    if (DecodeFrame(ct.FrameBuffer[ch].data(), frameLength, body, kPacketBufferSize, n) != kDecodeOk) return false;
    ct.PacketLength[ch] = static_cast<uint16_t>(n);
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
    if (!bench.ct.InFrameLoop[ch]) bench.ct.RxReset[ch] = 0;
}

void OnReceiveData(Bench& bench, int ch, const uint8_t* data, size_t n) {
    if (ch < 0 || ch >= kChannels) return;
    ChannelTable& ct = bench.ct;
    ct.Watchdog[ch] = 1000;
    while (n > 0) {
        if (ct.RxDiscarding[ch]) {
            // The rest of a frame too long for any buffer, up to and including its closing
            // delimiter; dropping it keeps the frames after it in step.
            const auto* end = static_cast<const uint8_t*>(std::memchr(data, kFrameEnd, n));
            if (end == nullptr) return;
            ct.RxDiscarding[ch] = 0;
            n -= static_cast<size_t>(end - data) + 1;
            data = end + 1;
            continue;
        }
        size_t room = kRxBufferSize - ct.RxCount[ch];
        if (room == 0) {
            // Full without a complete frame in it: no frame can be that long, drop the old bytes.
            // Outside a handler the buffer then holds one opened frame: drop the rest of it too.
            const bool openedFrame = !ct.InFrameLoop[ch] && ct.RxBuffer[ch][0] == kFrameEnd;
            ClearReceiveBuffer(bench, ch);
            ct.RxDiscarding[ch] = openedFrame ? 1 : 0;
            continue;
        }
        const size_t take = n < room ? n : room;
        std::memcpy(ct.RxBuffer[ch].data() + ct.RxCount[ch], data, take);
        ct.RxCount[ch] = static_cast<uint16_t>(ct.RxCount[ch] + take);
        data += take;
        n -= take;
        ProcessFrames(bench, ch);
    }
}

void OnHangup(Bench& bench, int ch) {
    if (ch < 0 || ch >= kChannels) return;
    bench.ports.close(ch);
    bench.ct.Connected[ch] = 0;
    // A command running on the lost port ends now, saying why, rather than waiting for its
    // time-out and then reporting a unit that did not answer.
    if (!bench.ct.Busy[ch]) return;
    if (bench.ct.ChannelState[ch] == state::StateFirmware) FirmwareUpgradeTimedOut(bench, ch);
    const std::string port =
        ch < static_cast<int>(bench.PortList.size()) ? bench.PortList[ch] : std::string();
    ChannelLog(
        bench,
        Format("Port %s lost (adapter unplugged or unit switched off): the command is ended!", port.c_str()),
        ch);
    EndChannelRecord(bench, ch, kResultPortLost, "Port " + port + " lost", false);
    FinishChannel(bench, true, ch);
}

void SendPacket(Bench& bench, int ch, uint16_t L) {
    uint8_t* body = bench.ct.PacketBuffer[ch].data();
    const size_t n = static_cast<size_t>(L) + 10;
    if (n > kPacketBufferSize) return;  // builders never get here; refuse rather than overrun
    const uint16_t crc = Crc16(body, 0, static_cast<uint32_t>(7 + L));
    body[8 + L] = static_cast<uint8_t>(crc & 0xFF);
    body[9 + L] = static_cast<uint8_t>(crc >> 8);
    const size_t framed = EncodeFrame(body, n, bench.ct.TxBuffer[ch].data());
    bench.ports.send(ch, bench.ct.TxBuffer[ch].data(), framed);
}

}  // namespace quilor
