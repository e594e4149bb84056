// Time-outs and the timers.
#include "core/app/sequencing.h"

#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/replacing_file.h"
#include "core/bench/result_records.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/jobs/projects.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"

namespace quilor {

namespace {

constexpr int16_t kRetryPeriod = 500;   // a retry gets the identification time-out again
constexpr int kResearchDelayTicks = 50;  // 500 ms before the re-search after firmware upgrades

void WriteDownloadResultAndClose(Bench& bench) {
    // Written whole under a temporary name and renamed: a caller polling for the file never
    // reads it empty or half-written.
    const std::string path = bench.AppDir + kDownloadResultFile;
    const std::string text = "Download Success\r\n";
    std::string error;
    if (!ReplaceFileContents(path, text.data(), text.size(), FileAccess::Shared, error)) {
        AddInfoLine(bench, bench.Tr("core/app", "Cannot create file \"") + path + "\": " + error + ".");
        bench.op.errorBox(bench.Tr("core/app", "Cannot create file \"") + path + "\".");
        bench.AutoClose = false;  // the window stays open; do not retry every tick
        bench.jobs.autoJob = AutoJobOutcome::ResultNotWritten;
        return;
    }
    bench.AutoClose = false;
    bench.op.closeRequested();
}

}  // namespace

void HandleTimeout(Bench& bench, int ch) {
    ChannelTable& ct = bench.ct;
    if (ct.Connected[ch]) {
        if (!ct.RetryUsed[ch] && ct.ChannelState[ch] == state::StateFirmware) {
            StartFirmwareUpgrade(bench, ch);
            ct.RetryUsed[ch] = 1;
            return;
        }
    } else if (!ct.RetryUsed[ch]) {
        ct.RetryUsed[ch] = 1;
        SendIdentifyProbe(bench, ch);
        return;
    }
    // An upgrade that ends here no longer holds up the re-search after the other upgrades.
    if (ct.ChannelState[ch] == state::StateFirmware) FirmwareUpgradeTimedOut(bench, ch);
    ChannelLog(bench, bench.Tr("core/app", "命令执行操作超时！"), ch);
    EndChannelRecord(bench, ch, kResultTimeout, "命令执行操作超时！", false);
    FinishChannel(bench, true, ch);
}

void Timer1Timer(Bench& bench) {
    FlushSessionLog(bench);
    if (bench.ChannelsHeld > 0) return;
    ChannelTable& ct = bench.ct;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ct.Busy[ch]) continue;
        if (ct.TimedGauge[ch] && bench.gauges[ch].position < bench.gauges[ch].maximum)
            SetGaugePosition(bench, ch, bench.gauges[ch].position + 1);
        if (ct.Watchdog[ch] > 0) --ct.Watchdog[ch];
        if (ct.Watchdog[ch] <= 0) {
            HandleTimeout(bench, ch);
            // A retry sends without reloading the counter: give it a period of its own.
            if (ct.Busy[ch] && ct.Watchdog[ch] <= 0) ct.Watchdog[ch] = kRetryPeriod;
        }
    }
    RunProbeSchedule(bench);
    RunSearchGiveUp(bench);
    if (bench.researchDelayTicks >= 0 && --bench.researchDelayTicks < 0) ResearchDevices(bench);
    if (bench.AutoClose && bench.DownloadDoneCount != 0 && bench.DownloadDoneCount == bench.FoundCount)
        WriteDownloadResultAndClose(bench);
}

void Timer2Timer(Bench& bench) {
    CheckSessionLog(bench);
    if (bench.ChannelsHeld > 0) return;
    if (bench.Timer2Enabled) {
        if (bench.SearchPending) {
            bench.SearchPending = false;
            SearchDevices(bench);
        }
        // The unattended download waits until every firmware upgrade has ended and the re-search
        // after them has found the units again: started earlier, it would cut into an upgrade.
        const bool held = bench.AutoJob && FirmwareWorkPending(bench);
        if (bench.FoundCount >= bench.ChannelCount && !held) {
            bench.Timer2Enabled = false;
            if (bench.AutoJob) RunUnattendedDownload(bench);
            return;
        }
    }
    // The re-search after firmware upgrades also follows the upgrades of a bench whose units were
    // all found (the timer's other work has ended then), so that the upgraded units are found again.
    if (bench.ResearchPending) {
        for (int ch = 0; ch < bench.ChannelCount; ++ch)
            if (bench.ct.FirmwareBusy[ch]) return;
        bench.ResearchPending = false;
        bench.researchDelayTicks = kResearchDelayTicks;
    }
}

}  // namespace quilor
