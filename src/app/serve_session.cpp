// The console front end as a service.
#include "app/serve_session.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

#include "app/headless_operator.h"
#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "platform/bench_host.h"
#include "platform/command_line.h"
#include "platform/quit_signals.h"
#include "platform/translations.h"
#include "service/bench_service.h"

namespace quilor {

namespace {

void Say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

int RunServeSession(const ProgramOptions& options) {
    // A service that could not serve is said before any unit is searched.
    ServiceSettings settings;
    QString error;
    if (!ReadServiceSettings(options, "console", settings, error)) {
        Say(error.toStdString());
        return 2;
    }
    HeadlessOperator op(options.yes);
    BenchHost host(op);
    op.attach(&host.bench());
    // The core gives up on silent units after --wait seconds, as in the window.
    host.bench().SearchGiveUpTicks = std::max(1, options.waitSeconds) * 100;
    host.setAppDir(options.appDir);
    host.startUp({});
    host.startRecords(options.station, options.recordsServer);
    BatchRequest request;
    std::string message;
    if (!ToBatchRequest(options, request, message) || !PrepareBatch(host.bench(), request, message)) {
        Say(TranslateCoreError(QString::fromStdString(message)).toStdString());
        host.shutDown();
        return 2;
    }
    if (!options.load.isEmpty() || !options.project.isEmpty() || !options.package.isEmpty())
        Say(ChecksumSummary(host.bench()));
    std::unique_ptr<BenchService> service = StartService(host, settings, error);
    if (!service) {
        Say(error.toStdString());
        host.shutDown();
        return 2;
    }
    QuitOnTerminationSignals();
    host.startTimers();
    QCoreApplication::exec();
    service.reset();
    host.shutDown();
    return 0;
}

}  // namespace quilor
