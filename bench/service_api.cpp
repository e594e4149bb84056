// The service under load: ten simulated units paced at the wire speed (in-process simulator, real
// serial channels over pseudo-terminals), the Bench and the service on loopback in this process's
// event loop, and HTTP clients on threads of their own (plain sockets). Three measures:
//  1. "自动" of 64 KiB on every unit started in process, and started through POST /api/v1/runs
//     with its end taken from the event stream's run-ended: the wall times, alternately.
//  2. From a channel's result (the moment the records are told) to its result event read by a
//     client of the event stream: the delays.
//  3. 1,000 GET /api/v1/bench a second (four connections of 250) during "自动": the event loop's
//     stalls (a 5 ms precise timer) and the wire efficiency, against the same run without them.
//
// Usage: bench_service_api [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "platform/bench_host.h"
#include "service/bench_service.h"
#include "sim/simulator.h"

namespace {

using Clock = std::chrono::steady_clock;
// Turns byte counts into the shortest possible wire time: 100,000 bytes at 11 microseconds each
// take 1.1 s.
constexpr double kSecondsPerByte = 11.0 / 1'000'000.0;
constexpr int kUnits = 10;

// The steady clock does not jump when the system time is set, and all threads of the process share
// it, so stamps from different threads can be subtracted.
int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

template <typename Done>
bool RunUntil(Done done, int timeoutMs) {
    // Waits by running the event loop, because the units, the Bench and the service need this
    // thread to make progress. The condition is polled every millisecond, so a time taken after
    // the wait can be about that much too long.
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    // The loop is the timer's context object, so a timeout still pending when the loop is
    // destroyed is dropped. Exit code 1 marks the timeout and quit() gives 0.
    QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
    check.start();
    return done() || loop.exec() == 0;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// A blocking HTTP/1.1 client on one keep-alive connection.
class Client {
public:
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        // Without Nagle's delay a small request leaves at once, so waiting in the socket does not
        // count in the measured times.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void send(const std::string& method, const std::string& path, const std::string& body = {}) {
        std::string r = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) + "\r\n";
        if (!body.empty())
            r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        r += "\r\n" + body;
        // A write may take only part of the request, so the loop goes on from the first unsent
        // byte.
        for (size_t done = 0; done < r.size();) {
            const ssize_t n = ::write(fd_, r.data() + done, r.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // One whole response (Content-Length bodies); its status, 0 when the connection ended.
    int receive(std::string& body) {
        size_t end;
        // One read can bring the head together with the body or with part of what follows;
        // whatever is not consumed stays in buffer_ for the next call.
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!fill()) return 0;
        const std::string head = buffer_.substr(0, end);
        buffer_.erase(0, end + 4);
        const size_t cl = head.find("Content-Length: ");
        // The header name is 16 characters with its colon and space. Without the header the body
        // counts as empty.
        const size_t length = cl == std::string::npos ? 0 : std::stoul(head.substr(cl + 16));
        while (buffer_.size() < length)
            if (!fill()) return 0;
        body = buffer_.substr(0, length);
        buffer_.erase(0, length);
        // The status starts after the nine characters of "HTTP/1.1 ", so "HTTP/1.1 202 Accepted"
        // gives 202.
        return std::atoi(head.c_str() + 9);
    }
    // The next Server-Sent Event after the response head: its name and data.
    bool nextEvent(std::string& name, std::string& data) {
        // Call skipHead first, or the response head is taken as part of the first frame: its
        // closing CR LF CR LF does not contain the two adjacent line feeds that end a frame.
        // Frames without an event name are passed over.
        for (;;) {
            size_t end;
            while ((end = buffer_.find("\n\n")) == std::string::npos)
                if (!fill()) return false;
            const std::string frame = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            name.clear();
            data.clear();
            size_t at = 0;
            while (at < frame.size()) {
                size_t nl = frame.find('\n', at);
                // The frame was cut before its closing blank line, so its last line has no line
                // feed and ends with the frame.
                if (nl == std::string::npos) nl = frame.size();
                const std::string line = frame.substr(at, nl - at);
                if (line.rfind("event: ", 0) == 0) name = line.substr(7);
                if (line.rfind("data: ", 0) == 0) data = line.substr(6);
                at = nl + 1;
            }
            if (!name.empty()) return true;
        }
    }
    // Removes only the head; event bytes that came in the same read stay in buffer_ for nextEvent.
    void skipHead() {
        size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!fill()) return;
        buffer_.erase(0, end + 4);
    }
    // Wakes a thread blocked in read, which then sees the end of the connection. The descriptor
    // stays open until the destructor, so its number cannot be reused while that thread still
    // holds it.
    void shutdown() { ::shutdown(fd_, SHUT_RDWR); }
    int port() const {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        ::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }

private:
    // Blocks until some bytes arrive; false means the connection ended or failed.
    bool fill() {
        char chunk[65536];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }
    int fd_ = -1;
    std::string buffer_;
};

// Hears each channel result first, before the service does (registered before it).
class ResultClock : public quilor::BenchListener {
public:
    // The entries run on over all runs and are never cleared, so a result is identified by its
    // channel and its position among that channel's entries.
    void resultRecorded(const quilor::ResultRecord& r) override { at.push_back({r.channel, NowNs()}); }
    std::vector<std::pair<int, int64_t>> at;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 20) : 3;

