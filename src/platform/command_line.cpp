// Command-line parsing.
#include "platform/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

#include "core/app/sequencing.h"
#include "platform/app_folder.h"
#include "platform/record_store.h"
#include "platform/translations.h"

namespace quilor {

// Turns the program's arguments into ProgramOptions, and the job among them into the BatchRequest
// handed to the core. ParseProgramOptions first serves the options that only print and end, then
// copies the values, checks them one by one and finally checks them against each other;
// ToBatchRequest works on its result and reads the password file. EarlyOptionValue and
// RemoveDownloadResult need none of this and work on the raw arguments. Failures come back as a
// message or an exit code, and nothing here ends the program itself.
QStringList RunCommands() {
    QStringList names;
    for (const std::string& name : CommandNames()) names << QString::fromStdString(name);
    return names;
}

// Copies the job options one to one and, when a password file is named, reads the password from
// it. On false, `message` says why and the request is filled in except for its password, so the
// caller has to drop it.
bool ToBatchRequest(const ProgramOptions& options, BatchRequest& request, std::string& message) {
    // The lists below are appended to, so a request that is used again must be emptied first or it
    // would keep the settings of the earlier job.
    request = BatchRequest{};
    request.chip = options.chip.toStdString();
    for (const QString& s : options.sets) request.settings.push_back(s.toStdString());
    request.load = options.load.toStdString();
    request.save = options.save.toStdString();
    for (const QString& s : options.optionValues) request.options.push_back(s.toStdString());
    for (const QString& s : options.securityValues) request.security.push_back(s.toStdString());
    request.yes = options.yes;
    request.project = options.project.toStdString();
    request.package = options.package.toStdString();
    request.saveProject = options.saveProject.toStdString();
    request.savePackage = options.savePackage.toStdString();
    request.programmer = options.programmer.toStdString();
    request.description = options.description.toStdString();
    request.keepCount = options.keepCount;
    if (!options.passwordFile.isEmpty()) {
        // The first line of the file; its line end is not part of the password.
        QFile file(options.passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            message = QCoreApplication::translate("command line", "Cannot open file \"%1\".").arg(options.passwordFile).toStdString();
            return false;
        }
        // At most 1024 bytes are read, well over the limit tested below, so an overlong line is
        // refused and not silently cut to fit. The loop then removes line ends of either style:
        // "abc\r\n" shrinks from 5 bytes to 3. Spaces stay part of the password.
        QByteArray line = file.readLine(1024);
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        // An empty file, a failed read and a file that begins with a line break all end up here.
        if (line.isEmpty()) {
            message = QCoreApplication::translate("command line", "清输入有效的Password！").toStdString();
            return false;
        }
        // The size is counted in bytes as they stand in the file: 16 pass, 17 are refused.
        if (line.size() > 16) {
            message = QCoreApplication::translate("command line", "The password is at most 16 characters.").toStdString();
            return false;
        }
        request.password = line.toStdString();
        // The package keeps this password in a form anyone with the file can undo; the file it
        // comes from should not be open to everybody either.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Either bit is enough: mode 0640 gives the warning, 0600 does not. It is no failure; the
        // text travels in the request and the function still returns true.
        if ((file.permissions() & others) != 0)
            request.passwordWarning = QCoreApplication::translate("command line",
                                                                  "Warning: the password file \"%1\" can be read by "
                                                                  "other users; keep it readable by its owner alone "
                                                                  "(chmod 600).")
                                          .arg(options.passwordFile)
                                          .toStdString();
    }
    return true;
}

// Looks up one option's value without a parser, so it reports no errors and can be used before the
// arguments are known to be valid. Both "--app-dir DIR" and "--app-dir=DIR" are understood. When
// the option is repeated the last one wins, as with QCommandLineParser::value(), so both readings
// name the same folder. The result is empty when the option is absent.
QString EarlyOptionValue(const QStringList& arguments, const QString& option) {
    // The equals sign belongs to the prefix, so a longer option name that merely begins the same
    // way does not match. For "--app-dir" the prefix has ten characters, and mid() cuts those off
    // to leave the value.
    const QString withValue = option + "=";
    QString value;
    // Starts at 1 because argument 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // After a bare "--" only positional arguments follow, even if they look like options.
        if (a == "--") break;
        // Stepping i over the value keeps it from being examined as an option: in "--app-dir -- x"
        // the "--" is the folder and does not end the search. An option that stands last with
        // nothing after it has no value and is passed over.
        if (a == option && i + 1 < arguments.size())
            value = arguments[++i];
        else if (a.startsWith(withValue))
            value = a.mid(withValue.size());
    }
    return value;
}

