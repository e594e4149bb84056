// quilor200: the bench controller. Opens the main window, or with --headless runs on the console.
#include <QCoreApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/headless.h"
#include "platform/adapter_ports.h"
#include "platform/app_folder.h"
#include "platform/command_line.h"
#include "platform/record_store.h"

#ifdef QUILOR_WITH_GUI
#include "gui/gui_main.h"
#endif

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    quilor::ProgramOptions options;
    int exitCode = 0;
    {
        // The parser needs an application object for its help and version texts.
        QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationName("quilor200");  // names the per-user folder --help shows
        quilor::RemoveDownloadResult(arguments);
        if (!quilor::ParseProgramOptions(arguments, options, exitCode)) return exitCode;
    }
    if (options.writePortList) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("quilor200");
        const std::string dir = quilor::ResolveAppDir(options.appDir).toStdString();
        return quilor::WritePortList(dir, "/dev", "/sys", std::cout);
    }
    if (!options.exportRecords.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("quilor200");
        const QString dir = quilor::ResolveAppDir(options.appDir);
        return quilor::ExportRecords(dir + quilor::kRecordsFileName, options.exportRecords, options.since);
    }
#ifdef QUILOR_WITH_GUI
    if (!options.headless) return quilor::RunWindow(argc, argv, options);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("quilor200");
    quilor::HeadlessSession session(options);
    return session.exec();
}
