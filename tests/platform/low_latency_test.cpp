// Low latency on open: the serial driver's flag and an FTDI adapter's latency timer, asked for
// through fake controls over a fake sysfs tree (no adapter needed); the one memo line where it
// cannot be had; pseudo-terminals left alone.
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/low_latency.h"
#include "platform/serial_channels.h"
#include "platform_test_main.h"

using namespace quilor;

namespace {

// The kernel's controls over a sysfs tree in a folder, with the ioctl faked and writes refusable
// (the tests may run as root, who may write any file).
class FakeControls : public SystemLatencyControls {
public:
    explicit FakeControls(const std::string& root) : SystemLatencyControls(root) {}
    bool serialFlags(int fd, int& out, int& error) override {
        fds.push_back(fd);
        if (!hasFlags) {
            error = ENOTTY;
            return false;
        }
        out = flags;
        return true;
    }
    bool setSerialFlags(int fd, int value, int& error) override {
        setCalls.push_back(value);
        if (refuseFlag) {
            error = EPERM;
            return false;
        }
        flags = value;
        return true;
    }
    bool writeFile(const std::string& path, const std::string& text, int& error) override {
        writes.push_back(path + "=" + text);
        if (refuseTimer) {
            error = EACCES;
            return false;
        }
        return SystemLatencyControls::writeFile(path, text, error);
    }
    bool hasFlags = true;
    int flags = 0;
    bool refuseFlag = false;
    bool refuseTimer = false;
    std::vector<int> fds;
    std::vector<int> setCalls;
    std::vector<std::string> writes;
};

// An adapter as the system shows it: /dev/<tty>, a by-path link to it and, for an FTDI adapter,
// the latency timer of its tty in sysfs. Returns the by-path name.
std::string MakeAdapter(const std::string& root, const std::string& tty, int timerMs) {
    namespace fs = std::filesystem;
    fs::create_directories(root + "/dev/serial/by-path");
    std::ofstream(root + "/dev/" + tty).put('\n');
    const std::string byPath = root + "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.2:1.0-port0";
    fs::create_symlink("../../" + tty, byPath);
    if (timerMs >= 0) {
        fs::create_directories(root + "/sys/class/tty/" + tty + "/device");
        std::ofstream(root + "/sys/class/tty/" + tty + "/device/latency_timer") << timerMs << "\n";
    }
    return byPath;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

struct Pty {
    int master = -1;
    std::string path;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        path = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
};

}  // namespace

class LowLatencyTest : public QObject {
    Q_OBJECT

private slots:
    void request_data() {
        QTest::addColumn<int>("timer");  // -1: the adapter has no latency timer
        QTest::addColumn<bool>("hasFlags");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("refuseFlag");
        QTest::addColumn<bool>("refuseTimer");
        QTest::addColumn<int>("timerAfter");
        QTest::addColumn<int>("flagSets");
        QTest::addColumn<QString>("advice");  // a part of the memo line; empty: no line
        QTest::newRow("FTDI, both granted") << 16 << true << 0 << false << false << 1 << 1 << "";
        QTest::newRow("FTDI, timer already 1 ms") << 1 << true << 0x2000 << false << false << 1 << 0 << "";
        QTest::newRow("FTDI, flag refused, timer granted")
            << 16 << true << 0 << true << false << 1 << 1 << "";
        QTest::newRow("FTDI, timer not writable")
            << 16 << true << 0 << false << true << 16 << 1 << "latency timer stays at 16 ms";
        QTest::newRow("no timer, flag granted") << -1 << true << 0 << false << false << -1 << 1 << "";
        QTest::newRow("no timer, flag refused")
            << -1 << true << 0 << true << false << -1 << 1 << "refuses the low-latency flag";
        QTest::newRow("pseudo-terminal") << -1 << false << 0 << false << false << -1 << 0 << "";
    }

