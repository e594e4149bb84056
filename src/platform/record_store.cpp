// SQLite store of the result records.
#include "platform/record_store.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace quilor {

namespace {

// The migrations: step i takes a file from schema version i to i + 1.
const std::vector<QStringList>& Migrations() {
    // Entry v is looked up by the version a file has now, so this list needs one entry for each
    // version below kRecordsSchemaVersion; raising that constant means appending an entry here.
    // Each entry is a list because the statements are executed one at a time.
    static const std::vector<QStringList> steps = {
        {"CREATE TABLE results ("
         " station TEXT NOT NULL, seq INTEGER NOT NULL, time_utc TEXT NOT NULL, channel INTEGER NOT NULL,"
         " unit_name TEXT NOT NULL, unit_version TEXT NOT NULL, chip TEXT NOT NULL, job TEXT NOT NULL,"
         " chip_crc16 INTEGER NOT NULL, chip_acc16 INTEGER NOT NULL, chip_checksum32 INTEGER NOT NULL,"
         " serial INTEGER, operation TEXT NOT NULL, result_code INTEGER NOT NULL, result_text TEXT NOT NULL,"
         " ok INTEGER NOT NULL, duration_ms INTEGER NOT NULL, sent INTEGER NOT NULL DEFAULT 0,"
         " PRIMARY KEY (station, seq))",
         "CREATE INDEX results_time ON results (time_utc)",
         "CREATE INDEX results_unsent ON results (sent, station, seq)"},
    };
    return steps;
}

// The yield tallies: OK and NG of the chips written, per hour (UTC), unit and job, kept by a
// trigger in the file itself, so that every writer keeps them right (an older program too) and the
// yield view adds up a few rows an hour instead of every result. A file made before them has them
// filled from its rows once. They are no schema step: a file with them is still version 1.
constexpr const char* kChipsWritten = "operation IN ('auto', 'program', 'stand-alone')";
// The order matters: the fill needs the table, and both are in place before the trigger starts
// counting new rows. An hour is the first 13 characters of the stored time, such as
// "2025-12-13T17". The "NEW." in the trigger's condition qualifies the column only because
// kChipsWritten starts with its name. A second OK under the same key hits the conflict clause and
// adds 1 to ok and 0 to ng, which relies on ok being stored as 1 or 0.
const QStringList& TallySteps() {
    static const QStringList steps = {
        "CREATE TABLE yield_tallies (hour TEXT NOT NULL, channel INTEGER NOT NULL, unit_name TEXT NOT NULL,"
        " job TEXT NOT NULL, chip TEXT NOT NULL, ok INTEGER NOT NULL, ng INTEGER NOT NULL,"
        " PRIMARY KEY (hour, channel, unit_name, job, chip))",
        QString("INSERT INTO yield_tallies SELECT substr(time_utc, 1, 13), channel, unit_name, job, chip, SUM(ok),"
                " SUM(1 - ok) FROM results WHERE %1 GROUP BY 1, 2, 3, 4, 5")
            .arg(kChipsWritten),
        QString("CREATE TRIGGER yield_tallies_count AFTER INSERT ON results WHEN NEW.%1 BEGIN"
                " INSERT INTO yield_tallies VALUES (substr(NEW.time_utc, 1, 13), NEW.channel, NEW.unit_name, NEW.job,"
                " NEW.chip, NEW.ok, 1 - NEW.ok) ON CONFLICT (hour, channel, unit_name, job, chip) DO UPDATE SET"
                " ok = ok + excluded.ok, ng = ng + excluded.ng; END")
            .arg(kChipsWritten),
    };
    return steps;
}

// The write-ahead log is cut back to this size after each checkpoint (SQLite's automatic one,
// every 1000 pages), so a bench that runs for weeks keeps it small.
constexpr int kWalSizeLimit = 4 << 20;

// False also when the query itself fails, so a caller cannot tell that from a missing table.
bool HasTable(QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    q.addBindValue(table);
    return q.exec() && q.next();
}

// Qt registers connections by name for the whole process, and adding a name again replaces the
// earlier connection. The counter keeps the names apart, for example "quilor-records-read-0" and
// then "quilor-records-store-1"; it is atomic so that callers on different threads get different
// numbers.
QString UniqueConnectionName(const char* purpose) {
    static QAtomicInt counter;
    return QString("quilor-records-%1-%2").arg(purpose).arg(counter.fetchAndAddRelaxed(1));
}

// The operator's words for what SQLite says.
QString Reason(const QString& error) {
    const QString e = error.toLower();
    // The tests look for fragments of the lowercased text and the first match wins. "unable to
    // open" comes last, so a text that also names a more exact cause is reported by that cause; a
    // text that matches nothing is passed on as it is.
    if (e.contains("readonly") || e.contains("read-only") || e.contains("read only")) return QCoreApplication::translate("records", "it is read-only");
    if (e.contains("locked") || e.contains("busy")) return QCoreApplication::translate("records", "it is locked by another program");
    if (e.contains("not a database") || e.contains("malformed") || e.contains("corrupt"))
        return QCoreApplication::translate("records", "it is damaged (not a readable SQLite database)");
    if (e.contains("unable to open")) return QCoreApplication::translate("records", "it cannot be opened or created");
    return error.trimmed();
}

// The fixed width and the fixed UTC zone make text order the same as time order. The comparisons
// with :since, the hour prefix of the tallies and the sorting all depend on that, so this form
// cannot change without converting the stored rows. 0 gives "1970-01-01T00:00:00.000Z".
QString TimeText(int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
}

// The SELECT list of RecordColumns(): checksums in hexadecimal, OK or NG.
constexpr const char* kRowSelect =
    "SELECT station, seq, time_utc, channel, unit_name, unit_version, chip, job,"
    " printf('0x%04X', chip_crc16), printf('0x%04X', chip_acc16), printf('0x%08X', chip_checksum32),"
    " serial, operation, result_code, result_text, CASE ok WHEN 1 THEN 'OK' ELSE 'NG' END, duration_ms"
    " FROM results";

// The query must stand on a row of kRowSelect, whose columns have to match RecordColumns() in
// number and order. NULL, as in a row without a serial, becomes an empty text.
RecordRow RowOf(const QSqlQuery& q) {
    RecordRow row;
    for (int i = 0; i < RecordColumns().size(); ++i) row << (q.isNull(i) ? QString() : q.value(i).toString());
    return row;
}

// Runs `work` on a read-only connection of its own; false with `message` when the file cannot be
// read.
template <typename Work>
bool WithReadConnection(const QString& file, QString& message, Work work) {
    const QString name = UniqueConnectionName("read");
    bool ok = false;
    {
        // The inner block limits the life of the `db` handle: Qt wants no handle or query left on
        // a connection when it is removed. The queries made by `work` are its own locals and are
        // gone before the close.
        message = OpenRecordsDatabase(name, file, false);
        if (message.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            ok = work(db, message);
            db.close();
        }
    }
    // Done after a failed open too, because OpenRecordsDatabase leaves the name registered when it
    // fails after adding the connection.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A null text binds as NULL, which no time passes: no bound is the empty text.
QString Bound(const QString& since) { return since.isNull() ? QString("") : since; }

// Only a field with a comma, a quote or a line break is put in quotes, with its inner quotes
// doubled: 5" disc becomes "5"" disc".
QString CsvField(const QString& value) {
    if (!value.contains(',') && !value.contains('"') && !value.contains('\n') && !value.contains('\r'))
        return value;
    QString quoted = value;
    quoted.replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

}  // namespace

// "result" is the text OK or NG that kRowSelect derives from the ok column, and the sent column is
// not part of a row. A change here needs the same change in kRowSelect, as the rows are read by
// position.
QStringList RecordColumns() {
    return {"station", "seq", "time_utc", "channel", "unit_name", "unit_version", "chip", "job", "chip_crc16",
            "chip_acc16", "chip_checksum32", "serial", "operation", "result_code", "result_text", "result",
            "duration_ms"};
}

// An empty text means success. On failure the connection may stay registered, and even open, under
// `connectionName`; removing it is the caller's task in both cases.
QString OpenRecordsDatabase(const QString& connectionName, const QString& file, bool create) {
    const auto unusable = [&file](const QString& why) { return QCoreApplication::translate("records", "The records file \"%1\" cannot be used: %2").arg(file, why); };
    if (!QSqlDatabase::isDriverAvailable("QSQLITE"))
        return unusable(QCoreApplication::translate("records", "Qt's SQLite driver is missing (Debian package libqt6sql6-sqlite)"));
    // Checked before a connection is registered, so that a mistyped path gets a plain message and
    // reading does not create a file.
    if (!create && !QFileInfo::exists(file)) return QCoreApplication::translate("records", "There is no records file \"%1\"").arg(file);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(file);
    // A lock held by another connection is waited for up to 3 seconds before the statement fails
    // as busy.
    db.setConnectOptions(create ? "QSQLITE_BUSY_TIMEOUT=3000" : "QSQLITE_BUSY_TIMEOUT=3000;QSQLITE_OPEN_READONLY");
    if (!db.open()) return unusable(Reason(db.lastError().text()));
    QSqlQuery q(db);
    // SQLite reads the file's content only when a statement needs it, so a file that is no
    // database is found out here and not by open(). A new, empty file answers 0.
    if (!q.exec("PRAGMA user_version") || !q.next()) return unusable(Reason(q.lastError().text()));
    const int version = q.value(0).toInt();
    q.finish();
    // Refused before anything is written, so a file of a newer schema stays as it is.
    if (version > kRecordsSchemaVersion)
        return unusable(QCoreApplication::translate("records", "it was written by a newer program (schema version %1; this program knows up to %2)")
                            .arg(version)
                            .arg(kRecordsSchemaVersion));
    if (!create) {
        // A read-only connection cannot migrate, so an older or empty file is refused here, while
        // the create path below would bring it up to date.
        if (version < kRecordsSchemaVersion) return unusable(QCoreApplication::translate("records", "it holds no records of this program's schema"));
        return {};
    }
    // A read-only file keeps its journal mode; the write test below then names the cause.
    q.exec("PRAGMA journal_mode=WAL");
    q.finish();
    // With the write-ahead log, FULL syncs the log at each commit, so a committed result outlasts
    // a power cut. Unlike the journal mode, this setting belongs to the connection and is not kept
    // in the file, so each open has to set it.
    q.exec("PRAGMA synchronous=FULL");
    q.exec(QString("PRAGMA journal_size_limit=%1").arg(kWalSizeLimit));
    q.finish();
    // Takes the write lock at once, so a file that is locked or cannot be written fails here,
    // before any schema statement runs. The look for the tally table below already happens under
    // this lock.
    if (!q.exec("BEGIN IMMEDIATE")) return unusable(Reason(q.lastError().text()));
    // The migrations go first because the tally steps read the results table. A new file (version
    // 0) gets 3 migration and 3 tally statements, a version 1 file without tallies only the last
    // 3, and an up-to-date file none.
    std::vector<QString> steps;
    for (int v = version; v < kRecordsSchemaVersion; ++v)
        for (const QString& statement : Migrations()[static_cast<size_t>(v)]) steps.push_back(statement);
    if (!HasTable(db, "yield_tallies"))
        for (const QString& statement : TallySteps()) steps.push_back(statement);
    for (const QString& statement : steps) {
        if (!q.exec(statement)) {
            // The text is copied before the rollback runs. SQLite's schema changes are
            // transactional, so the rollback also takes back the steps that had succeeded and the
            // file keeps its former schema.
            const QString error = q.lastError().text();
            QSqlQuery(db).exec("ROLLBACK");
            return unusable(Reason(error));
        }
    }
    // The version is set in the same transaction as the tables, so a file cannot show the new
    // version without having them.
    if (!q.exec(QString("PRAGMA user_version=%1").arg(kRecordsSchemaVersion)) || !q.exec("COMMIT")) {
        const QString error = q.lastError().text();
        QSqlQuery(db).exec("ROLLBACK");
        return unusable(Reason(error));
    }
    return {};
}

// Only picks the connection's name; no file is touched before open().
RecordStore::RecordStore(QObject* parent) : QObject(parent), connection_(UniqueConnectionName("store")) {}

RecordStore::~RecordStore() {
    // The connection is registered only once open() has got that far. The temporary handle used
    // for the close is gone at the end of its statement, before the removal.
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool RecordStore::open(const QString& file, QString& message) {
    // Kept even if the open fails, so file() still names the file that was tried; whether it is in
    // use is told by isOpen().
    file_ = file;
    message = OpenRecordsDatabase(connection_, file, true);
    open_ = message.isEmpty();
    if (!open_) message = QCoreApplication::translate("records", "%1. Results are shown and logged but not recorded.").arg(message);
    return open_;
}

void RecordStore::resultRecorded(const ResultRecord& r) {
    // After a failed open, results are dropped here without a further notice, since open() has
    // already given its message.
    if (!open_) return;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // The write lock is held before MAX(seq) is read, so another program writing to the same file
    // cannot take the same number for this station.
    bool ok = q.exec("BEGIN IMMEDIATE");
    if (ok) {
        // The sequence number is made inside the insert: a station whose highest number is 41 gets
        // 42, and one without rows starts at 1. The station is bound under two names because it
        // stands in two places. sent is left out and takes its default 0, which marks the row as
        // not sent yet.
        q.prepare(
            "INSERT INTO results (station, seq, time_utc, channel, unit_name, unit_version, chip, job, chip_crc16,"
            " chip_acc16, chip_checksum32, serial, operation, result_code, result_text, ok, duration_ms)"
            " VALUES (:station, (SELECT COALESCE(MAX(seq), 0) + 1 FROM results WHERE station = :station2), :time,"
            " :channel, :unit, :version, :chip, :job, :crc, :acc, :sum, :serial, :operation, :code, :text, :ok,"
            " :duration)");
        const QString station = QString::fromStdString(r.station);
        q.bindValue(":station", station);
        q.bindValue(":station2", station);
        q.bindValue(":time", TimeText(r.timeUtcMs));
        q.bindValue(":channel", r.channel);
        q.bindValue(":unit", QString::fromStdString(r.unitName));
        q.bindValue(":version", QString::fromStdString(r.unitVersion));
        q.bindValue(":chip", QString::fromStdString(r.chip));
        q.bindValue(":job", QString::fromStdString(r.job));
        q.bindValue(":crc", int{r.chipCrc16});
        q.bindValue(":acc", int{r.chipAcc16});
        q.bindValue(":sum", qint64{r.chipChecksum32});
        // A typed null is stored as NULL, which keeps "no serial" apart from the serial 0.
        q.bindValue(":serial", r.hasSerial ? QVariant(qint64{r.serial}) : QVariant(QMetaType(QMetaType::LongLong)));
        q.bindValue(":operation", QString::fromStdString(r.operation));
        q.bindValue(":code", r.resultCode);
        q.bindValue(":text", QString::fromStdString(r.resultText));
        // Must be 1 or 0: the tallies compute NG as 1 - ok, and kRowSelect shows anything but 1 as
        // NG.
        q.bindValue(":ok", r.ok ? 1 : 0);
        q.bindValue(":duration", qint64{r.durationMs});
        // The trigger's change to yield_tallies belongs to this transaction too, so a result and
        // its tally are stored together or not at all.
        ok = q.exec() && q.exec("COMMIT");
    }
    if (!ok) {
        const QString error = q.lastError().text();
        // If BEGIN itself failed there is nothing to roll back, and the error of this statement is
        // ignored. Otherwise it ends the transaction, without which the next result's BEGIN would
        // fail.
        QSqlQuery(db).exec("ROLLBACK");
        // failing_ holds the notice back during a run of failures: three failed results in a row
        // give one line, and the next success gives the line below. The failed results are not
        // tried again.
        if (!failing_ && onNotice)
            onNotice(("Result records: the result of C" + QString::number(r.channel) + " could not be written to \"" +
                      file_ + "\": " + Reason(error) + ". Programming goes on; the memo and the logs keep it.")
                         .toStdString());
        failing_ = true;
        return;
    }
    if (failing_ && onNotice) onNotice(("Result records: \"" + file_ + "\" is written again.").toStdString());
    failing_ = false;
    // Called after the commit, so a listener that reads through a connection of its own finds the
    // row.
    if (onRowWritten) onRowWritten();
}

int ExportRecords(const QString& dbFile, const QString& csvPath, const QString& since) {
    qint64 count = 0;
    QString message;
    if (!ExportRecordsCsv(dbFile, since.isEmpty() ? QString() : SinceBound(since), csvPath, count, message)) {
        std::printf("%s\n", qPrintable(message));
        return 2;
    }
    std::printf("%s\n", qPrintable(QString("%1 result record(s) written to %2.").arg(count).arg(csvPath)));
    // The yield the window's records view shows, so that nobody has to work it out of the rows.
    std::vector<YieldLine> units, jobs;
    std::vector<RecordRow> last;
    // A last count of 0 asks for the sums only. This is a second read on a new connection, so
    // results stored since the CSV was written are in the yield but not in the file. If it fails,
    // the status is 2 although the CSV is already in place.
    if (!ReadYield(dbFile, since.isEmpty() ? QString() : SinceBound(since), units, jobs, last, 0, message)) {
        std::printf("%s\n", qPrintable(message));
        return 2;
    }
    auto print = [](const char* heading, const std::vector<YieldLine>& lines) {
        std::printf("%s\n", heading);
        if (lines.empty()) std::printf("  (none)\n");
        for (const YieldLine& y : lines)
            std::printf("  %s: OK %d, NG %d, yield %.1f %%\n", qPrintable(y.key), y.ok, y.ng, y.yieldPercent());
    };
    print("Yield per unit (automatic runs, program commands and the units' own reports):", units);
    print("Yield per job:", jobs);
    return 0;
}

QString SinceBound(const QString& since) {
    // A date alone is the start of its day. A date with a time is read as a date-time only: QDate
    // takes the date part of "2025-12-13T17:30:00" as valid and would drop the time of day.
    if (since.size() == 10) {
        // The date is kept without a time: "2025-02-14" sorts before "2025-02-14T00:00:00.000Z",
        // so the whole day passes the bound.
        const QDate date = QDate::fromString(since, Qt::ISODate);
        return date.isValid() ? date.toString("yyyy-MM-dd") : QString();
    }
    QDateTime time = QDateTime::fromString(since, Qt::ISODate);
    if (!time.isValid()) return {};
    // Changes the label without shifting the clock: "2025-02-14T08:00:00" becomes
    // "2025-02-14T08:00:00.000Z" whatever the computer's zone. A text with an offset of its own is
    // converted instead, so 08:00:00+02:00 gives 06:00:00.000Z.
    if (time.timeSpec() == Qt::LocalTime) time.setTimeSpec(Qt::UTC);  // the stored times are UTC
    return TimeText(time.toMSecsSinceEpoch());
}

bool ReadYield(const QString& file, const QString& since, std::vector<YieldLine>& units, std::vector<YieldLine>& jobs,
               std::vector<RecordRow>& last, int lastCount, QString& message) {
    units.clear();
    jobs.clear();
    last.clear();
    return WithReadConnection(file, message, [&](QSqlDatabase& db, QString& error) {
        // The hours wholly after `since` come from the tallies; the rows of its own hour (a bound
        // within an hour, such as the session's start) are counted one by one.
        QString tallyFrom = Bound(since);
        // No time sorts before the empty text, so with no bound or a date alone the row query
        // finds nothing and the tallies give the whole count.
        QString rowsBefore = "";
        if (since.size() > 13) {
            // ';' is the character right after ':'. For a bound in hour 17 the limit is
            // "2025-12-13T17;": the tally "2025-12-13T17" sorts below it and is skipped,
            // "2025-12-13T18" is taken, and a row at "2025-12-13T17:59:59.999Z" still counts one
            // by one. No result is counted twice.
            tallyFrom = since.left(13) + ";";  // after every time of since's hour
            rowsBefore = tallyFrom;
        }
        // A file without tallies can only be read here, not given them, so all its rows from the
        // bound on are counted instead; the "1" below then stands for no upper limit.
        const bool tallied = HasTable(db, "yield_tallies");
        const QString rowCounts = QString("SELECT channel, unit_name, job, chip, ok, 1 - ok AS ng FROM results"
                                          " WHERE time_utc >= :since AND %1 AND %2")
                                      .arg(tallied ? "time_utc < :before" : "1", kChipsWritten);
        // UNION ALL is needed, as a plain UNION would merge equal lines: two OK results of one
        // unit, job and chip within the bound's hour would count as one.
        const QString counts =
            tallied ? "SELECT channel, unit_name, job, chip, ok, ng FROM yield_tallies WHERE hour >= :from UNION ALL " +
                          rowCounts
                    : rowCounts;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        auto run = [&](const QString& query) {
            q.prepare(query);
            q.bindValue(":since", Bound(since));
            // The query without tallies has no :from and no :before.
            if (tallied) {
                q.bindValue(":from", tallyFrom);
                q.bindValue(":before", rowsBefore);
            }
            if (q.exec()) return true;
            error = "The records file \"" + file + "\" cannot be read: " + Reason(q.lastError().text());
            return false;
        };
        if (!run("SELECT channel, unit_name, SUM(ok), SUM(ng) FROM (" + counts +
                 ") GROUP BY channel, unit_name ORDER BY channel, unit_name"))
            return false;
        // The channel is part of the key, so two units of the same name on different channels get
        // a line each.
        while (q.next())
            units.push_back({"C" + q.value(0).toString() + " " + q.value(1).toString(), q.value(2).toInt(),
                             q.value(3).toInt()});
        if (!run("SELECT job, chip, SUM(ok), SUM(ng) FROM (" + counts + ") GROUP BY job, chip ORDER BY job, chip"))
            return false;
        while (q.next()) {
            // An unknown job still gets a line, and an empty chip leaves out the brackets, so the
            // key is just the job.
            const QString job = q.value(0).toString().isEmpty() ? QString("(unknown job)") : q.value(0).toString();
            const QString chip = q.value(1).toString();
            jobs.push_back({chip.isEmpty() ? job : job + " (" + chip + ")", q.value(2).toInt(), q.value(3).toInt()});
        }
        // Unlike the sums, these rows are of any operation. The sequence number decides between
        // equal times, and a limit of 0 gives no rows.
        q.prepare(QString(kRowSelect) + " WHERE time_utc >= :since ORDER BY time_utc DESC, seq DESC LIMIT :n");
        q.bindValue(":since", Bound(since));
        q.bindValue(":n", lastCount);
        if (!q.exec()) {
            error = "The records file \"" + file + "\" cannot be read: " + Reason(q.lastError().text());
            return false;
        }
        while (q.next()) last.push_back(RowOf(q));
        return true;
    });
}

bool ExportRecordsCsv(const QString& file, const QString& since, const QString& csvPath, qint64& count,
                      QString& message) {
    count = 0;
    return WithReadConnection(file, message, [&](QSqlDatabase& db, QString& error) {
        QSqlQuery q(db);
        q.setForwardOnly(true);  // a row at a time, however many there are
        q.prepare(QString(kRowSelect) + " WHERE time_utc >= :since ORDER BY time_utc, station, seq");
        q.bindValue(":since", Bound(since));
        if (!q.exec()) {
            error = "The records file \"" + file + "\" cannot be read: " + Reason(q.lastError().text());
            return false;
        }
        // The data goes to a temporary file that replaces `csvPath` only on commit(). A return
        // before that discards it and leaves an existing file of that name untouched.
        QSaveFile out(csvPath);
        if (!out.open(QIODevice::WriteOnly)) {
            error = "Cannot create file \"" + csvPath + "\": " + out.errorString();
            return false;
        }
        QByteArray text("\xEF\xBB\xBF");  // UTF-8 mark: spreadsheet programs then read the Chinese texts right
        text += RecordColumns().join(',').toUtf8() + "\r\n";
        bool written = true;
        const int columns = static_cast<int>(RecordColumns().size());
        QStringList fields;
        while (written && q.next()) {
            fields.clear();
            for (int i = 0; i < columns; ++i) fields << CsvField(q.isNull(i) ? QString() : q.value(i).toString());
            text += fields.join(',').toUtf8() + "\r\n";
            // Counts rows as they are formatted, before they are written out, so the number holds
            // only when the function returns true.
            ++count;
            // Text is collected to about 64 KiB per write, which bounds the memory used and spares
            // a write per row.
            if (text.size() >= (1 << 16)) {
                written = out.write(text) == text.size();
                text.clear();
            }
        }
        // Writes what is left since the last full block. The commit comes last in the condition,
        // so it is reached only when each write has taken all its bytes.
        if (!written || out.write(text) != text.size() || !out.commit()) {
            error = "Cannot write file \"" + csvPath + "\": " + out.errorString();
            return false;
        }
        return true;
    });
}

}  // namespace quilor
