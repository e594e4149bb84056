// The bench as a service: routes, runs, the event stream and the metrics.
#include "service/bench_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>
#include <set>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/bench/result_records.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/jobs/programmers.h"
#include "core/jobs/records.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"
#include "platform/bench_host.h"
#include "platform/command_line.h"
#include "service/job_loading.h"

namespace quilor {

namespace {

constexpr int kCheckMs = 50;          // runs' ends, runs the front end started, bench changes
constexpr int kKeepAliveMs = 15000;   // a comment on every stream, so idle proxies keep it open
constexpr qint64 kUpgradeWaitMs = 30000;  // an upgrade's re-search is waited for at most this long

// Compact output keeps the whole object on one line. publish puts this text behind "data: " in a
// stream frame, where a raw line break would end the field and cut the event short.
QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

HttpResponse JsonResponse(int status, const QJsonObject& object) { return {status, "application/json", Json(object)}; }

// The one error body of the service: a code word and the program's own message.
HttpResponse Error(int status, const QString& code, const QString& message, const QStringList& details = {}) {
    // "details" is left out altogether when the list is empty, so a client tests for its presence
    // and does not meet an empty list.
    QJsonObject error{{"code", code}, {"message", message}};
    if (!details.isEmpty()) error["details"] = QJsonArray::fromStringList(details);
    return JsonResponse(status, QJsonObject{{"error", error}});
}

// Takes milliseconds since the Unix epoch. The quotes in the pattern keep T and Z as plain
// letters, so 0 gives 1970-01-01T00:00:00.000Z.
QString Utc(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The one JSON form of a result, shared by a channel's last_result, a run's results and the
// "result" event, so a change here reaches all three. The record's channel already counts from 1
// and goes out as it is. The checksum and the serial are widened to 64 bits because a value above
// 2147483647 would not fit a signed 32-bit number. A record without a serial says null, not 0.
QJsonObject RecordJson(const ResultRecord& r) {
    return QJsonObject{
        {"station", Q(r.station)},
        {"channel", r.channel},
        {"time_utc", Utc(r.timeUtcMs)},
        {"unit_name", Q(r.unitName)},
        {"unit_version", Q(r.unitVersion)},
        {"chip", Q(r.chip)},
        {"job", Q(r.job)},
        {"chip_crc16", r.chipCrc16},
        {"chip_acc16", r.chipAcc16},
        {"chip_checksum32", static_cast<qint64>(r.chipChecksum32)},
        {"serial", r.hasSerial ? QJsonValue(static_cast<qint64>(r.serial)) : QJsonValue()},
        {"operation", Q(r.operation)},
        {"result_code", r.resultCode},
        {"result_text", Q(r.resultText)},
        {"ok", r.ok},
        {"duration_ms", static_cast<qint64>(r.durationMs)},
    };
}

// Commands by the channels they may be given: the multi-channel ones any of them, the reads
// channel 1 (the only one they run on), reset and upgrade every unit.
enum class ChannelRule { Any, FirstOnly, AllOnly };

// The prefix test looks at position 0 only, so a name that has "read-" further on is not a read.
// Whatever matches neither test falls through to Any: a new command that must keep to channel 1 or
// to all units needs its case here. handle publishes the rule in the list of commands and startRun
// enforces it.
ChannelRule RuleOf(const std::string& command) {
    if (command.rfind("read-", 0) == 0) return ChannelRule::FirstOnly;
    if (command == "reset" || command == "upgrade") return ChannelRule::AllOnly;
    return ChannelRule::Any;
}

// A run command must be in CommandNames and be neither "search" nor "monitor". The search has a
// route of its own, and startRun points to the event stream for the units' reports.
bool IsRunCommand(const std::string& command) {
    const auto& names = CommandNames();
    return command != "search" && command != "monitor" &&
           std::find(names.begin(), names.end(), command) != names.end();
}

// Keeps the order of CommandNames. The list of commands and startRun's refusal of an unknown
// command both use it, so they name the same set.
QStringList RunCommandNames() {
    QStringList out;
    for (const std::string& n : CommandNames())
        if (IsRunCommand(n)) out << Q(n);
    return out;
}

// Same-length comparison whose time does not depend on where the texts differ.
bool SameToken(const QByteArray& given, const QByteArray& token) {
    // Lengths are folded in first. Given "abcd" for the token "abc", every compared byte agrees,
    // but 4 ^ 3 is 7, so diff is already not zero and the longer text fails.
    unsigned diff = static_cast<unsigned>(given.size() ^ token.size());
    // The loop runs over the token's length, whatever was given, and has no early exit. Bytes
    // beyond the end of a shorter text count as zero, which keeps the index in range.
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char g = i < given.size() ? given[i] : '\0';
        diff |= static_cast<unsigned>(static_cast<unsigned char>(g ^ token[i]));
    }
    // An empty token matches nothing, not even an empty text. A service without a token is let
    // through earlier, in authorised.
    return diff == 0 && !token.isEmpty();
}

// Restores the channels a command may start on, whatever happens in between.
struct OfferedChannelsScope {
    // The old mask is read in the initialiser list, before the body overwrites it. Commands that
    // run later, the front end's among them, must find the bench's own mask again, so the new one
    // holds for the life of this object only.
    OfferedChannelsScope(Bench& bench, uint16_t mask) : bench(bench), saved(bench.OfferedChannels) {
        bench.OfferedChannels = mask;
    }
    ~OfferedChannelsScope() { bench.OfferedChannels = saved; }
    Bench& bench;
    uint16_t saved;
};

// A JSON object body with only the fields `known`; false with the refusal.
bool ParseBody(const QByteArray& body, const QStringList& known, bool emptyIsObject, QJsonObject& object,
               HttpResponse& refusal) {
    // search passes true, so a POST without a body is a plain request to search. loadJob and
    // startRun pass false: their empty body goes on to the parser and is refused as bad JSON.
    if (body.trimmed().isEmpty() && emptyIsObject) {
        object = {};
        return true;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        refusal = Error(400, "bad-json",
                        "The body is not JSON: " + error.errorString() + " at byte " + QString::number(error.offset) + ".");
        return false;
    }
    if (!doc.isObject()) {
        refusal = Error(400, "bad-json", "The body is not a JSON object.");
        return false;
    }
    std::string repeated;
    // Looked for in the raw text, because a QJsonObject holds one value for a name and a repeated
    // one would be gone without a trace. The test comes after the parse, so it works on text
    // already known to be well formed.
    if (http::JsonRepeatsAName(std::string_view(body.constData(), static_cast<size_t>(body.size())), repeated)) {
        refusal = Error(400, "bad-json", "The body names \"" + Q(repeated) + "\" twice.");
        return false;
    }
    object = doc.object();
    // An unknown name is refused, not skipped. A run request with "chanels" misspelt would
    // otherwise count as one without channels and start on every connected unit.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key())) {
            refusal = Error(400, "unknown-field",
                            "Unknown field \"" + it.key() + "\" (known: " + known.join(", ") + ").");
            return false;
        }
    }
    return true;
}

// An absent field and a null one both leave `out` as the caller set it and count as success. False
// means that `refusal` is filled in, so callers can chain several fields with || and return the
// first refusal.
bool StringField(const QJsonObject& o, const char* name, QString& out, HttpResponse& refusal) {
    const QJsonValue v = o.value(name);
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) {
        refusal = Error(400, "bad-field", QString("The field \"%1\" must be a text.").arg(name));
        return false;
    }
    out = v.toString();
    return true;
}

