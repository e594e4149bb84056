// quilor200: the bench controller. Opens the main window (from the window module, loaded only
// then), or with --headless runs on the console.
#include <QCoreApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/console_heap.h"
#include "app/headless.h"
#include "app/serve_session.h"
#include "platform/adapter_ports.h"
#include "platform/app_folder.h"
#include "platform/command_line.h"
#include "platform/record_store.h"
#include "platform/translations.h"

#ifdef QUILOR_WITH_GUI
#include "app/window_module.h"
#endif

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    quilor::ProgramOptions options;
    int exitCode = 0;
    // The console's application object; the parser needs one for its help and version texts. The
    // window makes its own (a QApplication), so for the window this one goes first.
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("quilor200");  // names the per-user folder --help shows
    quilor::RemoveDownloadResult(arguments);
    quilor::InstallTranslations(quilor::LanguageOfThisRun(arguments));  // --help is in it already
    if (!quilor::ParseProgramOptions(arguments, options, exitCode)) return exitCode;
    options.lang = quilor::LanguageName(quilor::InstalledLanguage());
    if (options.writePortList) {
        const std::string dir = quilor::ResolveAppDir(options.appDir).toStdString();
        return quilor::WritePortList(dir, "/dev", "/sys", std::cout);
    }
    if (!options.exportRecords.isEmpty()) {
        const QString dir = quilor::ResolveAppDir(options.appDir);
        return quilor::ExportRecords(dir + quilor::kRecordsFileName, options.exportRecords, options.since);
    }
#ifdef QUILOR_WITH_GUI
    if (!options.headless) {
        app.reset();
        return quilor::RunWindowModule(argc, argv, options);
    }
#endif
    if (!options.serve.isEmpty()) return quilor::RunServeSession(options);
    auto heap = std::make_unique<quilor::BenchHeap>();
    quilor::HeadlessSession session(options);
    heap.reset();
    return session.exec();
}
