// A week of production in fast-forward: ten units working alone send the status reports of their
// cycles (22 a cycle: interface, blank check, erase, 16 main-flash blocks, verification, option
// block, completion; one cycle in fifty fails) straight into the program's bench, one cycle per
// pass of the event loop, with the result records on (results.sqlite, one transaction a result)
// and the periodic log every 2000 results, in the console's bench (`BenchHost`) or in the main
// window (offscreen). No wire and no simulator: the reports come as fast as the program takes
// them, so a day of a busy bench passes in minutes. Every 20,000 results it prints resident
// memory, host CPU time per result (the thread that drives the core, and the whole process), the
// memo's lines in memory and the logs on disk against the text of the memo lines written; at the
// end, the periodic saves on the driving thread (the first and the last ten) and, in the window,
// the event-loop stalls as bench_window_stalls measures them (a 5 ms precise timer).
//
// The yield mode fills a records file with ROWS stand-alone rows (ten units, a week of times) and
// times the yield view on it (the records dialog in the window build), and an export --since of
// the last day.
//
// Usage: bench_shift_soak week [results] [console|window] [records-off] [prefill=ROWS]
//        (defaults 2,000,000 and console; prefill: the records file holds ROWS rows of the week
//        before, to measure a result's cost at the end of a week)
//        bench_shift_soak yield [rows]                         (default 2,000,000)
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#ifdef QUILOR_BENCH_WINDOW
#include <QApplication>

#include "gui/main_window.h"
#include "gui/records_dialog.h"
#endif

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/bench/bench.h"
#include "core/bench/session_log.h"
#include "core/bench/status_log.h"
#include "platform/bench_host.h"
#include "platform/record_store.h"

namespace {

constexpr int kUnits = 10;
constexpr int kStretch = 20000;  // results between two printed rows
constexpr int kProbePeriodMs = 5;

double Seconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib * 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// Bytes of every log on disk: the periodic logs in the program folder and the session and closing
// logs in its Log folder.
double LogBytes(const QString& dir, int* periodicFiles = nullptr) {
    double total = 0;
    const QFileInfoList periodic = QDir(dir).entryInfoList({"SHx_*.log"}, QDir::Files);
    for (const QFileInfo& f : periodic) total += static_cast<double>(f.size());
    for (const QFileInfo& f : QDir(dir + "/Log").entryInfoList(QDir::Files)) total += static_cast<double>(f.size());
    if (periodicFiles) *periodicFiles = static_cast<int>(periodic.size());
    return total;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[i];
}

// One status report into the channel's packet buffer, handled as the receive path does.
void Report(quilor::Bench& bench, int ch, uint8_t stage, uint8_t result, uint16_t progress, uint16_t total) {
    std::array<uint8_t, 8> b{0xFD,
                             stage,
                             result,
                             static_cast<uint8_t>(progress),
                             static_cast<uint8_t>(progress >> 8),
                             static_cast<uint8_t>(total),
                             static_cast<uint8_t>(total >> 8),
                             0};
    uint8_t sum = 0;
    for (int i = 0; i < 7; ++i) sum = static_cast<uint8_t>(sum + b[i]);
    b[7] = static_cast<uint8_t>(0x100 - sum);
    std::copy(b.begin(), b.end(), bench.ct.PacketBuffer[ch].begin());
    quilor::HandleStatusReport(bench, ch);
}

void Cycle(quilor::Bench& bench, int ch, bool ok) {
    Report(bench, ch, 0x10, 0, 0, 0);
    Report(bench, ch, 0x20, 0, 0, 0);
    Report(bench, ch, 0x30, 0, 0, 0);
    for (uint16_t block = 0; block < 16; ++block) Report(bench, ch, 0x40, 0, block, 16);
    Report(bench, ch, 0x70, 0, 0, 16);
    Report(bench, ch, 0xA0, 0, 0, 0);
    Report(bench, ch, 0xF0, ok ? 6 : 0x31, 16, 16);
}

template <typename Done>
bool RunUntil(Done done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(20);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
    check.start();
    return done() || loop.exec() == 0;
}

struct Stretch {
    int results;
    double wall, cpuThread, cpuProcess, rss;
};

bool FillRecords(const QString& file, int rows, qint64 end);

int RunWeek(int results, bool window, bool records, int prefill) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    if (prefill > 0) {
        QElapsedTimer fill;
        fill.start();
        if (!FillRecords(folder + "/results.sqlite", prefill, QDateTime::currentMSecsSinceEpoch() - 3600 * 1000))
            return 1;
        std::printf("records file filled beforehand with %d rows (a week of them) in %.1f s\n", prefill,
                    fill.elapsed() / 1000.0);
    }
    quilor::bench::SilentOperator op(false);
    std::unique_ptr<quilor::BenchHost> host;
#ifdef QUILOR_BENCH_WINDOW
    std::unique_ptr<quilor::TQL200SHxForm> form;
#endif
    quilor::Bench* benchPtr = nullptr;
    if (window) {
#ifdef QUILOR_BENCH_WINDOW
        form = std::make_unique<quilor::TQL200SHxForm>();
        form->boxHook = [](quilor::BoxKind, const QString& text) {
            std::fprintf(stderr, "box: %s\n", qPrintable(text));
            return true;
        };
        form->show();
        form->FormShow(folder, {});
        if (records) form->host().startRecords("week", quilor::ServerSettings{});
        form->startTimers();
        benchPtr = &form->bench();
#else
        std::fprintf(stderr, "this build has no window\n");
        return 2;
#endif
    } else {
        host = std::make_unique<quilor::BenchHost>(op);
        host->setAppDir(folder);
        host->startUp({});
        if (records) host->startRecords("week", quilor::ServerSettings{});
        host->startTimers();
        benchPtr = &host->bench();
    }
    quilor::Bench& bench = *benchPtr;
    // The start-up's search finds no port (no port list): the units' reports come from here.
    RunUntil([&] { return !bench.Timer2Enabled; }, 15000);

