// The four grid models over the images: each passes QAbstractItemModelTester before and after
// its image is shown, and shows exactly the core's cell texts, header included.
#include <QAbstractItemModelTester>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "gui/grid_model.h"
#include "gui_test_support.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

// One hit of a catalogue search: the series and name are what ApplyChip takes, the descriptor is
// what the tests compute their expected row counts from.
struct NamedChip {
    uint8_t series = 0;
    std::string name;
    ChipDescriptor d;
};

// The first listed chip that satisfies `accept`.
template <typename Accept>
NamedChip FindChip(Accept accept) {
    // Series are tried in ascending order and names in list order, so an unchanged catalogue
    // always gives the same chip.
    for (uint8_t s = 0; s < kSeriesCount; ++s)
        for (const std::string& name : ChipNamesOfSeries(s)) {
            const ChipDescriptor d = LookupChip(s, name);
            if (accept(d)) return {s, name, d};
        }
    // The empty name is the mark of "no match"; series 0 cannot be, because it is a real series.
    return {};
}

}  // namespace

// Each test gets a window of its own from init(), so image buffers, chip and views set by one test
// never reach the next. Only the folder and the box recorder are shared.
class GridModelsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<TQL200SHxForm> window_;
    // The hook set by attach() keeps a pointer to this recorder, so cleanup() destroys the window
    // while the recorder still exists.
    BoxRecorder boxes_;

    Bench& bench() { return window_->bench(); }

    // Every cell of sampled rows and the header equal the core's texts.
    void compareWithCore(Grid grid) {
        ImageGridModel* model = window_->gridModel(grid);
        QCOMPARE(model->columnCount(), 18);
        // The core counts the header as row 0 and the model does not: model row r is core row r +
        // 1, and the model has one row fewer.
        QCOMPARE(model->rowCount(), GridRowCount(bench(), grid) - 1);
        for (int c = 0; c < 18; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(),
                     QString::fromStdString(GridCellText(bench(), grid, 0, c)));
        const int rows = model->rowCount();
        // First, second, middle and last row, which keeps the check short even for 65,536 rows.
        // With no rows the list is 0, 1, 0, -1 and every entry is skipped.
        for (int r : {0, 1, rows / 2, rows - 1}) {
            if (r < 0 || r >= rows) continue;
            for (int c = 0; c < 18; ++c)
                QCOMPARE(model->data(model->index(r, c)).toString(),
                         QString::fromStdString(GridCellText(bench(), grid, r + 1, c)));
        }
    }

    void loadPattern(qint64 size) {
        QByteArray data(size, 0);
        // i * 7 alone would repeat every 256 bytes; i / 251 shifts it, so rows 256 bytes apart
        // differ. Byte 0 is 0x00, byte 256 is 1792 + 1 = 0x701, stored as 0x01.
        for (qint64 i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        const QString path = dir_.filePath("pattern.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        // Closing flushes the buffered bytes, so the load below reads the whole file.
        f.close();
        window_->loadMainFile(path);
    }

private slots:
    // startTimers() is not called: these tests work on the images alone and need no unit.
    void init() {
        QVERIFY(dir_.isValid());
        window_ = std::make_unique<TQL200SHxForm>();
        boxes_.attach(*window_);
        window_->FormShow(dir_.path(), {});
    }
    void cleanup() { window_.reset(); }

    void everyModelPassesTheTesterFromStartUp() {
        for (Grid grid : {Grid::Main, Grid::Eep, Grid::Customer, Grid::Read}) {
            QAbstractItemModelTester tester(window_->gridModel(grid),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            // Without rows compareWithCore() skips its cell samples, so this pass covers the
            // column count, the row count and the header.
            QCOMPARE(window_->gridModel(grid)->rowCount(), 0);
            compareWithCore(grid);
        }
    }

    // Header of columns 1..16 is "  0" .. "  F"; columns 0 and 17 empty.
    void headerRowShowsTheSixteenDigits() {
        ImageGridModel* model = window_->gridModel(Grid::Main);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("  0"));
        // Column c stands for digit c - 1, because column 0 is taken by the address: column 11 is
        // digit 10, "A".
        QCOMPARE(model->headerData(11, Qt::Horizontal).toString(), QString("  A"));
        QCOMPARE(model->headerData(16, Qt::Horizontal).toString(), QString("  F"));
        QCOMPARE(model->headerData(17, Qt::Horizontal).toString(), QString());
    }

    void mainAndEepModelsFollowALoadedImage() {
        // The conditions pick a chip whose main view is expected to be the program memory and
        // nothing else, which the row count romSize / 16 below depends on.
        const NamedChip chip = FindChip([](const ChipDescriptor& d) {
            return !d.isArm && !d.isOtp && d.eepSize > 0 && !d.customerAtEndOfFlash() && !d.eepAfterRom();
        });
        QVERIFY(!chip.name.empty());
        ApplyChip(bench(), chip.series, chip.name);
        ImageGridModel* model = window_->gridModel(Grid::Main);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester eepTester(window_->gridModel(Grid::Eep),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spy and both testers have to exist before the load, or they would miss the reset it
        // causes.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        loadPattern(chip.d.romSize);
        QVERIFY(resets.count() >= 1);
        QCOMPARE(model->rowCount(), static_cast<int>(chip.d.romSize / 16));
        // Row 1 shows main bytes 0x10..0x1F of the pattern, labelled with their offset.
        QCOMPARE(model->data(model->index(1, 0)).toString(), QString("0x000010"));
        // Column 1 of row 1 is byte 16: 16 * 7 = 112 = 0x70, and the i / 251 term of the pattern
        // is still 0 there.
        QCOMPARE(model->data(model->index(1, 1)).toString(),
                 QString("%1").arg((16 * 7) & 0xFF, 2, 16, QChar('0')).toUpper());
        compareWithCore(Grid::Main);
        compareWithCore(Grid::Eep);
        // The file holds main bytes only; the EEP grid gets its length from the chip, 16 bytes to
        // a row.
        QCOMPARE(window_->gridModel(Grid::Eep)->rowCount(), static_cast<int>(chip.d.eepSize / 16));
    }

    // A 1 MiB view is 65,536 rows that the view scrolls to the end of.
    void aMebibyteViewIsVirtualRows() {
        auto& main = bench().img.MainBuffer;
        // The XOR with the next higher byte makes each 256-byte page differ from its neighbour:
        // byte 0x000 is 0x00, byte 0x100 is 0x01.
        for (size_t i = 0; i < 0x100000; ++i) main[i] = static_cast<uint8_t>(i ^ (i >> 8));
        // The end address is inclusive: 0 to 0xFFFFF is 0x100000 bytes, or 65,536 rows, the last
        // one starting at 0xFFFF0.
        ShowMainView(bench(), 0, 0xFFFFF);
        ImageGridModel* model = window_->gridModel(Grid::Main);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 65536);
        QCOMPARE(model->data(model->index(65535, 0)).toString(), QString("0x0FFFF0"));
        compareWithCore(Grid::Main);
        QTableView* view = window_->gridView(Grid::Main);
        view->scrollToBottom();
        // rowAt() takes a height within the viewport and gives -1 where no row lies, so this also
        // proves that the rows reach the bottom edge.
        QCOMPARE(view->rowAt(view->viewport()->height() - 1), 65535);
    }

    void customerModelShowsTheArmLayout() {
        const NamedChip chip = FindChip([](const ChipDescriptor& d) { return d.isArm; });
        QVERIFY(!chip.name.empty());
        ApplyChip(bench(), chip.series, chip.name);  // a missing flash driver is only a message
        ShowCustomerView(bench());
        ImageGridModel* model = window_->gridModel(Grid::Customer);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 4 + 1 + 64);  // option rows, separator, 1 KiB customer block
        // Four option-block rows, then the separator row of "----" in every column.
        for (int c = 0; c < 18; ++c) QCOMPARE(model->data(model->index(4, c)).toString(), QString("----"));
        // Of the 69 rows this samples 0, 1, 34 and 68, which is why the separator in row 4 has its
        // own check above.
        compareWithCore(Grid::Customer);
    }

    void readModelFollowsTheReadBack() {
        ImageGridModel* model = window_->gridModel(Grid::Read);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (size_t i = 0; i < 0x2000; ++i) bench().img.ReadBuffer[i] = static_cast<uint8_t>(i);
        // The last address read, not a length: 0x1FFF means 0x2000 bytes and 512 rows. It is set
        // first because ShowReadView() is given no range.
        bench().img.TargetEndAddress = 0x1FFF;
        ShowReadView(bench());
        QCOMPARE(model->rowCount(), 512);
        QCOMPARE(model->data(model->index(511, 0)).toString(), QString("0x001FF0"));
        // The text column keeps one character per byte, even for the control codes 0x00 to 0x0F of
        // row 0.
        QCOMPARE(model->data(model->index(0, 17)).toString().size(), 16);
        compareWithCore(Grid::Read);
    }

    // Navy for the main and read grids, green for the EEP and customer grids.
    void gridTextColours() {
        const QColor navy(0, 0, 128), green(0, 128, 0);
        // An invalid index has no colour. The views are therefore filled before colour() asks for
        // a cell; in an empty model it would get a default brush, which is black.
        QCOMPARE(window_->gridModel(Grid::Main)->data(QModelIndex(), Qt::ForegroundRole), QVariant());
        bench().img.TargetEndAddress = 0xFF;
        ShowReadView(bench());
        ShowMainView(bench(), 0, 0xFF);
        auto colour = [&](Grid g) {
            return window_->gridModel(g)
                ->data(window_->gridModel(g)->index(0, 1), Qt::ForegroundRole)
                .value<QBrush>()
                .color();
        };
        QCOMPARE(colour(Grid::Main), navy);
        QCOMPARE(colour(Grid::Read), navy);
        // Unlike the load test, this one looks at a single cell per grid, so the position of the
        // EEP and customer areas does not matter.
        const NamedChip chip = FindChip([](const ChipDescriptor& d) { return !d.isArm && d.eepSize > 0; });
        ApplyChip(bench(), chip.series, chip.name);
        ShowEepView(bench());
        ShowCustomerView(bench());
        QCOMPARE(colour(Grid::Eep), green);
        QCOMPARE(colour(Grid::Customer), green);
    }
};

QUILOR_GUI_TEST_MAIN(GridModelsTest)
#include "grid_models_test.moc"
