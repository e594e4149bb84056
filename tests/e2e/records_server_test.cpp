// Result records on a floor, against a real PostgreSQL server the test starts itself: two
// stations writing at once each get every row there once, and a server stopped in mid-run and
// started again loses and doubles nothing (the rows wait in the stations' own files meanwhile).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "harness.h"
#include "pg_server.h"

namespace quilor::e2e {
namespace {

// (station, seq, channel, result_code, ok) of a station's own file, in sequence order.
std::vector<QStringList> LocalRows(const QString& file) {
    std::vector<QStringList> rows;
    const QString name = "local-" + file;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT station, seq, channel, result_code, ok FROM results ORDER BY seq"));
        while (q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toInt() ? "true" : "false"});
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

class RecordsServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        if (PgServer::binDir().isEmpty())
            GTEST_SKIP() << "PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql; "
                            "scripts/setup.sh installs it)";
        if (!QSqlDatabase::isDriverAvailable("QPSQL"))
            GTEST_SKIP() << "Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)";
        QString error;
        ASSERT_TRUE(server.create(error)) << error.toStdString();
    }
    std::vector<QStringList> serverRows(const QString& station) {
        QString error;
        const auto rows = server.select(
            "SELECT station, seq, channel, result_code, ok FROM results WHERE station = '" + station + "' ORDER BY seq",
            error);
        return error.isEmpty() ? rows : std::vector<QStringList>{};
    }
    bool serverHas(const QString& station, size_t n) {
        return WaitUntil([&] { return serverRows(station).size() >= n; }, 60000);
    }
    static QString totals(int ok, int ng) {
        return QString(">---------- Total OK Number is : %1, NG is %2 ----------").arg(ok).arg(ng);
    }
    PgServer server;
};

// Two stations write at once; every row arrives once, numbered 1..n per station, as each station's
// own file holds it. A password in the setting is never shown.
TEST_F(RecordsServer, TwoStationsWriteConcurrentlyAndEveryRowArrivesOnce) {
    QTemporaryDir dirA, dirB;
    SimProcess simA, simB;
    ASSERT_TRUE(simA.start(2, dirA.path()));
    ASSERT_TRUE(simB.start(2, dirB.path()));
    RunningProgram a, b;
    a.start(dirA.path(), {"--run", "monitor", "--wait", "5", "--station", "st-a", "--records-server",
                          server.conninfo() + " password=Sec-ret-77"});
    b.start(dirB.path(), {"--run", "monitor", "--wait", "5", "--station", "st-b", "--records-server",
                          server.conninfo()});
    ASSERT_TRUE(a.waitForLine("Watching 2 unit(s)"));
    ASSERT_TRUE(b.waitForLine("Watching 2 unit(s)"));
    for (int i = 0; i < 5; ++i) {
        for (SimProcess* sim : {&simA, &simB}) {
            sim->control("run 1 ok");
            sim->control(i == 2 ? "run 2 ng" : "run 2 ok");
        }
    }
    ASSERT_TRUE(a.waitForLine(totals(9, 1), 60000));
    ASSERT_TRUE(b.waitForLine(totals(9, 1), 60000));
    EXPECT_TRUE(serverHas("st-a", 10));
    EXPECT_TRUE(serverHas("st-b", 10));
    const RunResult ra = a.stop();
    const RunResult rb = b.stop();
    for (const auto& [station, dir] : {std::pair{QString("st-a"), dirA.path()}, std::pair{QString("st-b"), dirB.path()}}) {
        SCOPED_TRACE(station.toStdString());
        const auto there = serverRows(station);
        const auto here = LocalRows(dir + "/results.sqlite");
        ASSERT_EQ(here.size(), 10u);
        EXPECT_EQ(there, here);
        for (size_t i = 0; i < there.size(); ++i) EXPECT_EQ(there[i][1], QString::number(i + 1));
    }
    EXPECT_FALSE(ra.has("Sec-ret-77")) << ra.dump();
    EXPECT_TRUE(ra.has("password=********")) << ra.dump();
    for (const QString& line : ClosingLogLines(dirA.path())) EXPECT_FALSE(line.contains("Sec-ret-77"));
    EXPECT_FALSE(rb.has("cannot be reached")) << rb.dump();
}

