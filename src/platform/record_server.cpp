// Sending the result records to a PostgreSQL server.
#include "platform/record_server.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include <algorithm>

#include "platform/record_store.h"

namespace quilor {

namespace {

// Copies result records from the local database file to a PostgreSQL server on a thread of its
// own. RecordForwarding owns that thread and queues begin(), sendWaiting() and end() on a
// ServerWorker living there; the retry timer and wake() both lead to sendWaiting(). Unsent rows go
// out in batches and are marked locally after the server has committed them, so a failed batch
// simply waits for the next try. Notices come back by signal to the thread of the RecordForwarding
// object.
constexpr int kRetryMs = 2000;  // how often an unreachable server is tried again
// Also the sign of more work: a full batch makes sendWaiting() ask for another.
constexpr int kBatchRows = 200;

// Run in this order whenever a connection is opened; IF NOT EXISTS leaves existing tables alone.
// The primary key (station, seq) is what the ON CONFLICT clause in sendBatch() relies on.
const char* const kServerSchema[] = {
    "CREATE TABLE IF NOT EXISTS quilor_schema (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS results ("
    " station TEXT NOT NULL, seq BIGINT NOT NULL, time_utc TIMESTAMPTZ NOT NULL, channel SMALLINT NOT NULL,"
    " unit_name TEXT NOT NULL, unit_version TEXT NOT NULL, chip TEXT NOT NULL, job TEXT NOT NULL,"
    " chip_crc16 INTEGER NOT NULL, chip_acc16 INTEGER NOT NULL, chip_checksum32 BIGINT NOT NULL,"
    " serial BIGINT, operation TEXT NOT NULL, result_code INTEGER NOT NULL, result_text TEXT NOT NULL,"
    " ok BOOLEAN NOT NULL, duration_ms BIGINT NOT NULL, received_utc TIMESTAMPTZ NOT NULL DEFAULT now(),"
    " PRIMARY KEY (station, seq))",
    "CREATE INDEX IF NOT EXISTS results_time ON results (time_utc)",
};

}  // namespace

// Used in notices, hence the masked password. Empty fields and port 0 are left out: with just host
// db1 and port 5433 set, the text is "host=db1 port=5433".
QString ServerSettings::describe() const {
    QStringList words;
    if (!host.isEmpty()) words << "host=" + host;
    if (port) words << "port=" + QString::number(port);
    if (!database.isEmpty()) words << "dbname=" + database;
    if (!user.isEmpty()) words << "user=" + user;
    if (!password.isEmpty()) words << "password=********";
    return words.join(' ');
}

// Words are split at spaces and quotes have no meaning, so a value cannot contain a space. A
// repeated key takes its last value. On false, `settings` may already be partly filled.
bool ParseServerSettings(const QString& conninfo, ServerSettings& settings, QString& error) {
    settings = ServerSettings{};
    for (const QString& word : conninfo.split(' ', Qt::SkipEmptyParts)) {
        // The first "=" separates key and value, so "password=a=b" gives the value "a=b"; a word
        // without one is a key with an empty value.
        const qsizetype eq = word.indexOf('=');
        const QString key = eq > 0 ? word.left(eq) : word;
        const QString value = eq > 0 ? word.mid(eq + 1) : QString();
        if (key == "host") {
            settings.host = value;
        } else if (key == "port") {
            bool ok = false;
            settings.port = value.toInt(&ok);
            if (!ok || settings.port <= 0 || settings.port > 65535) {
                error = "bad port '" + value + "' in the records server setting";
                return false;
            }
        } else if (key == "dbname") {
            settings.database = value;
        } else if (key == "user") {
            settings.user = value;
        } else if (key == "password") {
            settings.password = value;
        } else {
            error = "unknown key '" + key + "' in the records server setting (host, port, dbname, user, password)";
            return false;
        }
    }
    if (!settings.configured()) {
        error = "the records server setting names neither host nor dbname";
        return false;
    }
    return true;
}

/// Lives in the forwarding thread: its own connections to the local file and to the server.
class ServerWorker : public QObject {
    Q_OBJECT
public:
    // Qt's connection names are shared by the whole process, so a running number keeps two workers
    // apart. This runs in the creating thread, and Qt ties a connection to the thread that opened
    // it, so nothing is opened before begin().
    ServerWorker(const QString& localFile, const ServerSettings& settings) : file_(localFile), settings_(settings) {
        static QAtomicInt counter;
        const int n = counter.fetchAndAddRelaxed(1);
        local_ = QString("quilor-forward-local-%1").arg(n);
        server_ = QString("quilor-forward-server-%1").arg(n);
    }

