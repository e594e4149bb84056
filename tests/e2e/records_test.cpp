// Result records end to end: the program's rows in its SQLite file after real runs on simulated
// units, the CSV export of them, and records files that cannot serve (damaged, newer, locked,
// read-only) while programming goes on. The rows are read here with SQL of the test's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <functional>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include "harness.h"

namespace quilor::e2e {
namespace {

// The columns of the export, restated.
const QStringList kCsvColumns{"station", "seq", "time_utc", "channel", "unit_name", "unit_version",
                              "chip", "job", "chip_crc16", "chip_acc16", "chip_checksum32", "serial",
                              "operation", "result_code", "result_text", "result", "duration_ms"};

// Rows of a SELECT on a SQLite file, each a list of texts.
std::vector<QStringList> Select(const QString& file, const QString& sql) {
    std::vector<QStringList> rows;
    const QString name = "records-test-" + QString::number(reinterpret_cast<quintptr>(&rows));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) row << (q.isNull(i) ? QString() : q.value(i).toString());
            rows.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// A CSV file as rows of fields (quotes as RFC 4180 writes them; no line breaks inside fields here).
std::vector<QStringList> ReadCsv(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray all = f.readAll();
    if (all.startsWith("\xEF\xBB\xBF")) all.remove(0, 3);
    std::vector<QStringList> rows;
    for (const QString& line : QString::fromUtf8(all).split("\r\n", Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        fields << field;
        rows.push_back(fields);
    }
    return rows;
}

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    QString db() const { return file("results.sqlite"); }
    RunResult run(const QStringList& args, int timeoutMs = 60000) { return RunProgram(dir.path(), args, timeoutMs); }
    QTemporaryDir dir;
};

TEST_F(Records, AutomaticRunOnFourUnitsLeavesFourRowsWithConsecutiveSerialNumbers) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(4, dir.path()));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x1800));
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--set", "CheckBoxSN=1", "--set",
                             "SNEdit=0x00000100", "--set", "GainEdit=0x01", "--station", "bench-A", "--run", "auto"});
    ASSERT_EQ(r.exitCode, 0) << r.dump();
    const auto rows = Select(db(), "SELECT channel, serial, operation, ok, station, chip, job, result_code, unit_name,"
                                   " seq FROM results ORDER BY channel");
    ASSERT_EQ(rows.size(), 4u) << r.dump();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QStringList& row = rows[static_cast<size_t>(i)];
        EXPECT_EQ(row[0], QString::number(i + 1));
        EXPECT_EQ(row[1], QString::number(0x100 + i)) << "channel order hands out the numbers";
        EXPECT_EQ(row[2], "auto");
        EXPECT_EQ(row[3], "1");
        EXPECT_EQ(row[4], "bench-A");
        EXPECT_EQ(row[5], "SH79F161");
        EXPECT_EQ(row[6], "code.hex");
        EXPECT_EQ(row[7], "0");
        EXPECT_TRUE(row[8].startsWith("Quilor200SH")) << row[8].toStdString();
    }
    QStringList seqs;
    for (const auto& row : rows) seqs << row[9];
    seqs.sort();
    EXPECT_EQ(seqs, (QStringList{"1", "2", "3", "4"}));
}

