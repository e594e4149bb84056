// End-to-end harness.
#include "harness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "sim/pty.h"

namespace quilor::e2e {

// Opens the pseudo-terminal multiplexer once and closes it again, so true means only that one can
// be opened now. O_NOCTTY keeps the terminal from becoming the test runner's controlling terminal.
bool PtysAvailable() {
    const int fd = ::open("/dev/ptmx", O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Ends the simulator gently first (SIGTERM, up to 3 s), then by force, and only then reads its
// findings, so those written while it shuts down count too. Each finding not fetched with
// takeFindings() fails the current test.
SimProcess::~SimProcess() {
    // The check matters for the kill below: processId() is 0 when nothing runs, and kill(0, ...)
    // would signal the test runner's own process group.
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(3000);
    }
    collectFindings();
    for (const QString& finding : findings_) ADD_FAILURE() << "simulated unit: " << finding.toStdString();
}

void SimProcess::collectFindings() {
    errors_ += process_.readAllStandardError();
    int nl;
    // Only whole lines are decoded. An unfinished one stays in errors_ for the next call, so
    // neither the marker nor a multi-byte character is cut in two.
    while ((nl = errors_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(errors_.left(nl));
        errors_.remove(0, nl + 1);
        const QString marker = QStringLiteral("quilor200-sim: finding: ");
        if (line.startsWith(marker)) findings_ << line.mid(marker.size());
    }
}

QStringList SimProcess::takeFindings() {
    process_.waitForReadyRead(0);  // whatever the simulator has written by now
    collectFindings();
    QStringList taken;
    // The swap empties findings_, so a test that expects a finding takes it away from the
    // destructor, which would report it as a failure.
    taken.swap(findings_);
    return taken;
}

namespace {

// The program and its arguments, run as `user` through runuser when one is given.
void StartAs(QProcess& process, const QString& user, const QString& program, const QStringList& args) {
    // With a user, the child started here is runuser; the "--" ends its own options, so that
    // arguments like --units reach the program.
    if (user.isEmpty())
        process.start(program, args);
    else
        process.start("runuser", QStringList{"-u", user, "--", program} + args);
}

}  // namespace

// Returns true once the simulator has printed one "unit" line per unit, with their paths added to
// devices in printed order. An early exit or 10 s without all of them gives false.
bool SimProcess::start(int units, const QString& dir, const QStringList& extra, const QString& user) {
    QStringList args{"--units", QString::number(units), "--dir", dir};
    args += extra;
    // Standard output carries the unit lines and standard error the findings; merged, they would
    // disturb each other's parsing.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    if (!workingDirectory.isEmpty()) process_.setWorkingDirectory(workingDirectory);
    StartAs(process_, user, QUILOR_SIM_EXE, args);
    if (!process_.waitForStarted(5000)) return false;
    QDeadlineTimer deadline(10000);
    QByteArray buffer;
    while (devices.size() < units && !deadline.hasExpired()) {
        // False means either that 200 ms passed or that the process ended; only the state tells
        // which. The short wait also lets the loop look at its deadline.
        if (!process_.waitForReadyRead(200)) {
            if (process_.state() == QProcess::NotRunning) return false;
            continue;
        }
        buffer += process_.readAllStandardOutput();
        int nl;
        while ((nl = buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffer.left(nl)).trimmed();
            buffer.remove(0, nl + 1);
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            // A line "unit 2 /tmp/x" has three parts, and the third is the path that is kept;
            // lines of another shape are ignored.
            if (parts.size() == 3 && parts[0] == "unit") devices << parts[2];
        }
    }
    return devices.size() == units;
}

// Sends one command line to the simulator's standard input. The wait pushes out QProcess's buffer,
// as no event loop does it here; it does not wait for the simulator to act on the command.
void SimProcess::control(const QString& line) {
    process_.write((line + "\n").toUtf8());
    process_.waitForBytesWritten(1000);
}

namespace {

// Crc16 of the link restated: start 0, one shift per byte, constant 0x4A12.
uint16_t Crc16(const QByteArray& bytes) {
    uint16_t v = 0;
    for (char c : bytes) {
        const bool low = (v & 1) != 0;
        // The lowest bit is read before the shift drops it. For the bytes 01 00, v is 0x0001 after
        // the first and, that bit being set, 0x4A12 after the second.
        v = static_cast<uint16_t>((v >> 1) ^ static_cast<uint8_t>(c) ^ (low ? 0x4A12 : 0));
    }
    return v;
}

}  // namespace

ManualUnit::~ManualUnit() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool ManualUnit::open() {
    sim::PtyPair pty;
    std::string error;
    if (!sim::OpenPty(pty, error)) return false;
    master_ = pty.master;
    slave_ = pty.slave;  // held open, so that the program's closing never looks like a hang-up
    device_ = QString::fromStdString(pty.path);
    return true;
}

// Returns the next frame's body with the stuffing undone, or an empty array at the timeout. Bytes
// after the closing 0xC0 stay in received_ for the next call, and a frame already there is
// returned whatever the timeout.
QByteArray ManualUnit::readFrame(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // A frame: 0xC0, the body with 0xC0 as DB DC and 0xDB as DB DD, 0xC0; the 0xFF bytes
        // that follow a frame are skipped as bytes before the next one.
        const qsizetype open = received_.indexOf(char(0xC0));
        if (open >= 0) {
            const qsizetype close = received_.indexOf(char(0xC0), open + 1);
            // Without a closing 0xC0 yet, close is -1: the partial frame stays in the buffer and
            // more is read.
            if (close > open) {
                const QByteArray stuffed = received_.mid(open + 1, close - open - 1);
                received_.remove(0, close + 1);
                QByteArray body;
                for (qsizetype i = 0; i < stuffed.size(); ++i) {
                    if (stuffed[i] == char(0xDB) && i + 1 < stuffed.size()) {
                        // The increment consumes the second byte of the pair: 01 DB DC 02 becomes
                        // 01 C0 02.
                        body += stuffed[++i] == char(0xDC) ? char(0xC0) : char(0xDB);
                    } else {
                        body += stuffed[i];
                    }
                }
                // Two 0xC0 in a row enclose nothing; the pair is dropped and the buffer searched
                // again.
                if (!body.isEmpty()) return body;
                continue;
            }
        }
        if (deadline.hasExpired()) return {};
        pollfd p{master_, POLLIN, 0};
        // Waiting in slices of 20 ms brings the loop back to its deadline while the line is
        // silent.
        if (::poll(&p, 1, 20) <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n > 0) received_.append(chunk, n);
    }
}

// The reverse of readFrame: inside the frame 0xC0 is always replaced, so it can only mark an end.
// The body C0 01 goes out as C0 DB DC 01 C0 and five FF.
void ManualUnit::writeFrame(const QByteArray& body) {
    QByteArray wire(1, char(0xC0));
    for (char c : body) {
        if (c == char(0xC0))
            wire += QByteArray("\xDB\xDC", 2);
        else if (c == char(0xDB))
            wire += QByteArray("\xDB\xDD", 2);
        else
            wire += c;
    }
    wire += char(0xC0);
    wire += QByteArray(5, char(0xFF));
    qsizetype done = 0;
    while (done < wire.size()) {
        // A terminal may take only part of the bytes, so the rest is offered again from done
        // onwards.
        const ssize_t n = ::write(master_, wire.constData() + done, static_cast<size_t>(wire.size() - done));
        if (n > 0) {
            done += n;
        } else {
            // Nothing was taken: wait up to 20 ms for room instead of spinning.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 20);
        }
    }
}

void ManualUnit::answerIdentify(const QString& name) {
    // A3 A5 35, three bytes, the length (20 bytes, the name and the byte that ends it), twenty
    // bytes, the name from offset 28, then 0x00.
    const QByteArray text = name.toLatin1();
    // A name of 10 characters gives 31, sent low byte first as 1F 00. Latin-1 has one byte per
    // character, so the size is the name's length.
    const int length = 20 + static_cast<int>(text.size()) + 1;
    // The explicit size is needed: without it the array would end at the first zero byte.
    QByteArray body("\xA3\xA5\x35\x00\x00\x00", 6);
    body += char(length & 0xFF);
    body += char(length >> 8);
    body += QByteArray(20, '\0');
    body += text;
    body += '\0';
    writeFrame(body);
}

// Builds eight header bytes, the status as the only data byte, and the checksum over these nine,
// low byte first: eleven bytes before stuffing.
void ManualUnit::answerStatus(uint8_t code, uint8_t status) {
    QByteArray body(8, '\0');
    body[0] = static_cast<char>(code);
    body[6] = 1;  // the length: one data byte
    body += static_cast<char>(status);
    const uint16_t crc = Crc16(body);
    body += static_cast<char>(crc & 0xFF);
    body += static_cast<char>(crc >> 8);
    writeFrame(body);
}

// Compares the targets of the links in /proc/<pid>/fd with the terminal's path. A process that is
// gone has no entries there, which gives false.
bool ProcessHasOpen(qint64 pid, const QString& device) {
    // The simulator names its units by links to their terminals; the process holds the terminal.
    const QFileInfo info(device);
    const QString target = info.isSymLink() ? info.symLinkTarget() : device;
    const QString folder = QString("/proc/%1/fd").arg(pid);
    // QDir::System is needed because links to terminals lead to device files, which QDir otherwise
    // leaves out.
    const QStringList fds = QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(fds.begin(), fds.end(),
                       [&](const QString& fd) { return QFileInfo(folder + "/" + fd).symLinkTarget() == target; });
}

// The condition is tested before the deadline, so it runs at least once, even with a timeout of 0.
// The sleep runs no event loop: the condition must fetch its own news.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

void WritePortList(const QString& dir, const QStringList& devices) {
    QFile ini(dir + "/ConfigQlg.ini");
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(QString("[Connection]\r\nTOTDEV=%1\r\n").arg(devices.size()).toUtf8());
    // The keys count from 1: two devices give TOTDEV=2, DEV1 and DEV2.
    for (int i = 0; i < devices.size(); ++i) ini.write(QString("DEV%1=%2\r\n").arg(i + 1).arg(devices[i]).toUtf8());
}

// The channel is the place in sorted order, not in the list given: for {b, a}, b is channel 2. The
// order is that of text, so "unit10" comes before "unit2". An unknown device gives 0.
int ChannelOf(const QString& device, const QStringList& devices) {
    QStringList sorted = devices;
    std::sort(sorted.begin(), sorted.end());
    return static_cast<int>(sorted.indexOf(device)) + 1;
}

QStringList ClosingLogLines(const QString& dir) {
    const QDir log(dir + "/Log");
    const QStringList files = log.entryList({"SHX_*.log"}, QDir::Files);
    // Exactly one log is expected; none or several give an empty list, which a test can tell from
    // a log that was read.
    if (files.size() != 1) return {};
    QFile f(log.filePath(files.front()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split("\r\n");
}

bool RunResult::has(const QString& text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once.
int RunResult::count(const QString& text) const {
    int n = 0;
    for (const QString& l : lines)
        if (l.contains(text)) ++n;
    return n;
}

RunResult RunProgram(const QString& dir, const QStringList& args, int timeoutMs, const QString& user) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    StartAs(p, user, QUILOR_APP_EXE, QStringList{"--headless", "--app-dir", dir} + args);
    RunResult r;
    p.waitForStarted(5000);
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(3000);
    }
    // A crashed or killed program gives -1, which cannot be mistaken for a status of its own such
    // as 1 or 2.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAll()).split('\n');
    return r;
}

RunningProgram::~RunningProgram() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void RunningProgram::start(const QString& dir, const QStringList& args) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QUILOR_APP_EXE, QStringList{"--headless", "--app-dir", dir} + args);
    process_.waitForStarted(5000);
}

void RunningProgram::collect() {
    partial_ += process_.readAll();
    int nl;
    // Output arrives in arbitrary pieces; the unfinished end waits in partial_ until its newline
    // comes.
    while ((nl = partial_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(partial_.left(nl));
        partial_.remove(0, nl + 1);
    }
}

// Searches everything printed since the start, so a line that came before the call counts, and the
// first match is the one returned.
bool RunningProgram::waitForLine(const QString& text, int timeoutMs, QString* line) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        collect();
        for (const QString& l : lines_)
            if (l.contains(text)) {
                if (line) *line = l;
                return true;
            }
        // Tested after the search, so a line printed just before the program exits is still found.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
        process_.waitForReadyRead(100);
    }
}

