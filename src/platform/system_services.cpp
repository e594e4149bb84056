// Clock and random numbers.
#include "platform/system_services.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

namespace quilor {

// Answers each call afresh from Qt's clock, the file system or Qt's global generator and keeps no
// state between calls.
std::string SystemClock::longTime() { return QTime::currentTime().toString("HH:mm:ss").toStdString(); }

std::string SystemClock::shortDate() { return QDate::currentDate().toString("yyyy/MM/dd").toStdString(); }

int64_t SystemClock::utcMilliseconds() { return QDateTime::currentMSecsSinceEpoch(); }

std::string SystemClock::fileStamp(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    if (!file.exists()) return {};
    return file.lastModified().toString("yyyy_MM_dd_HH_mm_ss").toStdString();
}

// bounded(limit) excludes the limit itself: 6 gives 0 to 5. A limit of 0 leaves nothing to draw,
// so it yields 0.
uint32_t SystemRandom::below(uint32_t limit) { return limit ? QRandomGenerator::global()->bounded(limit) : 0; }

}  // namespace quilor
