// The folders of a run. The program folder (AppDir) is where the port list, GenLogX.cfg, the logs,
// ResDW.Txt and the programmer records are read and written, and where flash drivers and the
// firmware file are looked for first; the installed data folder (DataDir) is where drivers and
// firmware are looked for when the program folder has none.
//
// The rule: --app-dir when given; otherwise the executable's folder when the program runs from its
// build or unpacked folder (it can be written and no installed data folder sits beside it);
// otherwise (an installed program: /usr/bin beside /usr/share/quilor200, or a folder that cannot be
// written) a per-user data folder. The installed data folder is <exe>/../share/quilor200 when it
// exists, whatever the program folder. The start-up memo and --help name both.
#pragma once

#include <QString>

namespace quilor {

struct ProgramFolder {
    QString dir;      // program folder: absolute, ends with a separator
    QString dataDir;  // installed data folder, ends with a separator; empty when there is none
    QString note;     // empty, or why the folder is not the one the operator may expect
};

/// The rule above, given the executable's folder, whether it can be written, the per-user data
/// folder and the installed data folder (empty when it does not exist).
ProgramFolder ChooseProgramFolder(const QString& overrideDir, const QString& exeDir, bool exeDirWritable,
                                  const QString& userDataDir, const QString& installedDataDir = {});
/// The installed data folder beside `exeDir` (../share/quilor200) when it exists, else empty.
QString InstalledDataFolder(const QString& exeDir);
/// The folders this run would use, without creating anything (for --help).
ProgramFolder ProgramFolderOfThisRun(const QString& overrideDir);
/// The program folder of this run, created if needed; `overrideDir` wins when not empty.
ProgramFolder ResolveProgramFolder(const QString& overrideDir);
/// The folder alone.
QString ResolveAppDir(const QString& overrideDir);
/// What --help says about the folders of this run: one paragraph.
QString FoldersHelpText(const QString& overrideDir);

}  // namespace quilor
