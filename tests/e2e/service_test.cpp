// The bench as a service (--serve), driven by a real HTTP client (curl) on loopback: a whole line
// cycle against four simulated units (load a project, "自动" on every unit, then on channels 1
// and 3; busy channels refused; the event stream's order; results equal to the result records),
// the refusals, and /metrics read by the Prometheus client's own parser.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <set>
#include <tuple>

#include "harness.h"
#include "service/service_routes.h"

namespace quilor::e2e {
namespace {

struct Reply {
    int status = 0;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QString message() const { return json()["error"].toObject()["message"].toString(); }
    std::string dump() const { return std::to_string(status) + " " + body.toStdString(); }
};

struct Event {
    qint64 id = 0;
    QString name;
    QJsonObject data;
};

// The frames of a Server-Sent Events stream received so far.
std::vector<Event> ParseEvents(const QByteArray& stream) {
    std::vector<Event> events;
    const QList<QByteArray> blocks = QByteArray(stream).replace("\r\n", "\n").split('\n');
    Event current;
    bool any = false;
    for (const QByteArray& line : blocks) {
        if (line.isEmpty()) {
            if (any && !current.name.isEmpty()) events.push_back(current);
            current = Event{};
            any = false;
        } else if (line.startsWith("id: ")) {
            current.id = line.mid(4).toLongLong();
            any = true;
        } else if (line.startsWith("event: ")) {
            current.name = QString::fromUtf8(line.mid(7));
            any = true;
        } else if (line.startsWith("data: ")) {
            current.data = QJsonDocument::fromJson(line.mid(6)).object();
            any = true;
        }
    }
    return events;
}

class Service : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        if (stream_.state() != QProcess::NotRunning) {
            stream_.kill();
            stream_.waitForFinished(3000);
        }
        program.stop();
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }

    // The job of these tests: a project of SH79F161 with 4 KiB of code, saved on the console.
    void makeProject(const QString& name) {
        WriteIntelHex(file("code.hex"), 0, Pattern(0x1000, 3));
        const RunResult save =
            RunProgram(dir.path(), {"--chip", "SH79F161", "--load", file("code.hex"), "--save-project", file(name)});
        ASSERT_EQ(save.exitCode, 0) << save.dump();
    }

    // Starts the program serving on a free loopback port; `base` is its address.
    void serve(const QStringList& extra = {}) {
        program.start(dir.path(), QStringList{"--serve", "0"} + extra);
        QString line;
        ASSERT_TRUE(program.waitForLine("Serving the bench on http://", 30000, &line)) << program.stop().dump();
        const QRegularExpressionMatch m = QRegularExpression("(http://127\\.0\\.0\\.1:\\d+/)").match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        base = m.captured(1);
    }

    QStringList curlArgs(const QString& method, const QString& path, const QByteArray& body,
                         const QStringList& headers, int n) {
        QStringList args{"-s", "--max-time", "30", "-X", method, "-o", "-", "-w", "\n@@%{http_code}@@\n"};
        QStringList hs = headers;
        if (!token.isEmpty() && !hs.join('\n').contains("Authorization:")) hs << "Authorization: Bearer " + token;
        if (!body.isNull()) {
            const QString bodyFile = file(QString("body%1.bin").arg(++bodies_ * 10 + n));
            QFile f(bodyFile);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(body);
            f.close();
            args << "--data-binary" << "@" + bodyFile;
            if (!hs.join('\n').contains("Content-Type:")) hs << "Content-Type: application/json";
        }
        for (const QString& h : hs) args << "-H" << h;
        args << base + path.mid(1);
        return args;
    }

