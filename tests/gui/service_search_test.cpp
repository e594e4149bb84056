// The window and the service on one bench, as `quilor200 --serve` shows them, against two simulated
// units on pseudo-terminals (the simulator runs in this process on its own thread). A run started
// through the API, and the window's device search pressed while it goes on: the channel the search
// cuts off is a failed channel of that run in the run's results, the event stream and the records.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/bench/bench.h"
#include "core/chips/chip_selection.h"
#include "gui_test_support.h"
#include "platform/record_server.h"
#include "service/bench_service.h"
#include "sim/port_config.h"
#include "sim/simulator.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

constexpr int kTimeoutMs = 20000;

struct Reply {
    int status = 0;
    QJsonObject json;
};

// One request to the service, its answer awaited in the event loop (the service shares it).
Reply Call(QNetworkAccessManager& net, const QByteArray& method, const QString& url, const QByteArray& body = {}) {
    QNetworkRequest request{QUrl(url)};
    if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = net.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished()) finished.wait(kTimeoutMs);
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.json = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return r;
}

// The data of every event named `name` in a Server-Sent Events stream received so far.
std::vector<QJsonObject> EventsNamed(const QByteArray& stream, const QByteArray& name) {
    std::vector<QJsonObject> out;
    QByteArray event;
    for (const QByteArray& line : QByteArray(stream).replace("\r\n", "\n").split('\n')) {
        if (line.isEmpty())
            event.clear();
        else if (line.startsWith("event: "))
            event = line.mid(7);
        else if (line.startsWith("data: ") && event == name)
            out.push_back(QJsonDocument::fromJson(line.mid(6)).object());
    }
    return out;
}

}  // namespace

class ServiceSearchTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<sim::Simulator> sim_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        std::vector<sim::UnitConfig> units(2);
        units[0].number = 1;
        units[1].number = 2;
        units[1].faults.silentAfter = 1;  // answers its first block of data, then nothing more
        sim_ = std::make_unique<sim::Simulator>(units);
        std::string error;
        if (!sim_->Start(error))
            QSKIP(qPrintable("the simulator cannot open pseudo-terminals: " + QString::fromStdString(error)));
        QVERIFY2(sim::WritePortConfig(dir_.path().toStdString(), sim_->devicePaths(), error), error.c_str());
    }
    void cleanupTestCase() {
        if (sim_) sim_->Stop();
    }

    // Catches a search that cut a run off and left the channel without a result and with a blue
    // bar, which the service's run counted as OK.
    void searchDuringAServiceRunFailsTheChannelItCutsOff() {
        BoxRecorder boxes;
        auto window = std::make_unique<TQL200SHxForm>();
        boxes.attach(*window);
        window->show();
        window->FormShow(dir_.path(), {});
        window->host().startRecords("bench-S", ServerSettings{});
        window->startTimers();
        Bench& bench = window->bench();
        QTRY_COMPARE_WITH_TIMEOUT(int(bench.FoundCount), 2, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!bench.Timer2Enabled, kTimeoutMs);

        // Two blocks of data: the silent unit answers the first and never the second.
        ApplyChip(bench, 1, "SH79F161");
        QByteArray data(0x1800, 0);
        for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
        const QString path = dir_.filePath("code.bin");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
        window->loadMainFile(path);
        QVERIFY(bench.ImageLoaded);

        ServiceSettings settings;
        settings.frontEnd = "window";
        QString error;
        std::unique_ptr<BenchService> service = StartService(window->host(), settings, error);
        QVERIFY2(service, qPrintable(error));
        const QString api = service->url() + "api/v1/";
        QNetworkAccessManager net;
        net.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* stream = net.get(QNetworkRequest(QUrl(api + "events")));
        QByteArray streamed;
        connect(stream, &QIODevice::readyRead, this, [&] { streamed += stream->readAll(); });
        QTRY_VERIFY_WITH_TIMEOUT(streamed.contains("event: hello"), kTimeoutMs);

        const auto& ports = bench.PortList;
        const auto at = std::find(ports.begin(), ports.end(), sim_->devicePaths()[1]);
        QVERIFY(at != ports.end());
        const int silent = static_cast<int>(at - ports.begin());
        const int other = 1 - silent;

        const Reply started = Call(net, "POST", api + "runs", R"({"command": "program"})");
        QCOMPARE(started.status, 202);
        const int id = started.json["id"].toInt();
        QCOMPARE(started.json["channels"].toArray(), (QJsonArray{1, 2}));
        QTRY_VERIFY_WITH_TIMEOUT(!bench.ct.Busy[other], kTimeoutMs);
        // The search meets the command still running on the silent unit's channel.
        QVERIFY(bench.ct.Busy[silent]);
        QTest::mouseClick(window->BitBtnFindDev, Qt::LeftButton);

        QJsonObject run;
        QTRY_VERIFY_WITH_TIMEOUT(
            (run = Call(net, "GET", api + "runs/" + QString::number(id)).json)["state"].toString() == "ended", kTimeoutMs);
        QCOMPARE(run["ok"].toBool(true), false);
        std::map<int, QJsonObject> results;
        for (const QJsonValue& v : run["results"].toArray()) results[v.toObject()["channel"].toInt()] = v.toObject();
        QCOMPARE(int(results.size()), 2);
        const QJsonObject cut = results[silent + 1];
        QCOMPARE(cut["ok"].toBool(true), false);
        QCOMPARE(cut["result_code"].toInt(), kResultCutOff);
        QCOMPARE(cut["result_text"].toString(), QString("Cut off by a device search"));
        QCOMPARE(cut["operation"].toString(), QString("program"));
        QCOMPARE(results[other + 1]["ok"].toBool(false), true);
        QVERIFY(HasLineEndingWith(*window, QString("C%1 The device search cut the command off: it has failed!").arg(silent + 1)));

        // The event stream told the same: the channel's failed result in the run, and the run's end.
        QTRY_VERIFY_WITH_TIMEOUT(!EventsNamed(streamed, "run-ended").empty(), kTimeoutMs);
        bool resultSeen = false;
        for (const QJsonObject& e : EventsNamed(streamed, "result"))
            if (e["channel"].toInt() == silent + 1 && e["run"].toInt() == id) {
                resultSeen = true;
                QCOMPARE(e["ok"].toBool(true), false);
                QCOMPARE(e["result_code"].toInt(), kResultCutOff);
            }
        QVERIFY(resultSeen);
        const QJsonObject ended = EventsNamed(streamed, "run-ended").back();
        QCOMPARE(ended["run"].toInt(), id);
        QCOMPARE(ended["ok"].toBool(true), false);

        // And the records file holds it as a failed row.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cut-off");
            db.setDatabaseName(dir_.filePath("results.sqlite"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QString("SELECT result_code, ok FROM results WHERE channel = %1").arg(silent + 1)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), kResultCutOff);
            QCOMPARE(q.value(1).toInt(), 0);
            QVERIFY(!q.next());
        }
        QSqlDatabase::removeDatabase("cut-off");

        stream->abort();
        service.reset();
        window.reset();
    }
};

QUILOR_GUI_TEST_MAIN(ServiceSearchTest)
#include "service_search_test.moc"
