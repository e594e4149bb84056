// End-to-end harness.
#include "harness.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace quilor::e2e {

bool PtysAvailable() {
    const int fd = ::open("/dev/ptmx", O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

SimProcess::~SimProcess() {
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(3000);
    }
}

bool SimProcess::start(int units, const QString& dir, const QStringList& extra) {
    QStringList args{"--units", QString::number(units), "--dir", dir};
    args += extra;
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QUILOR_SIM_EXE, args);
    if (!process_.waitForStarted(5000)) return false;
    QDeadlineTimer deadline(10000);
    QByteArray buffer;
    while (devices.size() < units && !deadline.hasExpired()) {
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
            if (parts.size() == 3 && parts[0] == "unit") devices << parts[2];
        }
    }
    return devices.size() == units;
}

void SimProcess::control(const QString& line) {
    process_.write((line + "\n").toUtf8());
    process_.waitForBytesWritten(1000);
}

bool RunResult::has(const QString& text) const { return count(text) > 0; }

int RunResult::count(const QString& text) const {
    int n = 0;
    for (const QString& l : lines)
        if (l.contains(text)) ++n;
    return n;
}

RunResult RunProgram(const QString& dir, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QUILOR_APP_EXE, QStringList{"--headless", "--app-dir", dir} + args);
    RunResult r;
    p.waitForStarted(5000);
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(3000);
    }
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
    while ((nl = partial_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(partial_.left(nl));
        partial_.remove(0, nl + 1);
    }
}

bool RunningProgram::waitForLine(const QString& text, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        collect();
        for (const QString& l : lines_)
            if (l.contains(text)) return true;
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
        process_.waitForReadyRead(100);
    }
}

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
        uint8_t sum = static_cast<uint8_t>(n + (at >> 8) + (at & 0xFF) + type);
        for (size_t i = 0; i < n; ++i) {
            line += QByteArray::number(bytes[i], 16).rightJustified(2, '0');
            sum = static_cast<uint8_t>(sum + bytes[i]);
        }
        line += QByteArray::number(static_cast<uint8_t>(0x100 - sum) & 0xFF, 16).rightJustified(2, '0');
        f.write(line.toUpper() + "\r\n");
    };
    uint32_t upper = 0xFFFFFFFF;
    for (size_t i = 0; i < data.size(); i += 16) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        if ((at >> 16) != upper) {
            upper = at >> 16;
            const uint8_t ext[2] = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
            record(0x04, 0, ext, 2);
        }
        const size_t n = std::min<size_t>(16, data.size() - i);
        record(0x00, static_cast<uint16_t>(at), data.data() + i, n);
    }
    f.write(":00000001FF\r\n");
}

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>((x >> 16) | 1);  // never 0x00
    }
    return v;
}

std::vector<uint8_t> ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

bool MakeDrivers(const QString& dir) {
    QProcess p;
    p.start(QUILOR_MKDRIVER_EXE, {"--demo", dir});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

bool MakeFirmware(const QString& dir, const QString& version) {
    QProcess p;
    p.start(QUILOR_MKFIRMWARE_EXE, {"--demo", dir, "--version", version});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

}  // namespace quilor::e2e