    void begin() {
        // Made here and not in the constructor, so that the timer belongs to the worker's thread
        // and fires in its event loop.
        timer_ = new QTimer(this);
        timer_->setInterval(kRetryMs);
        connect(timer_, &QTimer::timeout, this, &ServerWorker::sendWaiting);
        timer_->start();
        const QString error = OpenRecordsDatabase(local_, file_, true);
        if (!error.isEmpty()) {
            emit notice("Result records are not sent to the server: " + error + ".");
            // The timer keeps running, but sendWaiting() returns at once while this is false.
            localOk_ = false;
            return;
        }
        localOk_ = true;
        sendWaiting();
    }

    // Makes one last attempt to send, then closes and removes both connections. It must run in the
    // worker's thread, where they were opened, and before that thread's event loop ends.
    void end() {
        if (timer_) timer_->stop();
        sendWaiting();
        // The argument false keeps database() from opening a closed connection just to close it.
        QSqlDatabase::database(server_, false).close();
        QSqlDatabase::database(local_, false).close();
        QSqlDatabase::removeDatabase(server_);
        QSqlDatabase::removeDatabase(local_);
    }

    void sendWaiting() {
        if (!localOk_ || refused_) return;
        for (;;) {
            const int sent = sendBatch();
            if (sent < 0) return;
            sentSinceDown_ += sent;
            // A batch that is not full was the last one: 450 waiting rows go as 200, 200 and 50.
            // With exactly 400, a third batch finds nothing and returns 0, which ends the loop
            // too.
            if (sent < kBatchRows) break;
        }
        if (down_) {
            emit notice(QString("Result records: the database server (%1) is reached again; %2 waiting row(s) sent.")
                            .arg(settings_.describe())
                            .arg(sentSinceDown_));
            down_ = false;
        }
        sentSinceDown_ = 0;
    }

signals:
    void notice(const QString& line);

private:
    // Says once per outage that the server cannot be reached; the rows stay in the local file.
    void serverDown(const QString& error) {
        // Closing the connection and clearing ready_ make the next attempt open it anew and go
        // through the schema check again.
        QSqlDatabase::database(server_, false).close();
        ready_ = false;
        if (down_) return;
        down_ = true;
        emit notice(QString("Result records: the database server (%1) cannot be reached (%2); the results wait in "
                            "\"%3\" and are sent, in order, once it can be.")
                        .arg(settings_.describe(), error.trimmed(), file_));
    }

    bool connectServer() {
        // This does not test the connection; a lost one shows when a statement in sendBatch()
        // fails, which clears ready_ through serverDown().
        if (ready_) return true;
        // The connection is set up once and stays registered, so after an outage just the open()
        // below is repeated.
        if (!QSqlDatabase::contains(server_)) {
            if (!QSqlDatabase::isDriverAvailable("QPSQL")) {
                // A missing driver will not appear while the program runs, so the retries stop for
                // good instead of repeating the notice.
                refused_ = true;
                emit notice("Result records are not sent: Qt's PostgreSQL driver is missing (Debian package "
                            "libqt6sql6-psql).");
                return false;
            }
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", server_);
            db.setHostName(settings_.host);
            if (settings_.port) db.setPort(settings_.port);
            db.setDatabaseName(settings_.database);
            db.setUserName(settings_.user);
            db.setPassword(settings_.password);
            // Every wait on the server is bounded, so that a program that ends never hangs on it:
            // connecting, a peer that vanished (keepalives, unacknowledged data) and, below, a
            // statement the server does not finish.
            db.setConnectOptions(
                "connect_timeout=3;application_name=quilor200;keepalives=1;keepalives_idle=5;"
                "keepalives_interval=2;keepalives_count=3;tcp_user_timeout=10000");
        }
        QSqlDatabase db = QSqlDatabase::database(server_, false);
        if (!db.open()) {
            serverDown(db.lastError().text());
            return false;
        }
        // The schema: made or checked under a lock, so that stations starting together agree.
        QSqlQuery q(db);
        // The advisory lock lasts until the transaction ends, so a second station waits here until
        // the first has committed or rolled back. The timeout, 10 seconds, bounds that wait as
        // well.
        bool ok = q.exec("SET statement_timeout = 10000") && db.transaction() &&
                  q.exec("SELECT pg_advisory_xact_lock(4202001)");
        for (const char* statement : kServerSchema) ok = ok && q.exec(statement);
        int version = 0;
        // MAX over an empty table is null, which COALESCE turns into 0; 0 thus means a new
        // database, and the version is then recorded.
        ok = ok && q.exec("SELECT COALESCE(MAX(version), 0) FROM quilor_schema") && q.next();
        if (ok) version = q.value(0).toInt();
        if (ok && version == 0) ok = q.exec(QString("INSERT INTO quilor_schema VALUES (%1)").arg(kServerSchemaVersion));
        if (!ok) {
            const QString error = q.lastError().text();
            db.rollback();
            serverDown(error);
            return false;
        }
        db.commit();
        // Just a newer version is refused; an equal or lower one is accepted as it stands.
        if (version > kServerSchemaVersion) {
            refused_ = true;
            emit notice(QString("Result records are not sent: the server's tables are of a newer schema (version %1; "
                                "this program knows up to %2). The results stay in \"%3\".")
                            .arg(version)
                            .arg(kServerSchemaVersion)
                            .arg(file_));
            return false;
        }
        ready_ = true;
        return true;
    }

