// Program folder resolution.
#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quilor {

namespace {
// Decides where the program reads and keeps its files. ChooseProgramFolder holds the rule and
// works from its arguments alone; ProgramFolderOfThisRun gives it the facts of the running
// program. ResolveProgramFolder also asks for the chosen folder to be created, while
// FoldersHelpText just describes it. Folder names pass through WithSeparator, so they end in "/"
// and a file name can be appended directly, and an empty name stays empty and still means "none".
QString WithSeparator(QString dir) {
    if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
    return dir;
}
}  // namespace

// The override wins, then the program's own folder if it is writable and no installed data folder
// was found, then the per-user folder. With "/opt/q" writable and no data folder the result is
// "/opt/q/"; with a data folder it is the per-user one, even though "/opt/q" is writable.
ProgramFolder ChooseProgramFolder(const QString& overrideDir, const QString& exeDir, bool exeDirWritable,
                                  const QString& userDataDir, const QString& installedDataDir) {
    ProgramFolder folder;
    const bool installed = !installedDataDir.isEmpty();
    if (!overrideDir.isEmpty()) {
        // A relative override counts from the current directory: "bench" given in /home/u becomes
        // "/home/u/bench/".
        folder.dir = WithSeparator(QFileInfo(overrideDir).absoluteFilePath());
    } else if (exeDirWritable && !installed) {
        folder.dir = WithSeparator(exeDir);
    } else {
        folder.dir = WithSeparator(userDataDir);
        // The note is set in this branch alone, and its wording tells the two reasons for landing
        // here apart.
        folder.note = installed ? "Installed program: the port list, GenLogX.cfg and the logs are read and kept in " +
                                      folder.dir + " (your own folder)."
                                : "The program's own folder " + WithSeparator(exeDir) +
                                      " cannot be written: the port list, flash drivers, firmware and logs are "
                                      "looked for and kept in " +
                                      folder.dir + " instead.";
    }
    const QString data = WithSeparator(installedDataDir);
    // dataDir stays empty when nothing is installed or when it would repeat the program folder.
    // Both names end in "/" by now, so plain comparison works.
    if (data != folder.dir) folder.dataDir = data;
    return folder;
}

// For "/usr/bin" this checks "/usr/share/quilor200". A null result is what ChooseProgramFolder
// takes as "not installed".
QString InstalledDataFolder(const QString& exeDir) {
    const QString data = QDir::cleanPath(exeDir + "/../share/quilor200");
    return QFileInfo(data).isDir() ? data : QString();
}

// Needs the QCoreApplication object to exist, since the program's path comes from it. It creates
// no folder.
ProgramFolder ProgramFolderOfThisRun(const QString& overrideDir) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    return ChooseProgramFolder(overrideDir, exeDir, QFileInfo(exeDir).isWritable(),
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                               InstalledDataFolder(exeDir));
}

ProgramFolder ResolveProgramFolder(const QString& overrideDir) {
    ProgramFolder folder = ProgramFolderOfThisRun(overrideDir);
    // mkpath also creates missing parent folders and accepts a folder that already exists.
    QDir().mkpath(folder.dir);
    return folder;
}

QString ResolveAppDir(const QString& overrideDir) {
    // This has the side effect of ResolveProgramFolder, and drops the note and the data folder.
    return ResolveProgramFolder(overrideDir).dir;
}

QString FoldersHelpText(const QString& overrideDir) {
    // Taking the folder from here rather than from ResolveProgramFolder means that asking for help
    // creates nothing on disk.
    const ProgramFolder folder = ProgramFolderOfThisRun(overrideDir);
    QString text =
        "Folders:\n"
        "  The program folder holds the port list ConfigQlg.ini, GenLogX.cfg, the logs\n"
        "  (SHx_*.log, Log/), ResDW.Txt, the programmer records and the result records\n"
        "  (results.sqlite, Records.ini). Flash drivers (*.WDR)\n"
        "  and the firmware file QLorSHX.FWR are looked for there first, then in the\n"
        "  installed data folder. The program folder is --app-dir when given, else the\n"
        "  program's own folder when it runs from its build or unpacked folder, else\n"
        "  (installed, or its folder read-only) a per-user folder.\n"
        "  Program folder of this run: " +
        folder.dir + "\n  Installed data folder: " + (folder.dataDir.isEmpty() ? QString("(none)") : folder.dataDir) +
        "\n";
    return text;
}

}  // namespace quilor
