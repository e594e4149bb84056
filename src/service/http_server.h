// A small HTTP/1.1 server in the program's own event loop (QTcpServer): persistent connections,
// requests read whole with their head and body bounded before anything is buffered, a response
// per request in order, and connections that turn into an open stream (Server-Sent Events). Every
// wait is bounded: a head or body that does not come in time ends its connection, a client that
// does not take its replies is not read from, and no client address holds more than a few of the
// connections.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

#include "service/http_message.h"

class QTcpSocket;

namespace quilor {

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int status, QByteArray contentType, QByteArray body)
        : status(status), contentType(std::move(contentType)), body(std::move(body)) {}
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> fields;  // further header fields
};

struct HttpRequest {
    http::RequestHead head;
    QByteArray body;
    QHostAddress peer;
};

class HttpConnection;

/// The server's bounds; tests shorten the times.
struct HttpLimits {
    int idleMs = 60000;      // a persistent connection with no request in progress; a client taking no reply
    int requestMs = 15000;   // a head must be whole this long after its first byte, a body after its head
    int maxConnections = 64;  // connections served at once (and one more for a request with the token)
    int maxPerClient = 8;     // connections of one client address (a browser opens 6 to a host)
    qint64 replyBacklog = 1024 * 1024;  // replies waiting to be sent beyond which no request is read
};

/// What the server asks of the application.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    /// A request head has come: false with `refusal` to answer at once without its body (the
    /// connection then ends when a body was announced); else `bodyLimit` bounds the body taken.
    virtual bool acceptHead(const HttpRequest& request, size_t& bodyLimit, HttpResponse& refusal) = 0;
    /// A whole request: answer with connection.respond(), or turn it into a stream
    /// (connection.beginStream()).
    virtual void handle(const HttpRequest& request, HttpConnection& connection) = 0;
    /// Whether the request carries the application's token (false when there is none): the one
    /// connection beyond the cap serves only such requests.
    virtual bool carriesToken(const HttpRequest& request) const = 0;
};

class HttpConnection : public QObject {
    Q_OBJECT
public:
    /// `reserve`: the connection beyond the cap, which serves only requests with the token.
    HttpConnection(QTcpSocket* socket, HttpHandler& handler, const HttpLimits& limits, bool reserve, QObject* parent);
    ~HttpConnection() override;

    void respond(const HttpResponse& response);
    /// Answers 200 with `contentType` and no length: the connection stays open for send() until
    /// either side ends it; what the client sends from now on is read and dropped.
    void beginStream(const QByteArray& contentType);
    /// Queues bytes on a stream; a client that takes less than it is sent (more than 1 MiB
    /// waiting) is dropped.
    void send(const QByteArray& bytes);
    bool streaming() const { return streaming_; }
    bool reserve() const { return reserve_; }
    bool ended() const { return finished_; }
    const QHostAddress& peer() const { return request_.peer; }
    /// Bytes written and not yet taken by the system.
    qint64 queuedBytes() const;
    /// Ends the connection once what is queued has gone.
    void close();

signals:
    void closed(HttpConnection* connection);

private:
    void readSome();
    void process();
    void written();
    void refuse(int status, const std::string& message);
    void write(const HttpResponse& response, bool keepAlive);
    void armTimer(int ms);
    void finish();

    enum class Phase { Head, Body, Handling, Closing };
    QTcpSocket* socket_;
    HttpHandler& handler_;
    const HttpLimits limits_;
    const bool reserve_;
    QByteArray buffer_;
    HttpRequest request_;
    size_t bodyLimit_ = 0;
    Phase phase_ = Phase::Head;
    bool headTimed_ = false;  // the head's time runs (from its first byte)
    bool paused_ = false;     // replies wait beyond the bound: the next request is not read
    bool streaming_ = false;
    bool finished_ = false;
    QTimer timer_;
};

class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(HttpHandler& handler, const HttpLimits& limits = {}, QObject* parent = nullptr);
    ~HttpServer() override;
    /// Listens on `address`:`port` (0: a free port); false with `error`.
    bool listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 port() const { return server_.serverPort(); }
    QHostAddress address() const { return server_.serverAddress(); }
    /// Stops listening and ends every connection.
    void close();
    /// Bytes of replies and events waiting to be sent, on every connection.
    qint64 queuedBytes() const;

private:
    void accept();
    void turnAway(QTcpSocket* socket, const std::string& message);

    HttpHandler& handler_;
    const HttpLimits limits_;
    QTcpServer server_;
    std::vector<QPointer<HttpConnection>> connections_;
};

}  // namespace quilor
