// The HTTP/1.1 server of the service.
#include "service/http_server.h"

#include <QDateTime>
#include <QLocale>
#include <QTcpSocket>

#include <algorithm>

namespace quilor {

namespace {

constexpr qint64 kSocketBuffer = 64 * 1024;  // read from the system no further ahead than this

QByteArray ErrorBody(const char* code, const std::string& message) {
    // The one error shape of the service (see service/bench_service.cpp); the message is plain
    // ASCII here, so it needs no escaping beyond quotes and backslashes.
    QByteArray text;
    for (char c : message) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return "{\"error\":{\"code\":\"" + QByteArray(code) + "\",\"message\":\"" + text + "\"}}";
}

const char* ErrorCode(int status) {
    switch (status) {
        case 400: return "bad-request";
        case 408: return "timeout";
        case 411: return "length-required";
        case 413: return "too-large";
        case 431: return "head-too-large";
        case 503: return "too-many-connections";
        case 505: return "http-version";
        default: return "error";
    }
}

QByteArray DateField() {
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

// One client's address, the same whether it came as IPv4 or as IPv4 mapped into IPv6.
QHostAddress ClientAddress(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip) : address;
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpHandler& handler, const HttpLimits& limits, bool reserve,
                               QObject* parent)
    : QObject(parent), socket_(socket), handler_(handler), limits_(limits), reserve_(reserve) {
    socket_->setParent(this);
    socket_->setReadBufferSize(kSocketBuffer);
    request_.peer = ClientAddress(socket_->peerAddress());
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (streaming_ || phase_ == Phase::Closing) return;
        if (paused_ || (phase_ == Phase::Head && buffer_.isEmpty()))
            finish();  // idle, or its replies not taken for as long: nothing more to answer
        else
            refuse(408, "The request did not arrive whole within " + std::to_string(limits_.requestMs / 1000) + " s.");
    });
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readSome);
    connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::finish);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError || socket_->bytesToWrite() == 0) finish();
    });
    armTimer(limits_.idleMs);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::armTimer(int ms) { timer_.start(ms); }

qint64 HttpConnection::queuedBytes() const { return finished_ ? 0 : socket_->bytesToWrite(); }

// Replies left for the system: a connection that waited for its client to take them reads on once
// what waits is back within the bound; while the client takes some, it is not idle.
void HttpConnection::written() {
    if (!paused_ || finished_) return;
    armTimer(limits_.idleMs);
    if (socket_->bytesToWrite() > limits_.replyBacklog) return;
    paused_ = false;
    readSome();
}

void HttpConnection::finish() {
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    phase_ = Phase::Closing;
    socket_->abort();
    emit closed(this);
    deleteLater();
}

void HttpConnection::close() {
    if (finished_ || phase_ == Phase::Closing) return;
    phase_ = Phase::Closing;
    timer_.stop();
    socket_->disconnectFromHost();  // after what is queued has been written
    if (socket_->state() == QAbstractSocket::UnconnectedState) finish();
}

void HttpConnection::readSome() {
    if (finished_) return;
    if (streaming_ || phase_ == Phase::Closing) {
        socket_->readAll();  // a stream's client has nothing more to say
        return;
    }
    if (paused_) return;  // what it sends waits in the system until it takes its replies
    // Take from the socket only what the current part of the request may still need.
    qint64 room = 0;
    if (phase_ == Phase::Head)
        room = static_cast<qint64>(http::kMaxHeadBytes) - buffer_.size();
    else if (phase_ == Phase::Body)
        room = static_cast<qint64>(request_.head.contentLength.value_or(0)) - buffer_.size();
    if (room > 0) buffer_ += socket_->read(std::min(room, socket_->bytesAvailable()));
    process();
}