    std::vector<quilor::sim::UnitConfig> configs(kUnits);
    for (int i = 0; i < kUnits; ++i) {
        configs[static_cast<size_t>(i)].number = i + 1;
        configs[static_cast<size_t>(i)].pace = true;
    }
    quilor::sim::Simulator sim(configs);
    std::string error;
    // The simulator must be running before the configuration is written, because its device paths
    // go into it.
    if (!sim.Start(error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    QTemporaryDir dir;
    {
        // The enclosing block closes the stream, and so flushes the file, before the host is
        // pointed at this directory.
        std::ofstream ini((dir.path() + "/ConfigQlg.ini").toStdString());
        ini << "[Connection]\n";
        for (int i = 0; i < kUnits; ++i) ini << "DEV" << i + 1 << "=" << sim.devicePaths()[static_cast<size_t>(i)] << "\n";
    }
    quilor::bench::SilentOperator op(false);
    quilor::BenchHost host(op);
    quilor::Bench& bench = host.bench();
    host.setAppDir(dir.path());
    host.startUp({});
    host.startTimers();
    // The host's timers run inside this wait; Timer2Enabled going false is taken as the end of the
    // search for units.
    if (!RunUntil([&] { return !bench.Timer2Enabled; }, 15000)) {
        std::fprintf(stderr, "not every unit answered\n");
        return 1;
    }
    ResultClock results;
    host.relay().addListener(&results);
    quilor::ServiceSettings settings;
    settings.frontEnd = "console";
    QString serviceError;
    std::unique_ptr<quilor::BenchService> service = quilor::StartService(host, settings, serviceError);
    if (!service) {
        std::fprintf(stderr, "service: %s\n", qPrintable(serviceError));
        return 1;
    }
    const int port = QUrl(service->url()).port();
    std::fprintf(stderr, "units found, serving on %d\n", port);

    quilor::bench::LoadPatternImage(bench, "SH79F64", 65536);
    // Says only that the channels have stopped, not how they ended; allBlue, asked afterwards,
    // decides whether the run succeeded.
    auto allIdle = [&] {
        for (int ch = 0; ch < kUnits; ++ch)
            if (bench.ct.Busy[ch]) return false;
        return true;
    };
    auto allBlue = [&] {
        for (int ch = 0; ch < kUnits; ++ch)
            if (bench.gauges[ch].colour != quilor::GaugeColour::Blue) return false;
        return true;
    };

    // The event stream's reader: each result event's arrival, and each run's end.
    std::mutex mutex;
    std::vector<std::pair<int, int64_t>> received;  // channel, when
    std::vector<std::pair<int, int64_t>> runEnds;   // run, when
    // Connecting and sending this short request complete in the kernel, so the main thread can do
    // both before its event loop serves them. Reading the answer here would block that loop, hence
    // the reader thread.
    Client stream(port);
    stream.send("GET", "/api/v1/events");
    std::thread reader([&] {
        stream.skipHead();
        std::string name, data;
        while (stream.nextEvent(name, data)) {
            // Stamped before the JSON is parsed, so parsing does not count as delivery delay.
            const int64_t now = NowNs();
            if (name != "result" && name != "run-ended") continue;
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(data)).object();
            std::lock_guard<std::mutex> lock(mutex);
            if (name == "result") received.push_back({o["channel"].toInt(), now});
            else runEnds.push_back({o["run"].toInt(), now});
        }
    });

    // 1. In process against through the API, alternately.
    std::vector<double> inProcess, throughApi;
    // Shared by measures 1 and 3: after the first failure no further rounds start, and the exit
    // status reports it.
    bool ok = true;
    for (int i = 0; i < runs && ok; ++i) {
        QElapsedTimer t;
        t.start();
        quilor::RunNamedCommand(bench, "auto");
        ok = RunUntil(allIdle, 60000) && allBlue();
        inProcess.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        std::fprintf(stderr, "in process: %.1f ms%s\n", inProcess.back(), ok ? "" : " FAILED");

        std::atomic<bool> done{false};
        std::atomic<int64_t> endedAt{0};
        // A plain integer is enough, because the main thread reads it only after join(); done and
        // endedAt are also read while the thread runs.
        int64_t sentAt = 0;
        // The service answers from the main thread's event loop, so a blocking client has to run
        // on another thread.
        std::thread api([&] {
            Client c(port);
            sentAt = NowNs();
            c.send("POST", "/api/v1/runs", R"({"command": "auto"})");
            std::string body;
            const int status = c.receive(body);
            const int id = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object()["id"].toInt();
            if (status != 202) {
                std::fprintf(stderr, "POST /api/v1/runs: %d %s\n", status, body.c_str());
                // endedAt stays 0 on this path, which the main thread counts as a failed run.
                done = true;
                return;
            }
            // The run-ended event may reach the reader before or after this thread learns its run
            // id; searching the kept list covers both orders. The time used is the event's arrival
            // at the reader, so the 200 microsecond polling does not lengthen the result.
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    for (const auto& [run, when] : runEnds)
                        if (run == id) endedAt = when;
                }
                if (endedAt != 0) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            done = true;
        });
        ok = ok && RunUntil([&] { return done.load(); }, 60000);
        api.join();
        ok = ok && endedAt != 0 && allBlue();
        throughApi.push_back(static_cast<double>(endedAt - sentAt) / 1e6);
        std::fprintf(stderr, "through the API: %.1f ms%s\n", throughApi.back(), ok ? "" : " FAILED");
    }