bool TextListField(const QJsonObject& o, const char* name, QStringList& out, HttpResponse& refusal) {
    const QJsonValue v = o.value(name);
    if (v.isUndefined() || v.isNull()) return true;
    bool ok = v.isArray();
    // The whole list is checked before anything is appended, so a refused list leaves `out`
    // untouched. A null or a number among the items is refused too. The KEY=VALUE shape itself is
    // not looked at here.
    if (ok)
        for (const QJsonValue& item : v.toArray()) ok = ok && item.isString();
    if (!ok) {
        refusal = Error(400, "bad-field", QString("The field \"%1\" must be a list of \"KEY=VALUE\" texts.").arg(name));
        return false;
    }
    for (const QJsonValue& item : v.toArray()) out << item.toString();
    return true;
}

// "answer": "abort" (the default) or "yes": what prompts get.
bool AnswerField(const QJsonValue& v, bool& yes, HttpResponse& refusal) {
    // Without an answer `yes` keeps the caller's value, which startRun sets to false before the
    // call.
    if (v.isUndefined() || v.isNull()) return true;
    // toString gives an empty text for a value that is not a text, so a JSON true or 1 matches
    // none of the words and ends in the refusal.
    const QString text = v.toString();
    if (text == "yes" || text == "ok") {
        yes = true;
        return true;
    }
    if (text == "abort" || text == "no") {
        yes = false;
        return true;
    }
    refusal = Error(400, "bad-field", "The field \"answer\" is \"yes\" or \"abort\".");
    return false;
}

// Label values in the metrics text need backslash, double quote and line feed escaped, or one odd
// station name would spoil the whole page. Working byte by byte does not harm UTF-8, since the
// bytes of a multi-byte character are all 0x80 or above and cannot look like one of the three.
QByteArray MetricLabel(const QString& value) {
    QByteArray out;
    for (char c : value.toUtf8()) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

}  // namespace

// The service listens to the bench's relay from here on, before start has opened the port, so
// results are counted even while nobody is served. Data then takes two ways: requests pass
// acceptHead and then handle, while the relay's reports go through emitEvent to the streams and
// ask for a check, which begins and ends runs. The timers are only set up here; start sets them
// going.
BenchService::BenchService(BenchHost& host, const ServiceSettings& settings, QObject* parent)
    : QObject(parent), host_(host), bench_(host.bench()), settings_(settings), server_(*this) {
    host_.relay().addListener(this);
    checkTimer_.setInterval(kCheckMs);
    connect(&checkTimer_, &QTimer::timeout, this, &BenchService::check);
    keepAlive_.setInterval(kKeepAliveMs);
    // A line that begins with a colon is a comment in an event stream: the client ignores it and
    // no event id is used up. Connections that are gone are skipped here and taken off the list by
    // the next publish.
    connect(&keepAlive_, &QTimer::timeout, this, [this] {
        for (const QPointer<HttpConnection>& s : streams_)
            if (s) s->send(": keep-alive\n\n");
    });
}

// Taken off the relay first, so that no report of the bench reaches the service while it is being
// torn down. The host must therefore outlive the service.
BenchService::~BenchService() {
    host_.relay().removeListener(this);
    stop();
}

bool BenchService::start(QString& error) {
    folders_.clear();
    if (!settings_.jobDir.isEmpty()) folders_ << settings_.jobDir;
    // canonicalFilePath gives an empty text for a folder that does not exist, and such a folder is
    // not added. The configured job folder, if there is one, stays first in the list that loadJob
    // hands on. The list is cleared above so that a second start does not double it.
    const QString appDir = QFileInfo(Q(bench_.AppDir)).canonicalFilePath();
    if (!appDir.isEmpty()) folders_ << appDir + '/';
    // `error` carries the reason out of listen and is then wrapped into the full message. On
    // failure the timers have not been started and no line has gone to the memo.
    if (!server_.listen(settings_.address, settings_.port, error)) {
        error = QCoreApplication::translate("service", "Cannot serve on %1:%2: %3")
                    .arg(settings_.address.toString(), QString::number(settings_.port), error);
        return false;
    }
    // Written after listen, because url() asks the server for its address and port. The text names
    // %1 several times, and a single arg call fills all of them.
    AddInfoLine(bench_, (settings_.token.isEmpty()
                             ? QCoreApplication::translate("service", "Serving the bench on %1 (API %1api/v1/, events "
                                                                      "%1api/v1/events, metrics %1metrics).")
                             : QCoreApplication::translate("service", "Serving the bench on %1 (API %1api/v1/, events "
                                                                      "%1api/v1/events, metrics %1metrics; every request "
                                                                      "needs the token)."))
                            .arg(url())
                            .toStdString());
    checkTimer_.start();
    keepAlive_.start();
    return true;
}

// Ends the serving, not the work: commands on the units go on, and the runs, counters and last
// results stay as they are.
void BenchService::stop() {
    checkTimer_.stop();
    keepAlive_.stop();
    server_.close();
    streams_.clear();
}

QString BenchService::url() const {
    const QHostAddress a = server_.address();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol ? "[" + a.toString() + "]" : a.toString();
    return "http://" + host + ":" + QString::number(server_.port()) + "/";
}

// Routing and the checks every request passes before its body is read.

const Route* BenchService::findRoute(const http::RequestHead& head, bool& pathKnown, QString& id) const {
    // pathKnown lets the caller tell a wrong method (405) from a path that does not exist (404)
    // when no route is returned.
    pathKnown = false;
    const QString path = Q(head.path);
    for (const Route& r : kRoutes) {
        QString rid;
        const QString pattern = r.path;
        bool match = pattern == path;
        // Dropping the 4 characters of "{id}" leaves the prefix with its slash. With the pattern
        // /api/v1/runs/{id}, the path /api/v1/runs/12 gives the id "12", while /api/v1/runs/ has
        // nothing after the prefix and /api/v1/runs/12/x has a further slash, so neither matches.
        // The id is still plain text; run() turns it into a number.
        if (!match && pattern.endsWith("/{id}")) {
            const QString prefix = pattern.left(pattern.size() - 4);
            if (path.startsWith(prefix) && path.size() > prefix.size() && !path.mid(prefix.size()).contains('/')) {
                match = true;
                rid = path.mid(prefix.size());
            }
        }
        if (!match) continue;
        // Set before the method is compared, and the search goes on after a mismatch, because the
        // same path can stand in the table again with another method.
        pathKnown = true;
        if (Q(head.method) == r.method) {
            id = rid;
            return &r;
        }
    }
    return nullptr;
}

bool BenchService::authorised(const HttpRequest& request) const {
    if (settings_.token.isEmpty()) return true;
    QByteArray given;
    if (const std::string* auth = request.head.field("authorization")) {
        const QByteArray value = QByteArray::fromStdString(*auth);
        // 7 is the length of "bearer " with its space. The scheme's name is taken in any case, the
        // token is compared exactly. If the field is there but has another scheme, `given` stays
        // empty and the request fails; the query is not tried instead.
        if (value.size() > 7 && value.left(7).toLower() == "bearer ") given = value.mid(7).trimmed();
    } else if (request.head.method == "GET") {
        // A browser's event stream cannot carry the field: the board passes the token in the query.
        std::vector<std::pair<std::string, std::string>> pairs;
        // A query that cannot be parsed leaves `given` empty, which SameToken refuses. If the name
        // occurs more than once, the last value counts.
        if (http::ParseQuery(request.head.query, pairs))
            for (const auto& [name, value] : pairs)
                if (name == "access_token") given = QByteArray::fromStdString(value);
    }
    return SameToken(given, settings_.token);
}

