// Start-up sequence and shut-down.
#include "core/app/startup.h"

#include <algorithm>
#include <filesystem>

#include "core/bench/bench.h"
#include "core/bench/program_files.h"
#include "core/bench/replacing_file.h"
#include "core/bench/session_log.h"
#include "core/jobs/records.h"
#include "core/app/sequencing.h"
#include "core/app/log_config.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/link/port_list.h"
#include "core/maint/firmware.h"

namespace quilor {

namespace {

// The operator-given log file ("Log Settings..."), made whole; empty when the logs are the system's.
std::filesystem::path OperatorLog(const Bench& bench, const std::filesystem::path& appDir) {
    if (bench.logConfig.RadioGrpCreat != 1 || bench.logConfig.EditLogName.empty()) return {};
    std::filesystem::path target(bench.logConfig.EditLogName);
    if (target.is_relative()) target = appDir / target;
    return target.lexically_normal();
}

// Whether `name` is a file the program itself replaces in `folder` (the program folder, its Log
// folder, the operator-given log's folder), so that a temporary file of it is the program's.
bool IsOwnFile(const Bench& bench, const std::filesystem::path& appDir, const std::filesystem::path& folder,
               const std::string& name) {
    auto logOf = [&](const char* prefix) {
        return name.rfind(prefix, 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0;
    };
    const std::filesystem::path operatorLog = OperatorLog(bench, appDir);
    if (!operatorLog.empty() && folder == operatorLog.parent_path() && name == operatorLog.filename().string())
        return true;
    if (folder == appDir / "Log") return logOf("SHX_");
    if (folder != appDir) return false;
    // ResDW.Txt, the port list, the log settings, the programmer record file, the periodic logs.
    return name == kDownloadResultFile || name == "ConfigQlg.ini" || name == "GenLogX.cfg" || name == kRecordFileName ||
           logOf("SHx_");
}

// What an earlier run left when it ended without closing (killed, or the machine stopped): its
// session log is named, and the temporary files of the program's own files in its own folders,
// which only a write cut off leaves, are removed. Nothing is removed while another program runs
// on this folder (it may be writing them now).
void TidyAfterAnEarlierRun(Bench& bench) {
    const EarlierSessionLogs earlier = FindEarlierSessionLogs(bench);
    for (const std::string& path : earlier.unclosed)
        AddInfoLine(bench, Format(bench.Tr("core/app", "The session log \"%s\" of an earlier run was never closed (the program "
                                                       "was killed, or the machine stopped): it holds that run's memo "
                                                       "lines."),
                                  path.c_str()));
    if (earlier.otherRunning || bench.AppDir.empty()) return;
    const std::filesystem::path appDir = std::filesystem::path(bench.AppDir).parent_path();
    std::vector<std::filesystem::path> folders{appDir, appDir / "Log"};
    const std::filesystem::path operatorLog = OperatorLog(bench, appDir);
    if (!operatorLog.empty() && std::find(folders.begin(), folders.end(), operatorLog.parent_path()) == folders.end())
        folders.push_back(operatorLog.parent_path());
    for (const std::filesystem::path& folder : folders) {
        std::vector<std::filesystem::path> leftovers;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string replaced = ReplacedFileOfTemporary(it->path().filename().string());
            std::error_code typeError;  // a link, even to a file, is not the program's
            if (!replaced.empty() && IsOwnFile(bench, appDir, folder, replaced) &&
                std::filesystem::symlink_status(it->path(), typeError).type() == std::filesystem::file_type::regular)
                leftovers.push_back(it->path());
        }
        std::sort(leftovers.begin(), leftovers.end());
        for (const std::filesystem::path& path : leftovers) {
            std::error_code removeError;
            if (std::filesystem::remove(path, removeError))
                AddInfoLine(bench, Format(bench.Tr("core/app", "Removed \"%s\": a temporary file an earlier run left when it "
                                                               "was ended while writing it."),
                                          path.string().c_str()));
        }
    }
}

}  // namespace

void InitChannelTable(Bench& bench) {
    ChannelTable& ct = bench.ct;
    bench.ChannelCount = kChannels;
    for (int ch = 0; ch < kChannels; ++ch) {
        ct.Watchdog[ch] = 500;
        ct.ChannelState[ch] = state::StateNone;
        ct.Connected[ch] = 0;
        ct.AutoRun[ch] = 0;
        ct.Busy[ch] = 0;
        ct.BlockTotal[ch] = 0;
        ct.BlockDone[ch] = 0;
        ct.TimedGauge[ch] = 0;
    }
}

GaugeLayout GaugeLayoutFor(int channelCount) {
    GaugeLayout layout;
    static constexpr int kTops[10] = {309, 328, 347, 367, 386, 405, 425, 444, 463, 483};
    int shown;
    if (channelCount <= 1) {
        shown = 1;
        layout.memoHeight = 448;
    } else if (channelCount <= 4) {
        shown = 4;
        layout.memoHeight = 390;
    } else if (channelCount <= 8) {
        shown = 8;
        layout.memoHeight = 312;
    } else {
        shown = 10;
        layout.memoHeight = 274;
    }
    layout.shown = shown;
    // The last shown gauge always stands at 483; the others above it, 19 or 20 pixels apart.
    for (int i = 0; i < shown; ++i) layout.tops[i] = kTops[10 - shown + i];
    return layout;
}

void FormShow(Bench& bench, const std::vector<std::string>& args) {
    std::error_code ec;
    std::filesystem::remove(bench.AppDir + kDownloadResultFile, ec);
    std::filesystem::create_directories(bench.AppDir + "Log", ec);
    StartSessionLog(bench);
    bench.chipView.EepPageVisible = false;
    bench.FoundCount = 0;

    Images& img = bench.img;
    std::fill(img.MainBuffer.begin(), img.MainBuffer.end(), 0);
    img.EepBuffer.fill(0);
    img.CustomerBuffer.fill(0);
    img.TargetStartAddress = 0;
    img.TargetEndAddress = 8191;
    bench.ChipSelected = false;
    bench.ImageLoaded = false;
    bench.chipView.MCUNameEdit = TrNoop("core/bench", "请选择目标MCU的型号...");
    bench.op.viewChanged(View::ChipView);

    InitChannelTable(bench);
    bench.op.viewChanged(View::DataPage);
    ReadLogConfig(bench);
    FillPortList(bench);
    AddInfoLine(bench, bench.Tr("core/app", "Hello Quilor200SH User!-----") + bench.clock.shortDate());
    // The program folder serves everything the program writes; drivers and firmware not found
    // there are taken from the installed data folder.
    if (bench.DataDir.empty()) {
        AddInfoLine(bench, Format(bench.Tr("core/app", "Program folder: %s (port list ConfigQlg.ini, flash drivers, "
                                                       "firmware %s, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/)."),
                                  bench.AppDir.c_str(), kFirmwareFileName));
    } else {
        AddInfoLine(bench, Format(bench.Tr("core/app", "Program folder: %s (port list ConfigQlg.ini, GenLogX.cfg, "
                                                       "ResDW.Txt, logs SHx_*.log and Log/; flash drivers and firmware "
                                                       "%s looked for here first)."),
                                  bench.AppDir.c_str(), kFirmwareFileName));
        AddInfoLine(bench, Format(bench.Tr("core/app", "Installed data folder: %s (flash drivers and firmware %s not "
                                                       "found in the program folder)."),
                                  bench.DataDir.c_str(), kFirmwareFileName));
    }
    if (!bench.AppDirNote.empty()) AddInfoLine(bench, bench.AppDirNote);
    TidyAfterAnEarlierRun(bench);

    bench.FirmwareValid = false;
    bench.MinimumFirmwareVersion.clear();
    const std::string firmwareFile = FindProgramFile(bench, kFirmwareFileName);
    if (std::filesystem::exists(firmwareFile, ec)) {
        LoadFirmwareFile(bench, firmwareFile);
    } else {
        // The design's line and box, each followed by what to do; the box's folder stands on a line
        // of its own, so that its path does not run into the text.
        const std::string advice =
            Format(bench.Tr("core/app", "Without it the units keep the firmware they run and none is upgraded (nothing to do "
                   "when they are up to date). To upgrade them, put their firmware file into %s (for "
                   "simulated units: quilor-mkfirmware --demo %s)."),
                   bench.AppDir.c_str(), bench.AppDir.c_str());
        AddInfoLine(bench, Format(bench.Tr("core/app", "File of \"%s\" not Found!"), kFirmwareFileName));
        AddInfoLine(bench, advice);
        bench.op.infoBox(bench.AppDir + "\n" +
                         Format(bench.Tr("core/app", "文件\"%s\"没有找到，请确认！"), kFirmwareFileName) + "\n" + advice);
    }

    bench.AutoClose = false;
    if (!args.empty()) {
        bench.DownloadDoneCount = 0;
        bench.AutoJob = true;
        bench.AutoJobPath = args[0];
        if (args.size() > 1 && UpperAscii(args[1]) == "OFF") bench.AutoClose = true;
    } else {
        bench.AutoJob = false;
    }
    bench.SearchPending = true;
    bench.Timer2Enabled = true;
}

void FormClose(Bench& bench, bool writeLog) {
    if (bench.Closed) return;
    bench.Closed = true;
    for (int ch = 0; ch < kChannels; ++ch)
        if (bench.ports.isOpen(ch)) bench.ports.close(ch);
    // The session log goes once the closing log holds its lines, or when the run touched nothing
    // (no closing log is due then either); a closing log that failed leaves it in place.
    EndSessionLog(bench, writeLog && !WriteClosingLog(bench));
}

void SpdBtnExitClick(Bench& bench) {
    for (int ch = 0; ch < kChannels; ++ch)
        if (bench.ports.isOpen(ch)) bench.ports.close(ch);
    bench.op.closeRequested();
}

}  // namespace quilor