// The server stops while units report: the memo says so once, the rows wait in the station's file,
// and once the server is back they are sent in order; nothing is lost or doubled.
TEST_F(RecordsServer, ServerStoppedMidRunLosesAndDoublesNothing) {
    QTemporaryDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path()));
    RunningProgram p;
    p.start(dir.path(), {"--run", "monitor", "--wait", "5", "--station", "st-c", "--records-server",
                         server.conninfo()});
    ASSERT_TRUE(p.waitForLine("Watching 2 unit(s)"));
    sim.control("run 1 ok");
    sim.control("run 2 ok");
    ASSERT_TRUE(p.waitForLine(totals(2, 0)));
    ASSERT_TRUE(serverHas("st-c", 2));

    QString error;
    ASSERT_TRUE(server.stop(error)) << error.toStdString();
    for (int i = 0; i < 3; ++i) {
        sim.control("run 1 ok");
        sim.control("run 2 ng");
    }
    ASSERT_TRUE(p.waitForLine(totals(5, 3), 60000));
    ASSERT_TRUE(p.waitForLine("cannot be reached"));
    EXPECT_EQ(LocalRows(dir.path() + "/results.sqlite").size(), 8u) << "the rows wait in the local file";

    ASSERT_TRUE(server.start(error)) << error.toStdString();
    ASSERT_TRUE(p.waitForLine("is reached again", 30000));
    sim.control("run 1 ok");
    ASSERT_TRUE(p.waitForLine(totals(6, 3)));
    EXPECT_TRUE(serverHas("st-c", 9));
    const RunResult r = p.stop();
    EXPECT_EQ(r.count("cannot be reached"), 1) << "said once for the whole outage\n" << r.dump();
    EXPECT_EQ(r.count("is reached again; 6 waiting row(s) sent."), 1) << r.dump();
    const auto there = serverRows("st-c");
    const auto here = LocalRows(dir.path() + "/results.sqlite");
    ASSERT_EQ(here.size(), 9u);
    EXPECT_EQ(there, here);
}

// A bench whose records file was replaced numbers its rows from 1 again: the server's rows under
// those numbers are not taken for resends of the new ones; the memo says so and the new rows stay
// in the bench's file, marked.
TEST_F(RecordsServer, ARowClashingWithAnotherUnderItsKeyIsNamedNotDropped) {
    QTemporaryDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    const QStringList args{"--run", "monitor", "--wait", "5", "--station", "st-d", "--records-server",
                           server.conninfo()};
    {
        RunningProgram p;
        p.start(dir.path(), args);
        ASSERT_TRUE(p.waitForLine("Watching 1 unit(s)"));
        sim.control("run 1 ok");
        sim.control("run 1 ok");
        ASSERT_TRUE(p.waitForLine(totals(2, 0)));
        ASSERT_TRUE(serverHas("st-d", 2));
        p.stop();
    }
    for (const QString& name : QDir(dir.path()).entryList({"results.sqlite*"})) QFile::remove(dir.path() + "/" + name);
    RunningProgram p;
    p.start(dir.path(), args);
    ASSERT_TRUE(p.waitForLine("Watching 1 unit(s)"));
    sim.control("run 1 ng");
    ASSERT_TRUE(p.waitForLine("the server already holds other results under station \"st-d\", number 1 on"));
    p.stop();
    const auto there = serverRows("st-d");
    ASSERT_EQ(there.size(), 2u);
    EXPECT_EQ(there[0][4], "true") << "the server keeps its own first row";
    std::vector<QStringList> sent;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "clash");
        db.setDatabaseName(dir.path() + "/results.sqlite");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT seq, ok, sent FROM results"));
        while (q.next()) sent.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    QSqlDatabase::removeDatabase("clash");
    EXPECT_EQ(sent, (std::vector<QStringList>{{"1", "0", "2"}}));
}

}  // namespace
}  // namespace quilor::e2e
