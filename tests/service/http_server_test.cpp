// The HTTP server in this thread's event loop, driven on loopback by clients of plain sockets (so
// that a test chooses what a client sends, when, from which 127.x address, and what it leaves
// unread), with the server's times shortened: a client that pipelines requests and reads no reply,
// a head sent a byte at a time, one client address holding connections, and every connection
// held while a request with the token comes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "service/http_server.h"

namespace quilor {
namespace {

// Answers every request 200 with `replyBytes` of 'x'; the token is "good".
class Handler : public HttpHandler {
public:
    bool acceptHead(const HttpRequest&, size_t& bodyLimit, HttpResponse&) override {
        bodyLimit = 1024;
        return true;
    }
    void handle(const HttpRequest&, HttpConnection& connection) override {
        ++handled;
        connection.respond({200, "text/plain", QByteArray(replyBytes, 'x')});
    }
    bool carriesToken(const HttpRequest& request) const override {
        const std::string* auth = request.head.field("authorization");
        return auth && *auth == "Bearer good";
    }
    int handled = 0;
    qsizetype replyBytes = 16;
};

// Runs the event loop until `done` or `ms` have passed; whether `done` came.
bool Pump(int ms, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done()) return true;
    }
    return done();
}

// A TCP client from `source` (any address of 127/8 is this machine's), not blocking once connected.
class Client {
public:
    Client(quint16 port, const char* source = "127.0.0.1", int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        // The system completes a connect on loopback before the server takes it.
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
              ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Client() { ::close(fd_); }
    bool ok() const { return ok_; }

    // Queues bytes; they go out as the system takes them (see pump()).
    void send(const std::string& bytes) { out_ += bytes; pump(); }
    // Sends what the system takes, reads what has come; call it while the event loop runs.
    void pump() {
        while (!out_.empty()) {
            const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            out_.erase(0, static_cast<size_t>(n));
        }
        if (!reading) return;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n > 0) {
                in.append(chunk, static_cast<size_t>(n));
            } else {
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
                break;
            }
        }
    }
    // The status of the first whole reply, or 0.
    int status() const {
        const size_t end = in.find("\r\n\r\n");
        return end == std::string::npos || in.size() < 12 ? 0 : std::stoi(in.substr(9, 3));
    }
    // Sends `request` and waits for the whole answer (up to 5 s): its status, or 0.
    int exchange(const std::string& request) {
        in.clear();
        send(request);
        Pump(5000, [&] {
            pump();
            const size_t end = in.find("\r\n\r\n");
            if (end == std::string::npos) return closed;
            const size_t at = in.find("Content-Length: ");
            return at != std::string::npos && in.size() >= end + 4 + std::stoul(in.substr(at + 16));
        });
        return status();
    }

    std::string in;
    bool reading = true;
    bool closed = false;

private:
    int fd_ = -1;
    bool ok_ = false;
    std::string out_;
};

const std::string kGet = "GET /x HTTP/1.1\r\nHost: h\r\n\r\n";
const std::string kGetWithToken = "GET /x HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer good\r\n\r\n";

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct Served {
    explicit Served(const HttpLimits& limits) : server(handler, limits) {
        QString error;
        EXPECT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0, error)) << error.toStdString();
    }
    Handler handler;
    HttpServer server;
};

// A client that pipelines requests and takes no reply: the server stops reading its requests
// once the replies it has not taken pass the bound, so what waits stays within the bound and one
// reply; every request is still answered, in order, once the client reads.
TEST(HttpServer, StopsReadingAClientThatTakesNoReply) {
    HttpLimits limits;
    limits.replyBacklog = 256 * 1024;
    Served s(limits);
    s.handler.replyBytes = 16 * 1024;
    const int requests = 1000;  // 16 MiB of replies: far more than the system's buffers hold
    Client client(s.server.port(), "127.0.0.1", 4096);
    ASSERT_TRUE(client.ok());
    client.reading = false;
    std::string pipelined;
    for (int i = 0; i < requests; ++i) pipelined += kGet;
    client.send(pipelined);

    // Until the server has answered no further request for a while (or has answered them all).
    qint64 most = 0;
    int handled = -1;
    QElapsedTimer still;
    still.start();
    Pump(10000, [&] {
        client.pump();
        most = std::max(most, s.server.queuedBytes());
        if (s.handler.handled != handled) {
            handled = s.handler.handled;
            still.restart();
        }
        return handled == requests || still.elapsed() > 500;
    });
    const qint64 oneReply = 16 * 1024 + 512;  // the body and a head
    EXPECT_LE(most, limits.replyBacklog + oneReply) << "the server queued replies beyond its bound";
    EXPECT_LT(s.handler.handled, requests) << "the server read requests of a client that took no reply";

    client.reading = true;
    Pump(30000, [&] {
        client.pump();
        return Count(client.in, "HTTP/1.1 200 OK") == static_cast<size_t>(requests) &&
               client.in.size() >= static_cast<size_t>(requests) * 16 * 1024;
    });
    EXPECT_EQ(Count(client.in, "HTTP/1.1 200 OK"), static_cast<size_t>(requests)) << "every request is answered";
    EXPECT_EQ(s.handler.handled, requests);
}