QStringList RunningProgram::printed() {
    collect();
    return lines_;
}

// SIGTERM lets the program close down by itself, within 10 s. One that does not is left running
// here and killed by the destructor.
RunResult RunningProgram::stop() {
    RunResult r;
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        r.finished = process_.waitForFinished(10000);
    }
    collect();
    if (!partial_.isEmpty()) lines_ << QString::fromUtf8(partial_);
    r.exitCode = process_.exitCode();
    r.lines = lines_;
    return r;
}

RunResult RunningProgram::wait(int timeoutMs) {
    RunResult r;
    r.finished = process_.waitForFinished(timeoutMs);
    if (!r.finished) {
        process_.kill();
        process_.waitForFinished(3000);
    }
    collect();
    // Once the program is over no newline can follow, so the unfinished end counts as a line.
    if (!partial_.isEmpty()) lines_ << QString::fromUtf8(partial_);
    r.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    r.lines = lines_;
    return r;
}

void WriteIntelHex(const QString& path, uint32_t address, const std::vector<uint8_t>& data) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    auto record = [&](uint8_t type, uint16_t at, const uint8_t* bytes, size_t n) {
        QByteArray line = QByteArray(":") + QByteArray::number(static_cast<int>(n), 16).rightJustified(2, '0') +
                          QByteArray::number(at, 16).rightJustified(4, '0') +
                          QByteArray::number(type, 16).rightJustified(2, '0');
        // The sum covers length, both address bytes, type and data, modulo 256. The extended
        // address record for 0x10000 sums 02+00+00+04+00+01 = 07 and ends in F9.
        uint8_t sum = static_cast<uint8_t>(n + (at >> 8) + (at & 0xFF) + type);
        for (size_t i = 0; i < n; ++i) {
            line += QByteArray::number(bytes[i], 16).rightJustified(2, '0');
            sum = static_cast<uint8_t>(sum + bytes[i]);
        }
        line += QByteArray::number(static_cast<uint8_t>(0x100 - sum) & 0xFF, 16).rightJustified(2, '0');
        f.write(line.toUpper() + "\r\n");
    };
    // No upper half of an address has this value, so the first data record always follows an
    // extended address record, even at address 0.
    uint32_t upper = 0xFFFFFFFF;
    for (size_t i = 0; i < data.size(); i += 16) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        if ((at >> 16) != upper) {
            upper = at >> 16;
            const uint8_t ext[2] = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
            record(0x04, 0, ext, 2);
        }
        // The last record may be shorter: 20 bytes give records of 16 and 4.
        const size_t n = std::min<size_t>(16, data.size() - i);
        record(0x00, static_cast<uint16_t>(at), data.data() + i, n);
    }
    f.write(":00000001FF\r\n");
}

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    // Unsigned arithmetic wraps, so the same seed gives the same bytes on every run. Seed 0 starts
    // with x = 1, and its first byte is 0xC7.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>((x >> 16) | 1);  // never 0x00
    }
    return v;
}

// A file that cannot be opened and an empty one both give an empty vector.
std::vector<uint8_t> ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

bool MakeDrivers(const QString& dir) {
    QProcess p;
    p.start(QUILOR_MKDRIVER_EXE, {"--demo", dir});
    // The exit code counts only after the tool has finished; one that did not start or takes over
    // 10 s gives false.
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

bool MakeFirmware(const QString& dir, const QString& version) {
    QProcess p;
    p.start(QUILOR_MKFIRMWARE_EXE, {"--demo", dir, "--version", version});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

}  // namespace quilor::e2e
