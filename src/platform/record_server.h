// Result records on a floor: the rows of the local store are sent, in order, to a PostgreSQL
// server that several stations share. Each row's key is its station and sequence number, so a row
// sent twice is stored once. While the server cannot be reached the rows wait in the local file;
// the memo says so once, and again once they are sent. The password is never shown or logged.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

namespace quilor {

/// Where the server is: "host=... port=... dbname=... user=... password=..." on the command line,
/// or the keys Host, Port, Database, User, Password of the [Records] group of Records.ini.
struct ServerSettings {
    QString host;  // a name, an address or the folder of a local socket
    int port = 0;  // 0: the default
    QString database;
    QString user;
    QString password;
    bool configured() const { return !host.isEmpty() || !database.isEmpty(); }
    /// The settings as the memo shows them: the password only as "********".
    QString describe() const;
};

/// Parses `conninfo` (key=value words); false with `error` on an unknown key or a bad port.
bool ParseServerSettings(const QString& conninfo, ServerSettings& settings, QString& error);

inline constexpr int kServerSchemaVersion = 1;

class ServerWorker;

/// Runs the sending in a thread of its own, so that a slow or absent server never holds up the
/// window or the units.
class RecordForwarding : public QObject {
    Q_OBJECT
public:
    RecordForwarding(const QString& localFile, const ServerSettings& settings, QObject* parent = nullptr);
    ~RecordForwarding() override;
    /// Memo lines, delivered on the thread that made this object.
    std::function<void(const std::string&)> onNotice;
    /// A row was written locally: send it soon.
    void wake();
    /// One last attempt to send what waits, then the thread ends.
    void stop();

private:
    QThread thread_;
    ServerWorker* worker_ = nullptr;
};

}  // namespace quilor
