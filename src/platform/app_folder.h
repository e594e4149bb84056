// The program folder (AppDir), where the port list, the flash drivers, the firmware file, the log
// configuration, the logs and ResDW.Txt are looked for and written. The rule: --app-dir when
// given; otherwise the executable's folder when it can be written (a program run from its build
// or unpacked folder); otherwise a per-user data folder, which then serves for all of them. The
// start-up memo names the folder, and says so when it is not the program's own.
#pragma once

#include <QString>

namespace quilor {

struct ProgramFolder {
    QString dir;   // absolute, ends with a separator
    QString note;  // empty, or why the folder is not the one the operator may expect
};

/// The rule above, given the executable's folder, whether it can be written and the per-user data
/// folder.
ProgramFolder ChooseProgramFolder(const QString& overrideDir, const QString& exeDir, bool exeDirWritable,
                                  const QString& userDataDir);
/// The program folder of this run, created if needed; `overrideDir` wins when not empty.
ProgramFolder ResolveProgramFolder(const QString& overrideDir);
/// The folder alone.
QString ResolveAppDir(const QString& overrideDir);

}  // namespace quilor
