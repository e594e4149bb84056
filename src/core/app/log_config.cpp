// Log configuration dialog logic and GenLogX.cfg.
#include "core/app/log_config.h"

#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/replacing_file.h"

namespace quilor {

namespace {
// Keeps the log dialog's choices in bench.logConfig and carries them to and from a small text
// file. The click handlers change that shared state and then announce the change to the view.
// Closing the dialog writes the file, and ReadLogConfig parses the same keywords back, so the two
// must change together.
constexpr const char* kLogConfigFile = "GenLogX.cfg";

// The custom controls need both the ticked box and RadioGrpCreat at 1.
void ApplyEnabledStates(LogConfig& cfg) {
    cfg.RadioGrpCreatEnabled = cfg.CheckBoxLog;
    const bool custom = cfg.CheckBoxLog && cfg.RadioGrpCreat == 1;
    cfg.RadioGrpModEnabled = custom;
    cfg.SpeedButtonOPEnabled = custom;
    cfg.EditLogNameEnabled = custom;
}
}  // namespace

void CheckBoxLogClick(Bench& bench, bool checked) {
    LogConfig& cfg = bench.logConfig;
    cfg.CheckBoxLog = checked;
    cfg.RadioGrpCreatEnabled = checked;
    cfg.RadioGrpModEnabled = checked;
    cfg.SpeedButtonOPEnabled = checked;
    cfg.EditLogNameEnabled = checked;
    bench.op.viewChanged(View::LogConfig);
}

void RadioGrpCreatClick(Bench& bench, int item) {
    LogConfig& cfg = bench.logConfig;
    cfg.RadioGrpCreat = item;
    const bool custom = item == 1;
    cfg.RadioGrpModEnabled = custom;
    cfg.SpeedButtonOPEnabled = custom;
    cfg.EditLogNameEnabled = custom;
    // Either choice resets the mode, so a switch to custom starts at 0.
    cfg.RadioGrpMod = 0;
    bench.op.viewChanged(View::LogConfig);
}

void SpeedButtonOPChosen(Bench& bench, const std::string& fileName) {
    // An empty name keeps the earlier one.
    if (fileName.empty()) return;
    bench.logConfig.EditLogName = fileName;
    bench.op.viewChanged(View::LogConfig);
}

bool LogCfgOKClick(Bench& bench) {
    if (bench.logConfig.RadioGrpCreat == 1 && bench.logConfig.EditLogName.empty()) {
        bench.op.infoBox(bench.Tr("core/app", "请输入有效的Log文件名称！"));
        return false;
    }
    return true;
}

void LogCfgFormClose(Bench& bench) {
    const LogConfig& cfg = bench.logConfig;
    // The name is appended directly, so AppDir must end with a separator.
    const std::string path = bench.AppDir + kLogConfigFile;
    std::string text = "[ConfigLog]\r\n" + std::string(cfg.CheckBoxLog ? "EnLog" : "DnLog") + "\r\n";
    if (cfg.RadioGrpCreat == 0) {
        text += "System\r\n";
    } else {
        // Mode 2 with the name a.log gives the lines Customer, CusDef2 and SpcFile=a.log; the
        // System branch stores neither mode nor name.
        text += "Customer\r\nCusDef" + std::to_string(cfg.RadioGrpMod) + "\r\nSpcFile=" + cfg.EditLogName + "\r\n";
    }
    text += "[EndCfg]\r\n";
    // Replaced whole: a crash or a full disk never leaves a half-written configuration.
    std::string error;
    if (!ReplaceFileContents(path, text.data(), text.size(), FileAccess::Shared, error))
        bench.op.errorBox(bench.Tr("core/app", "Cannot create file \"") + path + "\".");
}

void ReadLogConfig(Bench& bench) {
    char buffer[4096];  // a stream buffer on the stack instead of one allocated at every open
    std::ifstream in;
    // Set before open, because a buffer supplied later may be ignored; it is declared before the
    // stream so that it outlives it.
    in.rdbuf()->pubsetbuf(buffer, sizeof buffer);
    in.open(bench.AppDir + kLogConfigFile, std::ios::binary);
    if (!in) return;
    // Works on a copy, so keywords absent from the file keep their current values.
    LogConfig cfg = bench.logConfig;
    std::string line;
    bool started = false;
    while (std::getline(in, line)) {
        // The stream is binary and the writer ends lines with CR LF; with the CR left on, no
        // keyword would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[ConfigLog]") {
            started = true;
        } else if (!started) {
            continue;
        } else if (line == "EnLog" || line == "DnLog") {
            cfg.CheckBoxLog = line == "EnLog";
        } else if (line == "System") {
            cfg.RadioGrpCreat = 0;
            cfg.RadioGrpMod = 0;
        } else if (line == "Customer") {
            cfg.RadioGrpCreat = 1;
        } else if (line == "CusDef0" || line == "CusDef1" || line == "CusDef2") {
            // Only the three listed spellings get here, so the digit gives 0 to 2.
            cfg.RadioGrpMod = line.back() - '0';
        } else if (line.rfind("SpcFile=", 0) == 0) {
            // Skips the eight characters of the prefix; nothing after it gives an empty name.
            cfg.EditLogName = line.substr(8);
        } else if (line == "[EndCfg]") {
            break;
        }
    }
    // Without the section header the current settings stay untouched.
    if (!started) return;
    // The enabled states are not stored in the file, so they are derived before the copy is
    // published.
    ApplyEnabledStates(cfg);
    bench.logConfig = cfg;
    bench.op.viewChanged(View::LogConfig);
}

}  // namespace quilor
