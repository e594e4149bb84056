// Receive path and reply dispatch.
#include "core/app/receive.h"

#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/result_records.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/jobs/encrypted_download.h"
#include "core/jobs/programmers.h"
#include "core/link/identify.h"
#include "core/link/replies.h"
#include "core/maint/firmware.h"
#include "core/wire/frame_codec.h"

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
        Format(bench.Tr("core/app", "Port %s lost (adapter unplugged or unit switched off): the command is ended!"), port.c_str()),
        ch);
    EndChannelRecord(bench, ch, kResultPortLost, "Port " + port + " lost", false);
    FinishChannel(bench, true, ch);
}

void HandleReply(Bench& bench, size_t frameLength, int ch) {
    if (!DecodeChannelFrame(bench, frameLength, ch)) return;
    DispatchReply(bench, CheckFrame(bench.ct.PacketBuffer[ch].data(), bench.ct.PacketLength[ch]), ch);
}

void DispatchReply(Bench& bench, uint8_t s, int ch) {
    bench.records[ch].lastStatus = s;
    switch (bench.ct.ChannelState[ch]) {
        case state::RecordDownloadStart:
        case state::RecordDownloadMain:
        case state::RecordDownloadEep:
            OnEncryptedDownloadReply(bench, s, ch);
            return;
        case state::WriteProgrammerInfo:
            OnNameWriteReply(bench, s, ch);
            return;
        case state::ReadProgrammerInfo:
            OnNameQueryReply(bench, s, ch);
            return;
        case state::StateFirmware:
            ContinueFirmwareUpgrade(bench, s, ch);
            return;
        default:
            ContinueStep(bench, s, ch);
            return;
    }
}

}  // namespace quilor