    std::printf("week in fast-forward, %s: %d stand-alone results from %d units, periodic log every 2000, "
                "records %s\n",
                window ? "window (offscreen)" : "console", results, kUnits, records ? "on" : "off");
    std::printf("%9s %8s %10s %10s %9s %10s %9s %10s\n", "results", "wall s", "thread us", "process us", "RSS MiB",
                "memo lines", "logs MiB", "logs/text");
    std::fflush(stdout);

    // The periodic saves on the driving thread: the handling of the report that started one.
    std::vector<double> saveMs;
    // The event loop's stalls: a precise timer's ticks beyond their period.
    std::vector<double> stalls;
    QElapsedTimer probeClock;
    qint64 lastTick = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(kProbePeriodMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = probeClock.nsecsElapsed();
        if (lastTick >= 0) stalls.push_back(std::max(0.0, static_cast<double>(now - lastTick) / 1e6 - kProbePeriodMs));
        lastTick = now;
    });

    std::vector<Stretch> rows;
    auto counted = [&] { return bench.TotalOk + bench.TotalNg; };
    QElapsedTimer wall;
    auto mark = [&] {
        rows.push_back({counted(), wall.elapsed() / 1000.0, Seconds(CLOCK_THREAD_CPUTIME_ID),
                        Seconds(CLOCK_PROCESS_CPUTIME_ID), ResidentBytes()});
        const Stretch& now = rows.back();
        const Stretch& before = rows.size() > 1 ? rows[rows.size() - 2] : now;
        const int n = std::max(1, now.results - before.results);
        const double text = static_cast<double>(quilor::SessionLogEnd(bench));
        const double logs = LogBytes(folder);
        std::printf("%9d %8.1f %10.1f %10.1f %9.1f %10zu %9.1f %10.2f\n", now.results, now.wall,
                    (now.cpuThread - before.cpuThread) * 1e6 / n, (now.cpuProcess - before.cpuProcess) * 1e6 / n,
                    MiB(now.rss), bench.InfoMemo.size(), MiB(logs), text > 0 ? logs / text : 0.0);
        std::fflush(stdout);
    };

    int next = 0;  // the next cycle: unit next % 10
    QTimer feed;
    feed.setInterval(0);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (counted() >= results) {
            feed.stop();
            return;
        }
        const int ch = next % kUnits;
        const bool ok = (next / kUnits) % 50 != 49;
        ++next;
        const bool busy = bench.sessionLog.periodicBusy;
        QElapsedTimer t;
        t.start();
        Cycle(bench, ch, ok);
        if (!busy && bench.sessionLog.periodicBusy) saveMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (counted() % kStretch == 0) mark();
    });

    wall.start();
    mark();
    probeClock.start();
    probe.start();
    feed.start();
    RunUntil([&] { return !feed.isActive(); }, 24 * 3600 * 1000);
    probe.stop();
    RunUntil([&] { return !bench.sessionLog.periodicBusy; }, 60000);

    const double text = static_cast<double>(quilor::SessionLogEnd(bench));
    int periodicFiles = 0;
    const double logsBefore = LogBytes(folder, &periodicFiles);
    const double wal = static_cast<double>(QFileInfo(folder + "/results.sqlite-wal").size());
    const double recordsBytes = static_cast<double>(QFileInfo(folder + "/results.sqlite").size());

    // The closing log: the session log put in place (nothing copied when nothing was cleared).
    QElapsedTimer closing;
    closing.start();
