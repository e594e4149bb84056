// Device search and identification.
#include "core/link/identify.h"

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/link/port_list.h"
#include "core/maint/firmware.h"
#include "core/wire/frame_codec.h"

namespace quilor {

namespace {

constexpr uint8_t kIdentifyProbe[] = {0xC0, 0xA3, 0xA5, 0x35, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr size_t kNameOffset = 28;
// The search waits 50 ms after opening the ports and 10 ms before each probe; the 10 ms tick
// counts these waits down.
constexpr int kTicksBeforeFirstProbe = 6;

void SetInfoPanel(Bench& bench, const std::string& caption) {
    bench.InfoPanelCaption = caption;
    bench.op.infoPanel(caption);
}

// An upgrade already ran on the channel since the operator's last search, with a valid file.
bool UpgradedAlready(const Bench& bench, int ch) { return bench.FirmwareValid && bench.upgrade[ch].attempted; }

}  // namespace

int MatchUnitName(const uint8_t* body, size_t n, const std::string& expected, size_t offset, std::string& received) {
    received.clear();
    if (n < 8 || body[0] != 0xA3 || body[1] != 0xA5 || body[2] != 0x35) return 15;
    const size_t L = body[6] | (body[7] << 8);
    if (L == 0) return 15;
    // The name: at most L + 1 bytes and 255 characters, ended by the first byte outside 0x20..0x7F
    // or by the end of the decoded body.
    size_t limit = L + 1 < 255 ? L + 1 : 255;
    for (size_t i = 0; i < limit && offset + i < n; ++i) {
        const uint8_t c = body[offset + i];
        if (c < 0x20 || c > 0x7F) break;
        received.push_back(static_cast<char>(c));
    }
    if (received.compare(0, expected.size(), expected) != 0 || received.size() < expected.size()) {
        received.clear();
        return 31;
    }
    return 0;
}

int CheckUnitName(const uint8_t* body, size_t n, const std::string& expected, size_t offset,
                  const std::string& minimumVersion, std::string& received) {
    const int r = MatchUnitName(body, n, expected, offset, received);
    if (r != 0) return r;
    if (minimumVersion.empty()) return 0;
    const std::string version = VersionOfUnitName(received);
    if (version.empty()) return 3;
    return VersionIsOlder(version, minimumVersion) ? 3 : 0;
}

void SendIdentifyProbe(Bench& bench, int ch) {
    std::memcpy(bench.ct.TxBuffer[ch].data(), kIdentifyProbe, sizeof kIdentifyProbe);
    bench.ports.send(ch, bench.ct.TxBuffer[ch].data(), sizeof kIdentifyProbe);
}

void SearchDevices(Bench& bench) {
    ChannelTable& ct = bench.ct;
    if (bench.ChannelCount == 0) bench.ChannelCount = 1;
    bench.probeSchedule.delayTicks = -1;
    if (bench.PortList.empty()) return;
    bench.FoundCount = 0;
    std::string failures;
    for (int i = 0; i < bench.ChannelCount && i < static_cast<int>(bench.PortList.size()); ++i) {
        if (bench.ports.isOpen(i)) bench.ports.close(i);
        ClearReceiveBuffer(bench, i);
        ct.Watchdog[i] = 300;
        ct.Connected[i] = 0;
        ct.RetryUsed[i] = 0;
        bench.IdentifyAnswered[i] = 0;
        SetGaugePosition(bench, i, 0);
        SetInfoPanel(bench, TrNoop("core/bench", "Searching Devices............"));
        const std::string& name = bench.PortList[i];
        AddInfoLine(bench, Format(bench.Tr("core/link", "Checking Device %d In %s............"), i + 1, name.c_str()));
        std::string error;
        if (!bench.ports.open(i, name, error)) {
            // One port that cannot be used stops nothing else: the channel stays not connected
            // (no probe goes out on a closed port) and the search goes on with the others.
            if (error.empty()) error = Format(bench.Tr("core/link", "Cannot open port %s."), name.c_str());
            ChannelLog(bench, error, i);
            failures += (failures.empty() ? "" : "\n") + error;
        }
    }
    bench.probeSchedule.delayTicks = kTicksBeforeFirstProbe;
    bench.probeSchedule.nextChannel = 0;
    bench.searchGiveUpLeft = bench.SearchGiveUpTicks;
    bench.silentChannelsMarked = false;
    if (!failures.empty()) bench.op.errorBox(failures);
}

void RunProbeSchedule(Bench& bench) {
    auto& s = bench.probeSchedule;
    if (s.delayTicks < 0) return;
    if (s.delayTicks > 0) {
        --s.delayTicks;
        if (s.delayTicks > 0) return;
    }
    // One channel per tick, 10 ms apart.
    if (s.nextChannel < bench.ChannelCount) {
        if (bench.ports.isOpen(s.nextChannel)) SendIdentifyProbe(bench, s.nextChannel);
        ++s.nextChannel;
    }
    if (s.nextChannel >= bench.ChannelCount) s.delayTicks = -1;
}

void RunSearchGiveUp(Bench& bench) {
    if (bench.searchGiveUpLeft < 0) return;
    if (bench.searchGiveUpLeft-- > 0) return;
    MarkChannelsWithoutUnit(bench);
}

void MarkChannelsWithoutUnit(Bench& bench) {
    if (bench.silentChannelsMarked) return;  // once a search, whoever ends the wait first
    bench.silentChannelsMarked = true;
    bench.searchGiveUpLeft = -1;
    const int configured = std::min<int>(bench.ChannelCount, static_cast<int>(bench.PortList.size()));
    for (int ch = 0; ch < configured && ch < kChannels; ++ch) {
        if (bench.ct.Connected[ch] || bench.ct.Busy[ch]) continue;
        if (bench.ports.isOpen(ch) && !bench.IdentifyAnswered[ch])
            ChannelLog(bench, Format(bench.Tr("core/link", "No unit answered on port %s!"), bench.PortList[ch].c_str()), ch);
        SetGaugeColour(bench, ch, GaugeColour::Red);
        SetGaugeFull(bench, ch);
    }
}

void BitBtnFindDevClick(Bench& bench) {
    // The operator's search: a unit found with older firmware is upgraded again.
    for (FirmwareChannel& u : bench.upgrade) u.attempted = false;
    ResearchDevices(bench);
}

void ResearchDevices(Bench& bench) {
    for (int ch = 0; ch < kChannels; ++ch) {
        // A command the search cuts off is a failed channel of its run, with its result. An upgrade
        // so ended no longer counts as running either, so the re-search after the upgrades is not
        // held up for good.
        const bool cutOff = bench.ct.Busy[ch] || bench.records[ch].active;
        if (bench.ct.FirmwareBusy[ch] && bench.ct.Busy[ch])
            FirmwareUpgradeCutOff(bench, ch);
        else if (cutOff)
            CutOffChannel(bench, ch, bench.Tr("core/link", "The device search cut the command off: it has failed!"));
        if (bench.ports.isOpen(ch)) bench.ports.close(ch);
        bench.ct.ChannelState[ch] = state::StateIdle;
        bench.ct.Connected[ch] = 0;
        bench.ct.Busy[ch] = 0;
        bench.ct.RetryUsed[ch] = 0;
        bench.jobs.unitProgrammers[ch] = {};  // the port may hold another unit now
        Gauge& g = bench.gauges[ch];
        g.position = 0;
        g.maximum = 100;
        // The bars start again from nothing; one whose command was cut off stays red, so that it
        // does not look like a command that ended well.
        g.colour = cutOff ? GaugeColour::Red : GaugeColour::Blue;
        bench.op.gaugeChanged(ch);
    }
    FillPortList(bench);
    SearchDevices(bench);
}

void HandleIdentifyReply(Bench& bench, size_t frameLength, int ch) {
    if (!DecodeChannelFrame(bench, frameLength, ch)) return;
    ChannelTable& ct = bench.ct;
    const uint8_t* body = ct.PacketBuffer[ch].data();
    const size_t n = ct.PacketLength[ch];
    if (body[0] == 0xFA) return;
    bench.IdentifyAnswered[ch] = 1;
    std::string name;
    const int r = CheckUnitName(body, n, kFamilyName, kNameOffset, bench.MinimumFirmwareVersion, name);
    if (r == 0 || r == 3) {
        ++bench.FoundCount;
        ct.Connected[ch] = 1;
        bench.records[ch].unitName = name;
        ct.ChannelState[ch] = state::StateIdle;
        ct.Watchdog[ch] = 500;
        SetInfoPanel(bench, name);
        bench.upgrade[ch].olderFirmware = r == 3;
        if (r == 0) {
            ChannelLog(bench, Format(bench.Tr("core/link", "找到设备：%s!"), name.c_str()), ch);
        } else if (!UpgradedAlready(bench, ch)) {
            StartFirmwareUpgrade(bench, ch);
        } else {
            ChannelLog(bench, Format(bench.Tr("core/link", "找到设备：%s!"), name.c_str()), ch);
            ChannelLog(bench, bench.Tr("core/link", "Firmware still older than ") + bench.MinimumFirmwareVersion + " after the upgrade!", ch);
        }
        return;
    }
    if (MatchUnitName(body, n, kUpgradeOnlyName, kNameOffset, name) == 0) {
        bench.upgrade[ch].olderFirmware = true;
        if (!UpgradedAlready(bench, ch))
            StartFirmwareUpgrade(bench, ch);
        else
            ChannelLog(bench, Format(bench.Tr("core/link", "%s still waits for its firmware after the upgrade!"), name.c_str()), ch);
        return;
    }
    SetInfoPanel(bench, TrNoop("core/bench", "未找到设备！"));
    ChannelLog(bench, bench.Tr("core/link", "未找到设备!"), ch);
}

}  // namespace quilor