    // 2. Result to event: matched per channel in order.
    std::vector<double> delays;
    {
        // The last events may still be on their way, so the loop runs until each recorded result
        // has its event or five seconds have passed.
        RunUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return received.size() >= results.at.size();
        }, 5000);
        std::lock_guard<std::mutex> lock(mutex);
        // Counts the events already matched per channel. For a channel's second event the count is
        // 1, so the scan passes that channel's first recorded result and takes its second.
        std::vector<size_t> next(kUnits + 1, 0);
        for (const auto& [channel, when] : received) {
            size_t seen = 0;
            for (const auto& [ch, at] : results.at) {
                if (ch != channel) continue;
                if (seen++ == next[static_cast<size_t>(channel)]) {
                    delays.push_back(static_cast<double>(when - at) / 1e6);
                    break;
                }
            }
            ++next[static_cast<size_t>(channel)];
        }
    }

    // 3. Stalls and wire efficiency of "自动", without and with 1,000 state requests a second.
    struct Load {
        // ms is the length of the run, p99 and longest are stalls in milliseconds, efficiency is
        // ideal over actual time, and rate is requests a second.
        double ms = 0, efficiency = 0, p99 = 0, longest = 0, rate = 0;
        long requests = 0, failures = 0;
    };
    auto measure = [&](bool withRequests) {
        Load l;
        std::atomic<bool> stop{false};
        std::atomic<long> served{0}, failed{0};
        std::atomic<int> finished{0};
        std::vector<std::thread> clients;
        if (withRequests)
            for (int k = 0; k < 4; ++k)
                clients.emplace_back([&, k] {
                    Client c(port);
                    // Starts the four clients one millisecond apart, so that with a 4 ms period
                    // each, one request falls due every millisecond.
                    auto due = Clock::now() + std::chrono::microseconds(1000 * k);
                    std::string body;
                    while (!stop) {
                        std::this_thread::sleep_until(due);
                        // The next time is counted from the schedule, not from the answer, so
                        // after a slow answer the overdue requests follow at once and the rate is
                        // made up.
                        due += std::chrono::milliseconds(4);  // 250 a second on each of four
                        c.send("GET", "/api/v1/bench");
                        if (c.receive(body) == 200) ++served; else ++failed;
                    }
                    ++finished;
                });
        std::vector<int64_t> ticks;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] { ticks.push_back(NowNs()); });
        // The byte counters run on from earlier runs, so only the difference from these values
        // belongs to this one.
        const auto sent = host.ports().bytesSent;
        const auto got = host.ports().bytesReceived;
        const long servedBefore = served;
        QElapsedTimer t;
        tick.start();
        t.start();
        quilor::RunNamedCommand(bench, "auto");
        const bool ended = RunUntil(allIdle, 60000);
        l.ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        // Stops before the wait for the clients, so the stalls cover the run alone.
        tick.stop();
        stop = true;
        // The clients' last requests are answered by this thread's event loop.
        RunUntil([&] { return finished.load() == static_cast<int>(clients.size()); }, 10000);
        // Joining is left until the clients have finished, since a blocked main thread could not
        // serve the answers they wait for.
        for (std::thread& c : clients) c.join();
        l.requests = served - servedBefore;
        l.failures = failed;
        l.rate = static_cast<double>(l.requests) / (l.ms / 1e3);
        // The channels work in parallel, so the busiest one sets the shortest possible run. With
        // 90,000 bytes sent and 10,000 received it needs 1.1 s; a run of 1,250 ms then has an
        // efficiency of 0.88.
        double ideal = 0;
        for (int ch = 0; ch < kUnits; ++ch)
            ideal = std::max(ideal, static_cast<double>((host.ports().bytesSent[ch] - sent[ch]) +
                                                        (host.ports().bytesReceived[ch] - got[ch])) * kSecondsPerByte);
        l.efficiency = ideal * 1e3 / l.ms;
        std::vector<double> stalls;
        // A stall is the time between two ticks beyond the 5 ms interval: ticks 12 ms apart give 7
        // ms, and ticks that come early count as 0.
        for (size_t i = 1; i < ticks.size(); ++i) stalls.push_back(std::max(0.0, static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6 - 5.0));
        l.p99 = Percentile(stalls, 0.99);
        l.longest = stalls.empty() ? 0 : *std::max_element(stalls.begin(), stalls.end());
        ok = ok && ended && allBlue();
        std::fprintf(stderr, "%s: %.1f ms, %ld requests%s\n", withRequests ? "with requests" : "without", l.ms, l.requests,
                     ok ? "" : " FAILED");
        return l;
    };
    // Runs with and without requests take turns, so a slow change in the machine's load weighs on
    // both lists alike.
    std::vector<Load> quiet, loaded;
    for (int i = 0; i < runs && ok; ++i) {
        quiet.push_back(measure(false));
        loaded.push_back(measure(true));
    }

    // Ending the stream lets the reader leave its loop so that it can be joined. The service goes
    // before the host it was started on, and the listener is removed while the relay still exists.
    stream.shutdown();
    service.reset();
    reader.join();
    host.relay().removeListener(&results);
    host.shutDown();
    sim.Stop();

    // Needs at least one value, because it dereferences the smallest and largest; the caller
    // checks both lists first.
    auto range = [](const std::vector<double>& v) {
        char s[64];
        std::snprintf(s, sizeof s, "%.1f – %.1f", *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
        return std::string(s);
    };
    std::printf("%d units, \"auto\" of 64 KiB, %d run(s) each: %s\n", kUnits, runs, ok ? "all succeeded" : "FAILED");
    if (!inProcess.empty() && !throughApi.empty()) {
        // The difference is relative to the in-process median: 1,000 ms against 1,015 ms prints
        // +1.50 %.
        const double a = Percentile(inProcess, 0.5), b = Percentile(throughApi, 0.5);
        std::printf("1. started in process %s ms, through the API (POST to run-ended) %s ms; medians %.1f / %.1f ms: "
                    "%+.2f %% (goal <= +2 %%)\n", range(inProcess).c_str(), range(throughApi).c_str(), a, b, 100.0 * (b - a) / a);
    }
    if (!delays.empty())
        std::printf("2. result -> event on the stream, %zu results: median %.3f ms, p99 %.3f ms, longest %.3f ms (goal p99 < 20 ms)\n",
                    delays.size(), Percentile(delays, 0.5), Percentile(delays, 0.99),
                    *std::max_element(delays.begin(), delays.end()));
    for (size_t i = 0; i < quiet.size() && i < loaded.size(); ++i) {
        std::printf("3. run %zu without requests: %.1f ms, efficiency %.3f, stall p99 %.2f ms, longest %.2f ms\n", i + 1,
                    quiet[i].ms, quiet[i].efficiency, quiet[i].p99, quiet[i].longest);
        std::printf("   with requests: %.1f ms, %ld GET /api/v1/bench (%.0f a second, %ld failed), efficiency %.3f, stall p99 %.2f ms, "
                    "longest %.2f ms (goals: p99 < 16 ms, efficiency >= 0.95)\n",
                    loaded[i].ms, loaded[i].requests, loaded[i].rate, loaded[i].failures, loaded[i].efficiency,
                    loaded[i].p99, loaded[i].longest);
    }
    // The status reflects whether the runs succeeded; the goals are only printed beside the
    // figures and a missed one does not change it.
    return ok ? 0 : 1;
}