    // Requests sent one after the other on one connection (curl --next); a reply per request.
    std::vector<Reply> calls(const std::vector<std::tuple<QString, QString, QByteArray>>& requests,
                             const QStringList& headers = {}) {
        QStringList args;
        int n = 0;
        for (const auto& [method, path, body] : requests) {
            if (n > 0) args << "--next";
            args += curlArgs(method, path, body, headers, n++);
        }
        QProcess curl;
        curl.start("curl", args);
        EXPECT_TRUE(curl.waitForFinished(60000));
        const QByteArray out = curl.readAllStandardOutput();
        std::vector<Reply> replies;
        const QRegularExpression marker("\n@@(\\d+)@@\n");
        qsizetype from = 0;
        QRegularExpressionMatchIterator it = marker.globalMatch(QString::fromLatin1(out));
        // The marker is ASCII, so its offsets in the Latin-1 view are byte offsets.
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            Reply r;
            r.status = m.captured(1).toInt();
            r.body = out.mid(from, m.capturedStart() - from);
            from = m.capturedEnd();
            replies.push_back(r);
        }
        return replies;
    }
    Reply call(const QString& method, const QString& path, const QByteArray& body = QByteArray(),
               const QStringList& headers = {}) {
        std::vector<Reply> r = calls({{method, path, body}}, headers);
        return r.empty() ? Reply{} : r.front();
    }
    // `request` as bytes, on a connection of its own that the server closes after the answer.
    Reply raw(const QByteArray& request) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(QUrl(base).port()));
        if (!socket.waitForConnected(5000)) return {};
        socket.write(request);
        QByteArray in;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && socket.waitForReadyRead(5000)) in += socket.readAll();
        in += socket.readAll();
        Reply r;
        r.status = in.mid(9, 3).toInt();
        r.body = in.mid(in.indexOf("\r\n\r\n") + 4);
        return r;
    }

    // Waits for the start-up search to have found `units` units.
    bool waitForUnits(int units) {
        return WaitUntil([&] {
            const QJsonObject b = call("GET", "/api/v1/bench").json();
            return b["units_found"].toInt() == units && !b["searching"].toBool();
        }, 30000);
    }
    // Waits for run `id` to end; its last state.
    QJsonObject waitForRun(int id) {
        QJsonObject run;
        WaitUntil([&] {
            run = call("GET", "/api/v1/runs/" + QString::number(id)).json();
            return run["state"].toString() == "ended";
        }, 60000);
        return run;
    }

    void openStream() {
        stream_.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList args{"-s", "-N"};
        if (!token.isEmpty()) args << "-H" << "Authorization: Bearer " + token;
        stream_.start("curl", args << base + "api/v1/events");
        ASSERT_TRUE(stream_.waitForStarted(5000));
        ASSERT_TRUE(WaitUntil([&] {
            stream_.waitForReadyRead(50);
            streamed_ += stream_.readAllStandardOutput();
            return streamed_.contains("event: hello");
        }, 20000));
    }
    std::vector<Event> events() {
        stream_.waitForReadyRead(50);
        streamed_ += stream_.readAllStandardOutput();
        return ParseEvents(streamed_);
    }

    QTemporaryDir dir;
    RunningProgram program;
    QString base;
    QString token;

private:
    QProcess stream_;
    QByteArray streamed_;
    int bodies_ = 0;
};

// One result as the run reports it and as the records hold it.
using ResultKey = std::tuple<int, QString, int, QString, bool, qint64>;  // channel, operation, code, text, ok, ms

ResultKey KeyOf(const QJsonObject& r) {
    return {r["channel"].toInt(), r["operation"].toString(), r["result_code"].toInt(), r["result_text"].toString(),
            r["ok"].toBool(), static_cast<qint64>(r["duration_ms"].toDouble())};
}

