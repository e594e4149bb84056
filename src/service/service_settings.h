// What the service is told on the command line: the address and port it serves on, the bearer
// token every request must carry (from a file; needed for any address but loopback) and the
// folder of jobs it may load besides the program folder.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

namespace quilor {

struct ProgramOptions;

struct ServiceSettings {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0;         // 0: a free port (the start-up memo names it)
    QByteArray token;         // empty: no token asked (loopback only)
    QString jobDir;           // canonical, ends with '/'; empty when none was given
    QString frontEnd;         // "window" or "console": who else starts runs on this bench
};

/// Reads `[ADDR:]PORT` ("8080", "0.0.0.0:8080", "[::1]:8080"); false with `error`.
bool ParseServeAddress(const QString& text, QHostAddress& address, quint16& port, QString& error);
/// The service's settings from the command line: the address, the token file's first line (at
/// least 16 characters), the job folder. False with `error` (a bad address, a missing or short
/// token, a token file that users other than its owner may read or write, an address other than
/// loopback without a token, a job folder that does not exist).
bool ReadServiceSettings(const ProgramOptions& options, const QString& frontEnd, ServiceSettings& settings,
                         QString& error);

}  // namespace quilor