// Units working alone report their chips: each report is a row, OK and NG as the memo counts
// them; the CSV export holds exactly the rows, field by field.
TEST_F(Records, StandAloneReportsBecomeRowsAndTheExportMatchesThem) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--standalone", "2:3:1"}));
    RunningProgram p;
    p.start(dir.path(), {"--run", "monitor", "--wait", "5", "--station", "bench-B"});
    ASSERT_TRUE(p.waitForLine(">---------- Total OK Number is : 2, NG is 1 ----------", 30000));
    const RunResult monitor = p.stop();
    const auto rows = Select(db(), "SELECT operation, ok, result_code, station FROM results ORDER BY seq");
    ASSERT_EQ(rows.size(), 3u) << monitor.dump();
    int ok = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(row[0], "stand-alone");
        EXPECT_EQ(row[3], "bench-B");
        ok += row[1] == "1";
        EXPECT_EQ(row[2], row[1] == "1" ? "6" : "49");
    }
    EXPECT_EQ(ok, 2);

    const RunResult exported = run({"--export-records", file("out.csv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.dump();
    EXPECT_TRUE(exported.has("3 result record(s) written to " + file("out.csv") + ".")) << exported.dump();
    const auto csv = ReadCsv(file("out.csv"));
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0], kCsvColumns);
    const auto stored = Select(db(),
                               "SELECT station, seq, time_utc, channel, unit_name, unit_version, chip, job, chip_crc16,"
                               " chip_acc16, chip_checksum32, serial, operation, result_code, result_text, ok,"
                               " duration_ms FROM results ORDER BY time_utc, station, seq");
    ASSERT_EQ(stored.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QStringList& c = csv[i + 1];
        const QStringList& s = stored[i];
        ASSERT_EQ(c.size(), kCsvColumns.size());
        for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 16}) EXPECT_EQ(c[k], s[k]) << kCsvColumns[k].toStdString();
        EXPECT_EQ(c[8], QString::asprintf("0x%04X", s[8].toUInt()));
        EXPECT_EQ(c[10], QString::asprintf("0x%08X", s[10].toUInt()));
        EXPECT_EQ(c[15], s[15] == "1" ? "OK" : "NG");
    }

    // --since keeps the later rows only; a bad date is bad input.
    const RunResult later = run({"--export-records", file("later.csv"), "--since", "2999-01-01"});
    EXPECT_EQ(later.exitCode, 0) << later.dump();
    EXPECT_EQ(ReadCsv(file("later.csv")).size(), 1u) << "the header alone";
    const RunResult bad = run({"--export-records", file("bad.csv"), "--since", "yesterday"});
    EXPECT_EQ(bad.exitCode, 2) << bad.dump();
    EXPECT_FALSE(QFile::exists(file("bad.csv")));
}