TEST_F(Service, LineCycleOnFourUnits) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    SimProcess sim;
    // A receive latency that makes a run last long enough for a second request to meet it.
    ASSERT_TRUE(sim.start(4, dir.path(), {"--latency", "50"}));
    makeProject("job.ptv");
    serve();
    ASSERT_TRUE(waitForUnits(4)) << call("GET", "/api/v1/bench").dump();
    openStream();

    const Reply load = call("PUT", "/api/v1/job", R"({"project": "job.ptv"})");
    ASSERT_EQ(load.status, 200) << load.dump();
    EXPECT_TRUE(load.json()["loaded"].toBool()) << load.dump();
    EXPECT_EQ(load.json()["chip"].toString(), "SH79F161");
    const qint64 chipChecksum = static_cast<qint64>(load.json()["checksums"].toObject()["chip"].toDouble());

    // "自动" on every unit, and at once on channels 1 and 3: those are busy (409), nothing starts.
    const std::vector<Reply> first =
        calls({{"POST", "/api/v1/runs", R"({"command": "auto"})"},
               {"POST", "/api/v1/runs", R"({"command": "auto", "channels": [1, 3]})"}});
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(first[0].status, 202) << first[0].dump();
    const int all = first[0].json()["id"].toInt();
    EXPECT_EQ(first[0].json()["channels"].toArray(), (QJsonArray{1, 2, 3, 4})) << first[0].dump();
    EXPECT_EQ(first[1].status, 409) << first[1].dump();
    EXPECT_EQ(first[1].message(), "Busy with a command: C1, C3.") << first[1].dump();

    const QJsonObject runAll = waitForRun(all);
    ASSERT_EQ(runAll["state"].toString(), "ended") << QJsonDocument(runAll).toJson().toStdString();
    EXPECT_TRUE(runAll["ok"].toBool());
    std::set<int> channels;
    for (const QJsonValue& v : runAll["results"].toArray()) {
        const QJsonObject r = v.toObject();
        channels.insert(r["channel"].toInt());
        EXPECT_TRUE(r["ok"].toBool());
        EXPECT_EQ(r["result_code"].toInt(), 0);
        EXPECT_EQ(r["result_text"].toString(), "操作成功！");
        // What the unit verified is the job's image.
        EXPECT_EQ(static_cast<qint64>(r["chip_checksum32"].toDouble()), chipChecksum);
    }
    EXPECT_EQ(channels, (std::set<int>{1, 2, 3, 4}));

    const Reply second = call("POST", "/api/v1/runs", R"({"command": "auto", "channels": [1, 3]})");
    ASSERT_EQ(second.status, 202) << second.dump();
    const QJsonObject runSome = waitForRun(second.json()["id"].toInt());
    ASSERT_EQ(runSome["state"].toString(), "ended");
    channels.clear();
    for (const QJsonValue& v : runSome["results"].toArray()) channels.insert(v.toObject()["channel"].toInt());
    EXPECT_EQ(channels, (std::set<int>{1, 3})) << "only the chosen channels ran";
    const QJsonObject bench = call("GET", "/api/v1/bench").json();
    EXPECT_EQ(bench["tallies"].toObject()["ok"].toInt(), 6) << QJsonDocument(bench).toJson().toStdString();

    // The results the runs report are the rows the records hold.
    std::multiset<ResultKey> reported, recorded;
    for (const QJsonObject& run : {runAll, runSome})
        for (const QJsonValue& v : run["results"].toArray()) reported.insert(KeyOf(v.toObject()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "service-records");
        db.setDatabaseName(file("results.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT channel, operation, result_code, result_text, ok, duration_ms FROM results"));
        while (q.next())
            recorded.insert({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
                             q.value(4).toInt() != 0, q.value(5).toLongLong()});
        db.close();
    }
    QSqlDatabase::removeDatabase("service-records");
    EXPECT_EQ(reported, recorded);

    // The stream told the first run in order: its start, gauges, each channel's result, its end.
    std::vector<Event> seen;
    ASSERT_TRUE(WaitUntil([&] {
        seen = events();
        for (const Event& e : seen)
            if (e.name == "run-ended" && e.data["run"].toInt() == second.json()["id"].toInt()) return true;
        return false;
    }, 20000));
    qint64 lastId = 0;
    for (const Event& e : seen) {
        if (e.name == "hello") continue;
        EXPECT_GT(e.id, lastId) << "event ids rise in the order they arrive";
        lastId = e.id;
    }
    auto position = [&](auto match) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (match(seen[i])) return static_cast<int>(i);
        return -1;
    };
    const int started = position([&](const Event& e) { return e.name == "run-started" && e.data["run"].toInt() == all; });
    const int ended = position([&](const Event& e) { return e.name == "run-ended" && e.data["run"].toInt() == all; });
    ASSERT_GE(started, 0);
    ASSERT_GT(ended, started);
    EXPECT_EQ(seen[ended].data["results"].toArray().size(), 4);
    for (int ch = 1; ch <= 4; ++ch) {
        const int gauge = position([&](const Event& e) { return e.name == "gauge" && e.data["channel"].toInt() == ch; });
        const int result = position([&](const Event& e) {
            return e.name == "result" && e.data["channel"].toInt() == ch && e.data["run"].toInt() == all;
        });
        EXPECT_GT(gauge, started) << "C" << ch;
        EXPECT_GT(result, gauge) << "C" << ch;
        EXPECT_LT(result, ended) << "C" << ch;
    }
}

// An upgrade run has a result per channel (how its upgrade ended) and, for a unit whose flash
// refused a block, the cause and remedy among its messages. Catches an upgrade run that ended
// "ok": false with no results and no messages.
TEST_F(Service, UpgradeRunHasAResultPerChannel) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    SimProcess sim;  // writes the units' firmware file at their own version
    ASSERT_TRUE(sim.start(2, dir.path(), {"--fault", "2:firmware-fail=2"}));
    serve();
    ASSERT_TRUE(waitForUnits(2)) << call("GET", "/api/v1/bench").dump();

    const Reply start = call("POST", "/api/v1/runs", R"({"command": "upgrade"})");
    ASSERT_EQ(start.status, 202) << start.dump();
    EXPECT_EQ(start.json()["channels"].toArray(), (QJsonArray{1, 2})) << start.dump();
    const QJsonObject run = waitForRun(start.json()["id"].toInt());
    const std::string shown = QJsonDocument(run).toJson().toStdString();
    ASSERT_EQ(run["state"].toString(), "ended") << shown;
    EXPECT_FALSE(run["ok"].toBool()) << shown;
    std::map<int, QJsonObject> results;
    for (const QJsonValue& v : run["results"].toArray()) results[v.toObject()["channel"].toInt()] = v.toObject();
    ASSERT_EQ(results.size(), 2u) << shown;
    EXPECT_EQ(KeyOf(results[1]), ResultKey(1, "upgrade", 0, "Firmware 1 Upgrade Completed!", true,
                                           static_cast<qint64>(results[1]["duration_ms"].toDouble())))
        << shown;
    EXPECT_EQ(results[1]["unit_name"].toString(), "Quilor200SH V1.20, Sim") << shown;
    EXPECT_EQ(KeyOf(results[2]),
              ResultKey(2, "upgrade", 0x2C,
                        "Firmware 1 Upgrade Failed! 1 of 4 blocks not accepted, the first (block 1): Flash Memory错误！",
                        false, static_cast<qint64>(results[2]["duration_ms"].toDouble())))
        << shown;
    ASSERT_EQ(run["messages"].toArray().size(), 1) << shown;
    EXPECT_TRUE(run["messages"].toArray()[0].toString().startsWith(
        "C2: the upgrade failed, the unit's flash refused firmware block 1 of 4"))
        << shown;
    // What the units hold: C1 is found again with the file's firmware, C2 waits in its loader.
    const QJsonArray channels = call("GET", "/api/v1/bench").json()["channels"].toArray();
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0].toObject()["unit_name"].toString(), "Quilor200SH V1.20, Sim");
    EXPECT_FALSE(channels[1].toObject()["connected"].toBool());
}