    // Sends up to kBatchRows waiting rows in one server transaction, then marks them sent locally.
    // The number sent, or -1 when the server is not there (or the local file cannot be read).
    int sendBatch() {
        QSqlDatabase local = QSqlDatabase::database(local_, false);
        QSqlQuery rows(local);
        rows.prepare(
            "SELECT station, seq, time_utc, channel, unit_name, unit_version, chip, job, chip_crc16, chip_acc16,"
            " chip_checksum32, serial, operation, result_code, result_text, ok, duration_ms FROM results"
            " WHERE sent = 0 ORDER BY station, seq LIMIT :n");
        rows.bindValue(":n", kBatchRows);
        if (!rows.exec()) return -1;
        struct Key {
            QString station;
            qint64 seq;
        };
        std::vector<std::vector<QVariant>> values;
        while (rows.next()) {
            std::vector<QVariant> v;
            for (int i = 0; i < 17; ++i) v.push_back(rows.value(i));
            values.push_back(std::move(v));
        }
        // The rows are now in memory, so the read on the local file is ended before any wait on
        // the server and does not hold a lock there meanwhile.
        rows.finish();
        // With nothing waiting the server is not contacted at all.
        if (values.empty()) return 0;
        if (!connectServer()) return -1;
        QSqlDatabase db = QSqlDatabase::database(server_, false);
        QSqlQuery q(db);
        std::vector<size_t> clashes;  // rows whose key the server holds with other content
        bool ok = db.transaction();
        ok = ok && q.prepare(
                       "INSERT INTO results (station, seq, time_utc, channel, unit_name, unit_version, chip, job,"
                       " chip_crc16, chip_acc16, chip_checksum32, serial, operation, result_code, result_text, ok,"
                       " duration_ms) VALUES (?, ?, CAST(? AS TIMESTAMPTZ), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT (station, seq) DO NOTHING");
        for (size_t r = 0; ok && r < values.size(); ++r) {
            for (int i = 0; i < 17; ++i) {
                QVariant v = values[r][static_cast<size_t>(i)];
                // The indexes follow the SELECT's column list. Column 15, ok, is a number in the
                // local file but BOOLEAN on the server.
                if (i == 15) v = QVariant(v.toInt() != 0);
                // Column 11, serial, may be null; it is sent as a null of 64-bit integer type to
                // match the BIGINT column.
                if (i == 11 && v.isNull()) v = QVariant(QMetaType(QMetaType::LongLong));
                q.bindValue(i, v);
            }
            ok = q.exec();
            // Not inserted: the server has the key already. A resend finds its own row there; a
            // row of another content under the same key means another bench (or this bench's
            // replaced file) numbered rows with this station's name.
            if (ok && q.numRowsAffected() == 0) {
                QSqlQuery same(db);
                ok = same.prepare("SELECT 1 FROM results WHERE station = ? AND seq = ? AND time_utc = CAST(? AS "
                                  "TIMESTAMPTZ) AND channel = ? AND result_code = ?");
                // The first four parameters are the row's first four columns; the fifth,
                // result_code, is column 13.
                for (int i : {0, 1, 2, 3}) same.bindValue(i, values[r][static_cast<size_t>(i)]);
                same.bindValue(4, values[r][13]);
                ok = ok && same.exec();
                if (ok && !same.next()) clashes.push_back(r);
            }
        }
        ok = ok && db.commit();
        if (!ok) {
            // Taken before the rollback, which may replace the last error. A failed commit leaves
            // its error on the connection and not on the query, hence the second source.
            const QString error = q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text();
            db.rollback();
            serverDown(error);
            return -1;
        }
        // Rows on the server but not yet marked are sent again after a crash: the key keeps them once.
        QSqlQuery mark(local);
        // IMMEDIATE takes SQLite's write lock at the start, and one transaction for all marks
        // spares a disk flush per row.
        mark.exec("BEGIN IMMEDIATE");
        mark.prepare("UPDATE results SET sent = ? WHERE station = ? AND seq = ?");
        for (size_t r = 0; r < values.size(); ++r) {
            const bool clash = std::find(clashes.begin(), clashes.end(), r) != clashes.end();
            // Both values take the row out of the "sent = 0" selection, so a clashing row is not
            // tried again and does not hold up the rows after it.
            mark.bindValue(0, clash ? 2 : 1);
            mark.bindValue(1, values[r][0]);
            mark.bindValue(2, values[r][1]);
            mark.exec();
        }
        QSqlQuery(local).exec("COMMIT");
        // One notice per run, naming the first clashing row; later clashes are just marked.
        if (!clashes.empty() && !clashSaid_) {
            clashSaid_ = true;
            const auto& first = values[clashes.front()];
            emit notice(QString("Result records: the server already holds other results under station \"%1\", number "
                                "%2 on: this bench's records file was replaced, or another bench uses the same "
                                "name. Those results are kept only in \"%3\" (marked sent = 2); give this bench a "
                                "station name of its own.")
                            .arg(first[0].toString(), first[1].toString(), file_));
        }
        // Clashing rows count too, as they are settled. Otherwise a full batch with one clash
        // would return 199 and sendWaiting() would stop early.
        return static_cast<int>(values.size());
    }