// Stricter than authorised, which is also true when no token is set up: here a token must be
// configured and the request must have shown it.
bool BenchService::carriesToken(const HttpRequest& request) const {
    return !settings_.token.isEmpty() && authorised(request);
}

bool BenchService::acceptHead(const HttpRequest& request, size_t& bodyLimit, HttpResponse& refusal) {
    const http::RequestHead& head = request.head;
    bool pathKnown = false;
    QString id;
    const Route* route = findRoute(head, pathKnown, id);
    // The small limit holds unless the request turns out to be an uploaded job further down. False
    // from this method means that `refusal` is filled in and the body is not wanted.
    bodyLimit = kMaxJsonBody;
    // The token first: a request without it learns nothing else (which paths and methods exist,
    // what the body should be). Only the board's own files are served without it.
    if ((!route || !route->open) && !authorised(request)) {
        const bool given = head.field("authorization") != nullptr;
        refusal = Error(401, "unauthorized",
                        given ? "The bearer token is not this service's."
                              : "This service needs its bearer token (Authorization: Bearer TOKEN).");
        // A 401 answer has to name the scheme the client should use, which this field does.
        refusal.fields.emplace_back("WWW-Authenticate", "Bearer realm=\"quilor200\"");
        return false;
    }
    // A page of another site that the operator's browser shows must not reach the bench: without
    // a token only requests for this address are taken (no DNS rebinding; an HTTP/1.0 request
    // without a Host field is not either), and a browser's request from another origin never is.
    const QString port = QString::number(server_.port());
    // A missing Host field becomes an empty text. That matches none of the accepted addresses
    // below, so without a token the request is refused.
    const std::string* hostField = head.field("host");
    const QString host = hostField ? Q(*hostField) : QString();
    if (settings_.token.isEmpty()) {
        const QStringList loopback{"127.0.0.1:" + port, "localhost:" + port, "[::1]:" + port};
        const QString bound = url().mid(7).chopped(1);
        if (!loopback.contains(host, Qt::CaseInsensitive) && host.compare(bound, Qt::CaseInsensitive) != 0) {
            refusal = Error(403, "host", "The Host field \"" + host + "\" is not this service's address (" + bound +
                                             "); without a token the service answers requests for its own address only.");
            return false;
        }
    }
    if (const std::string* origin = head.field("origin")) {
        if (Q(*origin) != "http://" + host) {
            refusal = Error(403, "origin", "Requests from the page of another origin (" + Q(*origin) + ") are not taken.");
            return false;
        }
    }
    // The route is judged only now, after token, host and origin, so that a request failing one of
    // those gets that refusal and not a hint about the path.
    if (!route) {
        refusal = pathKnown ? Error(405, "method", "The method " + Q(head.method) + " does not apply to " + Q(head.path) + ".")
                            : Error(404, "not-found", "No resource " + Q(head.path) + ".");
        if (pathKnown) {
            QStringList allowed;
            // Collects the methods for the Allow field, which a 405 answer must carry. Each
            // route's method is tried on the requested path, and it is listed only if the search
            // ends at that very route; routes for other paths and repeated entries drop out this
            // way.
            for (const Route& r : kRoutes) {
                bool known = false;
                QString ignored;
                http::RequestHead probe = head;
                probe.method = r.method;
                if (findRoute(probe, known, ignored) == &r) allowed << r.method;
            }
            refusal.fields.emplace_back("Allow", allowed.join(", ").toLatin1());
        }
        return false;
    }
    const std::string* type = head.field("content-type");
    // Parameters are cut off before the comparison: "application/json; charset=utf-8" counts as
    // application/json. loadJob repeats this step, and the two must agree, since the larger limit
    // here is meant for the bodies it treats as uploads.
    const QString contentType = type ? Q(*type).section(';', 0, 0).trimmed().toLower() : QString();
    // A request that declares no length counts as one without a body and needs no Content-Type, so
    // a bare POST for the search passes.
    const bool hasBody = head.contentLength.value_or(0) > 0;
    if (route->id == RouteId::LoadJob && contentType == "application/octet-stream") {
        bodyLimit = kMaxJobBody;
    } else if (hasBody && (head.method == "POST" || head.method == "PUT") && contentType != "application/json") {
        refusal = Error(415, "media-type",
                        route->id == RouteId::LoadJob
                            ? "The body is JSON (Content-Type: application/json) or a project or package "
                              "(Content-Type: application/octet-stream)."
                            : "The body is JSON (Content-Type: application/json).");
        return false;
    }
    // Judged by the declared length, so a body that is too large is refused before it is read.
    if (head.contentLength.value_or(0) > bodyLimit) {
        refusal = Error(413, "too-large", "The request body is larger than " + QString::number(bodyLimit) + " bytes.");
        return false;
    }
    return true;
}

void BenchService::handle(const HttpRequest& request, HttpConnection& connection) {
    bool pathKnown = false;
    QString id;
    // The route is looked up afresh, since acceptHead hands on only the body limit and no route.
    // Each case below answers exactly once, except the event stream, which leaves its connection
    // open for later events.
    const Route* route = findRoute(request.head, pathKnown, id);
    if (!route) {
        connection.respond(Error(404, "not-found", "No resource " + Q(request.head.path) + "."));
        return;
    }
    switch (route->id) {
        case RouteId::Board:
        case RouteId::BoardScript:
        case RouteId::BoardStyle: connection.respond(board(route->id)); return;
        case RouteId::Bench: connection.respond(benchState()); return;
        case RouteId::Memo: connection.respond(memo(request)); return;
        case RouteId::Search: connection.respond(search(request)); return;
        case RouteId::Job: connection.respond(JsonResponse(200, jobJson())); return;
        case RouteId::LoadJob: connection.respond(loadJob(request)); return;
        case RouteId::Commands: {
            QJsonArray list;
            for (const QString& name : RunCommandNames()) {
                const ChannelRule rule = RuleOf(name.toStdString());
                list.append(QJsonObject{{"name", name},
                                        {"channels", rule == ChannelRule::Any         ? "any"
                                                     : rule == ChannelRule::FirstOnly ? "first"
                                                                                      : "all"}});
            }
            connection.respond(JsonResponse(200, QJsonObject{{"commands", list}}));
            return;
        }
        case RouteId::StartRun: connection.respond(startRun(request)); return;
        case RouteId::Runs: connection.respond(runs()); return;
        case RouteId::Run: connection.respond(run(id)); return;
        case RouteId::Events: openStream(connection); return;
        case RouteId::Metrics: connection.respond(metrics()); return;
    }
    connection.respond(Error(404, "not-found", "No resource " + Q(request.head.path) + "."));
}

// The board: files built into the program.

