// The window module's entry (built into quilor200-window.so, not into the program).
#include "app/window_module.h"

#include <cstdio>

#include "gui/gui_main.h"
#include "gui/main_window.h"
#include "service/bench_service.h"

extern "C" int quilor_run_window(int argc, char** argv, const quilor::ProgramOptions* options) {
    quilor::WindowStarted started;
    quilor::ServiceSettings settings;
    if (!options->serve.isEmpty()) {
        // A service that cannot serve is said before the window opens.
        QString error;
        if (!quilor::ReadServiceSettings(*options, "window", settings, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        // The service beside the window: one bench, runs seen and started from either.
        started = [&settings](quilor::TQL200SHxForm& window, int& exitCode) -> std::unique_ptr<QObject> {
            QString error;
            std::unique_ptr<quilor::BenchService> service = quilor::StartService(window.host(), settings, error);
            if (!service) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                exitCode = 2;
            }
            return service;
        };
    }
    return quilor::RunWindow(argc, argv, *options, started);
}
