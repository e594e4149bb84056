// Program folder resolution.
#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quilor {

namespace {
QString WithSeparator(QString dir) {
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}
}  // namespace

ProgramFolder ChooseProgramFolder(const QString& overrideDir, const QString& exeDir, bool exeDirWritable,
                                  const QString& userDataDir) {
    ProgramFolder folder;
    if (!overrideDir.isEmpty()) {
        folder.dir = WithSeparator(QFileInfo(overrideDir).absoluteFilePath());
    } else if (exeDirWritable) {
        folder.dir = WithSeparator(exeDir);
    } else {
        folder.dir = WithSeparator(userDataDir);
        folder.note =
            "The program's own folder " + WithSeparator(exeDir) +
            " cannot be written: the port list, flash drivers, firmware and logs are looked for and "
            "kept in " +
            folder.dir + " instead.";
    }
    return folder;
}

ProgramFolder ResolveProgramFolder(const QString& overrideDir) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    ProgramFolder folder =
        ChooseProgramFolder(overrideDir, exeDir, overrideDir.isEmpty() && QFileInfo(exeDir).isWritable(),
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(folder.dir);
    return folder;
}

QString ResolveAppDir(const QString& overrideDir) {
    return ResolveProgramFolder(overrideDir).dir;
}

}  // namespace quilor