    QString file_;
    ServerSettings settings_;
    QString local_, server_;
    QTimer* timer_ = nullptr;
    bool localOk_ = false;
    bool ready_ = false;    // connected, schema checked
    bool down_ = false;     // said that the server cannot be reached
    bool refused_ = false;  // never sends in this run (no driver, newer schema)
    int sentSinceDown_ = 0;
    bool clashSaid_ = false;  // said that rows clash with other rows of the same key
};

// The worker gets no parent, because Qt does not move an object with a parent to another thread;
// the thread's finished signal deletes it instead. The notice connection has `this` as context, so
// onNotice runs in this object's thread, and it is looked up when a notice arrives, so it may be
// set after construction. begin() is queued first and therefore runs before any wake().
RecordForwarding::RecordForwarding(const QString& localFile, const ServerSettings& settings, QObject* parent)
    : QObject(parent) {
    worker_ = new ServerWorker(localFile, settings);
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &ServerWorker::notice, this, [this](const QString& line) {
        if (onNotice) onNotice(line.toStdString());
    });
    thread_.setObjectName("records-server");
    thread_.start();
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->begin(); });
}

RecordForwarding::~RecordForwarding() { stop(); }

// Returns without waiting, as the sending is queued on the worker's thread. After stop() worker_
// is null and the call does nothing.
void RecordForwarding::wake() {
    if (worker_) QMetaObject::invokeMethod(worker_, [w = worker_] { w->sendWaiting(); });
}

// Blocks until end() has run, including its last attempt to send, so it must not be called from
// the worker's thread. A second call, such as the destructor's after an explicit stop(), finds the
// thread ended and returns.
void RecordForwarding::stop() {
    if (!thread_.isRunning()) return;
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->end(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // The finished thread has disposed of the worker, so the pointer must not be used again;
    // wake() tests it.
    worker_ = nullptr;
}

}  // namespace quilor

#include "record_server.moc"