// Deletes the result file an earlier run left in the program folder, so that one found later
// cannot be mistaken for this run's. ProgramFolderOfThisRun creates nothing, so looking for the
// file does not bring a folder into being. The return value of remove() is ignored, and so a file
// that does not exist is no error.
void RemoveDownloadResult(const QStringList& arguments) {
    const QString appDir = EarlyOptionValue(arguments, "--app-dir");
    QFile::remove(ProgramFolderOfThisRun(appDir).dir + kDownloadResultFile);
}

namespace {

// Options that cannot go together, or one that needs another.
QString CheckOptionCombination(const ProgramOptions& o) {
    // The first rule that is broken supplies the message, and an empty result means that none is.
    // The tests look at the values and not at whether an option was given, so "--project=" with
    // nothing after it counts as absent.
    if (!o.project.isEmpty() && !o.package.isEmpty()) return QCoreApplication::translate("command line", "--project and --package cannot be combined");
    if ((!o.project.isEmpty() || !o.package.isEmpty()) && (!o.chip.isEmpty() || !o.load.isEmpty()))
        return QCoreApplication::translate("command line", "--project and --package take the place of --chip and --load");
    // The project brings its own chip, data and settings, so whatever would choose or change the
    // job is refused beside it. Options that only shape the run, such as --app-dir, --wait and
    // --yes, may still be given.
    if (!o.positional.isEmpty() &&
        (!o.run.isEmpty() || !o.chip.isEmpty() || !o.load.isEmpty() || !o.project.isEmpty() ||
         !o.package.isEmpty() || !o.save.isEmpty() || !o.saveProject.isEmpty() || !o.savePackage.isEmpty() ||
         !o.sets.isEmpty() || !o.optionValues.isEmpty() || !o.securityValues.isEmpty() || o.showOptions))
        return QCoreApplication::translate("command line", "a project to download unattended is taken as it is: it goes without --run, --chip, --load, "
               "--project, --package, --set, --option, --security and the save options");
    if (o.positional.size() > 2) return QCoreApplication::translate("command line", "only a project and OFF follow the options");
    if (!o.savePackage.isEmpty() && (o.programmer.isEmpty() || o.passwordFile.isEmpty()))
        return QCoreApplication::translate("command line", "--save-package needs --programmer and --password-file");
    // This rule and the next tie --description and set-programmer together in both directions.
    // --programmer is left freer, because --save-package needs it too.
    if (o.run == "set-programmer" && (o.programmer.isEmpty() || o.description.isEmpty()))
        return QCoreApplication::translate("command line", "--run set-programmer needs --programmer and --description");
    if (!o.description.isEmpty() && o.run != "set-programmer")
        return QCoreApplication::translate("command line", "--description goes with --run set-programmer");
    // Without --run the command is empty and does not begin with "read-", so --save-read alone is
    // refused as well. The message picks the read commands out of RunCommands(), so a new command
    // with that prefix is accepted and listed without a change here.
    if (!o.saveRead.isEmpty() && !o.run.startsWith("read-"))
        return QCoreApplication::translate("command line", "--save-read goes with a read command: --run %1").arg(RunCommands().filter(QRegularExpression("^read-")).join(", "));
    if (o.force && o.run != "upgrade") return QCoreApplication::translate("command line", "--force goes with --run upgrade");
    if (o.serve.isEmpty() && (!o.serveTokenFile.isEmpty() || !o.serveJobDir.isEmpty()))
        return QCoreApplication::translate("command line", "--serve-token-file and --serve-job-dir go with --serve");
    // Refused only without a window: with one, --serve may be combined with a command or an
    // unattended project.
    if (!o.serve.isEmpty() && o.headless && (!o.run.isEmpty() || !o.positional.isEmpty()))
        return QCoreApplication::translate("command line", "--serve --headless serves until it is interrupted: the service starts the commands (no --run, "
               "no project to download unattended)");
    // The names are compared exactly, including case. An empty name means that no dialog was asked
    // for and passes.
    if (!o.dialog.isEmpty() && !QStringList{"setup", "password", "records"}.contains(o.dialog))
        return QCoreApplication::translate("command line", "unknown dialog '%1' for --dialog").arg(o.dialog);
    return {};
}

}  // namespace

