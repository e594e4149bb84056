// The window against four simulated units on pseudo-terminals (the simulator runs in this
// process on its own thread): the start-up search, a file loaded through the load command, the
// automatic sequence pressed on the toolbar, a settings text that is not a number, and closing
// by "退出" and by the frame. Each test sets up the chip and the file it needs: every test runs
// in a process of its own, and they share only the window a process starts.
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

#include "core/bench/bench.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "gui/gauge.h"
#include "gui/grid_model.h"
#include "gui_test_support.h"
#include "sim/port_config.h"
#include "sim/simulator.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {
constexpr int kUnits = 4;
constexpr int kSearchTimeoutMs = 8000;
constexpr int kRunTimeoutMs = 30000;
}  // namespace

class BenchRunTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<sim::Simulator> sim_;
    size_t findingsSeen_ = 0;
    std::unique_ptr<TQL200SHxForm> window_;
    BoxRecorder boxes_;

    Bench& bench() { return window_->bench(); }

    // The window most tests share: started once per process, when a test first asks for it, and
    // ready once every unit has answered.
    void ensureWindow() {
        if (window_) return;
        boxes_ = {};
        window_ = startWindow(boxes_);
        QTRY_COMPARE_WITH_TIMEOUT(int(bench().FoundCount), kUnits, kSearchTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!bench().Timer2Enabled, kSearchTimeoutMs);
    }

    // A 6 KiB object file whose bytes are i * 13 + 1 (never 0x00), and its byte sum.
    QString writeObjectFile(uint32_t& sum) {
        QByteArray data(0x1800, 0);
        for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 + 1);
        sum = 0;
        for (char c : data) sum += static_cast<uint8_t>(c);
        const QString path = dir_.filePath("firmware.bin");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(data);
        return path;
    }

    // SH79F161 chosen and the object file loaded, whatever ran before in this process.
    void chooseChipAndLoad() {
        ApplyChip(bench(), 1, "SH79F161");
        uint32_t sum = 0;
        const QString path = writeObjectFile(sum);
        QVERIFY(!path.isEmpty());
        window_->loadMainFile(path);
        QVERIFY(bench().ImageLoaded);
    }

    // A window started in the program folder whose port list names the simulated units.
    std::unique_ptr<TQL200SHxForm> startWindow(BoxRecorder& boxes) {
        auto window = std::make_unique<TQL200SHxForm>();
        boxes.attach(*window);
        window->show();
        window->FormShow(dir_.path(), {});
        window->startTimers();
        return window;
    }

    int logFiles() const {
        return int(QDir(dir_.filePath("Log")).entryList({"SHX_*.log"}, QDir::Files).size());
    }
    void removeLogs() {
        for (const QString& f : QDir(dir_.filePath("Log")).entryList({"SHX_*.log"}, QDir::Files))
            QFile::remove(dir_.filePath("Log/" + f));
    }

    bool anyPortOpen(TQL200SHxForm& window) {
        for (int ch = 0; ch < kChannels; ++ch)
            if (window.host().ports().isOpen(ch)) return true;
        return false;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        std::vector<sim::UnitConfig> units(kUnits);
        for (int i = 0; i < kUnits; ++i) units[static_cast<size_t>(i)].number = i + 1;
        sim_ = std::make_unique<sim::Simulator>(units);
        std::string error;
        if (!sim_->Start(error))
            QSKIP(qPrintable("the simulator cannot open pseudo-terminals: " + QString::fromStdString(error)));
        QVERIFY2(sim::WritePortConfig(dir_.path().toStdString(), sim_->devicePaths(), error), error.c_str());
    }
    // What a real unit would refuse, or hold other than the job, fails the test that caused it.
    void cleanup() {
        if (!sim_) return;
        const auto found = sim_->Findings();
        const size_t seen = findingsSeen_;
        findingsSeen_ = found.size();
        QVERIFY2(found.size() == seen, found.size() == seen ? "" : found[seen].c_str());
    }
    void cleanupTestCase() {
        window_.reset();
        if (sim_) sim_->Stop();
    }

    void searchFindsEveryUnit() {
        ensureWindow();
        QCOMPARE(int(bench().ChannelCount), kUnits);
        for (int ch = 0; ch < kUnits; ++ch) QVERIFY(bench().ct.Connected[ch]);
        QVERIFY(window_->InfoPanel->text().startsWith("Quilor200SH"));
        for (int ch = 0; ch < 4; ++ch) QVERIFY(!window_->gauge(ch)->isHidden());
        QVERIFY(window_->gauge(4)->isHidden());
        const QString memo = window_->InfoMemo->toPlainText();
        for (int ch = 1; ch <= kUnits; ++ch) QVERIFY(memo.contains(QString("C%1 找到设备：").arg(ch)));
    }

    // The toolbar's load command with the open dialog answered: grids, status bar and EditFile.
    void loadedFileFillsGridsAndStatusBar() {
        ensureWindow();
        ApplyChip(bench(), 1, "SH79F161");
        uint32_t sum = 0;
        const QString path = writeObjectFile(sum);
        QVERIFY(!path.isEmpty());

        int shownFilter = 0;
        window_->setFileDialogHook([&](const FileRequest& request) -> std::optional<FileChoice> {
            shownFilter = request.filterIndex;
            return FileChoice{path, request.filterIndex};
        });
        QTest::mouseClick(window_->SpdBtnOpen, Qt::LeftButton);
        window_->setFileDialogHook({});
        QCOMPARE(shownFilter, 5);  // "All Hex/Binary Files" for a chip without password rows

        QCOMPARE(window_->EditFile->text(), path);
        QCOMPARE(window_->StatusPanels[2]->text(), path);
        QCOMPARE(window_->StatusPanels[0]->text(),
                 "文件校验和：0x" + QString("%1").arg(sum, 8, 16, QChar('0')).toUpper());
        QVERIFY(window_->StatusPanels[1]->text().startsWith("芯片校验和：0x"));
        ImageGridModel* model = window_->gridModel(Grid::Main);
        QCOMPARE(model->rowCount(), 0x1800 / 16);  // from 0 to the last data byte
        QCOMPARE(model->data(model->index(0, 1)).toString(), QString("01"));
        QCOMPARE(model->data(model->index(0, 2)).toString(), QString("0E"));
        QCOMPARE(model->data(model->index(1, 0)).toString(), QString("0x000010"));
        QVERIFY(window_->InfoMemo->toPlainText().contains("Object File of " + path + " is loaded."));
    }

    // "自动" on the toolbar against four units: four full blue bars and the memo lines of the chain.
    void automaticSequenceOnFourUnits() {
        ensureWindow();
        chooseChipAndLoad();
        if (QTest::currentTestFailed()) return;
        window_->InfoMemo->clear();
        QTest::mouseClick(window_->AutoSpdBtn, Qt::LeftButton);
        for (int ch = 0; ch < kUnits; ++ch) QVERIFY(bench().ct.Busy[ch]);
        QTRY_VERIFY_WITH_TIMEOUT(
            !bench().ct.Busy[0] && !bench().ct.Busy[1] && !bench().ct.Busy[2] && !bench().ct.Busy[3],
            kRunTimeoutMs);
        const QStringList memo = MemoLines(*window_);
        auto count = [&](const QString& text) {
            return int(
                std::count_if(memo.begin(), memo.end(), [&](const QString& l) { return l.contains(text); }));
        };
        for (int ch = 0; ch < kUnits; ++ch) {
            GaugeBar* g = window_->gauge(ch);
            QVERIFY2(g->isFull(),
                     qPrintable(QString("C%1 %2/%3").arg(ch + 1).arg(g->position()).arg(g->maximum())));
            QCOMPARE(g->colour(), GaugeColour::Blue);
            const QString tag = QString(" C%1 ").arg(ch + 1);
            QCOMPARE(count(tag + "Start Auto-Programming......"), 1);
            QCOMPARE(count(tag + "Do Chip blank checking......"), 1);
            QCOMPARE(count(tag + "Starting Data programming......"), 1);
            QCOMPARE(count(tag + "Do Chip data verification......"), 1);
            QCOMPARE(count(tag + "Write Chip User/Option Block data......"), 1);
        }
        QVERIFY(!window_->InfoMemo->toPlainText().contains("超时"));
    }

    // A settings text that is not a number shows the error and starts no channel.
    void settingTextThatIsNotANumberStartsNothing() {
        ensureWindow();
        chooseChipAndLoad();
        if (QTest::currentTestFailed()) return;
        boxes_.boxes.clear();
        window_->CheckBoxSN->setChecked(true);
        window_->SNEdit->clear();
        QTest::keyClicks(window_->SNEdit, "0xZZ");
        QCOMPARE(QString::fromStdString(bench().settings.SNEdit), QString("0xZZ"));
        const auto states = bench().ct.ChannelState;
        const auto sent = window_->host().ports().bytesSent;
        const int lines = window_->InfoMemo->blockCount();
        QTest::mouseClick(window_->SpdBtnProg, Qt::LeftButton);
        QVERIFY(boxes_.has(BoxKind::Error, "0xZZ"));
        for (int ch = 0; ch < kChannels; ++ch) {
            QVERIFY(!bench().ct.Busy[ch]);
            QCOMPARE(bench().ct.ChannelState[ch], states[ch]);
        }
        // Not one byte went to a unit, so no reply can start anything later.
        QCOMPARE(window_->host().ports().bytesSent, sent);
        QVERIFY(!window_->InfoMemo->toPlainText().section('\n', lines).contains("Starting Data programming"));
        window_->SNEdit->clear();
        QTest::keyClicks(window_->SNEdit, "0x00000000");
        window_->CheckBoxSN->setChecked(false);
    }

    // "退出" closes every port and writes the closing log once.
    void exitButtonClosesPortsAndLogsOnce() {
        window_.reset();  // a shared window would hold the units' ports
        removeLogs();
        BoxRecorder boxes;
        auto window = startWindow(boxes);
        QTRY_COMPARE_WITH_TIMEOUT(int(window->bench().FoundCount), kUnits, kSearchTimeoutMs);
        QVERIFY(anyPortOpen(*window));
        QTest::mouseClick(window->SpdBtnExit, Qt::LeftButton);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!anyPortOpen(*window));
        QCOMPARE(logFiles(), 1);
        // Nothing writes it a second time: not another close, not the end of the window.
        removeLogs();
        window->close();
        window.reset();
        QCOMPARE(logFiles(), 0);
    }

    void frameCloseClosesPortsAndLogsOnce() {
        window_.reset();
        removeLogs();
        BoxRecorder boxes;
        auto window = startWindow(boxes);
        QTRY_COMPARE_WITH_TIMEOUT(int(window->bench().FoundCount), kUnits, kSearchTimeoutMs);
        QVERIFY(anyPortOpen(*window));
        QVERIFY(window->close());  // as the frame's close button does
        QVERIFY(!anyPortOpen(*window));
        QCOMPARE(logFiles(), 1);
        removeLogs();
        window.reset();
        QCOMPARE(logFiles(), 0);
    }
};

QUILOR_GUI_TEST_MAIN(BenchRunTest)
#include "bench_run_test.moc"
