// Console front end.
#include "app/headless.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/app/sequencing.h"
#include "core/bench/program_files.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"
#include "core/options/option_batch.h"
#include "platform/quit_signals.h"
#include "platform/translations.h"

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
    // The console gives up on the units at its own --wait (MarkChannelsWithoutUnit in poll()).
    host_.bench().SearchGiveUpTicks = -1;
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
                          !options_.securityValues.isEmpty() || options_.showOptions || !options_.project.isEmpty() ||
                          !options_.package.isEmpty() || !options_.saveProject.isEmpty() ||
                          !options_.savePackage.isEmpty();
    if (!needsUnits && !prepares) {
        Say(QCoreApplication::translate("console", "Nothing to do: give --run CMD (--run monitor watches the units' own reports until interrupted), "
            "--chip, --load, --save, --project, --package, --show-options or a project file to download.").toStdString());
        exitCode = 2;
        return false;
    }
    // Without units no port is contacted: no adapter scan at the start-up, no device search.
    host_.setPortScanning(needsUnits);
    host_.setAppDir(options_.appDir);
    std::vector<std::string> args;
    for (const QString& a : options_.positional) args.push_back(a.toStdString());
    // The project of an unattended download is looked for before the units are searched.
    if (!options_.positional.isEmpty() && !QFileInfo(options_.positional[0]).isFile()) {
        Say(QCoreApplication::translate("console", "File of %1 is not found!").arg(options_.positional[0]).toStdString());
        exitCode = 2;
        return false;
    }
    host_.startUp(args);
    if (needsUnits) host_.startRecords(options_.station, options_.recordsServer);
    BatchRequest request;
    std::string message;
    if (!ToBatchRequest(options_, request, message) || !PrepareBatch(host_.bench(), request, message)) {
        Say(TranslateCoreError(QString::fromStdString(message)).toStdString());
        exitCode = 2;
        return false;
    }
    if (!options_.load.isEmpty() || !options_.project.isEmpty() || !options_.package.isEmpty())
        Say(ChecksumSummary(host_.bench()));
    if (options_.showOptions) {
        if (!host_.bench().ChipSelected) {
            Say(QCoreApplication::translate("console", "--show-options needs a chip (--chip NAME; --show-chips lists the chips).").toStdString());
            exitCode = 2;
            return false;
        }
        for (const std::string& line : DescribeOptions(host_.bench())) Say(line);
    }
    if (!needsUnits) {
        exitCode = 0;  // files loaded or written, or a listing: no unit is contacted
        return false;
    }
    // An upgrade needs a firmware file the program takes: without one it is bad input, said
    // before any unit is contacted (the start-up's lines above say what is wrong with the file).
    if (options_.run == "upgrade" && !host_.bench().FirmwareValid) {
        Say(QCoreApplication::translate("console", "--run upgrade needs a firmware file %1 the program takes; nothing was upgraded.")
                .arg(QString::fromStdString(FindProgramFile(host_.bench(), kFirmwareFileName)))
                .toStdString());
        exitCode = 2;
        return false;
    }
    return true;
}

