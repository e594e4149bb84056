// Termination signals through a self-pipe into the event loop.
#include "platform/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace quilor {

#ifdef Q_OS_UNIX
namespace {
// Turns SIGINT and SIGTERM into a normal quit of the Qt event loop. The handler just writes a byte
// to gPipe, since write() may be called in a signal handler and Qt functions may not; a notifier
// on the read end calls quit(). The application object must exist before the setup.
int gPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gPipe[1], &c, 1);
}
}  // namespace

void QuitOnTerminationSignals() {
    // An open pipe marks an earlier call, so the setup is done once.
    if (gPipe[0] >= 0 || ::pipe(gPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char c;
        [[maybe_unused]] const auto n = ::read(gPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
#else
void QuitOnTerminationSignals() {}
#endif

}  // namespace quilor
