// Program folder resolution.
#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quilor {

QString ResolveAppDir(const QString& overrideDir) {
    QString dir;
    if (!overrideDir.isEmpty()) {
        dir = QFileInfo(overrideDir).absoluteFilePath();
    } else {
        dir = QCoreApplication::applicationDirPath();
        if (!QFileInfo(dir).isWritable()) dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    QDir().mkpath(dir);
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

}  // namespace quilor