// Each refusal is its status and the message, and leaves the bench as it was (the loaded job,
// its chip and checksums, no run). A request from the service's own page is served; without the
// token only the board's own files are, and a request without it learns nothing else (401 before
// any other check); no answer names a folder of this machine.
TEST_F(Service, RefusalsChangeNothing) {
    // A port list without ports: no unit is needed to refuse.
    {
        QFile f(file("ConfigQlg.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Connection]\r\n");
    }
    makeProject("job.ptv");
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(QFile::copy(file("job.ptv"), outside.path() + "/job.ptv"));
    ASSERT_TRUE(QFile::link(outside.path() + "/job.ptv", file("link.ptv")));
    {
        QFile bad(file("bad.ptv"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a project\r\n");
        QFile hex(file("badline.hex"));  // the second line's checksum is wrong
        ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
        hex.write(":0400000001020304F2\r\n:04000400050607080E\r\n:00000001FF\r\n");
        QFile t(file("token"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("0123456789abcdef0123456789abcdef\n");
        t.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    token = "0123456789abcdef0123456789abcdef";
    serve({"--serve-token-file", file("token")});
    ASSERT_TRUE(WaitUntil([&] { return !call("GET", "/api/v1/bench").json()["searching"].toBool(); }, 30000));
    const Reply load = call("PUT", "/api/v1/job", R"({"project": "job.ptv"})");
    ASSERT_EQ(load.status, 200) << load.dump();
    const QJsonObject before = call("GET", "/api/v1/job").json();
    ASSERT_TRUE(before["loaded"].toBool());

    // A folder beside the program folder whose name begins with the program folder's name.
    QTemporaryDir sibling(dir.path() + "-XXXXXX");
    ASSERT_TRUE(sibling.isValid());
    ASSERT_TRUE(QFile::copy(file("job.ptv"), sibling.path() + "/job.ptv"));

    const QByteArray big = "{\"project\": \"" + QByteArray(70000, 'a') + "\"}";
    struct Case {
        const char* what;
        QString method, path;
        QByteArray body;
        QStringList headers;
        int status;
        QString message;  // the whole message, or its start when it ends with "…"
    };
    const std::vector<Case> cases = {
        {"wrong token", "PUT", "/api/v1/job", R"({"project": "job.ptv"})",
         {"Authorization: Bearer 0123456789abcdef0123456789abcdeX"}, 401, "The bearer token is not this service's."},
        {"foreign origin", "GET", "/api/v1/bench", {}, {"Origin: http://board.example.com"}, 403,
         "Requests from the page of another origin (http://board.example.com) are not taken."},
        {"own origin", "GET", "/api/v1/bench", {}, {"Origin: " + base.chopped(1)}, 200, ""},
        {"no token, no such path", "GET", "/api/v1/nothing", {}, {"Authorization: none"}, 401,
         "This service needs its bearer token (Authorization: Bearer TOKEN)."},
        {"no token, no such method", "DELETE", "/api/v1/job", {}, {"Authorization: none"}, 401,
         "This service needs its bearer token (Authorization: Bearer TOKEN)."},
        {"no token, another origin", "GET", "/api/v1/bench", {}, {"Authorization: none", "Origin: http://evil.example"},
         401, "This service needs its bearer token (Authorization: Bearer TOKEN)."},
        {"no token, a body not JSON", "POST", "/api/v1/runs", "auto", {"Authorization: none", "Content-Type: text/plain"},
         401, "This service needs its bearer token (Authorization: Bearer TOKEN)."},
        {"no token, a body too large", "PUT", "/api/v1/job", big, {"Authorization: none"}, 401,
         "This service needs its bearer token (Authorization: Bearer TOKEN)."},
        {"no token, a chunked body", "PUT", "/api/v1/job", R"({"project": "job.ptv"})",
         {"Authorization: none", "Transfer-Encoding: chunked"}, 401,
         "This service needs its bearer token (Authorization: Bearer TOKEN)."},
        {"body too large", "PUT", "/api/v1/job", big, {}, 413, "The request body is larger than 65536 bytes."},
        {"bad JSON", "PUT", "/api/v1/job", R"({"project": )", {}, 400, "The body is not JSON: …"},
        {"unknown field", "PUT", "/api/v1/job", R"({"projekt": "job.ptv"})", {}, 400, "Unknown field \"projekt\" …"},
        {"a name given twice", "PUT", "/api/v1/job", R"({"project": "bad.ptv", "project": "job.ptv"})", {}, 400,
         "The body names \"project\" twice."},
        {"unknown command", "POST", "/api/v1/runs", R"({"command": "fly"})", {}, 400, "Unknown command \"fly\" …"},
        {"path with ..", "PUT", "/api/v1/job", R"({"project": "../job.ptv"})", {}, 403,
         "The path \"../job.ptv\" climbs out of its folder (\"..\"): …"},
        {"absolute path outside", "PUT", "/api/v1/job",
         QString(R"({"project": "%1/job.ptv"})").arg(outside.path()).toUtf8(), {}, 403,
         "The path \"" + outside.path() + "/job.ptv\" lies outside the program folder and the job folder."},
        {"folder beside the program folder, same start", "PUT", "/api/v1/job",
         QString(R"({"project": "%1/job.ptv"})").arg(sibling.path()).toUtf8(), {}, 403,
         "The path \"" + sibling.path() + "/job.ptv\" lies outside the program folder and the job folder."},
        {"absolute path outside, no such file", "PUT", "/api/v1/job",
         QString(R"({"project": "%1/none.ptv"})").arg(outside.path()).toUtf8(), {}, 403,
         "The path \"" + outside.path() + "/none.ptv\" lies outside the program folder and the job folder."},
        {"no such file inside", "PUT", "/api/v1/job", R"({"project": "none.ptv"})", {}, 422,
         "Cannot open file \"none.ptv\"."},
        {"symlink out", "PUT", "/api/v1/job", R"({"project": "link.ptv"})", {}, 403,
         "The path \"link.ptv\" lies outside the program folder and the job folder (through a link)."},
        {"project that does not load", "PUT", "/api/v1/job", R"({"project": "bad.ptv"})", {}, 422,
         "The project \"bad.ptv\" was not loaded."},
        {"bad line answered abort", "PUT", "/api/v1/job", R"({"chip": "SH79F161", "file": "badline.hex"})", {}, 422,
         "The load of badline.hex was aborted at line 2: no command runs and nothing is saved."},
    };
    std::map<std::string, QJsonObject> errors;
    for (const Case& c : cases) {
        QStringList headers = c.headers;
        if (headers.contains("Authorization: none")) {
            headers.removeAll("Authorization: none");
            const QString kept = token;
            token.clear();
            const Reply r = call(c.method, c.path, c.body.isEmpty() ? QByteArray() : c.body, headers);
            token = kept;
            EXPECT_EQ(r.status, c.status) << c.what << ": " << r.dump();
            EXPECT_EQ(r.message(), c.message) << c.what;
            continue;
        }
        const Reply r = call(c.method, c.path, c.body.isEmpty() ? QByteArray() : c.body, headers);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.dump();
        if (c.status < 400) continue;
        const QString message = r.message();
        EXPECT_FALSE(message.isEmpty()) << c.what << ": every refusal says why";
        if (c.message.endsWith("…")) {
            EXPECT_TRUE(message.startsWith(c.message.chopped(1))) << c.what << ": " << message.toStdString();
        } else if (!c.message.isEmpty()) {
            EXPECT_EQ(message, c.message) << c.what;
        }
        errors[c.what] = r.json()["error"].toObject();
        // An answer names the file as the request gave it, and no folder of its own.
        if (!c.body.contains(dir.path().toUtf8())) {
            EXPECT_FALSE(r.body.contains(dir.path().toUtf8())) << c.what << ": " << r.dump();
        }
    }
    EXPECT_EQ(errors["foreign origin"]["code"].toString(), "origin");
    EXPECT_EQ(errors["folder beside the program folder, same start"]["code"].toString(), "outside-folders");

    // Without the token every route is refused but the board's own files, which hold no bench data.
    // The open ones are named here, not taken from the route table, so that a route the table
    // marks open by mistake is caught.
    const std::set<QString> open{"GET /", "GET /board.js", "GET /board.css"};
    {
        const QString kept = token;
        token.clear();
        for (const Route& route : kRoutes) {
            const QString name = QString(route.method) + " " + QString(route.path).replace("{id}", "1");
            const Reply r = call(route.method, QString(route.path).replace("{id}", "1"));
            if (open.count(name)) {
                EXPECT_EQ(r.status, 200) << name.toStdString() << ": " << r.dump();
                continue;
            }
            EXPECT_EQ(r.status, 401) << name.toStdString() << ": " << r.dump();
            EXPECT_EQ(r.message().toStdString(), "This service needs its bearer token (Authorization: Bearer TOKEN).")
                << name.toStdString();
        }
        token = kept;
    }

    // The prompt the window would have shown is in the refusal, answered Abort.
    EXPECT_TRUE(errors["bad line answered abort"]["details"].toArray().contains("Line 2 Data Error : 4."))
        << QJsonDocument(errors["bad line answered abort"]).toJson().toStdString();
    EXPECT_TRUE(errors["project that does not load"]["details"].toArray().contains("Not Valid Tarvex Project File!"));
    EXPECT_EQ(call("GET", "/api/v1/job").json(), before) << "no refusal changed the job";
    EXPECT_TRUE(call("GET", "/api/v1/runs").json()["runs"].toArray().isEmpty()) << "no refusal started a run";
}

// Catches API texts that follow the operator's language: a run the core refuses (its box), a job
// the trial load refuses (the design's text is Chinese), a job that loads (its box) and one that
// does not give the same texts under --lang design, zh and en, byte for byte, and in English.
TEST_F(Service, TextsAreEnglishWhateverTheLanguage) {
    {
        QFile f(file("ConfigQlg.ini"));  // no port: no unit is needed
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Connection]\r\n");
        QFile bad(file("bad.ptv"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a project\r\n");
    }
    makeProject("job.ptv");
    const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    std::map<QString, std::string> answers;
    for (const QString lang : {"design", "zh", "en"}) {
        SCOPED_TRACE(lang.toStdString());
        RunningProgram running;
        running.start(dir.path(), {"--serve", "0", "--lang", lang});
        QString line;
        ASSERT_TRUE(running.waitForLine("http://127.0.0.1:", 30000, &line)) << running.stop().dump();
        base = QRegularExpression("(http://127\\.0\\.0\\.1:\\d+/)").match(line).captured(1);
        ASSERT_TRUE(WaitUntil([&] { return !call("GET", "/api/v1/bench").json()["searching"].toBool(); }, 30000));

        QJsonObject texts;
        const Reply run = call("POST", "/api/v1/runs", R"({"command": "program"})");  // no chip chosen
        EXPECT_EQ(run.status, 422) << run.dump();
        texts["run"] = run.json()["error"];
        const Reply noChip = call("PUT", "/api/v1/job", R"({"file": "code.hex"})");
        EXPECT_EQ(noChip.status, 422) << noChip.dump();
        texts["no chip"] = noChip.json()["error"];
        const Reply load = call("PUT", "/api/v1/job", R"({"project": "job.ptv"})");
        EXPECT_EQ(load.status, 200) << load.dump();
        texts["load"] = load.json()["messages"];
        const Reply bad = call("PUT", "/api/v1/job", R"({"project": "bad.ptv"})");
        EXPECT_EQ(bad.status, 422) << bad.dump();
        texts["bad"] = bad.json()["error"];
        answers[lang] = QJsonDocument(texts).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_FALSE(QString::fromStdString(answers[lang]).contains(chinese)) << answers[lang];
        running.stop();
    }
    EXPECT_EQ(answers["zh"], answers["en"]);
    EXPECT_EQ(answers["design"], answers["en"]);
    EXPECT_NE(answers["en"].find("\"Project File Open Success!\""), std::string::npos) << answers["en"];
}

// Settings alone change the settings and keep the job: the unit is still programmed with the
// project's image (its checksum as the unit verified it).
TEST_F(Service, SettingsAloneKeepTheJob) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    makeProject("job.ptv");
    serve();
    ASSERT_TRUE(waitForUnits(1)) << call("GET", "/api/v1/bench").dump();
    const Reply load = call("PUT", "/api/v1/job", R"({"project": "job.ptv"})");
    ASSERT_EQ(load.status, 200) << load.dump();
    const QJsonObject before = call("GET", "/api/v1/job").json();
    ASSERT_TRUE(before["loaded"].toBool());

    const Reply settings = call("PUT", "/api/v1/job", R"({"settings": ["SpinEditNum=1000"]})");
    ASSERT_EQ(settings.status, 200) << settings.dump();
    EXPECT_TRUE(settings.json()["loaded"].toBool()) << settings.dump();
    const QJsonObject after = call("GET", "/api/v1/job").json();
    EXPECT_EQ(after["chip"], before["chip"]);
    EXPECT_EQ(after["path"], before["path"]);
    EXPECT_EQ(after["checksums"].toObject()["chip"], before["checksums"].toObject()["chip"]);

    const Reply run = call("POST", "/api/v1/runs", R"({"command": "auto"})");
    ASSERT_EQ(run.status, 202) << run.dump();
    const QJsonObject ended = waitForRun(run.json()["id"].toInt());
    ASSERT_EQ(ended["results"].toArray().size(), 1) << QJsonDocument(ended).toJson().toStdString();
    const QJsonObject result = ended["results"].toArray()[0].toObject();
    EXPECT_TRUE(result["ok"].toBool()) << QJsonDocument(result).toJson().toStdString();
    EXPECT_EQ(result["chip_checksum32"], before["checksums"].toObject()["chip"]);
}

// Each event has an id of its own, the greeting too: a stream that connects later is greeted with
// an id no other stream was sent.
TEST_F(Service, HelloHasAnIdOfItsOwn) {
    {
        QFile f(file("ConfigQlg.ini"));  // no port: nothing but the requests makes events
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Connection]\r\n");
    }
    serve();
    ASSERT_TRUE(WaitUntil([&] { return !call("GET", "/api/v1/bench").json()["searching"].toBool(); }, 30000));
    openStream();
    // A chip chosen changes the bench: events on the stream.
    auto chooseChip = [&](const char* chip) {
        const Reply r = call("PUT", "/api/v1/job", QByteArray(R"({"chip": ")") + chip + R"("})");
        ASSERT_EQ(r.status, 200) << r.dump();
    };
    chooseChip("SH79F161");
    ASSERT_TRUE(WaitUntil([&] { return events().back().name == "bench"; }, 20000));

    // A second stream, greeted after those events.
    QTcpSocket second;
    second.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(QUrl(base).port()));
    ASSERT_TRUE(second.waitForConnected(5000));
    second.write("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(QUrl(base).port()) + "\r\n\r\n");
    QByteArray greeted;
    ASSERT_TRUE(WaitUntil([&] {
        second.waitForReadyRead(50);
        greeted += second.readAll();
        return greeted.contains("event: hello");
    }, 10000)) << greeted.toStdString();
    const std::vector<Event> secondEvents = ParseEvents(greeted.mid(greeted.indexOf("\r\n\r\n") + 4));
    ASSERT_FALSE(secondEvents.empty());
    const qint64 hello = secondEvents.front().id;

    // Once the first stream has events after that greeting, none of its ids is the greeting's.
    chooseChip("SH79F1611");
    std::vector<Event> first;
    ASSERT_TRUE(WaitUntil([&] {
        first = events();
        return first.back().id > hello;
    }, 20000));
    for (const Event& e : first) EXPECT_NE(e.id, hello) << e.name.toStdString() << " has the second stream's greeting's id";
}

// Without a token only requests for the service's own address are taken, HTTP/1.0 ones too (a
// page that rebinds a name to loopback can send those as well).
TEST_F(Service, HostIsCheckedForEveryVersion) {
    {
        QFile f(file("ConfigQlg.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Connection]\r\n");
    }
    serve();
    const QByteArray own = "127.0.0.1:" + QByteArray::number(QUrl(base).port());
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.0 for its own address", "GET /api/v1/bench HTTP/1.0\r\nHost: " + own + "\r\n\r\n", 200},
        {"HTTP/1.0 for another name", "GET /api/v1/bench HTTP/1.0\r\nHost: evil.example\r\n\r\n", 403},
        {"HTTP/1.0 without a Host", "GET /api/v1/bench HTTP/1.0\r\n\r\n", 403},
        {"HTTP/1.1 for another name", "GET /api/v1/bench HTTP/1.1\r\nHost: evil.example\r\nConnection: close\r\n\r\n", 403},
    };
    for (const Case& c : cases) {
        const Reply r = raw(c.request);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.dump();
        if (c.status == 403) {
            EXPECT_EQ(r.json()["error"].toObject()["code"].toString(), "host") << c.what;
        }
    }
}

// /metrics as a Prometheus server would read it: the Prometheus client's own text-format parser
// takes it whole, and the samples say what the bench did.
TEST_F(Service, MetricsReadByThePrometheusParser) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    if (QProcess::execute("/usr/bin/python3", {"-c", "import prometheus_client.parser"}) != 0)
        GTEST_SKIP() << "python3-prometheus-client is not installed (scripts/setup.sh installs it)";
    SimProcess sim;
    ASSERT_TRUE(sim.start(2, dir.path()));
    makeProject("job.ptv");
    serve();
    ASSERT_TRUE(waitForUnits(2));
    ASSERT_EQ(call("PUT", "/api/v1/job", R"({"project": "job.ptv"})").status, 200);
    const Reply run = call("POST", "/api/v1/runs", R"({"command": "auto", "channels": [2]})");
    ASSERT_EQ(run.status, 202) << run.dump();
    ASSERT_EQ(waitForRun(run.json()["id"].toInt())["state"].toString(), "ended");

    const Reply metrics = call("GET", "/metrics");
    ASSERT_EQ(metrics.status, 200);
    QProcess parser;
    parser.start("/usr/bin/python3",
                 {"-c",
                  "import sys, json\n"
                  "from prometheus_client.parser import text_string_to_metric_families\n"
                  "out = []\n"
                  "for family in text_string_to_metric_families(sys.stdin.read()):\n"
                  "    for s in family.samples:\n"
                  "        out.append([s.name, s.labels, s.value])\n"
                  "print(json.dumps(out))\n"});
    ASSERT_TRUE(parser.waitForStarted(5000));
    parser.write(metrics.body);
    parser.closeWriteChannel();
    ASSERT_TRUE(parser.waitForFinished(20000));
    ASSERT_EQ(parser.exitCode(), 0) << parser.readAllStandardError().toStdString() << "\n" << metrics.body.toStdString();
    std::map<QString, double> samples;
    for (const QJsonValue& v : QJsonDocument::fromJson(parser.readAllStandardOutput()).array()) {
        const QJsonArray s = v.toArray();
        QString key = s[0].toString();
        const QJsonObject labels = s[1].toObject();
        for (const QString l : {"unit", "operation", "result"})
            if (labels.contains(l)) key += " " + l + "=" + labels[l].toString();
        samples[key] = s[2].toDouble();
    }
    EXPECT_EQ(samples["quilor_results_total unit=2 operation=auto result=ok"], 1.0) << metrics.body.toStdString();
    EXPECT_FALSE(samples.count("quilor_results_total unit=1 operation=auto result=ok"));
    EXPECT_EQ(samples["quilor_units_connected"], 2.0);
    EXPECT_EQ(samples["quilor_runs_in_progress"], 0.0);
    EXPECT_GT(samples["quilor_last_result_timestamp_seconds unit=2"], 1.6e9);
}

// The bench board in a real browser (Debian's chromium, headless): loaded while the four units
// are searched and the job loaded, it follows "自动" on every unit from the event stream until each
// tile shows OK; no byte the browser sends goes anywhere but loopback.
TEST_F(Service, BoardFollowsARunInHeadlessChromium) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    if (!QFile::exists("/usr/bin/chromium") || !QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "chromium or python3 is not installed (scripts/setup.sh installs them)";
    SimProcess sim;
    ASSERT_TRUE(sim.start(4, dir.path(), {"--latency", "50"}));
    makeProject("job.ptv");
    serve();
    ASSERT_TRUE(waitForUnits(4));
    ASSERT_EQ(call("PUT", "/api/v1/job", R"({"project": "job.ptv"})").status, 200);

    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    QDir().mkpath(file("browser"));
    browser.start("/usr/bin/python3", {QUILOR_BOARD_CHECK, "/usr/bin/chromium", base, "4", "60",
                                       file("browser/board.png"), file("browser")});
    ASSERT_TRUE(browser.waitForStarted(5000));
    QByteArray out;
    ASSERT_TRUE(WaitUntil([&] {
        browser.waitForReadyRead(100);
        out += browser.readAll();
        return out.contains("loaded 4") || browser.state() == QProcess::NotRunning;
    }, 60000)) << out.toStdString();
    ASSERT_TRUE(out.contains("loaded 4")) << out.toStdString();

    const Reply run = call("POST", "/api/v1/runs", R"({"command": "auto"})");
    ASSERT_EQ(run.status, 202) << run.dump();
    ASSERT_TRUE(browser.waitForFinished(90000)) << out.toStdString();
    out += browser.readAll();
    EXPECT_EQ(browser.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(out.count("OK auto: 操作成功！"), 4) << out.toStdString();
    EXPECT_FALSE(out.contains("sent outside the machine")) << out.toStdString();
    EXPECT_TRUE(QFile::exists(file("browser/board.png")));
}

// docs/openapi.yaml describes every route the server answers, and no other.
TEST(ServiceDocument, OpenApiListsTheServersRoutes) {
    QFile f(QUILOR_OPENAPI);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << QUILOR_OPENAPI;
    std::set<std::pair<std::string, std::string>> documented, served;
    const QRegularExpression pathLine("^  (/\\S*):\\s*$"), methodLine("^    (get|put|post|delete|patch|head):");
    bool inPaths = false;
    std::string path;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (!line.startsWith(' ') && !line.isEmpty()) inPaths = line.startsWith("paths:");
        if (!inPaths) continue;
        if (const QRegularExpressionMatch m = pathLine.match(line); m.hasMatch()) path = m.captured(1).toStdString();
        if (const QRegularExpressionMatch m = methodLine.match(line); m.hasMatch())
            documented.insert({m.captured(1).toUpper().toStdString(), path});
    }
    for (const Route& r : kRoutes) served.insert({r.method, r.path});
    EXPECT_EQ(documented, served);
}

}  // namespace
}  // namespace quilor::e2e
