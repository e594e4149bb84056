// The service's command-line settings.
#include "service/service_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/command_line.h"

namespace quilor {

// Turns the --serve options into ServiceSettings, stopping at the first problem with a translated
// message in error. ReadServiceSettings has ParseServeAddress read the address and port, then
// reads the token file, and only then can it apply the rule that joins the two: an address other
// than loopback needs a token. The job folder comes last. A false return can leave settings partly
// filled, so they are usable only after true.
bool ParseServeAddress(const QString& text, QHostAddress& address, quint16& port, QString& error) {
    QString host = "127.0.0.1";
    QString portText = text;
    if (text.startsWith('[')) {
        // For "[::1]:8080" close is 4, so the host is the 3 characters "::1" from index 1 and the
        // port text starts at index 6.
        const qsizetype close = text.indexOf("]:");
        if (close < 0) {
            error = QCoreApplication::translate("service", "--serve needs [ADDR:]PORT, not '%1'").arg(text);
            return false;
        }
        host = text.mid(1, close - 1);
        portText = text.mid(close + 2);
    } else if (const qsizetype colon = text.lastIndexOf(':'); colon >= 0) {
        host = text.left(colon);
        portText = text.mid(colon + 1);
        // The split is at the last colon, so "::1:8080" leaves "::1" as the host; a colon still in
        // it marks an IPv6 address without brackets.
        if (host.contains(':')) {
            error = QCoreApplication::translate("service", "--serve: write an IPv6 address in brackets ([::1]:8080), not '%1'").arg(text);
            return false;
        }
    }
    bool ok = false;
    // Read as a wider type than the port, so 65536 is refused by the range check instead of
    // wrapping to 0 in the cast below.
    const uint value = portText.toUInt(&ok);
    if (!ok || value > 65535 || portText.isEmpty()) {
        error = QCoreApplication::translate("service", "--serve needs a port from 0 to 65535, not '%1'").arg(portText);
        return false;
    }
    // setAddress takes numeric addresses and looks up no names, so this one name is replaced by
    // hand.
    if (host == "localhost") host = "127.0.0.1";
    if (!address.setAddress(host)) {
        error = QCoreApplication::translate("service", "--serve needs a numeric address (127.0.0.1, 0.0.0.0, [::1]), not '%1'").arg(host);
        return false;
    }
    port = static_cast<quint16>(value);
    return true;
}

bool ReadServiceSettings(const ProgramOptions& options, const QString& frontEnd, ServiceSettings& settings,
                         QString& error) {
    // Starts from the defaults, so no token or job folder of an earlier use of settings survives.
    settings = ServiceSettings{};
    settings.frontEnd = frontEnd;
    if (!ParseServeAddress(options.serve, settings.address, settings.port, error)) return false;
    if (!options.serveTokenFile.isEmpty()) {
        QFile file(options.serveTokenFile);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QCoreApplication::translate("service", "Cannot open file \"%1\".").arg(options.serveTokenFile);
            return false;
        }
        // As ssh does with its keys: a token others can read is no secret, one they can write is
        // not the owner's; the file's mode says so whoever runs the program (root included).
        constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                     QFileDevice::ReadOther | QFileDevice::WriteOther;
        if ((file.permissions() & kOthers) != 0) {
            error = QCoreApplication::translate("service", "The token file \"%1\" can be read or written by other users: "
                                                           "make it its owner's alone (chmod 600).")
                        .arg(options.serveTokenFile);
            return false;
        }
        // Only the first line counts, and at most 4096 bytes of it are read.
        QByteArray line = file.readLine(4096);
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        // Blanks around the token go before its length is measured, so they cannot pad a short one
        // up to 16.
        line = line.trimmed();
        if (line.size() < 16) {
            error = QCoreApplication::translate("service", "The token in \"%1\" is shorter than 16 characters.").arg(options.serveTokenFile);
            return false;
        }
        // Only 0x21 to 0x7E pass, so a blank inside the token is refused as well.
        for (char c : line) {
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                error = QCoreApplication::translate("service", "The token in \"%1\" holds characters other than visible ASCII.")
                            .arg(options.serveTokenFile);
                return false;
            }
        }
        settings.token = line;
    }
    if (!settings.address.isLoopback() && settings.token.isEmpty()) {
        error = QCoreApplication::translate("service", "--serve on %1 answers other machines: it needs --serve-token-file "
                                                       "FILE (a bearer token of at least 16 characters)")
                    .arg(settings.address.toString());
        return false;
    }
    if (!options.serveJobDir.isEmpty()) {
        const QFileInfo dir(options.serveJobDir);
        if (!dir.isDir()) {
            error = QCoreApplication::translate("service", "--serve-job-dir: \"%1\" is not a folder").arg(options.serveJobDir);
            return false;
        }
        // The closing slash keeps a folder such as /srv/jobs from counting as the start of
        // /srv/jobs-old.
        settings.jobDir = dir.canonicalFilePath() + '/';
    }
    return true;
}

}  // namespace quilor