// Catches a --since with a time of day that exported from the start of its day: the rows and the
// yields it prints begin at the time given, also within an hour (the hours after it are added up
// from the file's hourly tallies, its own hour row by row). A date alone is its whole day.
TEST_F(Records, ExportSinceATimeOfDayStartsAtThatTime) {
    // The records file as the program makes it (schema, tallies and their trigger): a console run
    // that has no port to search.
    {
        QFile f(file("ConfigQlg.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Connection]\r\n");
    }
    run({"--run", "search", "--wait", "1"});
    ASSERT_TRUE(QFile::exists(db()));
    struct Row {
        const char* time;
        bool ok;
    };
    const Row rows[] = {
        {"2025-12-12T23:59:59.000Z", true},   // the day before
        {"2025-12-13T00:05:00.000Z", true},   // the same day, hours before
        {"2025-12-13T17:10:00.000Z", false},  // the same hour, before the time
        {"2025-12-13T17:29:59.999Z", true},
        {"2025-12-13T17:30:00.000Z", true},   // from here on
        {"2025-12-13T17:45:00.000Z", false},
        {"2025-12-13T18:20:00.000Z", true},
        {"2025-12-14T09:00:00.000Z", true},
    };
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase("QSQLITE", "since-rows");
        sql.setDatabaseName(db());
        ASSERT_TRUE(sql.open());
        QSqlQuery q(sql);
        int seq = 0;
        for (const Row& r : rows) {
            q.prepare("INSERT INTO results (station, seq, time_utc, channel, unit_name, unit_version, chip, job,"
                      " chip_crc16, chip_acc16, chip_checksum32, serial, operation, result_code, result_text, ok,"
                      " duration_ms) VALUES ('bench-T', ?, ?, 1, 'Quilor200SH V2.10', 'V2.10', 'SH79F161',"
                      " 'motor.hex', 0, 0, 0, NULL, 'auto', ?, ?, ?, 1000)");
            q.addBindValue(++seq);
            q.addBindValue(QString(r.time));
            q.addBindValue(r.ok ? 0 : 0x2C);
            q.addBindValue(r.ok ? QString("操作成功！") : QString("Flash Memory错误！"));
            q.addBindValue(r.ok ? 1 : 0);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        sql.close();
    }
    QSqlDatabase::removeDatabase("since-rows");

    struct Case {
        const char* since;
        QStringList times;  // of the rows exported, oldest first
        const char* yield;  // the line printed for the unit and for the job
    };
    const Case cases[] = {
        {"2025-12-13T17:30:00",
         {"2025-12-13T17:30:00.000Z", "2025-12-13T17:45:00.000Z", "2025-12-13T18:20:00.000Z", "2025-12-14T09:00:00.000Z"},
         "OK 3, NG 1, yield 75.0 %"},
        {"2025-12-13T17:30:00Z",
         {"2025-12-13T17:30:00.000Z", "2025-12-13T17:45:00.000Z", "2025-12-13T18:20:00.000Z", "2025-12-14T09:00:00.000Z"},
         "OK 3, NG 1, yield 75.0 %"},
        {"2025-12-13T18:00:00", {"2025-12-13T18:20:00.000Z", "2025-12-14T09:00:00.000Z"}, "OK 2, NG 0, yield 100.0 %"},
        {"2025-12-13",
         {"2025-12-13T00:05:00.000Z", "2025-12-13T17:10:00.000Z", "2025-12-13T17:29:59.999Z", "2025-12-13T17:30:00.000Z",
          "2025-12-13T17:45:00.000Z", "2025-12-13T18:20:00.000Z", "2025-12-14T09:00:00.000Z"},
         "OK 5, NG 2, yield 71.4 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        const RunResult exported = run({"--export-records", file("since.csv"), "--since", c.since});
        ASSERT_EQ(exported.exitCode, 0) << exported.dump();
        const auto csv = ReadCsv(file("since.csv"));
        QStringList times;
        for (size_t i = 1; i < csv.size(); ++i) times << csv[i][2];
        EXPECT_EQ(times.join(", ").toStdString(), c.times.join(", ").toStdString());
        EXPECT_TRUE(exported.has(QString("C1 Quilor200SH V2.10: ") + c.yield)) << exported.dump();
        EXPECT_TRUE(exported.has(QString("motor.hex (SH79F161): ") + c.yield)) << exported.dump();
    }
}

// Catches memo lines and results lost when the console is killed outright mid-shift (power cut,
// SIGKILL): every memo line it printed seconds before is in the session log, in order, and every
// result it printed is a committed row of a records file that still opens.
TEST_F(Records, AKilledConsoleKeptEveryLinePrintedBeforeAndEveryResult) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path(), {"--standalone", "1:400:8", "--standalone", "2:400:8"}));
    RunningProgram p;
    p.start(dir.path(), {"--run", "monitor", "--wait", "5", "--station", "bench-K"});
    ASSERT_TRUE(p.waitForLine(">---------- Total OK Number is : 10, ", 60000));
    auto memoLines = [](const QStringList& lines) {
        QStringList memo;
        for (const QString& l : lines)
            if (l.startsWith('>')) memo << l;
        return memo;
    };
    const QStringList before = memoLines(p.printed());
    QThread::msleep(3000);  // a second is the promise; three leave room for a loaded machine
    ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGKILL), 0);
    const RunResult killed = p.wait(10000);
    ASSERT_TRUE(killed.finished);

    const QStringList logs = QDir(file("Log")).entryList({"Session_*.log"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1) << logs.join(' ').toStdString();
    QFile log(file("Log/" + logs[0]));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList onDisk = memoLines(QString::fromUtf8(log.readAll()).split("\r\n"));
    ASSERT_GE(onDisk.size(), before.size()) << killed.dump();
    EXPECT_EQ(onDisk.mid(0, before.size()), before);

    const QString completed = " : Progrmming Completed : ";
    const auto rows = Select(db(), "SELECT COUNT(*) FROM results WHERE station = 'bench-K'");
    ASSERT_EQ(rows.size(), 1u);
    const int recorded = rows[0][0].toInt();
    EXPECT_GE(recorded, before.filter(completed).size()) << "a result printed is a committed row";
    EXPECT_LE(recorded, onDisk.filter(completed).size()) << "a result's memo lines reach the disk before its row";
}

TEST_F(Records, ExportWithoutARecordsFileIsBadInput) {
    const RunResult r = run({"--export-records", file("out.csv")});
    EXPECT_EQ(r.exitCode, 2) << r.dump();
    EXPECT_TRUE(r.has("There is no records file")) << r.dump();
    EXPECT_FALSE(QFile::exists(file("out.csv")));
}

