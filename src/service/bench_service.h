// The bench as a service: an HTTP/1.1 API under /api/v1/ (the bench, the memo, a device search,
// loading a job, runs of any command on all or chosen channels), an event stream (Server-Sent
// Events) of memo lines, bars, channel results and runs, /metrics in the Prometheus text format,
// and the bench board at / for a browser. It lives in the program's own event loop beside the
// window or the console, and touches the Bench only from that thread: requests become the same
// core calls the window's buttons make, and what it shows is read from the Bench when asked (it
// keeps only what the Bench does not: the runs it saw and the results it heard).
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "core/bench/interfaces.h"
#include "platform/bench_relay.h"
#include "platform/translations.h"
#include "service/http_server.h"
#include "service/service_routes.h"
#include "service/service_settings.h"

namespace quilor {

class BenchHost;
struct Bench;

/// Request bodies taken: a JSON body, and a project or package sent as the body itself.
inline constexpr size_t kMaxJsonBody = 64 * 1024;
inline constexpr size_t kMaxJobBody = 4 * 1024 * 1024;
/// Runs kept for GET /api/v1/runs/{id} (the oldest ended ones are dropped first).
inline constexpr size_t kRunsKept = 200;

class BenchService : public QObject, public BenchListener, public HttpHandler {
    Q_OBJECT
public:
    BenchService(BenchHost& host, const ServiceSettings& settings, QObject* parent = nullptr);
    ~BenchService() override;

    /// Opens the socket; false with `error`. The memo names the address once it serves.
    bool start(QString& error);
    /// Closes the socket and every connection (the program ends).
    void stop();
    /// The address served, "http://127.0.0.1:8080/".
    QString url() const;

    // BenchListener.
    void memoLine(const std::string& line) override;
    void gaugeChanged(int ch) override;
    void resultRecorded(const ResultRecord& record) override;
    void benchChanged() override;
    // HttpHandler.
    bool acceptHead(const HttpRequest& request, size_t& bodyLimit, HttpResponse& refusal) override;
    void handle(const HttpRequest& request, HttpConnection& connection) override;
    bool carriesToken(const HttpRequest& request) const override;

private:
    struct Run {
        int id = 0;
        QString command;
        QString origin;             // "api", or the front end that started it
        std::vector<int> channels;  // 0-based
        qint64 startedMs = 0;       // UTC
        qint64 endedMs = 0;
        bool ended = false;
        bool ok = false;
        qint64 deadline = 0;        // monotonic ms: an upgrade's re-search is waited for until then
        std::map<int, ResultRecord> results;
        QStringList messages;
    };

    const Route* findRoute(const http::RequestHead& head, bool& pathKnown, QString& id) const;
    bool authorised(const HttpRequest& request) const;
    HttpResponse board(RouteId id) const;
    HttpResponse benchState() const;
    HttpResponse memo(const HttpRequest& request) const;
    HttpResponse search(const HttpRequest& request);
    HttpResponse loadJob(const HttpRequest& request);
    HttpResponse startRun(const HttpRequest& request);
    HttpResponse runs() const;
    HttpResponse run(const QString& id) const;
    HttpResponse metrics() const;
    void openStream(HttpConnection& connection);

    /// The texts of the boxes the core showed while a request called it (with `noted`, the texts
    /// it looked up meanwhile), in English: the API's texts never follow the operator's language.
    QStringList englishTexts(const std::vector<std::string>& shown, const NotedTexts& noted) const;
    QJsonObject jobJson() const;
    QJsonObject channelJson(int ch) const;
    QJsonObject runJson(const Run& run) const;
    Run* activeRunOf(int ch);
    bool frontEndBusy() const;
    bool searching() const;

    void emitEvent(const char* name, const QJsonObject& data);
    void publish(const QByteArray& name, const QByteArray& json);
    void releaseHeld();
    void scheduleCheck();
    void check();
    void endRun(Run& run);

    BenchHost& host_;
    Bench& bench_;
    EnglishTexts english_;
    ServiceSettings settings_;
    QStringList folders_;
    HttpServer server_;
    QTimer checkTimer_;
    QTimer keepAlive_;
    bool checkScheduled_ = false;

    std::deque<Run> runs_;
    int nextRunId_ = 1;
    std::array<std::optional<ResultRecord>, 10> lastResult_{};
    // Results heard since the program started: (channel, operation, ok) -> count.
    std::map<std::tuple<int, std::string, bool>, qint64> resultCounts_;

    std::vector<QPointer<HttpConnection>> streams_;
    qint64 eventId_ = 0;
    bool holding_ = false;  // events wait while a run is being started (they follow its start)
    std::vector<std::pair<QByteArray, QByteArray>> held_;  // event name, data
    std::array<std::tuple<int, int, int>, 10> gaugeSent_{};  // percent, maximum, colour
    QString benchSignature_;
};

/// Starts the service on `host` with settings ReadServiceSettings gave; null with `error` (and
/// nothing opened) when the address cannot serve.
std::unique_ptr<BenchService> StartService(BenchHost& host, const ServiceSettings& settings, QString& error);

}  // namespace quilor
