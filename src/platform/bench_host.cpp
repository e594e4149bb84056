// Bench wiring.
#include "platform/bench_host.h"

#include <QSysInfo>
#include <QSettings>

#include "core/app/sequencing.h"
#include "core/app/startup.h"
#include "core/bench/status_log.h"
#include "core/app/receive.h"
#include "platform/app_folder.h"

namespace quilor {

// Joins the one Bench to its ports, timers, texts and records and takes it from start-up to
// closing. What the ports receive or report and the ticks of both timers enter the core as plain
// function calls; what the core shows or records leaves through the relay. startRecords reads the
// folder that setAppDir stored in the Bench, so setAppDir has to be called first. Closing stops
// the sources of new work before the core writes its last log.
BenchHost::BenchHost(Operator& op, QObject* parent) : QObject(parent), relay_(op) {
    // The Bench speaks to the front end and the records through the relay, which the service
    // listens to.
    bench_ = std::make_unique<Bench>(ports_, relay_, clock_, random_);
    bench_->portScanner = &scanner_;
    bench_->texts = &texts_;
    bench_->recorder = &relay_;
    bench_->filePlacer = &placer_;
    // The callbacks keep this bare pointer, so none of them may run once the Bench is destroyed.
    Bench* bench = bench_.get();
    ports_.onData = [bench](int ch, const uint8_t* data, size_t n) { OnReceiveData(*bench, ch, data, n); };
    ports_.onHangup = [bench](int ch) { OnHangup(*bench, ch); };
    ports_.onNotice = [bench](const std::string& line) { AddInfoLine(*bench, line); };
    ticks_ = std::make_unique<TickDriver>([bench] { Timer1Timer(*bench); }, [bench] { Timer2Timer(*bench); });
}

BenchHost::~BenchHost() {
    shutDown();
    forwarding_.reset();
}

void BenchHost::startRecords(const QString& station, const ServerSettings& server) {
    Bench* bench = bench_.get();
    const QString dir = QString::fromStdString(bench->AppDir);
    QSettings ini(dir + "Records.ini", QSettings::IniFormat);
    ini.beginGroup("Records");
    QString name = station.isEmpty() ? ini.value("Station").toString() : station;
    if (name.isEmpty()) name = QSysInfo::machineHostName();
    bench->StationName = name.toStdString();
    ServerSettings settings = server;
    // A configured server from the caller is taken whole; no single field is filled in from
    // Records.ini. A Port that is absent or not a number reads as 0.
    if (!settings.configured()) {
        settings.host = ini.value("Host").toString();
        settings.port = ini.value("Port").toInt();
        settings.database = ini.value("Database").toString();
        settings.user = ini.value("User").toString();
        settings.password = ini.value("Password").toString();
    }
    QString message;
    // When the file does not open, the relay gets no recorder and no sending starts, but the
    // caller goes on normally.
    if (!store_.open(dir + kRecordsFileName, message)) {
        AddInfoLine(*bench, message.toStdString());
        return;
    }
    store_.onNotice = [bench](const std::string& line) { AddInfoLine(*bench, line); };
    relay_.setRecorder(&store_);
    if (!settings.configured()) return;
    AddInfoLine(*bench, ("Result records go to the database server (" + settings.describe() + ") as station " +
                         name + ".")
                            .toStdString());
    forwarding_ = std::make_unique<RecordForwarding>(store_.file(), settings);
    forwarding_->onNotice = [bench](const std::string& line) { AddInfoLine(*bench, line); };
    RecordForwarding* forwarding = forwarding_.get();
    // The sender was given the store's file, so a written row only has to wake it.
    store_.onRowWritten = [forwarding] { forwarding->wake(); };
}

void BenchHost::setAppDir(const QString& appDir) {
    const ProgramFolder folder = ResolveProgramFolder(appDir);
    bench_->AppDir = folder.dir.toStdString();
    bench_->AppDirNote = folder.note.toStdString();
    bench_->DataDir = folder.dataDir.toStdString();
}

void BenchHost::setPortScanning(bool enabled) {
    bench_->portScanner = enabled ? &scanner_ : nullptr;
}

void BenchHost::startUp(const std::vector<std::string>& args) { FormShow(*bench_, args); }

void BenchHost::startTimers() { ticks_->start(); }

void BenchHost::shutDown(bool closingLog) {
    // With the ticks stopped first, no timer handler enters the core while it closes.
    ticks_->stop();
    // The periodic logs handed over are in place (or said to have failed) before the closing log.
    placer_.finish();
    // Cleared before FormClose, so that the closing log is not handed to a placer that has already
    // finished.
    bench_->filePlacer = nullptr;
    FormClose(*bench_, closingLog);
    // What waits is tried once more; rows still waiting are sent by the next run.
    if (forwarding_) forwarding_->stop();
}

}  // namespace quilor
