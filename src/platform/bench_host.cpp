// Bench wiring.
#include "platform/bench_host.h"

#include "core/app/sequencing.h"
#include "core/app/startup.h"
#include "core/app/status_log.h"
#include "core/link/receive.h"
#include "platform/app_folder.h"

namespace quilor {

BenchHost::BenchHost(Operator& op, QObject* parent) : QObject(parent) {
    bench_ = std::make_unique<Bench>(ports_, op, clock_, random_);
    bench_->portScanner = &scanner_;
    Bench* bench = bench_.get();
    ports_.onData = [bench](int ch, const uint8_t* data, size_t n) { OnReceiveData(*bench, ch, data, n); };
    ports_.onHangup = [bench](int ch) { OnHangup(*bench, ch); };
    ports_.onNotice = [bench](const std::string& line) { AddInfoLine(*bench, line); };
    ticks_ = std::make_unique<TickDriver>([bench] { Timer1Timer(*bench); }, [bench] { Timer2Timer(*bench); });
}

BenchHost::~BenchHost() { shutDown(); }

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

void BenchHost::shutDown() {
    ticks_->stop();
    FormClose(*bench_);
}

}  // namespace quilor