    void request() {
        QFETCH(int, timer);
        QFETCH(bool, hasFlags);
        QFETCH(int, flags);
        QFETCH(bool, refuseFlag);
        QFETCH(bool, refuseTimer);
        QFETCH(int, timerAfter);
        QFETCH(int, flagSets);
        QFETCH(QString, advice);
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        const std::string port = MakeAdapter(root, "ttyUSB0", timer);
        FakeControls fake(root + "/sys");
        fake.hasFlags = hasFlags;
        fake.flags = flags;
        fake.refuseFlag = refuseFlag;
        fake.refuseTimer = refuseTimer;

        const LowLatencyResult r = RequestLowLatency(7, port, fake);

        QCOMPARE(int(fake.setCalls.size()), flagSets);
        for (int value : fake.setCalls) QCOMPARE(value, flags | 0x2000);
        QCOMPARE(r.flagSet, hasFlags && !refuseFlag);
        const std::string timerFile = root + "/sys/class/tty/ttyUSB0/device/latency_timer";
        if (timer < 0) {
            QVERIFY(!r.timerMs);
            QVERIFY(fake.writes.empty());
        } else {
            QCOMPARE(r.timerMs.value_or(-1), timerAfter);
            QCOMPARE(ReadText(timerFile), std::to_string(timerAfter));
            QCOMPARE(fake.writes.empty(), timer == 1);  // a timer at 1 ms is not written again
        }
        const QString line = QString::fromStdString(r.advice);
        if (advice.isEmpty()) {
            QVERIFY2(line.isEmpty(), qPrintable(line));
            return;
        }
        QVERIFY2(line.contains(advice), qPrintable(line));
        QVERIFY2(line.contains(QString::fromStdString(port)), qPrintable(line));
        QVERIFY2(line.contains("udev rule"), qPrintable(line));
        if (timer >= 0)
            QVERIFY2(line.contains(QString::fromStdString("echo 1 | sudo tee " + timerFile)),
                     qPrintable(line));
        else
            QVERIFY2(line.contains("setserial /dev/ttyUSB0 low_latency"), qPrintable(line));
    }

    // Each open asks on the port's own descriptor; a refusal is said once for the whole bench.
    void openAsksOnEveryPortAndSaysTheRefusalOnce() {
        Pty first;
        Pty second;
        if (first.path.empty() || second.path.empty()) QSKIP("pseudo-terminals cannot be opened here");
        QTemporaryDir dir;
        FakeControls fake(dir.path().toStdString());
        fake.refuseFlag = true;
        SerialChannels channels;
        channels.setLatencyControls(fake);
        QStringList notices;
        channels.onNotice = [&](const std::string& line) { notices << QString::fromStdString(line); };

        std::string error;
        QVERIFY2(channels.open(0, first.path, error), error.c_str());
        QVERIFY2(channels.open(1, second.path, error), error.c_str());
        QVERIFY2(channels.open(0, first.path, error), error.c_str());  // a second search
        QCOMPARE(int(fake.setCalls.size()), 3);
        QCOMPARE(int(fake.fds.size()), 3);
        QCOMPARE(QString(ttyname(fake.fds[1])), QString::fromStdString(second.path));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(QString::fromStdString(first.path)), qPrintable(notices[0]));
        QVERIFY(!channels.lowLatency(1).flagSet);
    }

    // With the kernel's own controls a pseudo-terminal has no flags and no timer: nothing is said.
    void pseudoTerminalIsUsedAsItIsSilently() {
        Pty pty;
        if (pty.path.empty()) QSKIP("pseudo-terminals cannot be opened here");
        SerialChannels channels;
        QStringList notices;
        channels.onNotice = [&](const std::string& line) { notices << QString::fromStdString(line); };
        std::string error;
        QVERIFY2(channels.open(0, pty.path, error), error.c_str());
        QVERIFY(!channels.lowLatency(0).hasFlags);
        QVERIFY(!channels.lowLatency(0).timerMs);
        QVERIFY(notices.isEmpty());
    }
};

QUILOR_PLATFORM_TEST_MAIN(LowLatencyTest)
#include "low_latency_test.moc"