struct BadFileCase {
    const char* name;
    std::function<bool(const QString& path)> make;
    const char* message;
};

// A records file that cannot serve is named once with its cause; the units are programmed all the
// same and the memo keeps the results.
TEST_F(Records, AFileThatCannotServeIsNamedAndProgrammingGoesOn) {
    const BadFileCase cases[] = {
        {"damaged",
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'x')) == 4096;
         },
         "it is damaged (not a readable SQLite database)"},
        {"newer schema",
         [](const QString& path) {
             {
                 QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "newer");
                 d.setDatabaseName(path);
                 if (!d.open()) return false;
                 QSqlQuery(d).exec("PRAGMA user_version=99");
             }
             QSqlDatabase::removeDatabase("newer");
             return true;
         },
         "it was written by a newer program (schema version 99; this program knows up to 1)"},
    };
    WriteIntelHex(file("code.hex"), 0, Pattern(0x800));
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(db());
        ASSERT_TRUE(c.make(db()));
        SimProcess sim;
        ASSERT_TRUE(sim.start(2, dir.path()));
        const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "auto"});
        EXPECT_EQ(r.exitCode, 0) << r.dump();
        EXPECT_TRUE(r.has("The records file \"" + db() + "\" cannot be used: " + c.message)) << r.dump();
        EXPECT_EQ(r.count("Chip Config Setting write success!"), 2) << r.dump();
    }
}

// A read-only records file: root writes it all the same, so as root the simulator and the program
// run as the unprivileged user "nobody" in a folder of that user's.
TEST_F(Records, AReadOnlyFileIsNamedAndProgrammingGoesOn) {
    QString user;
    QTemporaryDir own;
    QString folder = dir.path();
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("nobody");
        if (!pw || QStandardPaths::findExecutable("runuser").isEmpty())
            GTEST_SKIP() << "running as root without a user \"nobody\" or runuser to run the program as";
        ASSERT_TRUE(own.isValid());
        ASSERT_EQ(chown(QFile::encodeName(own.path()).constData(), pw->pw_uid, pw->pw_gid), 0);
        user = "nobody";
        folder = own.path();
        if (RunProgram(folder, {"--version"}, 10000, user).exitCode != 0)
            GTEST_SKIP() << "the user \"nobody\" cannot run the program from this build tree";
    }
    const QString records = folder + "/results.sqlite";
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "ro");
        d.setDatabaseName(records);
        ASSERT_TRUE(d.open());
        QSqlQuery(d).exec("CREATE TABLE t (x)");
    }
    QSqlDatabase::removeDatabase("ro");
    ASSERT_TRUE(QFile::setPermissions(records, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (!user.isEmpty()) {
        const passwd* pw = getpwnam("nobody");
        ASSERT_EQ(chown(QFile::encodeName(records).constData(), pw->pw_uid, pw->pw_gid), 0);
    }
    WriteIntelHex(folder + "/code.hex", 0, Pattern(0x800));
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, folder, {}, user));
    const RunResult r =
        RunProgram(folder, {"--chip", "SH79F161", "--load", folder + "/code.hex", "--run", "auto"}, 60000, user);
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("The records file \"" + records + "\" cannot be used: it is read-only")) << r.dump();
    EXPECT_EQ(r.count("Chip Config Setting write success!"), 2) << r.dump();
}

// Another program holding the file locked: said once, programming goes on.
TEST_F(Records, ALockedFileIsNamedAndProgrammingGoesOn) {
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
    holder.setDatabaseName(db());
    ASSERT_TRUE(holder.open());
    QSqlQuery q(holder);
    ASSERT_TRUE(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
    ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(q.exec("CREATE TABLE held (x)"));
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x800));
    const RunResult r = run({"--chip", "SH79F161", "--load", file("code.hex"), "--run", "auto"});
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("The records file \"" + db() + "\" cannot be used: it is locked by another program")) << r.dump();
    EXPECT_EQ(r.count("Chip Config Setting write success!"), 1) << r.dump();
    q.exec("ROLLBACK");
    q.finish();
    holder.close();
}

}  // namespace
}  // namespace quilor::e2e
