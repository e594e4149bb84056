// A unit's adapter pulled in mid-program: the program's real serial channels against four
// simulated units in this process. Only that channel ends, at once, red and saying why; the other
// three program to the end; the closing log keeps the line; once the adapter is back behind the
// same port name, a search finds all four units again.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "core/app/dispatch.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "core/link/identify.h"
#include "platform/bench_host.h"
#include "platform_test_main.h"
#include "sim/port_config.h"
#include "sim/simulator.h"

using namespace quilor;

namespace {

constexpr int kUnits = 4;
constexpr int kPulled = 1;  // channel C2, unit 2
// Each reply of the simulated units comes this late (an adapter's latency timer), so that a
// 64 KiB program (16 blocks) takes the others several hundred milliseconds after the pull.
constexpr sim::SimTime kReplyLatencyUs = 40000;

class MemoOperator : public Operator {
public:
    void memoLineAdded(const std::string& line) override { memo << QString::fromStdString(line); }
    void memoCleared() override { memo.clear(); }
    void gaugeChanged(int) override {}
    void infoBox(const std::string& text) override { boxes << QString::fromStdString(text); }
    void errorBox(const std::string& text) override { boxes << QString::fromStdString(text); }
    bool askYesAbort(const std::string&) override { return false; }
    bool askOkAbort(const std::string&) override { return false; }
    void statusPanel(int, const std::string&) override {}
    void infoPanel(const std::string&) override {}
    void viewChanged(View) override {}
    void closeRequested() override {}
    int count(const QString& part) const {
        int n = 0;
        for (const QString& line : memo)
            if (line.contains(part)) ++n;
        return n;
    }
    QStringList memo;
    QStringList boxes;
};

}  // namespace

class UnplugTest : public QObject {
    Q_OBJECT

private slots:
    void pulledAdapterEndsOnlyItsChannelAndIsFoundAgain() {
        QTemporaryDir dir;
        std::vector<sim::UnitConfig> units(kUnits);
        for (int i = 0; i < kUnits; ++i) {
            units[size_t(i)].number = i + 1;
            units[size_t(i)].latencyUs = kReplyLatencyUs;
        }
        sim::Simulator sim(units);
        sim.SetPortLinkDir(dir.filePath("ports").toStdString());
        std::string error;
        if (!sim.Start(error))
            QSKIP(qPrintable("pseudo-terminals cannot be opened: " + QString::fromStdString(error)));
        QVERIFY2(sim::WritePortConfig(dir.path().toStdString(), sim.devicePaths(), error), error.c_str());

        MemoOperator op;
        BenchHost host(op);
        Bench& bench = host.bench();
        host.setAppDir(dir.path());
        host.startUp({});
        host.startTimers();
        QTRY_COMPARE_WITH_TIMEOUT(int(bench.FoundCount), kUnits, 10000);
        op.boxes.clear();  // the start-up's box about the missing firmware file

        ApplyChip(bench, *FindSeriesOfChip("SH79F64"), "SH79F64");
        for (size_t i = 0; i < 65536; ++i) bench.img.MainBuffer[i] = uint8_t((i * 131 + 7) | 1);
        ComputeActualDataSize(bench);
        ComputeMainChecksums(bench, 0, bench.img.ActualDataSize - 1);
        bench.ImageLoaded = true;
        SpdBtnProgClick(bench);
        for (int ch = 0; ch < kUnits; ++ch) QVERIFY(bench.ct.Busy[ch]);

        // Pull unit 2 once it is well into its blocks; the others are as far along.
        QTRY_VERIFY_WITH_TIMEOUT(bench.ct.BlockDone[kPulled] >= 8, 10000);
        for (int ch = 0; ch < kUnits; ++ch) QVERIFY2(bench.ct.Busy[ch], "every unit is still programming");
        sim.Post({sim::ControlCommand::Kind::Unplug, kPulled + 1});
        QTRY_VERIFY_WITH_TIMEOUT(!bench.ct.Busy[kPulled], 5000);
        const QString lost =
            QString("C2 Port %1 lost").arg(QString::fromStdString(sim.devicePaths()[kPulled]));
        QCOMPARE(op.count(lost), 1);
        QCOMPARE(bench.gauges[kPulled].colour, GaugeColour::Red);
        QVERIFY(!bench.ct.Connected[kPulled]);

        // The others program to the end.
        QTRY_VERIFY_WITH_TIMEOUT(!bench.ct.Busy[0] && !bench.ct.Busy[2] && !bench.ct.Busy[3], 20000);
        for (int ch : {0, 2, 3}) QCOMPARE(bench.gauges[ch].colour, GaugeColour::Blue);
        QCOMPARE(op.count("命令执行操作超时"), 0);  // the pulled channel did not wait for its time-out

        // Back behind the same link: the operator's search finds all four.
        sim.Post({sim::ControlCommand::Kind::Plug, kPulled + 1});
        QTRY_VERIFY_WITH_TIMEOUT(sim.IsOpen(kPulled + 1), 5000);
        BitBtnFindDevClick(bench);
        QTRY_COMPARE_WITH_TIMEOUT(int(bench.FoundCount), kUnits, 10000);
        QCOMPARE(op.count("C2 找到设备"), 2);
        QVERIFY2(op.boxes.isEmpty(), qPrintable(op.boxes.join('\n')));

        host.shutDown();
        const QStringList logs = QDir(dir.filePath("Log")).entryList({"SHX_*.log"}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(dir.filePath("Log/" + logs[0]));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(log.readAll()).contains(lost), "the closing log keeps the line");
        sim.Stop();
        const auto found = sim.Findings();
        QVERIFY2(found.empty(), found.empty() ? "" : found.front().c_str());
    }
};

QUILOR_PLATFORM_TEST_MAIN(UnplugTest)
#include "unplug_test.moc"
