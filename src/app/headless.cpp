// Console front end.
#include "app/headless.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cstdio>

#include "core/app/batch.h"
#include "core/app/bench.h"
#include "core/maint/firmware.h"
#include "core/options/option_batch.h"
#include "platform/quit_signals.h"

namespace quilor {

namespace {

void Say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

HeadlessSession::HeadlessSession(const ProgramOptions& options)
    : options_(options), operator_(options.yes), host_(operator_) {
    operator_.attach(&host_.bench());
    poller_.setInterval(20);
    connect(&poller_, &QTimer::timeout, this, &HeadlessSession::poll);
}

HeadlessSession::~HeadlessSession() = default;

bool HeadlessSession::prepare(int& exitCode) {
    // Units are needed for a command and for the unattended download of a project file; a chip,
    // settings and files alone are prepared, reported and done with.
    const bool needsUnits = !options_.run.isEmpty() || !options_.positional.isEmpty();
    const bool prepares = !options_.chip.isEmpty() || !options_.load.isEmpty() || !options_.save.isEmpty() ||
                          !options_.sets.isEmpty() || !options_.optionValues.isEmpty() ||
                          !options_.securityValues.isEmpty() || options_.showOptions;
    if (!needsUnits && !prepares) {
        Say("Nothing to do: give --run CMD (--run monitor watches the units' own reports until interrupted), "
            "--chip, --load, --save, --show-options or a project file.");
        exitCode = 2;
        return false;
    }
    // Without units no port is contacted: no adapter scan at the start-up, no device search.
    host_.setPortScanning(needsUnits);
    host_.setAppDir(options_.appDir);
    std::vector<std::string> args;
    for (const QString& a : options_.positional) args.push_back(a.toStdString());
    host_.startUp(args);
    std::string message;
    if (!PrepareBatch(host_.bench(), ToBatchRequest(options_), message)) {
        Say(message);
        exitCode = 2;
        return false;
    }
    if (!options_.load.isEmpty()) Say(ChecksumSummary(host_.bench()));
    if (options_.showOptions) {
        if (!host_.bench().ChipSelected) {
            Say("--show-options needs a chip (--chip NAME).");
            exitCode = 2;
            return false;
        }
        for (const std::string& line : DescribeOptions(host_.bench())) Say(line);
    }
    if (!needsUnits) {
        exitCode = 0;  // a conversion, a listing or a load: no unit is contacted
        return false;
    }
    return true;
}

int HeadlessSession::exec() {
    int code = 0;
    if (!prepare(code)) {
        host_.shutDown();
        return code;
    }
    deadline_ = QDateTime::currentMSecsSinceEpoch() + waitMs();
    QuitOnTerminationSignals();
    host_.startTimers();
    poller_.start();
    QCoreApplication::exec();
    poller_.stop();
    if (phase_ == Phase::Monitoring) {
        // Interrupted, as a monitor ends: its tally decides the status.
        const Bench& bench = host_.bench();
        Say("Monitor ended: OK " + std::to_string(bench.TotalOk) + ", NG " + std::to_string(bench.TotalNg) +
            ".");
        exitCode_ = bench.TotalNg > 0 ? 1 : 0;
    }
    host_.shutDown();
    return exitCode_;
}

qint64 HeadlessSession::waitMs() const { return qint64{options_.waitSeconds} * 1000 + 1000; }

void HeadlessSession::finish(int code) {
    exitCode_ = code;
    phase_ = Phase::Done;
    // Let the last packets (a reset after a download) leave before the ports close.
    QTimer::singleShot(100, qApp, &QCoreApplication::quit);
}

void HeadlessSession::poll() {
    Bench& bench = host_.bench();
    if (phase_ == Phase::Done || phase_ == Phase::Monitoring) return;
    if (operator_.wasCloseRequested()) {
        finish(0);
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Firmware upgrades end by their own time-outs; the wait for the units begins again after
    // them and after the re-search that follows them.
    if (FirmwareWorkPending(bench)) deadline_ = std::max(deadline_, now + waitMs());
    if (phase_ == Phase::Searching) {
        const bool allFound = UnitsSettled(bench);
        const bool timedOut = now >= deadline_;
        if (options_.run.isEmpty()) return;  // the unattended download of a project: until closed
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
        if (options_.run == "monitor") {
            Say("Watching " + std::to_string(bench.FoundCount) +
                " unit(s) for their own reports; interrupt (Ctrl+C) to end.");
            phase_ = Phase::Monitoring;
            return;
        }
        startCommand();
        return;
    }
    if (phase_ == Phase::Running) {
        if (!ChannelsIdle(bench, started_)) return;
        const std::string run = options_.run.toStdString();
        if (AwaitsResearch(run) && !UnitsSettled(bench) && now < deadline_) return;
        bool ok = CommandSucceeded(bench, run, started_);
        std::string message;
        if (ok && !options_.saveRead.isEmpty() && !SaveReadBack(bench, run, options_.saveRead.toStdString(), message)) {
            Say(message);
            ok = false;
        }
        Say(ok ? "Command completed on every unit." : "Command failed on at least one unit.");
        finish(ok ? 0 : 1);
    }
}

void HeadlessSession::startCommand() {
    Bench& bench = host_.bench();
    RunNamedCommand(bench, options_.run.toStdString());
    if (options_.run == "reset") {  // a packet to every unit, nothing to wait for
        finish(0);
        return;
    }
    started_ = BusyChannels(bench);
    if (started_.empty()) {
        Say("The command started on no unit.");
        finish(1);
        return;
    }
    phase_ = Phase::Running;
}

}  // namespace quilor
