// Console front end.
#include "app/headless.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>

#include "core/app/dispatch.h"
#include "core/app/errors.h"
#include "core/app/settings_keys.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/object_files.h"
#include "core/link/commands.h"
#include "platform/quit_signals.h"

namespace quilor {

namespace {

void Say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

bool IsReadCommand(const QString& run) { return run.startsWith("read-"); }

}  // namespace

HeadlessSession::HeadlessSession(const ProgramOptions& options)
    : options_(options), operator_(options.yes), host_(operator_) {
    operator_.attach(&host_.bench());
    poller_.setInterval(20);
    connect(&poller_, &QTimer::timeout, this, &HeadlessSession::poll);
}

HeadlessSession::~HeadlessSession() = default;

bool HeadlessSession::prepare(int& exitCode) {
    Bench& bench = host_.bench();
    host_.setAppDir(options_.appDir);
    std::vector<std::string> args;
    for (const QString& a : options_.positional) args.push_back(a.toStdString());
    host_.startUp(args);

    if (!options_.chip.isEmpty()) {
        const std::string name = options_.chip.toStdString();
        const auto series = FindSeriesOfChip(name);
        if (!series) {
            Say("Unknown chip \"" + name + "\".");
            exitCode = 2;
            return false;
        }
        ApplyChip(bench, *series, name);
    }
    for (const QString& set : options_.sets) {
        const int eq = set.indexOf('=');
        std::string error;
        if (eq <= 0 || !SetSettingByName(bench.settings, set.left(eq).toStdString(), set.mid(eq + 1).toStdString(),
                                         error)) {
            Say("Bad setting \"" + set.toStdString() + "\": " + (eq <= 0 ? "expected KEY=VALUE" : error));
            exitCode = 2;
            return false;
        }
    }
    if (!options_.load.isEmpty()) {
        if (!bench.ChipSelected) {
            Say("请选择并确认芯片型号！");
            exitCode = 2;
            return false;
        }
        const std::string path = QDir::current().absoluteFilePath(options_.load).toStdString();
        const QFileInfo info(options_.load);
        if (!info.exists() || !info.isFile() || !info.isReadable()) {
            Say("Cannot open file \"" + path + "\".");
            exitCode = 2;
            return false;
        }
        try {
            LoadMainObjectFile(bench, path);
        } catch (const CoreError& e) {
            Say(e.what());
            exitCode = 2;
            return false;
        }
    }
    if (!options_.save.isEmpty()) {
        const Images& img = bench.img;
        try {
            const std::string path = options_.save.toStdString();
            WriteImageFile(WriterForExtension(path), path, ImageRef{bench.img.MainBuffer.data(), bench.img.MainBuffer.size()},
                           img.TargetStartAddress, img.TargetEndAddress);
        } catch (const CoreError& e) {
            Say(e.what());
            exitCode = 2;
            return false;
        }
        if (options_.run.isEmpty()) {
            exitCode = 0;
            return false;
        }
    }
    return true;
}

int HeadlessSession::exec() {
    int code = 0;
    if (!prepare(code)) {
        host_.shutDown();
        return code;
    }
    deadline_ = QDateTime::currentMSecsSinceEpoch() + qint64{options_.waitSeconds} * 1000 + 1000;
    QuitOnTerminationSignals();
    host_.startTimers();
    poller_.start();
    QCoreApplication::exec();
    poller_.stop();
    host_.shutDown();
    return exitCode_;
}

void HeadlessSession::finish(int code) {
    exitCode_ = code;
    phase_ = Phase::Done;
    // Let the last packets (a reset after a download) leave before the ports close.
    QTimer::singleShot(100, qApp, &QCoreApplication::quit);
}

void HeadlessSession::poll() {
    Bench& bench = host_.bench();
    if (phase_ == Phase::Done) return;
    if (operator_.wasCloseRequested()) {
        finish(0);
        return;
    }
    if (phase_ == Phase::Searching) {
        const bool allFound = !bench.SearchPending && !bench.Timer2Enabled;
        const bool timedOut = QDateTime::currentMSecsSinceEpoch() >= deadline_;
        if (options_.run.isEmpty()) return;  // plain use: run until closed
        if (!allFound && !timedOut) return;
        if (options_.run == "search") {
            Say(allFound ? "All units found." : "Not every configured unit answered.");
            finish(allFound ? 0 : 1);
            return;
        }
        if (bench.FoundCount == 0) {
            Say("No unit answered.");
            finish(1);
            return;
        }
        startCommand();
        return;
    }
    if (phase_ == Phase::Running) {
        for (int ch : started_)
            if (bench.ct.Busy[ch]) return;
        bool ok = true;
        for (int ch : started_)
            if (bench.gauges[ch].colour == GaugeColour::Red) ok = false;
        // Every found unit must have ended the command successfully (reads run on channel 0 only).
        if (!IsReadCommand(options_.run))
            for (int ch = 0; ch < bench.ChannelCount; ++ch)
                if (bench.ct.Connected[ch] && !started_.count(ch)) ok = false;
        if (ok && !options_.saveRead.isEmpty() && !saveReadImage()) ok = false;
        Say(ok ? "Command completed on every unit." : "Command failed on at least one unit.");
        finish(ok ? 0 : 1);
    }
}

void HeadlessSession::startCommand() {
    Bench& bench = host_.bench();
    const QString& run = options_.run;
    if (run == "reset") {
        DoProgrammerReset1Click(bench);
        finish(0);
        return;
    }
    struct Entry {
        const char* name;
        void (*click)(Bench&);
    };
    static constexpr Entry kCommands[] = {
        {"blank", SpdBtnBlankChkClick},          {"erase", SpdBtnEraseClick},
        {"program", SpdBtnProgClick},            {"verify", SpdBtnVerifyClick},
        {"auto", AutoSpdBtnClick},               {"download", SpdBtnDownLoadClick},
        {"write-user", SpdBtnPrgLockClick},      {"read-main", ReadChipMemory1Click},
        {"read-eep", ReadEepData1Click},         {"read-customer", ReadCustomerBlock1Click},
        {"read-product", ReadChipInfoBlk1Click}, {"read-option", ReadOptionBytes1Click},
        {"read-password", ReadPasswordRowLines1Click},
    };
    for (const Entry& e : kCommands) {
        if (run != e.name) continue;
        e.click(bench);
        break;
    }
    started_.clear();
    for (int ch = 0; ch < bench.ChannelCount; ++ch)
        if (bench.ct.Busy[ch]) started_.insert(ch);
    if (started_.empty()) {
        Say("The command started on no unit.");
        finish(1);
        return;
    }
    phase_ = Phase::Running;
}

bool HeadlessSession::saveReadImage() {
    Bench& bench = host_.bench();
    const std::string path = options_.saveRead.toStdString();
    const QString& run = options_.run;
    try {
        const ObjectFormat format = WriterForExtension(path);
        if (run == "read-main") {
            WriteImageFile(format, path, ImageRef{bench.img.ReadBuffer.data(), bench.img.ReadBuffer.size()},
                           bench.img.TargetStartAddress, bench.img.TargetEndAddress);
        } else if (run == "read-eep") {
            WriteImageFile(format, path, ImageRef{bench.img.EepBuffer.data(), bench.img.EepBuffer.size()}, 0,
                           int64_t{bench.chip.d.eepSize} - 1);
        } else if (run == "read-customer") {
            WriteImageFile(format, path, ImageRef{bench.img.CustomerBuffer.data(), bench.img.CustomerBuffer.size()}, 0,
                           int64_t{bench.chip.d.customerTransferSize} - 1);
        } else {
            Say("--save-read applies to read-main, read-eep and read-customer.");
            return false;
        }
    } catch (const CoreError& e) {
        Say(e.what());
        return false;
    }
    return true;
}

}  // namespace quilor