void HttpConnection::process() {
    while (!finished_ && !streaming_ && phase_ != Phase::Closing) {
        if (phase_ == Phase::Head) {
            // A client that sends requests and takes no reply: its next request is not read
            // while the replies it has not taken are over the bound, so it cannot make the
            // server hold replies without end (the system then stops taking its bytes too).
            if (socket_->bytesToWrite() > limits_.replyBacklog) {
                paused_ = true;
                headTimed_ = false;  // a head already begun has its time again once read on
                armTimer(limits_.idleMs);
                return;
            }
            size_t headLength = 0;
            int status = 0;
            std::string error;
            const std::string_view bytes(buffer_.constData(), static_cast<size_t>(buffer_.size()));
            const http::HeadResult result = http::ParseRequestHead(bytes, request_.head, headLength, status, error);
            if (result == http::HeadResult::Incomplete) {
                // The head's time counts from its first byte: bytes that trickle in do not
                // extend it.
                if (buffer_.isEmpty()) {
                    armTimer(limits_.idleMs);
                } else if (!headTimed_) {
                    headTimed_ = true;
                    armTimer(limits_.requestMs);
                }
                // The room for the head may have been full: read on.
                if (socket_->bytesAvailable() > 0 && buffer_.size() < static_cast<qint64>(http::kMaxHeadBytes)) {
                    readSome();
                }
                return;
            }
            if (result == http::HeadResult::Refused) {
                refuse(status, error);
                return;
            }
            buffer_.remove(0, static_cast<qsizetype>(headLength));
            headTimed_ = false;
            request_.body.clear();
            if (reserve_ && !handler_.carriesToken(request_)) {
                refuse(503, "Too many connections: only a request with the service's token is taken now.");
                return;
            }
            const uint64_t length = request_.head.contentLength.value_or(0);
            HttpResponse refusal;
            bodyLimit_ = 0;
            if (!handler_.acceptHead(request_, bodyLimit_, refusal)) {
                // The body, if any, is not read: the connection ends after the answer.
                if (length > 0 || request_.head.hasTransferEncoding) request_.head.keepAlive = false;
                write(refusal, request_.head.keepAlive);
                if (!request_.head.keepAlive) close();
                continue;
            }
            if (request_.head.hasTransferEncoding) {
                refuse(411, "Send the body with a Content-Length (no Transfer-Encoding).");
                return;
            }
            if (length > bodyLimit_) {
                refuse(413, "The request body is larger than " + std::to_string(bodyLimit_) + " bytes.");
                return;
            }
            phase_ = Phase::Body;
            armTimer(limits_.requestMs);
            const qint64 need = static_cast<qint64>(length) - buffer_.size();
            if (need > 0 && socket_->bytesAvailable() > 0)
                buffer_ += socket_->read(std::min(need, socket_->bytesAvailable()));
        }
        if (phase_ == Phase::Body) {
            const auto length = static_cast<qsizetype>(request_.head.contentLength.value_or(0));
            if (buffer_.size() < length) return;  // more to come (within the timer)
            request_.body = buffer_.left(length);
            buffer_.remove(0, length);
            phase_ = Phase::Handling;
            timer_.stop();
            handler_.handle(request_, *this);
            if (finished_ || streaming_) return;
            if (phase_ == Phase::Handling) respond({500, "application/json", ErrorBody("internal", "No answer.")});
            if (streaming_ || phase_ == Phase::Closing) return;
            phase_ = Phase::Head;
            armTimer(limits_.idleMs);
            if (buffer_.size() < static_cast<qsizetype>(http::kMaxHeadBytes) && socket_->bytesAvailable() > 0)
                buffer_ += socket_->read(std::min(static_cast<qint64>(http::kMaxHeadBytes) - buffer_.size(),
                                                  socket_->bytesAvailable()));
            if (buffer_.isEmpty()) return;
        }
    }
}

void HttpConnection::refuse(int status, const std::string& message) {
    HttpResponse response{status, "application/json", ErrorBody(ErrorCode(status), message)};
    write(response, false);
    close();
}

void HttpConnection::respond(const HttpResponse& response) {
    if (finished_ || streaming_ || phase_ != Phase::Handling) return;
    write(response, request_.head.keepAlive);
    if (request_.head.keepAlive)
        phase_ = Phase::Head;
    else
        close();
}

void HttpConnection::write(const HttpResponse& response, bool keepAlive) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + http::StatusText(response.status) + "\r\n";
    out += "Date: " + DateField() + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [name, value] : response.fields) out += name + ": " + value + "\r\n";
    out += "\r\n";
    out += response.body;
    socket_->write(out);
}

void HttpConnection::beginStream(const QByteArray& contentType) {
    if (finished_ || phase_ != Phase::Handling) return;
    streaming_ = true;
    timer_.stop();
    buffer_.clear();
    QByteArray out = "HTTP/1.1 200 OK\r\nDate: " + DateField() + "\r\nContent-Type: " + contentType +
                     "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    socket_->write(out);
    socket_->flush();
}

void HttpConnection::send(const QByteArray& bytes) {
    if (finished_ || !streaming_) return;
    if (socket_->bytesToWrite() > limits_.replyBacklog) {
        finish();  // a client that does not read is not waited for
        return;
    }
    socket_->write(bytes);
}

HttpServer::HttpServer(HttpHandler& handler, const HttpLimits& limits, QObject* parent)
    : QObject(parent), handler_(handler), limits_(limits) {
    server_.setMaxPendingConnections(limits_.maxConnections);
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer() { close(); }

bool HttpServer::listen(const QHostAddress& address, quint16 port, QString& error) {
    if (server_.listen(address, port)) return true;
    error = server_.errorString();
    return false;
}

void HttpServer::close() {
    server_.close();
    for (const QPointer<HttpConnection>& c : connections_)
        if (c) delete c.data();
    connections_.clear();
}

qint64 HttpServer::queuedBytes() const {
    qint64 total = 0;
    for (const QPointer<HttpConnection>& c : connections_)
        if (c) total += c->queuedBytes();
    return total;
}

// Connections are taken up to the cap, at most a few from one client address, so that one client
// cannot keep the others out; one more beyond the cap serves only a request with the token (the
// operator's way in while others hold every connection).
void HttpServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                          [](const QPointer<HttpConnection>& c) { return c.isNull(); }),
                           connections_.end());
        const QHostAddress peer = ClientAddress(socket->peerAddress());
        int fromPeer = 0, served = 0;
        bool reserveTaken = false;
        for (const QPointer<HttpConnection>& c : connections_) {
            if (c->ended()) continue;  // gone, only not yet deleted
            fromPeer += c->peer() == peer ? 1 : 0;
            if (c->reserve())
                reserveTaken = true;
            else
                ++served;
        }
        if (fromPeer >= limits_.maxPerClient) {
            turnAway(socket, "Too many connections from " + peer.toString().toStdString() + ".");
            continue;
        }
        const bool reserve = served >= limits_.maxConnections;
        if (reserve && reserveTaken) {
            turnAway(socket, "Too many connections.");
            continue;
        }
        auto* connection = new HttpConnection(socket, handler_, limits_, reserve, this);
        connections_.emplace_back(connection);
    }
}

// Answers 503 at once and closes, without reading the request.
void HttpServer::turnAway(QTcpSocket* socket, const std::string& message) {
    const QByteArray body = ErrorBody("too-many-connections", message);
    socket->write("HTTP/1.1 503 Service Unavailable\r\nDate: " + DateField() +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace quilor