// Returns true when the program should go on with `options`. False means that it should end with
// `exitCode`: 0 after help, version or the chip list was printed, 2 after a mistake was explained
// on standard error. On true exitCode is not touched, and on false the options may be only partly
// filled in.
bool ParseProgramOptions(const QStringList& arguments, ProgramOptions& options, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("command line", "Quilor200SHX Flash Programmer for SHxx Chips"));
    parser.addHelpOption();
    parser.addVersionOption();
    // Each option object made here is also the key for isSet() and value() further down, so the
    // name is spelled only once. Those with a value name at the end, such as "DIR", demand a
    // value; the others are switches, and "--headless=1" is a parse error.
    const QCommandLineOption headless("headless", QCoreApplication::translate("command line", "Run without a window; memo lines go to standard output."));
    const QCommandLineOption appDir("app-dir", QCoreApplication::translate("command line", "Program folder (port list, logs, drivers and firmware; see Folders below)."), "DIR");
    // The command list replaces %1 after translation, so a translated text has to keep that mark.
    // It comes from RunCommands(), which the check of --run uses as well, so the help and the
    // check cannot drift apart.
    const QCommandLineOption run(
        "run",
        QCoreApplication::translate("command line",
                                    "Command to run once the units are found: %1. monitor shows the units' own "
                                    "reports until interrupted. Without --run the console ends after --chip, --set, "
                                    "--load and --save.")
            .arg(RunCommands().join(", ")),
        "CMD");
    const QCommandLineOption wait("wait", QCoreApplication::translate("command line", "Seconds to wait for the units to answer (default 5)."), "SECONDS");
    const QCommandLineOption chip("chip", QCoreApplication::translate("command line", "Target chip name (--show-chips lists them)."), "NAME");
    const QCommandLineOption showChips("show-chips", QCoreApplication::translate("command line", "List the chips --chip takes, by series, and end."));
    const QCommandLineOption load("load", QCoreApplication::translate("command line", "Object file to load into the main image."), "FILE");
    const QCommandLineOption save("save", QCoreApplication::translate("command line", "Write the main image to FILE (format by extension)."), "FILE");
    const QCommandLineOption saveRead("save-read",
                                      QCoreApplication::translate("command line", "With --run read-...: write what the read command read back to FILE (format "
                                      "by extension; option bytes, product block and password/row lines as the "
                                      "bytes the unit sent)."),
                                      "FILE");
    // Pairs are not taken apart in this function. For --set, --option and --security alike the
    // text, for example "US0=1", goes on whole into the BatchRequest, so a wrong key or value is
    // not noticed during parsing.
    const QCommandLineOption set("set", QCoreApplication::translate("command line", "Set an operation setting by its control name."), "KEY=VALUE");
    const QCommandLineOption option("option", QCoreApplication::translate("command line", "Set an option field of the chip's option dialog by its name and binary code."),
                                    "NAME=CODE");
    const QCommandLineOption security(
        "security", QCoreApplication::translate("command line", "Set a protection or security value: S8CP2=1, US0=1, SSP1=1, RDP=1, WRP0=0x0F, ENCRYPT=1, ROW1=\"..\"."),
        "KEY=VALUE");
    const QCommandLineOption showOptions("show-options",
                                         QCoreApplication::translate("command line", "Print the chip's option fields with their choices, the bytes they give and "
                                         "the security values."));
    const QCommandLineOption writePortList(
        "write-port-list",
        QCoreApplication::translate("command line", "Write ConfigQlg.ini in the program folder naming the attached FTDI and Silicon Labs USB serial "
        "adapters by their USB paths (/dev/serial/by-path), so that every channel keeps its hub socket; "
        "shows what it wrote and ends."));
    const QCommandLineOption yes("yes",
                                 QCoreApplication::translate("command line", "Answer Yes/OK to the prompts (default: Abort; a load answered Abort ends with "
                                 "status 2); allows RDP=2."));
    const QCommandLineOption screenshot("screenshot", QCoreApplication::translate("command line", "Save a picture of the main window to FILE and quit."), "FILE");
    // The page names are repeated in the check near the end of this function, and those of
    // --dialog in CheckOptionCombination. A new name has to be added to both the help text and the
    // check.
    const QCommandLineOption page("page",
                                  QCoreApplication::translate("command line", "Data page the window shows for --screenshot: chip, main, eep, customer, read; or "
                                  "option, security: the picture is of the dialog \"Option Set\" or \"Security Bits\" opens."),
                                  "PAGE");
    const QCommandLineOption project("project", QCoreApplication::translate("command line", "Project file to load instead of --chip and --load."), "FILE");
    const QCommandLineOption package("package", QCoreApplication::translate("command line", "Encrypted package to load instead of --chip and --load."), "FILE");
    const QCommandLineOption saveProject("save-project", QCoreApplication::translate("command line", "Save the job as a project file."), "FILE");
    const QCommandLineOption savePackage("save-package",
                                         QCoreApplication::translate("command line", "Save the job as an encrypted package bound to --programmer."), "FILE");
    const QCommandLineOption programmer("programmer",
                                        QCoreApplication::translate("command line", "Programmer name: the unit a package is bound to, or the name "
                                        "set-programmer writes."),
                                        "NAME");
    const QCommandLineOption description("description", QCoreApplication::translate("command line", "Programmer description set-programmer writes."), "TEXT");
    const QCommandLineOption passwordFile("password-file", QCoreApplication::translate("command line", "File whose first line is the package password."),
                                          "FILE");
    const QCommandLineOption keepCount("keep-count",
                                       QCoreApplication::translate("command line", "The package keeps the programmer's version (the units keep their count)."));
    const QCommandLineOption force("force",
                                   QCoreApplication::translate("command line", "With --run upgrade on the console: upgrade every unit, also one whose firmware "
                                   "is not older than the firmware file's (without it such units are left alone)."));
    const QCommandLineOption dialog("dialog", QCoreApplication::translate("command line", "Dialog the --screenshot picture shows: setup, password, records."), "NAME");
    // An option exists for the parser only once it has been added; parse() would reject one left
    // out here as unknown. The later calls extend the same set, and their order matters only for
    // the help text.
    parser.addOptions({headless, appDir, run, wait, chip, load, save, saveRead, set, option, security, showOptions, yes,
                       screenshot, page, project, package, saveProject, savePackage, programmer, description,
                       passwordFile, keepCount, dialog});
    parser.addOptions({writePortList, showChips, force});
    const QCommandLineOption station("station", QCoreApplication::translate("command line", "The bench's name in the result records (default: Records.ini's "
                                                "Station, else the host name)."),
                                     "NAME");
    const QCommandLineOption recordsServer(
        "records-server",
        QCoreApplication::translate("command line", "Send the result records to a PostgreSQL server: \"host=H port=P dbname=D user=U\" (a password is better "
        "kept in Records.ini or ~/.pgpass than on the command line)."),
        "CONNINFO");
    const QCommandLineOption exportRecords("export-records",
                                           QCoreApplication::translate("command line", "Write the result records of the program folder to FILE.csv and end."),
                                           "FILE");
    const QCommandLineOption since("since", QCoreApplication::translate("command line", "With --export-records: only the results from DATE on (UTC, "
                                            "2025-02-14 or 2025-02-14T08:00:00)."),
                                   "DATE");
    parser.addOptions({station, recordsServer, exportRecords, since});
    const QCommandLineOption serve("serve",
                                   QCoreApplication::translate("command line", "Serve the bench over HTTP (API under /api/v1/, event stream, /metrics, the bench "
                                   "board at /) on PORT of 127.0.0.1, or of ADDR; with the window or --headless "
                                   "(which then serves until interrupted)."),
                                   "[ADDR:]PORT");
    const QCommandLineOption serveTokenFile("serve-token-file",
                                            QCoreApplication::translate("command line", "File whose first line is the bearer token every request must carry "
                                            "(needed for any address but loopback)."),
                                            "FILE");
    const QCommandLineOption serveJobDir("serve-job-dir",
                                         QCoreApplication::translate("command line", "Folder of the jobs the service may load by path (besides the program folder)."),
                                         "DIR");
    parser.addOptions({serve, serveTokenFile, serveJobDir});
    const QCommandLineOption lang("lang", QCoreApplication::translate("command line",
        "Language of the texts: design (the design's own texts, the default), en (English) or zh (Simplified "
        "Chinese); without it the choice kept in the program folder (the window's Help menu), else the locale "
        "(LC_ALL, LC_MESSAGES or LANG: en*, zh*)."), "LANG");
    parser.addOption(lang);
    // The usage line joins the syntax strings of both positional arguments: "[project" and
    // "[OFF]]" together read "[project [OFF]]", which shows that OFF needs a project before it.
    // The brackets balance only as a pair, so neither can be changed alone.
    parser.addPositionalArgument("project",
                                 QCoreApplication::translate("command line", "Project file (*.ptv) to download to every unit once all units of the port list "
                                 "have answered (unattended download; no other job option goes with it)."),
                                 "[project");
    parser.addPositionalArgument("OFF",
                                 QCoreApplication::translate("command line", "After the project: write ResDW.Txt (\"Download Success\") into the program "
                                 "folder when every unit has the job, and close."),
                                 "[OFF]]");
    // Unlike process(), parse() neither prints nor exits. That leaves help, version and errors to
    // the code below, which can add the folders to the help and return an exit code to the caller.
    // Unknown options and options without their value fail here, even when --help is also given.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        exitCode = 2;
        return false;
    }
    // The options that print and end are served before the values are checked, so "--help --wait
    // abc" still shows the help. When several of them are given, help goes before version and
    // version before the chip list. Help and version are asked for by name because the parser made
    // those options itself.
    if (parser.isSet("help")) {
        // The --app-dir of this command line is passed on, so the folders described are the ones a
        // run with the same arguments would use.
        std::printf("%s\n%s", qPrintable(parser.helpText()), qPrintable(FoldersHelpText(parser.value(appDir))));
        exitCode = 0;
        return false;
    }
    if (parser.isSet("version")) {
        std::printf("quilor200 %s\n", QUILOR_VERSION);
        exitCode = 0;
        return false;
    }
    if (parser.isSet(showChips)) {
        // The heading in the chosen language; the series and the chips' names as they are.
        const std::vector<std::string> lines = DescribeChips();
        std::printf("%s\n", qPrintable(QCoreApplication::translate("command line", "Chips by series (--chip NAME):")));
        // Begins at 1 because the translated heading just printed takes the place of the first
        // line.
        for (size_t i = 1; i < lines.size(); ++i) std::printf("%s\n", lines[i].c_str());
        exitCode = 0;
        return false;
    }
    // None of the options has a default in the parser, so one that was not given leaves an empty
    // string, an empty list or false. The checks below rely on that to tell what is absent.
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
    // These three may be repeated: values() returns all occurrences in the order given, so "--set
    // A=1 --set B=2" yields two entries. For the options read with value() the last occurrence
    // counts.
    options.sets = parser.values(set);
    options.optionValues = parser.values(option);
    options.securityValues = parser.values(security);
    options.showOptions = parser.isSet(showOptions);
    options.writePortList = parser.isSet(writePortList);
    // Kept in the order typed: the project comes first and OFF, if given, second.
    options.positional = parser.positionalArguments();
    options.project = parser.value(project);
    options.package = parser.value(package);
    options.saveProject = parser.value(saveProject);
    options.savePackage = parser.value(savePackage);
    options.programmer = parser.value(programmer);
    options.description = parser.value(description);
    options.passwordFile = parser.value(passwordFile);
    options.keepCount = parser.isSet(keepCount);
    options.force = parser.isSet(force);
    options.dialog = parser.value(dialog);
    options.station = parser.value(station);
    options.exportRecords = parser.value(exportRecords);
    options.since = parser.value(since);
    options.serve = parser.value(serve);
    options.serveTokenFile = parser.value(serveTokenFile);
    options.serveJobDir = parser.value(serveJobDir);
    // Asked with isSet(), so that an empty connection text also reaches ParseServerSettings and is
    // judged there. Without the option recordsServer stays as the caller passed it in.
    if (parser.isSet(recordsServer)) {
        QString error;
        if (!ParseServerSettings(parser.value(recordsServer), options.recordsServer, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            exitCode = 2;
            return false;
        }
    }
    // An empty result from SinceBound marks a text that gives no usable date. When
    // --export-records is absent as well, that is the mistake reported, whatever the date looks
    // like.
    if (parser.isSet(since) && (options.exportRecords.isEmpty() || SinceBound(options.since).isEmpty())) {
        std::fprintf(stderr, "%s\n",
                     options.exportRecords.isEmpty()
                         ? qPrintable(QCoreApplication::translate("command line", "--since goes with --export-records"))
                         : qPrintable(QCoreApplication::translate("command line", "--since needs a date such as 2025-02-14 or 2025-02-14T08:00:00, not '%1'")
                                          .arg(options.since)));
        exitCode = 2;
        return false;
    }
    options.lang = parser.value(lang);
    // The isSet() test keeps an absent --lang, whose value is empty, from being looked up as a
    // language name.
    if (parser.isSet(lang) && !LanguageFromName(options.lang)) {
        std::fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("command line",
            "unknown language '%1' for --lang (design, en or zh)").arg(options.lang)));
        exitCode = 2;
        return false;
    }
    // waitSeconds is written only when --wait is given; otherwise the number already in `options`
    // stands. Zero is accepted, while "abc", "-1", an empty value and a number too large for an
    // int are refused.
    if (parser.isSet(wait)) {
        bool ok = false;
        options.waitSeconds = parser.value(wait).toInt(&ok);
        if (!ok || options.waitSeconds < 0) {
            std::fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("command line", "--wait needs a number of seconds")));
            exitCode = 2;
            return false;
        }
    }
    if (!options.page.isEmpty() && !QStringList{"chip", "main", "eep", "customer", "read", "option", "security"}.contains(options.page)) {
        std::fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("command line", "unknown page '%1' for --page").arg(options.page)));
        exitCode = 2;
        return false;
    }
    // Checked before the combinations, so that a mistyped command is reported as such: "--run
    // upgrad --force" complains about the command and not about --force.
    if (!options.run.isEmpty() && !RunCommands().contains(options.run)) {
        std::fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("command line", "unknown command '%1' for --run").arg(options.run)));
        exitCode = 2;
        return false;
    }
    // Comes last because it compares values that must already be copied and, in the case of --run,
    // known to be valid. One message is shown per run, so of two wrong combinations the second
    // appears only when the first is corrected.
    if (const QString error = CheckOptionCombination(options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        exitCode = 2;
        return false;
    }
    return true;
}

}  // namespace quilor
