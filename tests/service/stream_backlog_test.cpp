// The server's open streams on loopback: a client that stops reading its event stream is dropped
// once what waits for it passes the bound, while a client that reads gets every byte and the server
// goes on answering requests.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <set>
#include <vector>

#include "service/http_server.h"

namespace quilor {
namespace {

// Runs the event loop until `done` holds or `ms` have passed; whether it holds.
bool RunUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    QTimer wake;  // so that the wait for events ends in time when none come
    wake.start(10);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// "/events" turns into a stream; any other path is answered "pong".
class StreamHandler : public HttpHandler {
public:
    bool acceptHead(const HttpRequest&, size_t& bodyLimit, HttpResponse&) override {
        bodyLimit = 0;
        return true;
    }
    void handle(const HttpRequest& request, HttpConnection& connection) override {
        if (request.head.path == "/events") {
            connection.beginStream("text/event-stream");
            streams.emplace_back(&connection);
            QObject::connect(&connection, &HttpConnection::closed, [this](HttpConnection* c) { closed.insert(c); });
        } else {
            connection.respond({200, "text/plain", "pong"});
        }
    }
    bool carriesToken(const HttpRequest&) const override { return false; }  // a server without a token
    std::vector<QPointer<HttpConnection>> streams;
    std::set<HttpConnection*> closed;  // streams the server ended
};

QByteArray Get(const char* path, quint16 port) {
    return QByteArray("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
}

// Catches a stream bound so large (or missing) that a client that stopped reading makes the
// service hold every event for it: with far more than the bound sent, it is dropped; the reading
// client next to it is not, and a new request is still answered.
TEST(EventStream, AClientThatStopsReadingIsDroppedOthersAreServed) {
    StreamHandler handler;
    HttpServer server(handler);
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, error)) << error.toStdString();
    const quint16 port = server.port();

    // The client that stops reading: a plain socket, with a small receive buffer, never read.
    struct Socket {
        ~Socket() { ::close(fd); }
        int fd;
    } socket{::socket(AF_INET, SOCK_STREAM, 0)};
    const int silent = socket.fd;
    ASSERT_GE(silent, 0);
    const int small = 4096;
    ::setsockopt(silent, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QByteArray request = Get("/events", port);
    ASSERT_EQ(::send(silent, request.constData(), static_cast<size_t>(request.size()), 0), request.size());
    ASSERT_TRUE(RunUntil([&] { return handler.streams.size() == 1; }, 10000));
    HttpConnection* const silentStream = handler.streams[0].data();

    // The client that reads all it is sent.
    QTcpSocket reader;
    QByteArray received;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] { received += reader.readAll(); });
    reader.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(RunUntil([&] { return reader.state() == QAbstractSocket::ConnectedState; }, 10000));
    reader.write(Get("/events", port));
    ASSERT_TRUE(RunUntil([&] { return handler.streams.size() == 2 && received.contains("\r\n\r\n"); }, 10000));
    HttpConnection* const readerStream = handler.streams[1].data();
    const qsizetype head = received.indexOf("\r\n\r\n") + 4;

    // Events as the reader takes them, until the client that stopped reading is dropped or 64 MiB
    // have gone: far more than the bound (1 MiB) and what the system buffers between the two ends.
    const QByteArray event = "event: memo\ndata: " + QByteArray(65500, 'x') + "\n\n";
    qint64 sent = 0;
    for (int i = 0; i < 1024 && !handler.closed.count(silentStream); ++i) {
        for (const QPointer<HttpConnection>& s : handler.streams)
            if (s && !handler.closed.count(s.data())) s->send(event);
        sent += event.size();
        ASSERT_TRUE(RunUntil([&] { return received.size() - head >= sent; }, 10000)) << "the reader is served";
    }
    EXPECT_EQ(handler.closed.count(silentStream), 1u) << "the client that stopped reading is dropped";
    EXPECT_EQ(handler.closed.count(readerStream), 0u) << "the client that reads is kept";
    EXPECT_EQ(received.size() - head, sent);

    QTcpSocket other;
    QByteArray answer;
    QObject::connect(&other, &QTcpSocket::readyRead, [&] { answer += other.readAll(); });
    other.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(RunUntil([&] { return other.state() == QAbstractSocket::ConnectedState; }, 10000));
    other.write(Get("/", port));
    EXPECT_TRUE(RunUntil([&] { return answer.endsWith("pong"); }, 10000)) << answer.toStdString();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 ")) << answer.toStdString();
}

}  // namespace
}  // namespace quilor
