// Memo lines, gauges, result codes, status reports and log files.
#include "core/bench/status_log.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "core/bench/replacing_file.h"
#include "core/bench/result_records.h"
#include "core/bench/session_log.h"
#include "core/bench/text.h"

namespace quilor {

namespace {

struct ResultEntry {
    uint8_t code;
    const char* text;
};

constexpr ResultEntry kResultCodeTable[] = {
    {0x00, TrNoop("core/bench", "操作成功！")},
    {0x06, TrNoop("core/bench", "操作成功！")},
    {0x02, TrNoop("core/bench", "芯片没有响应！")},
    {0x07, TrNoop("core/bench", "芯片没有响应！")},
    {0x10, TrNoop("core/bench", "芯片已被写保护")},
    {0x13, TrNoop("core/bench", "芯片已被读保护")},
    {0x15, TrNoop("core/bench", "芯片未擦除！")},
    {0x1F, TrNoop("core/bench", "Chip has been locked!")},
    {0x20, TrNoop("core/bench", "数据包错误！")},
    {0x23, TrNoop("core/bench", "数据包校验错误！")},
    {0x25, TrNoop("core/bench", "不认识的命令！")},
    {0x2C, TrNoop("core/bench", "Flash Memory错误！")},
    {0x2D, TrNoop("core/bench", "写User Data 数据错误！")},
    {0x31, TrNoop("core/bench", "数据校验错误！")},
    {0x34, TrNoop("core/bench", "芯片校验和不正确！")},
    {0x36, TrNoop("core/bench", "芯片类型不正确！")},
    {0x38, TrNoop("core/bench", "芯片厂家型号不正确！")},
    {0x40, TrNoop("core/bench", "命令执行超时")},
    {0x45, TrNoop("core/bench", "命令执行错误")},
    {0x47, TrNoop("core/bench", "写序列号数据错误")},
    {0x4F, TrNoop("core/bench", "写保护数据位错误！")},
    {0x51, TrNoop("core/bench", "Flash的大小与芯片不匹配")},
    {0x55, TrNoop("core/bench", "地址空间超出芯片范围！")},
    {0x60, TrNoop("core/bench", "初始化编程接口错误！")},
    {0xA6, TrNoop("core/bench", "串口接收超时！")},
    {0xE0, TrNoop("core/bench", "串口同通讯错误！")},
};

struct StageEntry {
    uint8_t stage;
    const char* text;
    int position;  // -1: progress + 2
    int maximum;   // -1: total
    bool blue;     // set the colour to blue; otherwise leave it
};

constexpr StageEntry kStages[] = {
    {0x10, TrNoop("core/bench", "C%d : Initial Programming Interface ...."), 5, 100, true},
    {0x20, TrNoop("core/bench", "C%d : Chip Blank Checking...."), 50, 100, false},
    {0x30, TrNoop("core/bench", "C%d : Do Chip Erasing...."), 50, 100, false},
    {0x40, TrNoop("core/bench", "C%d : Do Main Flash Programming...."), -1, -1, true},
    {0x4A, TrNoop("core/bench", "C%d : Do Customer Data Programming...."), 50, 100, true},
    {0x4C, TrNoop("core/bench", "C%d : Do OTP Data Programming...."), 70, 100, true},
    {0x50, TrNoop("core/bench", "C%d : Do EEP Data Programming...."), -1, -1, false},
    {0x70, TrNoop("core/bench", "C%d : Do Main Flash Verification...."), 50, 100, true},
    {0x7A, TrNoop("core/bench", "C%d : Do Customer Data Verification...."), 50, 100, true},
    {0x7C, TrNoop("core/bench", "C%d : Do OTP Data Verification...."), 70, 100, true},
    {0x80, TrNoop("core/bench", "C%d : Do EEP Data Verification...."), 50, 100, false},
    {0xA0, TrNoop("core/bench", "C%d : Do Chip Option Byte Programming...."), 50, 100, false},
};

constexpr uint8_t kStageCompletion = 0xF0;
constexpr uint32_t kResultsPerPeriodicLog = 2000;

// Every line goes to the session log; the memo keeps the latest kMemoKeptLines of them.
void AddLine(Bench& bench, std::string line) {
    AppendSessionLine(bench, line);
    bench.InfoMemo.push_back(std::move(line));
    if (bench.InfoMemo.size() > kMemoKeptLines) {
        bench.InfoMemo.pop_front();
        ++bench.sessionLog.memoLetGo;
    }
    bench.op.memoLineAdded(bench.InfoMemo.back());
}

}  // namespace

void AddPlainLine(Bench& bench, const std::string& text) { AddLine(bench, text); }

void AddInfoLine(Bench& bench, const std::string& text) {
    AddLine(bench, "> " + bench.clock.longTime() + " " + text);
}

void ChannelLog(Bench& bench, const std::string& text, int ch) {
    AddLine(bench, "> " + bench.clock.longTime() + Format(" C%d ", ch + 1) + text);
}

void ClearInformation(Bench& bench) {
    bench.InfoMemo.clear();
    MarkSessionLogCleared(bench);
    bench.op.memoCleared();
}

void SetGaugePosition(Bench& bench, int ch, int position) {
    Gauge& g = bench.gauges[ch];
    g.position = std::clamp(position, 0, std::max(g.maximum, 0));
    bench.op.gaugeChanged(ch);
}

void SetGaugeMaximum(Bench& bench, int ch, int maximum) {
    Gauge& g = bench.gauges[ch];
    g.maximum = maximum;
    if (g.position > maximum) g.position = std::max(maximum, 0);
    bench.op.gaugeChanged(ch);
}

void SetGaugeColour(Bench& bench, int ch, GaugeColour colour) {
    bench.gauges[ch].colour = colour;
    bench.op.gaugeChanged(ch);
}

void SetGaugeFull(Bench& bench, int ch) { SetGaugePosition(bench, ch, bench.gauges[ch].maximum); }

std::string ResultText(uint8_t code) {
    for (const ResultEntry& e : kResultCodeTable)
        if (e.code == code) return e.text;
    return Format("操作失败！错误代码: 0x%.2x/%d", code, code);
}

std::string ShownResultText(const Bench& bench, uint8_t code) {
    for (const ResultEntry& e : kResultCodeTable)
        if (e.code == code) return bench.Tr("core/bench", e.text);
    return Format(bench.Tr("core/bench", "操作失败！错误代码: 0x%.2x/%d"), code, code);
}

void ReportResult(Bench& bench, uint8_t code, int ch) {
    bench.ct.Busy[ch] = 0;
    SetGaugeFull(bench, ch);
    const bool ok = code == 0 || code == 6;
    SetGaugeColour(bench, ch, ok ? GaugeColour::Blue : GaugeColour::Red);
    ChannelLog(bench, ShownResultText(bench, code), ch);
    EndChannelRecord(bench, ch, code, ResultText(code), ok);
}

void HandleStatusReport(Bench& bench, int ch) {
    const uint8_t* p = bench.ct.PacketBuffer[ch].data();
    uint8_t sum = 0;
    for (int i = 0; i < 8; ++i) sum = static_cast<uint8_t>(sum + p[i]);
    if (sum != 0) return;
    const uint8_t stage = p[1];
    const uint8_t result = p[2];
    const int progress = p[3] | (p[4] << 8);
    const int total = p[5] | (p[6] << 8);

    if (stage == kStageCompletion) {
        if (result == 6) {
            ++bench.ct.OkCount[ch];
            ++bench.TotalOk;
            SetGaugeColour(bench, ch, GaugeColour::Blue);
            SetGaugeFull(bench, ch);
            ChannelLog(bench, Format(bench.Tr("core/bench", "C%d : Progrmming Completed : "), ch + 1) + bench.Tr("core/bench", "Successed !"),
                       ch);
            RecordStandAloneResult(bench, ch, result, "Successed !");
        } else {
            ++bench.ct.NgCount[ch];
            ++bench.TotalNg;
            SetGaugeColour(bench, ch, GaugeColour::Red);
            SetGaugeFull(bench, ch);
            ChannelLog(bench,
                       Format(bench.Tr("core/bench", "C%d : Progrmming Completed : "), ch + 1) +
                           Format(bench.Tr("core/bench", "Failed : Error=0x%.2x!"), result),
                       ch);
            RecordStandAloneResult(bench, ch, result, Format("Failed : Error=0x%.2x!", result));
        }
        ChannelLog(bench, Format(bench.Tr("core/bench", "C%d : OK=%d, NG=%d."), ch + 1, bench.ct.OkCount[ch], bench.ct.NgCount[ch]), ch);
        AddTotalsLine(bench);
        return;
    }

    for (const StageEntry& e : kStages) {
        if (e.stage != stage) continue;
        NoteStandAloneStage(bench, ch, stage);
        const bool showText = stage != 0x40 || progress == 0;
        if (showText) ChannelLog(bench, Format(bench.Tr("core/bench", e.text), ch + 1), ch);
        SetGaugeMaximum(bench, ch, e.maximum < 0 ? total : e.maximum);
        SetGaugePosition(bench, ch, e.position < 0 ? progress + 2 : e.position);
        if (e.blue) SetGaugeColour(bench, ch, GaugeColour::Blue);
        return;
    }
}

std::string LogFileStem(Bench& bench, const char* prefix) {
    std::string name = std::string(prefix) + bench.clock.shortDate() + "_" + bench.clock.longTime();
    for (char& c : name)
        if (c == '-' || c == '/' || c == ':') c = '_';
    return name;
}

namespace {

// Writes `firstLine` (when given) and the memo's lines since the last clearing, CR LF ended, to a
// temporary file beside `path`, then renames it over `path`: an earlier file is only ever
// replaced by a complete new one. The lines are copied from the session log, whatever their
// number. With `append` the existing file's bytes come first (it must then be readable). With
// `taken` the file is only made new, never replaces one: false with `*taken` set when the name is.
bool WriteLogFile(Bench& bench, const std::filesystem::path& path, const char* firstLine, bool append,
                  bool* taken = nullptr) {
    ReplacingFile out(path.string());
    bool ok = out.isOpen();
    if (ok && append) {
        std::array<char, 65536> chunk;
        std::ifstream old(path, std::ios::binary);
        ok = static_cast<bool>(old);
        while (ok) {
            old.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            if (old.gcount() <= 0) break;
            ok = out.write(chunk.data(), static_cast<size_t>(old.gcount()));
        }
        ok = ok && old.eof();
    }
    if (ok && firstLine) ok = out.write(std::string(firstLine) + "\r\n");
    FlushSessionLog(bench);
    ok = ok && CopySessionLines(bench, bench.sessionLog.clearAt, SessionLogEnd(bench), out);
    return ok && (taken ? out.commitNew(*taken) : out.commit());
}

// A log that could not be written: a memo line naming it (printed at once on the console) and
// the error box.
void ReportLogFailure(Bench& bench, const std::string& path, const std::string& box) {
    AddInfoLine(bench, bench.Tr("core/bench", "Write Log File error: \"") + path + "\".");
    bench.op.errorBox(box);
}

// "生成新的文件" never replaces an earlier log of the same name: it is kept under its name with
// its own time stamp added ("name_yyyy_MM_dd_HH_mm_ss.log", "_2" and so on when that is taken).
bool KeepEarlierLog(Bench& bench, const std::filesystem::path& target) {
    const std::string stamp = bench.clock.fileStamp(target.string());
    if (stamp.empty()) return false;
    const std::string base = target.stem().string() + "_" + stamp;
    std::error_code ec;
    std::filesystem::path kept;
    for (int n = 1; n < 1000; ++n) {
        kept = target.parent_path() /
               (base + (n > 1 ? "_" + std::to_string(n) : "") + target.extension().string());
        if (!std::filesystem::exists(kept, ec) && !ec) break;
        kept.clear();
    }
    if (kept.empty()) return false;
    std::filesystem::rename(target, kept, ec);
    if (ec) return false;
    AddInfoLine(bench, bench.Tr("core/bench", "The earlier log file is kept as \"") + kept.string() + "\".");
    return true;
}

// Said once until a periodic log is written again: the memo line and the error box.
void PeriodicLogFailed(Bench& bench, const std::string& path, const std::string& error) {
    SessionLogState& s = bench.sessionLog;
    if (s.periodicFailing) return;
    s.periodicFailing = true;
    AddInfoLine(bench, Format(bench.Tr("core/bench", "Write Log File error: \"%s\" (%s): the periodic log is tried "
                                                     "again at every result. Programming goes on."),
                              path.c_str(), error.c_str()));
    bench.op.errorBox(bench.Tr("core/bench", "Cannot create file \"") + path + "\".");
}

// The periodic log holds the memo's lines since the previous one (whose name its first line
// gives), copied from the session log; it is put in place by the platform's placer, so the
// thread driving the core does not wait for the disk. The count starts again once it is in place;
// until then (a failure) every further result tries again, from the same first line.
void SavePeriodicLog(Bench& bench) {
    SessionLogState& s = bench.sessionLog;
    FlushSessionLog(bench);
    const uint64_t to = SessionLogEnd(bench);
    const uint32_t counted = bench.ResultsSinceSave;
    // A name already taken (two logs within a second, or an earlier run's) gets "_2", "_3"...: each
    // periodic log holds only its own lines, so replacing one would lose them.
    const std::string stem = LogFileStem(bench, "SHx_");
    std::string name = stem + ".log";
    std::error_code ec;
    for (int n = 2; n < 1000 && std::filesystem::exists(bench.AppDir + name, ec); ++n)
        name = stem + "_" + std::to_string(n) + ".log";
    const std::string path = bench.AppDir + name;
    const std::string heading = s.lastPeriodic.empty()
                                    ? "Periodic log: the memo's lines since the program started."
                                    : "Periodic log: the memo's lines after those in " + s.lastPeriodic + ".";
    auto file = std::make_unique<ReplacingFile>(path);
    if (!file->write(heading + "\r\n") || !CopySessionLines(bench, s.periodicFrom, to, *file)) {
        PeriodicLogFailed(bench, path, file->error().empty() ? "the session log cannot be read" : file->error());
        return;
    }
    s.periodicBusy = true;
    PlaceFile(bench.filePlacer, std::move(file),
              [&bench, path, name, to, counted](bool placed, const std::string& error) {
                  SessionLogState& log = bench.sessionLog;
                  log.periodicBusy = false;
                  if (!placed) {
                      PeriodicLogFailed(bench, path, error);
                      return;
                  }
                  log.periodicFrom = std::min(to, SessionLogEnd(bench));
                  log.lastPeriodic = name;
                  bench.ResultsSinceSave -= std::min(bench.ResultsSinceSave, counted);
                  if (log.periodicFailing) {
                      log.periodicFailing = false;
                      AddInfoLine(bench, Format(bench.Tr("core/bench", "The periodic log \"%s\" is written: the periodic logs go on."),
                                                    path.c_str()));
                  }
              });
}

}  // namespace

bool SaveMemoToFile(Bench& bench, const std::string& path) {
    return WriteLogFile(bench, path, nullptr, false);
}

void AddTotalsLine(Bench& bench) {
    ++bench.ResultsSinceSave;
    AddPlainLine(bench, Format(bench.Tr("core/bench", ">---------- Total OK Number is : %d, NG is %d ----------"), bench.TotalOk,
                               bench.TotalNg));
    if (bench.ResultsSinceSave >= kResultsPerPeriodicLog && !bench.sessionLog.periodicBusy) SavePeriodicLog(bench);
}

bool WriteClosingLog(Bench& bench) {
    const LogConfig& cfg = bench.logConfig;
    if (cfg.RadioGrpCreat == 0) {
        const std::string folder = bench.AppDir + "Log";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (bench.sessionLog.linesSinceClear <= 6) return true;
        // A closing log never replaces one: a name already taken (a program that closed in the same
        // second, as console runs one after the other do) gets "_2", "_3"..., as periodic logs do.
        const std::string stem = folder + "/" + LogFileStem(bench, "SHX_");
        FlushSessionLog(bench);
        std::string path = stem + ".log";
        for (int n = 2; n <= 1000; ++n) {
            bool taken = std::filesystem::exists(path, ec);
            // When the program ends, a session log that holds just these lines becomes the closing
            // log itself: nothing is copied, however long the session was.
            if (!taken && bench.Closed && PlaceSessionLogAs(bench, path, taken)) return true;
            if (!taken && WriteLogFile(bench, path, nullptr, false, &taken)) return true;
            if (!taken) break;
            path = stem + "_" + std::to_string(n) + ".log";
        }
        ReportLogFailure(bench, path, bench.Tr("core/bench", "Write Log File error!"));
        return false;
    }
    if (cfg.EditLogName.empty()) return true;
    std::filesystem::path target(cfg.EditLogName);
    if (target.is_relative()) target = std::filesystem::path(bench.AppDir) / target;
    const std::string name = target.string();
    std::error_code ec;
    const bool exists = std::filesystem::exists(target, ec);
    switch (cfg.RadioGrpMod) {
        case 0:  // a new file; an earlier one is kept under another name
            if (exists && !KeepEarlierLog(bench, target)) {
                ReportLogFailure(bench, name, bench.Tr("core/bench", "Cannot keep the earlier log file \"") + name + "\".");
                return false;
            }
            [[fallthrough]];
        case 1:  // replace
            if (WriteLogFile(bench, target, nullptr, false)) return true;
            ReportLogFailure(bench, name, bench.Tr("core/bench", "Cannot create file \"") + name + "\".");
            return false;
        default:  // append, or create with the heading line
            if (WriteLogFile(bench, target, exists ? nullptr : "Tarvex Log File!", exists)) return true;
            ReportLogFailure(bench, name, bench.Tr("core/bench", "Cannot append to file \"") + name + "\".");
            return false;
    }
}

}  // namespace quilor