// A head sent a byte at a time is refused (408) once its time has passed since its first byte,
// however often bytes come.
TEST(HttpServer, HeadTimeCountsFromItsFirstByte) {
    HttpLimits limits;
    limits.requestMs = 400;
    Served s(limits);
    Client client(s.server.port());
    ASSERT_TRUE(client.ok());
    // A byte every 100 ms: the whole head would take about 3 s.
    for (size_t i = 0; i < kGet.size() && !client.closed; ++i) {
        client.send(kGet.substr(i, 1));
        Pump(100, [&] {
            client.pump();
            return client.closed;
        });
    }
    Pump(2000, [&] {
        client.pump();
        return client.closed;
    });
    EXPECT_EQ(client.status(), 408) << client.in;
    EXPECT_TRUE(client.closed);
    EXPECT_EQ(s.handler.handled, 0);
}

// One client address holds a few connections at most: one more from it is turned away (503),
// while another address is still served, and so are the first address's own connections.
TEST(HttpServer, LimitsConnectionsPerClientAddress) {
    HttpLimits limits;
    limits.maxPerClient = 2;
    limits.maxConnections = 4;
    Served s(limits);
    Client a(s.server.port(), "127.0.0.1"), b(s.server.port(), "127.0.0.1");
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.exchange(kGet), 200);
    ASSERT_EQ(b.exchange(kGet), 200);

    Client third(s.server.port(), "127.0.0.1");
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.exchange(kGet), 503) << third.in;
    Pump(2000, [&] {
        third.pump();
        return third.closed;
    });
    EXPECT_TRUE(third.closed);

    Client other(s.server.port(), "127.0.0.2");
    if (!other.ok()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    EXPECT_EQ(other.exchange(kGet), 200) << other.in;
    EXPECT_EQ(a.exchange(kGet), 200) << a.in;
}

// Every connection is held: one more is taken, and serves only a request with the token (else
// 503 and closed); while a request with the token holds it, the next one is turned away.
TEST(HttpServer, KeepsOneConnectionForARequestWithTheToken) {
    HttpLimits limits;
    limits.maxConnections = 2;
    Served s(limits);
    Client a(s.server.port()), b(s.server.port());
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.exchange(kGet), 200);
    ASSERT_EQ(b.exchange(kGet), 200);

    struct Case {
        const char* what;
        std::string request;
        int status;
        bool stays;  // the connection stays open after the answer
    };
    const std::vector<Case> cases = {
        {"without the token", kGet, 503, false},
        {"with a wrong token", "GET /x HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer bad\r\n\r\n", 503, false},
        {"with the token", kGetWithToken, 200, true},
    };
    for (const Case& c : cases) {
        Client extra(s.server.port());
        ASSERT_TRUE(extra.ok());
        EXPECT_EQ(extra.exchange(c.request), c.status) << c.what << ": " << extra.in;
        Pump(300, [&] {
            extra.pump();
            return extra.closed;
        });
        EXPECT_EQ(extra.closed, !c.stays) << c.what;
        if (!c.stays) continue;
        // It holds the one connection beyond the cap: another is turned away, token or not.
        Client late(s.server.port());
        ASSERT_TRUE(late.ok());
        EXPECT_EQ(late.exchange(kGetWithToken), 503) << late.in;
        // Its next request needs the token too.
        EXPECT_EQ(extra.exchange(kGetWithToken), 200) << extra.in;
        EXPECT_EQ(extra.exchange(kGet), 503) << extra.in;
    }
}

}  // namespace
}  // namespace quilor