#ifdef QUILOR_BENCH_WINDOW
    if (form) form->close();
#endif
    if (host) host->shutDown();
    const double closingMs = static_cast<double>(closing.nsecsElapsed()) / 1e6;
    const double logsAfter = LogBytes(folder);

    std::printf("\n%d results in %.1f s wall\n", counted(), wall.elapsed() / 1000.0);
    const auto at = [&](int n) {
        for (const Stretch& s : rows)
            if (s.results >= n) return s;
        return rows.back();
    };
    const Stretch first = at(kStretch);
    const Stretch last = rows.back();
    const Stretch beforeLast = rows.size() >= 2 ? rows[rows.size() - 2] : rows.front();
    std::printf("resident memory: %.1f MiB at %d results, %.1f MiB at the end: grew %.1f MiB (goal: < 5 MiB)\n",
                MiB(first.rss), first.results, MiB(last.rss), MiB(last.rss - first.rss));
    auto perResult = [](const Stretch& a, const Stretch& b, double Stretch::*cpu) {
        return (b.*cpu - a.*cpu) * 1e6 / std::max(1, b.results - a.results);
    };
    std::printf("host CPU a result, driving thread: %.1f us over the first %d, %.1f us over the last %d "
                "(%+.0f %%; goal within 20 %%)\n",
                perResult(rows.front(), first, &Stretch::cpuThread), first.results,
                perResult(beforeLast, last, &Stretch::cpuThread), last.results - beforeLast.results,
                100.0 * (perResult(beforeLast, last, &Stretch::cpuThread) /
                             perResult(rows.front(), first, &Stretch::cpuThread) -
                         1.0));
    std::printf("host CPU a result, whole process: %.1f us over the first %d, %.1f us over the last\n",
                perResult(rows.front(), first, &Stretch::cpuProcess), first.results,
                perResult(beforeLast, last, &Stretch::cpuProcess));
    if (!saveMs.empty()) {
        const size_t k = std::min<size_t>(10, saveMs.size());
        const double startMax = *std::max_element(saveMs.begin(), saveMs.begin() + static_cast<std::ptrdiff_t>(k));
        const double endMax = *std::max_element(saveMs.end() - static_cast<std::ptrdiff_t>(k), saveMs.end());
        std::printf("periodic saves on the driving thread: %zu, longest of the first ten %.1f ms, of the last ten "
                    "%.1f ms, median %.1f ms (goal: < 20 ms)\n",
                    saveMs.size(), startMax, endMax, Percentile(saveMs, 0.5));
    }
    std::printf("periodic log files on disk: %d\n", periodicFiles);
    std::printf("memo text written %.1f MiB; logs on disk %.1f MiB before the closing (%.2f times), %.1f MiB "
                "after it (%.2f times; goal <= 3)\n",
                MiB(text), MiB(logsBefore), logsBefore / text, MiB(logsAfter), logsAfter / text);
    std::printf("closing (closing log, ports, records): %.1f ms\n", closingMs);
    std::printf("records file %.1f MiB, its write-ahead log %.1f MiB\n", MiB(recordsBytes), MiB(wal));
    if (window)
        std::printf("event-loop stalls beyond the %d ms period: p99 %.2f ms, median %.2f ms, longest %.2f ms over %zu "
                    "ticks (goal: p99 < 16 ms)\n",
                    kProbePeriodMs, Percentile(stalls, 0.99), Percentile(stalls, 0.5),
                    stalls.empty() ? 0.0 : *std::max_element(stalls.begin(), stalls.end()), stalls.size());
    return 0;
}