int HeadlessSession::exec() {
    int code = 0;
    if (!prepare(code)) {
        // No unit was contacted: the closing log is kept only when the run wrote a file the user
        // keeps (an object file, a project, a package), not for a listing, a plain load or bad input.
        const bool wroteFile = code == 0 && (!options_.save.isEmpty() || !options_.saveProject.isEmpty() ||
                                             !options_.savePackage.isEmpty());
        host_.shutDown(wroteFile);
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
        Say(QCoreApplication::translate("console", "Monitor ended: OK %1, NG %2.")
                .arg(bench.TotalOk)
                .arg(bench.TotalNg)
                .toStdString());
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
        // Asked by the unattended download with OFF once every unit has its job.
        // (The poll may first see it after the download, while it still counts as searching.)
        if (phase_ == Phase::Unattended || !options_.positional.isEmpty()) Say(QCoreApplication::translate("console", "Download completed on every unit.").toStdString());
        finish(0);
        return;
    }
    if (phase_ == Phase::Unattended) {
        followUnattended();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Firmware upgrades end by their own time-outs; the wait for the units begins again after
    // them and after the re-search that follows them.
    if (FirmwareWorkPending(bench)) deadline_ = std::max(deadline_, now + waitMs());
    if (phase_ == Phase::Searching) {
        const bool allFound = UnitsSettled(bench);
        const bool timedOut = now >= deadline_;
        if (!options_.positional.isEmpty()) {
            // The search has ended with every unit found once the core has taken up the project.
            const bool taken = !bench.SearchPending && !bench.Timer2Enabled;
            if (!taken && !timedOut) return;
            if (!taken) {
                MarkChannelsWithoutUnit(bench);
                Say(QCoreApplication::translate("console", "Not every configured unit answered.").toStdString());
                for (const std::string& line : WhyUnitsAreMissing(bench)) Say(line);
                finish(1);
                return;
            }
            startUnattended();
            return;
        }
        if (!allFound && !timedOut) return;
        // The wait is over: the channels still without a unit say so, in the memo and the log.
        if (!allFound) MarkChannelsWithoutUnit(bench);
        if (options_.run == "search") {
            Say((allFound ? QCoreApplication::translate("console", "All units found.") : QCoreApplication::translate("console", "Not every configured unit answered.")).toStdString());
            if (!allFound)
                for (const std::string& line : WhyUnitsAreMissing(bench)) Say(line);
            finish(allFound ? 0 : 1);
            return;
        }
        if (bench.FoundCount == 0) {
            Say(QCoreApplication::translate("console", "No unit answered.").toStdString());
            for (const std::string& line : WhyUnitsAreMissing(bench)) Say(line);
            finish(1);
            return;
        }
        if (options_.run == "monitor") {
            Say(QCoreApplication::translate("console", "Watching %1 unit(s) for their own reports; interrupt (Ctrl+C) to end.")
                    .arg(bench.FoundCount)
                    .toStdString());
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
        // A read that failed saves nothing: its buffer holds an earlier read, or nothing.
        std::string message;
        if (ok && !options_.saveRead.isEmpty() && !SaveReadBack(bench, run, options_.saveRead.toStdString(), message)) {
            Say(TranslateCoreError(QString::fromStdString(message)).toStdString());
            ok = false;
        }
        FinishNamedCommand(bench, run);
        if (run == "upgrade") {
            // The search's own upgrades count as well as the command's; each unit that failed is named.
            const UpgradeSummary upgrades = SummariseUpgrades(bench);
            for (const std::string& line : upgrades.lines) Say(line);
            ok = ok && upgrades.failed.empty();
        }
        Say((ok ? QCoreApplication::translate("console", "Command completed on every unit.") : QCoreApplication::translate("console", "Command failed on at least one unit.")).toStdString());
        finish(ok ? 0 : 1);
    }
}

void HeadlessSession::startUnattended() {
    // Every configured unit answered: the core has loaded the project and started the download.
    Bench& bench = host_.bench();
    // The poll may come only after a short download has ended (and ResDW.Txt was tried): what
    // counts is that the download started, not that a channel is still busy.
    const AutoJobOutcome outcome = bench.jobs.autoJob;
    if (outcome != AutoJobOutcome::Started && outcome != AutoJobOutcome::ResultNotWritten) {
        Say(QCoreApplication::translate("console", "The project was not downloaded.").toStdString());
        finish(2);
        return;
    }
    // Every channel takes part: a unit whose firmware upgrade failed ended red without a download.
    started_.clear();
    for (int ch = 0; ch < bench.ChannelCount; ++ch) started_.push_back(ch);
    phase_ = Phase::Unattended;
}

void HeadlessSession::followUnattended() {
    Bench& bench = host_.bench();
    if (!ChannelsIdle(bench, started_)) return;
    // Each unit's own result decides, not its bar: a download cut off by a search failed.
    bool ok = bench.DownloadDoneCount >= started_.size();
    for (int ch : started_)
        if (bench.records[ch].outcome != ChannelOutcome::Ok) ok = false;
    if (ok && bench.jobs.autoJob == AutoJobOutcome::ResultNotWritten) {
        // Every unit has the job, but a caller waiting for the result file would never see it.
        Say(QCoreApplication::translate("console", "Download completed on every unit, but %1 could not be written.")
                .arg(QString::fromStdString(bench.AppDir + kDownloadResultFile))
                .toStdString());
        finish(2);
        return;
    }
    if (ok && bench.AutoClose) {
        // With OFF the core writes ResDW.Txt and asks to close on one of its next ticks.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (closeDeadline_ == 0) closeDeadline_ = now + 2000;
        if (now < closeDeadline_) return;
        ok = false;  // ResDW.Txt could not be written
    }
    Say((ok ? QCoreApplication::translate("console", "Download completed on every unit.") : QCoreApplication::translate("console", "The download failed on at least one unit.")).toStdString());
    finish(ok ? 0 : 1);
}

void HeadlessSession::startCommand() {
    Bench& bench = host_.bench();
    // The console upgrades only the units whose firmware is older than the file's, unless --force.
    const int upToDate = options_.run == "upgrade" ? RunConsoleUpgrade(bench, options_.force) : 0;
    if (options_.run != "upgrade") RunNamedCommand(bench, options_.run.toStdString());
    if (options_.run == "reset") {  // a packet to every unit, nothing to wait for
        finish(0);
        return;
    }
    started_ = BusyChannels(bench);
    if (started_.empty() && options_.run == "upgrade") {
        // Nothing left to upgrade: the search's own upgrades decide, each unit that failed named.
        const UpgradeSummary upgrades = SummariseUpgrades(bench);
        if (!upgrades.failed.empty()) {
            for (const std::string& line : upgrades.lines) Say(line);
            Say(QCoreApplication::translate("console", "Command failed on at least one unit.").toStdString());
            finish(1);
            return;
        }
        if (!upgrades.upgraded.empty()) {
            QStringList channels;
            for (int ch : upgrades.upgraded) channels << QString("C%1").arg(ch + 1);
            Say(QCoreApplication::translate("console", "Every unit runs firmware not older than the file's: the search "
                                                       "upgraded %1 unit(s) (%2), this command none (--force upgrades "
                                                       "them anyway).")
                    .arg(upgrades.upgraded.size())
                    .arg(channels.join(", "))
                    .toStdString());
            finish(0);
            return;
        }
    }
    if (started_.empty() && upToDate > 0) {
        Say(QCoreApplication::translate("console", "Every unit already runs firmware not older than the file's: none "
                                                   "was upgraded (--force upgrades them anyway).")
                .toStdString());
        finish(0);
        return;
    }
    if (started_.empty()) {
        Say(QCoreApplication::translate("console", "The command started on no unit.").toStdString());
        finish(1);
        return;
    }
    phase_ = Phase::Running;
}

}  // namespace quilor
