// The serial channels: a pseudo-terminal takes the link settings; a port whose adapter refuses one
// of them (1,000,000 baud, 8N2) is reported with the port and the setting and left unused, and
// the device search goes on with the other ports.
#include "platform_test_main.h"

#include <memory>
#include <set>

#include "core/bench/bench.h"
#include "core/bench/status_log.h"
#include "core/fakes.h"
#include "core/link/identify.h"
#include "platform/serial_channels.h"
#include "sim/pty.h"

namespace quilor {

namespace {

// Channels whose adapters refuse one setting on the ports named in `refusing`.
class RefusingChannels : public SerialChannels {
public:
    LinkSetting refused = LinkSetting::Baud1000000;
    std::set<QString> refusing;

protected:
    bool applySetting(QSerialPort& port, LinkSetting setting) override {
        if (setting == refused)
            for (const QString& path : refusing)
                if (path.endsWith("/" + port.portName())) return false;  // portName() drops "/dev/"
        return SerialChannels::applySetting(port, setting);
    }
};

struct Ptys {
    explicit Ptys(int n) : pairs(static_cast<size_t>(n)) {
        for (auto& p : pairs) {
            std::string error;
            ok = ok && sim::OpenPty(p, error);
        }
    }
    ~Ptys() {
        for (auto& p : pairs) sim::ClosePty(p);
    }
    std::vector<sim::PtyPair> pairs;
    bool ok = true;
};

}  // namespace

class SerialChannelsTest : public QObject {
    Q_OBJECT
private slots:
    void refusedSettingLeavesThePortClosed_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("name");
        QTest::newRow("baud") << int(LinkSetting::Baud1000000) << "1,000,000 baud";
        QTest::newRow("data bits") << int(LinkSetting::DataBits8) << "8 data bits";
        QTest::newRow("parity") << int(LinkSetting::NoParity) << "no parity";
        QTest::newRow("stop bits") << int(LinkSetting::StopBits2) << "2 stop bits";
        QTest::newRow("flow control") << int(LinkSetting::NoFlowControl) << "no flow control";
    }

    void refusedSettingLeavesThePortClosed() {
        QFETCH(int, setting);
        QFETCH(QString, name);
        Ptys ptys(1);
        if (!ptys.ok) QSKIP("pseudo-terminals are not available");
        const std::string path = ptys.pairs[0].path;

        SerialChannels plain;
        std::string error;
        QVERIFY2(plain.open(0, path, error), error.c_str());
        QVERIFY(plain.isOpen(0));
        plain.close(0);

        RefusingChannels refusing;
        refusing.refused = static_cast<LinkSetting>(setting);
        refusing.refusing.insert(QString::fromStdString(path));
        QVERIFY(!refusing.open(3, path, error));
        QVERIFY(!refusing.isOpen(3));
        const QString text = QString::fromStdString(error);
        QVERIFY2(text.startsWith(QString::fromStdString("Port " + path + " refuses ") + name),
                 qPrintable(text));
        QVERIFY2(text.endsWith("its channel is not used."), qPrintable(text));
    }

    // Through the core: the refusing port's channel is reported and stays unused; the others are
    // opened and probed.
    void searchGoesOnPastARefusingPort() {
        Ptys ptys(3);
        if (!ptys.ok) QSKIP("pseudo-terminals are not available");
        RefusingChannels ports;
        ports.refusing.insert(QString::fromStdString(ptys.pairs[1].path));
        test::RecordingOperator op;
        test::FixedClock clock;
        test::CountingRandom random;
        Bench bench(ports, op, clock, random);
        for (const auto& p : ptys.pairs) bench.PortList.push_back(p.path);
        bench.ChannelCount = 3;

        SearchDevices(bench);
        QVERIFY(ports.isOpen(0));
        QVERIFY(!ports.isOpen(1));
        QVERIFY(ports.isOpen(2));
        QCOMPARE(op.errorBoxes.size(), size_t{1});
        QVERIFY(QString::fromStdString(op.errorBoxes[0]).contains("refuses 1,000,000 baud"));
        QVERIFY(op.hasLineContaining(" C2 Port " + ptys.pairs[1].path + " refuses 1,000,000 baud"));
        ports.close(0);
        ports.close(2);
    }
};

}  // namespace quilor

QUILOR_PLATFORM_TEST_MAIN(quilor::SerialChannelsTest)

#include "serial_channels_test.moc"