// Fills the records file `file` (made as the program makes it) with `rows` stand-alone rows of ten
// units and two jobs, their times spread over the week before `end`; the trigger keeps the tallies.
bool FillRecords(const QString& file, int rows, qint64 end) {
    {
        quilor::RecordStore store;
        QString message;
        if (!store.open(file, message)) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            return false;
        }
    }
    const qint64 start = end - 7LL * 24 * 3600 * 1000;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(file);
        if (!db.open()) return false;
        QSqlQuery q(db);
        q.exec("PRAGMA synchronous=OFF");
        q.exec("BEGIN");
        // The rows made by SQLite itself: a million a few seconds apart would take minutes bound one by one.
        const QString insert =
            QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                    " INSERT INTO results (station, seq, time_utc, channel, unit_name, unit_version, chip, job,"
                    " chip_crc16, chip_acc16, chip_checksum32, serial, operation, result_code, result_text, ok,"
                    " duration_ms) SELECT 'week', i + 1,"
                    " strftime('%Y-%m-%dT%H:%M:%fZ', (%2 + %3 * i / %1) / 1000.0, 'unixepoch'), i % 10 + 1,"
                    " 'Quilor200SH V2.10 #' || (i % 10 + 1), 'V2.10', 'SH79F161',"
                    " CASE WHEN i < %1 / 2 THEN 'motor.hex' ELSE 'motor-b.hex' END, 4660, 22136, 305419896, NULL,"
                    " 'stand-alone', CASE WHEN (i / 10) % 50 = 49 THEN 49 ELSE 6 END,"
                    " CASE WHEN (i / 10) % 50 = 49 THEN 'Failed : Error=0x31!' ELSE 'Successed !' END,"
                    " CASE WHEN (i / 10) % 50 = 49 THEN 0 ELSE 1 END, 2300 FROM n")
                .arg(rows)
                .arg(start)
                .arg(end - start);
        if (!q.exec(insert)) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return false;
        }
        q.exec("COMMIT");
        q.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QSqlDatabase::removeDatabase("fill");
    return true;
}

// A records file of `rows` stand-alone rows over a week (ten units, two jobs), as the program
// would have left it, then the yield view and an export of the last day on it.
int RunYield(int rows) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/results.sqlite";
    const qint64 end = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC).toMSecsSinceEpoch();
    QElapsedTimer fill;
    fill.start();
    if (!FillRecords(file, rows, end)) return 1;
    std::printf("records file: %d rows, %.1f MiB, filled in %.1f s\n", rows,
                MiB(static_cast<double>(QFileInfo(file).size())), fill.elapsed() / 1000.0);

    const QString sessionStart =
        QDateTime::fromMSecsSinceEpoch(end - 5LL * 3600 * 1000 + 1234, Qt::UTC).toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
    for (const auto& [what, since] :
         {std::pair<const char*, QString>{"every row", QString()}, {"this session only", sessionStart}}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<quilor::YieldLine> units, jobs;
            std::vector<quilor::RecordRow> last;
            QString message;
            QElapsedTimer t;
            t.start();
            const bool ok = quilor::ReadYield(file, since, units, jobs, last, 50, message);
            int total = 0;
            for (const auto& u : units) total += u.ok + u.ng;
            std::printf("yield (%s), round %d: %.1f ms, %s, %zu units, %zu jobs, %d results counted\n", what,
                        round + 1, static_cast<double>(t.nsecsElapsed()) / 1e6, ok ? "read" : qPrintable(message),
                        units.size(), jobs.size(), total);
        }
    }
#ifdef QUILOR_BENCH_WINDOW
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        quilor::RecordsDialog dialog(file, sessionStart);
        std::printf("the records dialog made and filled (every row), round %d: %.1f ms (goal: < 200 ms)\n", round + 1,
                    static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
#endif
    const QString since = QDateTime::fromMSecsSinceEpoch(end - 24LL * 3600 * 1000, Qt::UTC).toString(Qt::ISODate);
    QElapsedTimer t;
    t.start();
    const int status = quilor::ExportRecords(file, dir.path() + "/day.csv", since);
    std::printf("export --since %s: status %d, %.1f ms\n", qPrintable(since), status,
                static_cast<double>(t.nsecsElapsed()) / 1e6);
    return 0;
}

}  // namespace

int RunWeekBench(int argc, char** argv) {
    const bool yield = std::strcmp(argv[1], "yield") == 0;
    const bool window = argc > 3 && std::strcmp(argv[3], "window") == 0;
    bool records = true;
    int prefill = 0;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "records-off") == 0) records = false;
        if (std::strncmp(argv[i], "prefill=", 8) == 0) prefill = std::atoi(argv[i] + 8);
    }
    const int count = argc > 2 ? std::max(kStretch, std::atoi(argv[2])) : 2000000;
#ifdef QUILOR_BENCH_WINDOW
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return yield ? RunYield(count) : RunWeek(count / kStretch * kStretch, window, records, prefill);
}
