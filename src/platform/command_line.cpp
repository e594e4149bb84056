// Command-line parsing.
#include "platform/command_line.h"

#include <QCommandLineParser>

#include <cstdio>

namespace quilor {

QStringList RunCommands() {
    QStringList names;
    for (const std::string& name : CommandNames()) names << QString::fromStdString(name);
    return names;
}

BatchRequest ToBatchRequest(const ProgramOptions& options) {
    BatchRequest request;
    request.chip = options.chip.toStdString();
    for (const QString& s : options.sets) request.settings.push_back(s.toStdString());
    request.load = options.load.toStdString();
    request.save = options.save.toStdString();
    for (const QString& s : options.optionValues) request.options.push_back(s.toStdString());
    for (const QString& s : options.securityValues) request.security.push_back(s.toStdString());
    request.yes = options.yes;
    return request;
}

bool ParseProgramOptions(const QStringList& arguments, ProgramOptions& options, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Quilor200SHX Flash Programmer for SHxx Chips");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption headless("headless", "Run without a window; memo lines go to standard output.");
    const QCommandLineOption appDir("app-dir", "Program folder (port list, drivers, logs).", "DIR");
    const QCommandLineOption run("run", "Command to run once the units are found: " + RunCommands().join(", ") + ".",
                                 "CMD");
    const QCommandLineOption wait("wait", "Seconds to wait for the units to answer (default 5).", "SECONDS");
    const QCommandLineOption chip("chip", "Target chip name.", "NAME");
    const QCommandLineOption load("load", "Object file to load into the main image.", "FILE");
    const QCommandLineOption save("save", "Write the main image to FILE (format by extension).", "FILE");
    const QCommandLineOption saveRead("save-read", "Write the image read back by a read command to FILE.", "FILE");
    const QCommandLineOption set("set", "Set an operation setting by its control name.", "KEY=VALUE");
    const QCommandLineOption option("option", "Set an option field of the chip's option dialog by its name and binary code.",
                                    "NAME=CODE");
    const QCommandLineOption security(
        "security", "Set a protection or security value: S8CP2=1, US0=1, SSP1=1, RDP=1, WRP0=0x0F, ENCRYPT=1, ROW1=\"..\".",
        "KEY=VALUE");
    const QCommandLineOption showOptions("show-options",
                                         "Print the chip's option fields with their choices, the bytes they give and "
                                         "the security values.");
    const QCommandLineOption writePortList(
        "write-port-list",
        "Write ConfigQlg.ini in the program folder naming the attached FTDI and Silicon Labs USB serial "
        "adapters by their USB paths (/dev/serial/by-path), so that every channel keeps its hub socket; "
        "shows what it wrote and ends.");
    const QCommandLineOption yes("yes", "Answer Yes/OK to the prompts (default: Abort); allows RDP=2.");
    const QCommandLineOption screenshot("screenshot", "Save a picture of the main window to FILE and quit.", "FILE");
    const QCommandLineOption page("page",
                                  "Data page the window shows for --screenshot: chip, main, eep, customer, read; or "
                                  "option, security: the picture is of the dialog \"Option Set\" or \"Security Bits\" opens.",
                                  "PAGE");
    parser.addOptions({headless, appDir, run, wait, chip, load, save, saveRead, set, option, security, showOptions, yes,
                       screenshot, page});
    parser.addOption(writePortList);
    parser.addPositionalArgument("project", "Project file to download to every unit (unattended download).",
                                 "[project [OFF]]");
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        exitCode = 2;
        return false;
    }
    if (parser.isSet("help")) {
        std::printf("%s", qPrintable(parser.helpText()));
        exitCode = 0;
        return false;
    }
    if (parser.isSet("version")) {
        std::printf("quilor200 %s\n", QUILOR_VERSION);
        exitCode = 0;
        return false;
    }
    options.headless = parser.isSet(headless);
    options.appDir = parser.value(appDir);
    options.run = parser.value(run);
    options.chip = parser.value(chip);
    options.load = parser.value(load);
    options.save = parser.value(save);
    options.saveRead = parser.value(saveRead);
    options.screenshot = parser.value(screenshot);
    options.page = parser.value(page);
    options.yes = parser.isSet(yes);
    options.sets = parser.values(set);
    options.optionValues = parser.values(option);
    options.securityValues = parser.values(security);
    options.showOptions = parser.isSet(showOptions);
    options.writePortList = parser.isSet(writePortList);
    options.positional = parser.positionalArguments();
    if (parser.isSet(wait)) {
        bool ok = false;
        options.waitSeconds = parser.value(wait).toInt(&ok);
        if (!ok || options.waitSeconds < 0) {
            std::fprintf(stderr, "--wait needs a number of seconds\n");
            exitCode = 2;
            return false;
        }
    }
    if (!options.page.isEmpty() && !QStringList{"chip", "main", "eep", "customer", "read", "option", "security"}.contains(options.page)) {
        std::fprintf(stderr, "unknown page '%s' for --page\n", qPrintable(options.page));
        exitCode = 2;
        return false;
    }
    if (!options.run.isEmpty() && !RunCommands().contains(options.run)) {
        std::fprintf(stderr, "unknown command '%s' for --run\n", qPrintable(options.run));
        exitCode = 2;
        return false;
    }
    return true;
}

}  // namespace quilor
