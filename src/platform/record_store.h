// The result records' local store: a SQLite file in the program folder (schema version and
// migrations, WAL, one transaction per result), the queries of the yield view and the CSV
// export. A file that cannot serve (locked, read-only, damaged, of a newer schema) gives one clear
// message; programming goes on without records.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "core/bench/interfaces.h"

namespace quilor {

inline constexpr int kRecordsSchemaVersion = 1;
inline constexpr const char* kRecordsFileName = "results.sqlite";

/// The columns of a record row, in the order of the table and of the CSV export.
QStringList RecordColumns();

/// One stored row as texts, in RecordColumns() order.
using RecordRow = QStringList;

/// OK and NG of one unit or one job.
struct YieldLine {
    QString key;   // "C1 Quilor200SH V2.10" or "motor.hex (SH79F161)"
    int ok = 0;
    int ng = 0;
    double yieldPercent() const { return ok + ng > 0 ? 100.0 * ok / (ok + ng) : 0.0; }
};

/// Opens a SQLite connection of its own on `file` and brings its schema up to date. Empty on
/// success, else the reason the file cannot serve.
QString OpenRecordsDatabase(const QString& connectionName, const QString& file, bool create);

class RecordStore : public QObject, public Recorder {
    Q_OBJECT
public:
    explicit RecordStore(QObject* parent = nullptr);
    ~RecordStore() override;

    /// Opens (creates) the local file. False with `message` when records cannot be kept.
    bool open(const QString& file, QString& message);
    bool isOpen() const { return open_; }
    QString file() const { return file_; }
    void resultRecorded(const ResultRecord& record) override;
    /// Lines for the memo (a write that failed, once until a write succeeds again).
    std::function<void(const std::string&)> onNotice;
    /// Called after every row written (the server forwarder wakes up).
    std::function<void()> onRowWritten;

private:
    QString connection_;
    QString file_;
    bool open_ = false;
    bool failing_ = false;
};

/// Per-unit and per-job yield of the chips written (automatic runs, program commands, stand-alone
/// reports) at or after `since` (the stored time form, UTC; empty: all), added up from the hourly
/// tallies; the last `lastCount` rows of any kind, newest first.
bool ReadYield(const QString& file, const QString& since, std::vector<YieldLine>& units,
               std::vector<YieldLine>& jobs, std::vector<RecordRow>& last, int lastCount, QString& message);
/// Writes the rows of `file` at or after `since` (the stored time form; empty: all), oldest first,
/// as CSV (header line, RFC 4180 quoting, CR LF) through a temporary file renamed over `csvPath`,
/// a row at a time, so that no number of rows is held in memory. False with `message`; `count` the
/// rows written.
bool ExportRecordsCsv(const QString& file, const QString& since, const QString& csvPath, qint64& count,
                      QString& message);
/// --export-records: the rows of the records file `dbFile` from `since` on to `csvPath`; says what it
/// wrote or why it could not. Returns the exit status (0, or 2 when the file cannot be read or
/// written).
int ExportRecords(const QString& dbFile, const QString& csvPath, const QString& since);
/// `since` as given on the command line ("2025-02-14" or "2025-02-14T08:00:00", UTC) turned into
/// the stored time form; empty when it is not a date.
QString SinceBound(const QString& since);

}  // namespace quilor