HttpResponse BenchService::board(RouteId id) const {
    // Any id other than the first two yields the style sheet, so handle must send only the board's
    // three routes here. Paths that start with ":/" are Qt resources inside the program, not files
    // on the disk.
    const char* file = id == RouteId::Board ? ":/board/index.html" : id == RouteId::BoardScript ? ":/board/board.js" : ":/board/board.css";
    const QByteArray type = id == RouteId::Board         ? "text/html; charset=utf-8"
                            : id == RouteId::BoardScript ? "text/javascript; charset=utf-8"
                                                         : "text/css; charset=utf-8";
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return Error(500, "internal", "The board's files are missing from the program.");
    HttpResponse r{200, type, f.readAll()};
    // The page loads nothing from anywhere else.
    r.fields.emplace_back("Content-Security-Policy",
                          "default-src 'self'; connect-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
    return r;
}

// The bench's state, read from the Bench when asked.

bool BenchService::frontEndBusy() const {
    // The front end's callback is optional, hence the test before the call. While this is true,
    // search, loadJob and startRun answer 409. It is also part of the signature in check, so
    // clients hear of a dialog that opens or closes.
    return host_.relay().boxOpen() || (host_.frontEndModal && host_.frontEndModal());
}

bool BenchService::searching() const {
    // The start-up timer stays on while a configured port has no unit (it waits to start an
    // unattended download): only a search still waiting for units counts.
    const int configured = std::min<int>(bench_.ChannelCount, static_cast<int>(bench_.PortList.size()));
    // With four ports configured and two units found, this is true as long as searchGiveUpLeft has
    // not fallen below 0. Once all four are found it is false, even if the counter is still
    // running.
    const bool waiting = bench_.searchGiveUpLeft >= 0 && bench_.FoundCount < configured;
    // Pending firmware work counts as searching too, so no search, job change or run can begin
    // through the service in the meantime.
    return bench_.SearchPending || waiting || FirmwareWorkPending(bench_);
}

// The chip and the file are told separately: a chip can be selected while no file is loaded, and
// then "file" and "path" are null and "checksums" is missing. loadJob builds its answer from this
// too, so it shows the job as it stands after loading.
QJsonObject BenchService::jobJson() const {
    const Images& img = bench_.img;
    QJsonObject job{
        {"loaded", bench_.ImageLoaded},
        {"chip", bench_.ChipSelected ? Q(bench_.ChipName) : QJsonValue()},
        {"file", bench_.ImageLoaded ? Q(bench_.ObjectFileName) : QJsonValue()},
        {"path", bench_.ImageLoaded ? Q(bench_.ObjectFilePath) : QJsonValue()},
        {"package", bench_.jobs.EncryptedJob},
    };
    if (bench_.jobs.EncryptedJob) job["programmer"] = Q(bench_.jobs.ProgrammerName);  // never its password
    if (bench_.ImageLoaded)
        job["checksums"] = QJsonObject{
            {"file", static_cast<qint64>(img.FileChecksum)},
            {"chip", static_cast<qint64>(img.ChipChecksum32)},
            {"chip_acc16", img.ChipAcc16},
            {"chip_crc16", img.ChipCrc16},
            {"all_data_crc16", img.AllDataCrc16},
            {"all_data_acc32", static_cast<qint64>(img.AllDataAcc32)},
        };
    return job;
}

// `ch` counts from 0 and everything sent out counts from 1. The unit's name and version are null
// unless the channel is connected and the name is known. In "state", busy outranks connected, so a
// channel at work never reads "ready" or "no-unit".
QJsonObject BenchService::channelJson(int ch) const {
    const ChannelTable& ct = bench_.ct;
    const Gauge& g = bench_.gauges[ch];
    const std::string& unit = bench_.records[ch].unitName;
    const bool busy = ct.Busy[ch] != 0;
    QJsonObject c{
        {"channel", ch + 1},
        {"port", ch < static_cast<int>(bench_.PortList.size()) ? Q(bench_.PortList[ch]) : QJsonValue()},
        {"connected", ct.Connected[ch] != 0},
        {"unit_name", ct.Connected[ch] && !unit.empty() ? Q(unit) : QJsonValue()},
        {"unit_version", ct.Connected[ch] && !unit.empty() ? Q(VersionOfUnitName(unit)) : QJsonValue()},
        {"state", busy ? "busy" : ct.Connected[ch] ? "ready" : "no-unit"},
        {"busy", busy},
        {"operation", busy && bench_.records[ch].active ? Q(bench_.records[ch].operation) : QJsonValue()},
        {"gauge", QJsonObject{{"position", g.position},
                              {"maximum", g.maximum},
                              {"percent", g.maximum > 0 ? g.position * 100 / g.maximum : 0},
                              {"colour", g.colour == GaugeColour::Red ? "red" : "blue"}}},
        {"last_result", lastResult_[ch] ? QJsonValue(RecordJson(*lastResult_[ch])) : QJsonValue()},
    };
    // Only operations that program a chip enter the tallies. If the counters hold 5 good "auto", 1
    // failed "program" and 3 good results of some other operation for this channel, it shows ok 5
    // and ng 1. The metrics, by contrast, report every operation.
    qint64 ok = 0, ng = 0;
    for (const auto& [key, n] : resultCounts_) {
        const auto& [channel, operation, good] = key;
        if (channel != ch || (operation != "auto" && operation != "program" && operation != "stand-alone")) continue;
        (good ? ok : ng) += n;
    }
    c["ok"] = ok;
    c["ng"] = ng;
    // "run" is present only while a run that has not ended includes this channel; otherwise the
    // field is missing, not null.
    for (const Run& r : runs_)
        if (!r.ended && std::find(r.channels.begin(), r.channels.end(), ch) != r.channels.end()) c["run"] = r.id;
    return c;
}

HttpResponse BenchService::benchState() const {
    QJsonArray channels;
    // The bench's tallies are added up from the channels' own figures, so the total always matches
    // the channels in the same answer.
    qint64 ok = 0, ng = 0;
    for (int ch = 0; ch < bench_.ChannelCount; ++ch) {
        const QJsonObject c = channelJson(ch);
        ok += c["ok"].toInteger();
        ng += c["ng"].toInteger();
        channels.append(c);
    }
    QJsonArray active;
    for (const Run& r : runs_)
        if (!r.ended) active.append(r.id);
    return JsonResponse(
        200, QJsonObject{
                 {"api", "v1"},
                 {"program", QJsonObject{{"name", "quilor200"}, {"version", QUILOR_VERSION}}},
                 {"station", Q(bench_.StationName)},
                 {"program_folder", Q(bench_.AppDir)},
                 {"front_end", settings_.frontEnd},
                 {"front_end_busy", frontEndBusy()},
                 {"searching", searching()},
                 {"units_found", bench_.FoundCount},
                 {"chip", bench_.ChipSelected ? Q(bench_.ChipName) : QJsonValue()},
                 {"job", jobJson()},
                 {"channels", channels},
                 {"tallies", QJsonObject{{"ok", ok}, {"ng", ng}}},
                 {"runs_in_progress", active},
             });
}

HttpResponse BenchService::memo(const HttpRequest& request) const {
    int last = 50;
    const QUrlQuery query(Q(request.head.query));
    if (query.hasQueryItem("last")) {
        bool ok = false;
        last = query.queryItemValue("last").toInt(&ok);
        // The range bounds the size of the answer, and keeping out negative numbers matters for
        // the unsigned arithmetic below.
        if (!ok || last < 0 || last > 1000) return Error(400, "bad-field", "last is a number from 0 to 1000.");
    }
    const auto& lines = bench_.InfoMemo;
    QJsonArray out;
    for (size_t i = lines.size() > static_cast<size_t>(last) ? lines.size() - last : 0; i < lines.size(); ++i)
        out.append(Q(lines[i]));
    return JsonResponse(200, QJsonObject{{"lines", out}, {"total", static_cast<qint64>(lines.size())}});
}

// Actions.

HttpResponse BenchService::search(const HttpRequest& request) {
    QJsonObject body;
    HttpResponse refusal;
    if (!ParseBody(request.body, {}, true, body, refusal)) return refusal;
    // The refusals go from the dialog to busy units to a running search, and the first that
    // applies is reported. All come before the click below, so a refused request has not touched
    // the bench.
    if (frontEndBusy())
        return Error(409, "front-end-busy", "The " + settings_.frontEnd + " shows a dialog; it is answered there first.");
    const std::vector<int> busy = BusyChannels(bench_);
    if (!busy.empty()) return Error(409, "busy", "A command runs on the units; the search waits until it has ended.");
    if (searching()) return Error(409, "searching", "The units are being searched already.");
    // Both objects must be in place before the click and alive until the answer is built: one
    // answers prompts with a refusal and gathers the texts shown, the other notes what is needed
    // to render those texts in English.
    BenchRelay::Answering answering(host_.relay(), false);
    NotingTexts noting(bench_);
    BitBtnFindDevClick(bench_);
    // 202, because the search goes on after this answer. searching() is asked again after the
    // click, so the field tells whether a search is now under way.
    return JsonResponse(202, QJsonObject{{"searching", searching()},
                                         {"messages", QJsonArray::fromStringList(englishTexts(answering.texts(), noting.noted()))}});
}

// Keeps the order in which the texts were shown. `noted` comes from a NotingTexts object, so the
// call must be made while that object still exists; startRun makes it inside its block for this
// reason.
QStringList BenchService::englishTexts(const std::vector<std::string>& shown, const NotedTexts& noted) const {
    QStringList out;
    for (const std::string& text : shown) out << english_.render(Q(text), noted, bench_.texts);
    return out;
}

HttpResponse BenchService::loadJob(const HttpRequest& request) {
    JobRequest job;
    HttpResponse refusal;
    const std::string* type = request.head.field("content-type");
    const bool upload = type && Q(*type).section(';', 0, 0).trimmed().toLower() == "application/octet-stream";
    if (upload) {
        const QUrlQuery query(Q(request.head.query));
        for (const auto& item : query.queryItems()) {
            if (item.first != "kind" && item.first != "answer")
                return Error(400, "unknown-field", "Unknown query field \"" + item.first + "\" (known: kind, answer).");
        }
        const QString kind = query.queryItemValue("kind");
        // The bytes do not say which of the two they are, so the kind must be named; a missing one
        // is an empty text and is refused here.
        if (kind != "project" && kind != "package")
            return Error(400, "bad-field", "An uploaded job needs ?kind=project or ?kind=package.");
        // A missing answer is passed as a null value, which AnswerField takes as "not given" and
        // leaves job.yes alone.
        if (!AnswerField(query.hasQueryItem("answer") ? QJsonValue(query.queryItemValue("answer")) : QJsonValue(),
                         job.yes, refusal))
            return refusal;
        if (request.body.isEmpty()) return Error(400, "bad-field", "The uploaded job is empty.");
        job.uploaded = true;
        job.uploadIsPackage = kind == "package";
        job.upload = request.body;
    } else {
        QJsonObject body;
        const QStringList known{"project", "package", "chip", "file", "settings", "options", "security", "answer"};
        if (!ParseBody(request.body, known, false, body, refusal)) return refusal;
        if (!StringField(body, "project", job.project, refusal) || !StringField(body, "package", job.package, refusal) ||
            !StringField(body, "chip", job.chip, refusal) || !StringField(body, "file", job.file, refusal) ||
            !TextListField(body, "settings", job.settings, refusal) ||
            !TextListField(body, "options", job.options, refusal) ||
            !TextListField(body, "security", job.security, refusal) || !AnswerField(body.value("answer"), job.yes, refusal))
            return refusal;
        // Chip and object file together count as one kind. {"chip", "file"} gives 1 and passes,
        // {"project", "chip"} gives 2 and is refused.
        const int kinds = (!job.project.isEmpty()) + (!job.package.isEmpty()) + (!job.chip.isEmpty() || !job.file.isEmpty());
        if (kinds > 1)
            return Error(400, "bad-field", "A job is a project, a package, or a chip with an object file: one of them.");
        // Settings, options or security alone are accepted without naming a job; a request with
        // none of all these has nothing to do.
        if (kinds == 0 && job.settings.isEmpty() && job.options.isEmpty() && job.security.isEmpty())
            return Error(400, "bad-field", "Name a project, a package, or a chip and an object file.");
    }
    // The bench's state is looked at after the request has been checked, so a malformed request
    // gets its 400 whatever the bench is doing.
    if (frontEndBusy())
        return Error(409, "front-end-busy", "The " + settings_.frontEnd + " shows a dialog; it is answered there first.");
    if (!BusyChannels(bench_).empty() || searching())
        return Error(409, "busy", "The job cannot change while a command or a search runs on the units.");
    const JobOutcome outcome = LoadJob(host_, job, folders_, english_);
    // Any status but 200 is a refusal: the outcome's code and message make the error, and the
    // texts shown on the way become its details.
    if (outcome.status != 200) return Error(outcome.status, outcome.code, outcome.message, outcome.texts);
    QJsonObject answer = jobJson();
    answer["messages"] = QJsonArray::fromStringList(outcome.texts);
    return JsonResponse(200, answer);
}

HttpResponse BenchService::startRun(const HttpRequest& request) {
    QJsonObject body;
    HttpResponse refusal;
    if (!ParseBody(request.body, {"command", "channels", "answer", "programmer", "description"}, false, body, refusal))
        return refusal;
    // A missing command, or one that is not a text, becomes an empty text and fails the test below
    // like an unknown name.
    const std::string command = body.value("command").toString().toStdString();
    if (!IsRunCommand(command))
        return Error(400, "unknown-command",
                     "Unknown command \"" + body.value("command").toVariant().toString() + "\" (commands: " +
                         RunCommandNames().join(", ") + "; the search is POST /api/v1/search, and the event stream "
                         "shows the units' own reports).");
    bool yes = false;
    if (!AnswerField(body.value("answer"), yes, refusal)) return refusal;
    QString programmer, description;
    if (!StringField(body, "programmer", programmer, refusal) || !StringField(body, "description", description, refusal))
        return refusal;
    // The first half refuses the two fields with any other command, and set-programmer with
    // neither; the second half refuses set-programmer with only one of them.
    if ((command == "set-programmer") != (!programmer.isEmpty() || !description.isEmpty()) ||
        (command == "set-programmer" && (programmer.isEmpty() || description.isEmpty())))
        return Error(400, "bad-field", "set-programmer, and only it, takes \"programmer\" and \"description\".");

    // The channels: a list of channel numbers, or none for every unit.
    std::vector<int> chosen;
    const QJsonValue channels = body.value("channels");
    if (!channels.isUndefined() && !channels.isNull()) {
        if (!channels.isArray() || channels.toArray().isEmpty())
            return Error(400, "bad-field", "\"channels\" is a list of channel numbers (1 to " +
                                               QString::number(bench_.ChannelCount) + ").");
        for (const QJsonValue& v : channels.toArray()) {
            // Anything but a whole number becomes 0, which the range test refuses: 2.5, "2" and
            // null all end there. Repeated numbers such as [2, 2] are refused as well, and the
            // stored channels count from 0.
            const int ch = v.isDouble() && v.toDouble() == v.toInt() ? v.toInt() : 0;
            if (ch < 1 || ch > bench_.ChannelCount || std::find(chosen.begin(), chosen.end(), ch - 1) != chosen.end())
                return Error(400, "bad-field", "\"channels\" is a list of distinct channel numbers (1 to " +
                                                   QString::number(bench_.ChannelCount) + ").");
            chosen.push_back(ch - 1);
        }
        // Sorted so that channels named in a refusal appear in rising order, however the request
        // listed them.
        std::sort(chosen.begin(), chosen.end());
        // The rule is tested only if the request gave channels. For a channel 1 command the list
        // must be exactly [1]; [1, 2] is refused as a whole, not cut down.
        const ChannelRule rule = RuleOf(command);
        if (rule == ChannelRule::FirstOnly && chosen != std::vector<int>{0})
            return Error(400, "bad-field", Q(command) + " runs on channel 1 only.");
        if (rule == ChannelRule::AllOnly) return Error(400, "bad-field", Q(command) + " runs on every unit: it takes no channels.");
    }
    if (frontEndBusy())
        return Error(409, "front-end-busy", "The " + settings_.frontEnd + " shows a dialog; it is answered there first.");
    if (searching()) return Error(409, "searching", "The units are being searched; a command waits until the search has ended.");
    // `target` is what the checks below look at, while `chosen` stays empty when no channels were
    // named. The difference matters later: an empty `chosen` leaves the bench's own mask of
    // offered channels in force.
    std::vector<int> target = chosen;
    if (target.empty()) {
        if (RuleOf(command) == ChannelRule::FirstOnly)
            target = {0};
        else
            for (int ch = 0; ch < bench_.ChannelCount; ++ch)
                if (bench_.ct.Connected[ch]) target.push_back(ch);
    }
    QStringList busy, absent;
    for (int ch : target) {
        if (bench_.ct.Busy[ch]) busy << "C" + QString::number(ch + 1);
        if (!bench_.ct.Connected[ch]) absent << "C" + QString::number(ch + 1);
    }
    if (!busy.isEmpty()) return Error(409, "busy", "Busy with a command: " + busy.join(", ") + ".");
    // Missing units are an error only for channels the client named. Without a list, a read aims
    // at channel 1 even if no unit is there, and the command itself then decides whether it
    // starts.
    if (!chosen.empty() && !absent.isEmpty()) return Error(409, "no-unit", "No unit on " + absent.join(", ") + ".");
    // Checked before the command is run, so that a bad name or description is refused with the
    // reason in English and nothing has been started.
    if (command == "set-programmer") {
        if (const auto why = CheckProgrammerIdentity(programmer.toStdString(), description.toStdString()))
            return Error(422, "refused", english_.text("core/jobs", why->c_str()));
    }

    std::array<uint8_t, kChannels> before{};
    // Remembers which channels were busy before the command. Those that are busy afterwards and
    // were not before are the ones it started on.
    for (int ch = 0; ch < kChannels; ++ch) before[ch] = bench_.ct.Busy[ch];
    uint16_t mask = 0;
    // One bit for each channel: channels 1 and 3 are stored as 0 and 2 and give the mask 5.
    for (int ch : chosen) mask = static_cast<uint16_t>(mask | (1u << ch));
    QStringList texts;
    // From here on events are kept back. The command reports memo lines and gauges while it
    // starts, but its run does not exist yet, and clients should see "run-started" before anything
    // that belongs to it.
    holding_ = true;
    {
        BenchRelay::Answering answering(host_.relay(), yes);
        OfferedChannelsScope offered(bench_, chosen.empty() ? bench_.OfferedChannels : mask);
        NotingTexts noting(bench_);
        if (command == "set-programmer" || command == "query-programmer") {
            // The programmer set-up's edit fields carry the name and description, as the batch does.
            bench_.jobs.setup.EditPgNm = programmer.toStdString();
            bench_.jobs.setup.EditPgDs = description.toStdString();
        }
        // The three objects above surround this call: prompts are answered, only the offered
        // channels are used, and texts are noted. The texts are fetched before the block ends,
        // while their collectors still exist; the mask is restored at its end.
        RunNamedCommand(bench_, command);
        texts = englishTexts(answering.texts(), noting.noted());
    }
    Run r;
    r.id = nextRunId_;
    r.command = Q(command);
    r.origin = "api";
    r.startedMs = QDateTime::currentMSecsSinceEpoch();
    r.messages = texts;
    // The run holds the channels that really started, which can be fewer than were asked for.
    // check watches this list to see when the run is over.
    for (int ch = 0; ch < bench_.ChannelCount; ++ch)
        if (bench_.ct.Busy[ch] && !before[ch]) r.channels.push_back(ch);
    // Nothing started, so no run is stored and its number stays unused. The events kept back are
    // still sent. The programmer commands are finished here because endRun, which does it
    // otherwise, will not be reached. If the command showed texts, the first becomes the message
    // of a 422 and all of them its details.
    if (command != "reset" && r.channels.empty()) {
        holding_ = false;
        releaseHeld();
        if (command == "set-programmer" || command == "query-programmer") FinishNamedCommand(bench_, command);
        if (!texts.isEmpty()) return Error(422, "refused", texts.front(), texts);
        return Error(409, "not-started", "The command started on no unit.");
    }
    ++nextRunId_;
    if (command == "reset") r.channels = target;  // a packet to every unit, nothing to wait for
    // check reads the deadline only for commands that wait for the units to be found again.
    r.deadline = QDateTime::currentMSecsSinceEpoch() + kUpgradeWaitMs;
    runs_.push_back(r);
    QJsonArray list;
    for (int ch : r.channels) list.append(ch + 1);
    // The order matters: with holding_ off, "run-started" goes out at once, and the events kept
    // back follow it. Sent while holding_ was still on, it would queue behind them.
    holding_ = false;
    emitEvent("run-started", QJsonObject{{"run", r.id}, {"command", r.command}, {"origin", r.origin}, {"channels", list}});
    releaseHeld();
    Run& stored = runs_.back();
    // Ended straight away, but after "run-started", so that clients see both events in their
    // order.
    if (command == "reset") endRun(stored);
    // The answer is built before old runs are dropped below, since `stored` refers into that list.
    // Dropping stops at a front run that is still going, so the list can be longer than kRunsKept
    // for a while.
    HttpResponse response = JsonResponse(202, runJson(stored));
    response.fields.emplace_back("Location", "/api/v1/runs/" + QByteArray::number(stored.id));
    while (runs_.size() > kRunsKept && runs_.front().ended) runs_.pop_front();
    return response;
}

HttpResponse BenchService::runs() const {
    QJsonArray list;
    for (const Run& r : runs_) list.append(runJson(r));
    return JsonResponse(200, QJsonObject{{"runs", list}});
}

HttpResponse BenchService::run(const QString& id) const {
    bool ok = false;
    // An id that is not a number leaves `ok` false and gets the same 404 as a run that does not
    // exist or has been dropped.
    const int n = id.toInt(&ok);
    for (const Run& r : runs_)
        if (ok && r.id == n) return JsonResponse(200, runJson(r));
    return Error(404, "not-found", "No run " + id + " (the last " + QString::number(kRunsKept) + " runs are kept).");
}

// "ok" and "ended_utc" are null while the run is going, so a client cannot take an unfinished run
// for a failed one. Results appear as they come in: a channel without one is in "channels" but not
// in "results".
QJsonObject BenchService::runJson(const Run& r) const {
    QJsonArray channels, results;
    for (int ch : r.channels) {
        channels.append(ch + 1);
        const auto it = r.results.find(ch);
        if (it != r.results.end()) results.append(RecordJson(it->second));
    }
    return QJsonObject{
        {"id", r.id},
        {"command", r.command},
        {"origin", r.origin},
        {"channels", channels},
        {"state", r.ended ? "ended" : "running"},
        {"ok", r.ended ? QJsonValue(r.ok) : QJsonValue()},
        {"started_utc", Utc(r.startedMs)},
        {"ended_utc", r.ended ? QJsonValue(Utc(r.endedMs)) : QJsonValue()},
        {"results", results},
        {"messages", QJsonArray::fromStringList(r.messages)},
    };
}

// Returns a pointer into runs_, to be used at once and not kept while runs are added or dropped.
// Null means that no open run includes the channel.
BenchService::Run* BenchService::activeRunOf(int ch) {
    for (Run& r : runs_)
        if (!r.ended && std::find(r.channels.begin(), r.channels.end(), ch) != r.channels.end()) return &r;
    return nullptr;
}

// Metrics in the Prometheus text format: counters of results, the units, the runs.

HttpResponse BenchService::metrics() const {
    const QByteArray station = MetricLabel(Q(bench_.StationName));
    QByteArray out;
    out += "# HELP quilor_results_total Channel results since the program started, by unit (channel), operation "
           "and result.\n# TYPE quilor_results_total counter\n";
    // Counters live in resultCounts_ and only ever grow, as Prometheus expects of a counter; they
    // start at zero with the service. A combination that has not occurred has no line.
    for (const auto& [key, n] : resultCounts_) {
        const auto& [ch, operation, ok] = key;
        out += "quilor_results_total{station=\"" + station + "\",unit=\"" + QByteArray::number(ch + 1) +
               "\",operation=\"" + MetricLabel(Q(operation)) + "\",result=\"" + (ok ? "ok" : "ng") + "\"} " +
               QByteArray::number(n) + "\n";
    }
    int connected = 0, busy = 0;
    for (int ch = 0; ch < bench_.ChannelCount; ++ch) {
        connected += bench_.ct.Connected[ch] ? 1 : 0;
        busy += bench_.ct.Busy[ch] ? 1 : 0;
    }
    out += "# HELP quilor_units_connected Units found on the bench's channels.\n# TYPE quilor_units_connected gauge\n";
    out += "quilor_units_connected{station=\"" + station + "\"} " + QByteArray::number(connected) + "\n";
    out += "# HELP quilor_channels_busy Channels running a command.\n# TYPE quilor_channels_busy gauge\n";
    out += "quilor_channels_busy{station=\"" + station + "\"} " + QByteArray::number(busy) + "\n";
    int active = 0;
    for (const Run& r : runs_) active += r.ended ? 0 : 1;
    out += "# HELP quilor_runs_in_progress Runs started and not yet ended.\n# TYPE quilor_runs_in_progress gauge\n";
    out += "quilor_runs_in_progress{station=\"" + station + "\"} " + QByteArray::number(active) + "\n";
    out += "# HELP quilor_last_result_timestamp_seconds Time of the unit's last result (Unix time).\n"
           "# TYPE quilor_last_result_timestamp_seconds gauge\n";
    // A channel without a result gets no line, since a 0 would read as a result from 1970.
    // Milliseconds become seconds in plain notation with three decimals: 1700000000123 is written
    // as 1700000000.123.
    for (int ch = 0; ch < kChannels; ++ch)
        if (lastResult_[ch])
            out += "quilor_last_result_timestamp_seconds{station=\"" + station + "\",unit=\"" +
                   QByteArray::number(ch + 1) + "\"} " +
                   QByteArray::number(static_cast<double>(lastResult_[ch]->timeUtcMs) / 1000.0, 'f', 3) + "\n";
    return {200, "text/plain; version=0.0.4; charset=utf-8", out};
}

// The event stream.

void BenchService::openStream(HttpConnection& connection) {
    connection.beginStream("text/event-stream; charset=utf-8");
    // The list holds guarded pointers, which turn null when a connection object is deleted; the
    // streams do not own their connections.
    streams_.emplace_back(&connection);
    // Tells the client to wait 2000 ms before it connects again after a break. The empty line
    // closes the block.
    connection.send("retry: 2000\n\n");
    // The greeting has an id of its own: a client that names the last id it saw means one event.
    const QByteArray hello = "id: " + QByteArray::number(++eventId_) + "\nevent: hello\ndata: " +
                             Json(QJsonObject{{"api", "v1"}, {"station", Q(bench_.StationName)}}) + "\n\n";
    connection.send(hello);
}

void BenchService::emitEvent(const char* name, const QJsonObject& data) {
    // The data is turned into text at once, so a held event shows the state at the moment it was
    // raised, but it gets its number only when it is sent.
    if (holding_) {
        held_.emplace_back(name, Json(data));
        return;
    }
    publish(name, Json(data));
}

// Numbers the event as it goes out, so that ids rise in the order a client receives them.
void BenchService::publish(const QByteArray& name, const QByteArray& json) {
    // The number rises even if nobody listens, so a gap in the ids a client sees after connecting
    // again shows that events went by.
    ++eventId_;
    streams_.erase(std::remove_if(streams_.begin(), streams_.end(), [](const QPointer<HttpConnection>& s) { return s.isNull(); }),
                   streams_.end());
    if (streams_.empty()) return;
    const QByteArray frame = "id: " + QByteArray::number(eventId_) + "\nevent: " + name + "\ndata: " + json + "\n\n";
    for (const QPointer<HttpConnection>& s : streams_)
        if (s) s->send(frame);
}

void BenchService::releaseHeld() {
    std::vector<std::pair<QByteArray, QByteArray>> held;
    // Swapped out first, so the list is already empty while the events are sent and nothing can be
    // added to it under the loop. holding_ must be off before this is called.
    held.swap(held_);
    for (const auto& [name, json] : held) publish(name, json);
}

void BenchService::memoLine(const std::string& line) { emitEvent("memo", QJsonObject{{"line", Q(line)}}); }

void BenchService::gaugeChanged(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    const Gauge& g = bench_.gauges[ch];
    // Whole percent, rounded down: position 7 of 30 gives 23. A gauge without a length shows 0 and
    // avoids a division by zero.
    const int percent = g.maximum > 0 ? g.position * 100 / g.maximum : 0;
    const auto shown = std::make_tuple(percent, g.maximum, g.colour == GaugeColour::Red ? 1 : 0);
    // One event for every percent, and for every change of the bar's length or colour.
    if (shown == gaugeSent_[ch]) return;
    gaugeSent_[ch] = shown;
    emitEvent("gauge", QJsonObject{{"channel", ch + 1},
                                   {"position", g.position},
                                   {"maximum", g.maximum},
                                   {"percent", percent},
                                   {"colour", g.colour == GaugeColour::Red ? "red" : "blue"}});
    scheduleCheck();
}

void BenchService::resultRecorded(const ResultRecord& record) {
    // Records count channels from 1, the tables here from 0. A record outside the range is dropped
    // before it can index them.
    const int ch = record.channel - 1;
    if (ch < 0 || ch >= kChannels) return;
    lastResult_[ch] = record;
    ++resultCounts_[{ch, record.operation, record.ok}];
    QJsonObject data = RecordJson(record);
    // A stand-alone result is not credited to a run, even if one is open on the channel; its "run"
    // is null. For the others the record is kept in the run, where a later one for the same
    // channel replaces it, and endRun judges the run by it.
    Run* run = record.operation == "stand-alone" ? nullptr : activeRunOf(ch);
    if (run) {
        run->results[ch] = record;
        data["run"] = run->id;
    } else {
        data["run"] = QJsonValue();
    }
    emitEvent("result", data);
    scheduleCheck();
}

void BenchService::benchChanged() { scheduleCheck(); }

// However many reports arrive in one turn of the event loop, one check follows. The zero timer
// puts it off until the bench's current call has returned, so check does not look at a bench
// halfway through a change.
void BenchService::scheduleCheck() {
    if (checkScheduled_) return;
    checkScheduled_ = true;
    QTimer::singleShot(0, this, &BenchService::check);
}

// Runs that ended, runs the front end started, and changes of the bench worth a reload.
void BenchService::check() {
    // Cleared first, so that a report raised by the work below can ask for another check.
    checkScheduled_ = false;
    for (Run& r : runs_) {
        if (r.ended) continue;
        const bool idle = ChannelsIdle(bench_, r.channels);
        if (!idle) continue;
        // After such a command the channels are idle before the units have been found again. The
        // run stays open until they have settled or its deadline, 30 seconds after the start, has
        // passed, so a unit that does not come back cannot hold it open for ever.
        if (AwaitsResearch(r.command.toStdString()) && !UnitsSettled(bench_) &&
            QDateTime::currentMSecsSinceEpoch() < r.deadline)
            continue;
        endRun(r);
    }
    // A command the front end started (the window's buttons): the channels it made busy are one
    // run of it, so that the service shows it too.
    std::map<std::string, std::vector<int>> foreign;
    for (int ch = 0; ch < bench_.ChannelCount; ++ch) {
        const ChannelRecordState& rec = bench_.records[ch];
        // The last test keeps a channel from being taken twice: runs started through the service,
        // and those added here by an earlier check, already include it. Runs that are over were
        // ended above, so a channel that is busy again gets a new run.
        if (bench_.ct.Busy[ch] && rec.active && rec.operation != "command" && !activeRunOf(ch))
            foreign[rec.operation].push_back(ch);
    }
    // One run for each operation: channels 1 and 2 on "auto" and channel 3 on "program" make two
    // runs. They take their numbers from the same sequence as the service's own.
    for (const auto& [operation, channels] : foreign) {
        Run r;
        r.id = nextRunId_++;
        r.command = Q(operation);
        r.origin = settings_.frontEnd;
        r.channels = channels;
        r.startedMs = QDateTime::currentMSecsSinceEpoch();
        r.deadline = r.startedMs + kUpgradeWaitMs;
        runs_.push_back(r);
        QJsonArray list;
        for (int ch : channels) list.append(ch + 1);
        emitEvent("run-started",
                  QJsonObject{{"run", r.id}, {"command", r.command}, {"origin", r.origin}, {"channels", list}});
    }
    while (runs_.size() > kRunsKept && runs_.front().ended) runs_.pop_front();

    // A text of everything whose change should make clients fetch the state again. Comparing it
    // with the last one finds changes by whatever way they came about, without a report for each.
    QString signature = QString::number(bench_.FoundCount) + '|' + (searching() ? '1' : '0') + '|' +
                        Q(bench_.ChipName) + '|' + Q(bench_.ObjectFilePath) + '|' + (bench_.ImageLoaded ? '1' : '0') +
                        '|' + QString::number(bench_.img.ChipChecksum32) + '|' + (frontEndBusy() ? '1' : '0');
    // One letter for each channel: units on 1 and 3 of four channels add "c-c-". A unit that moves
    // to another channel is noticed even if the number found stays the same.
    for (int ch = 0; ch < bench_.ChannelCount; ++ch) signature += bench_.ct.Connected[ch] ? 'c' : '-';
    if (signature != benchSignature_) {
        // The first signature is only remembered: there was no earlier state that it could differ
        // from.
        const bool first = benchSignature_.isEmpty();
        benchSignature_ = signature;
        if (!first) emitEvent("bench", QJsonObject{{"searching", searching()}, {"units_found", bench_.FoundCount}});
    }
}

void BenchService::endRun(Run& r) {
    // Marked first: from here on activeRunOf passes this run over, and check will not end it a
    // second time.
    r.ended = true;
    r.endedMs = QDateTime::currentMSecsSinceEpoch();
    const std::string command = r.command.toStdString();
    if (command == "upgrade") {
        // An upgrade programs no chip and leaves no result record: each channel's result is how its
        // upgrade ended, and a channel that failed has its cause and remedy among the messages.
        const UpgradeSummary summary = SummariseUpgrades(bench_);
        r.ok = CommandSucceeded(bench_, command, r.channels);
        for (int ch : r.channels) {
            const UpgradeEnd end = UpgradeEndOf(bench_, ch);
            // Built by hand and stored in the run, not passed to resultRecorded. Upgrades thus
            // reach the run and the event stream but leave the counters and each channel's last
            // result alone.
            ResultRecord record;
            record.timeUtcMs = r.endedMs;
            record.station = bench_.StationName;
            record.channel = ch + 1;
            record.unitName = bench_.records[ch].unitName;
            // Asked only for a unit with a name; without one the version stays empty.
            record.unitVersion = record.unitName.empty() ? std::string() : VersionOfUnitName(record.unitName);
            record.operation = command;
            record.resultCode = end.code;
            record.resultText = end.text;
            record.ok = end.ok;
            record.durationMs = r.endedMs - r.startedMs;
            r.results[ch] = record;
            // The run is good only if the command as a whole succeeded and every one of its
            // channels ended well.
            r.ok = r.ok && end.ok;
            QJsonObject data = RecordJson(record);
            data["run"] = r.id;
            emitEvent("result", data);
            // `failed` and `lines` run in parallel: the line at an index belongs to the channel at
            // the same index.
            for (size_t i = 0; i < summary.failed.size(); ++i)
                if (summary.failed[i] == ch) r.messages << Q(summary.lines[i]);
        }
    } else if (command == "reset") {
        r.ok = true;
    } else {
        // Every channel of the run ended well: its result says so. A channel without a result did
        // not (the core gives every command's end one, a search's cut-off included).
        r.ok = !r.channels.empty();
        for (int ch : r.channels) {
            const auto it = r.results.find(ch);
            r.ok = r.ok && it != r.results.end() && it->second.ok;
        }
    }
    // Done once the run's outcome is settled. startRun makes the same call itself when one of
    // these commands did not start.
    if (command == "set-programmer" || command == "query-programmer") FinishNamedCommand(bench_, command);
    QJsonArray results;
    for (int ch : r.channels) {
        const auto it = r.results.find(ch);
        if (it != r.results.end()) results.append(RecordJson(it->second));
    }
    emitEvent("run-ended", QJsonObject{{"run", r.id}, {"command", r.command}, {"ok", r.ok}, {"results", results}});
}

// The caller owns the service returned. If it cannot listen, the object is destroyed on the way
// out, which also takes it off the host's relay, and the caller gets null with the reason in
// `error`.
std::unique_ptr<BenchService> StartService(BenchHost& host, const ServiceSettings& settings, QString& error) {
    auto service = std::make_unique<BenchService>(host, settings);
    if (!service->start(error)) return nullptr;
    return service;
}

}  // namespace quilor
