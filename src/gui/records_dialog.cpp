// The yield view.
#include "gui/records_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/record_store.h"

namespace quilor {

namespace {

// Shows what a records file holds as two yield tables and a list of the latest results, and
// exports the same period as CSV. The constructor builds the widgets, wires the buttons and ends
// with refresh(), which reads the file through ReadYield and rewrites the three tables. Both
// refresh() and exportTo() take their period from since(), so the CSV follows the check box as the
// tables do. The status label carries the outcome of the last read or export, including the
// message of a failed one.
constexpr int kLastResults = 50;

QTableWidget* MakeTable(const QStringList& headers, const QString& name) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The row must already exist, so callers set the row count first. setItem hands the new item to
// the table, which deletes the one it replaces.
void SetRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Column 0 is a label and stays left-aligned, while the counts after it line up on the
        // right. The results list is exempt by its object name, so renaming "LastResults" in the
        // constructor would change its alignment.
        if (c > 0 && t->objectName() != "LastResults") item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, c, item);
    }
}

// Setting the row count first drops surplus rows of an earlier, longer read; an empty list leaves
// just the headers. A yield of 87.5 is shown as "87.5 %", and 100 as "100.0 %".
void FillYield(QTableWidget* t, const std::vector<YieldLine>& lines) {
    t->setRowCount(static_cast<int>(lines.size()));
    int row = 0;
    for (const YieldLine& y : lines)
        SetRow(t, row++, {y.key, QString::number(y.ok), QString::number(y.ng),
                          QString::number(y.yieldPercent(), 'f', 1) + " %"});
    t->resizeColumnsToContents();
}

}  // namespace

RecordsDialog::RecordsDialog(const QString& file, const QString& sessionStart, QWidget* parent)
    : QDialog(parent), file_(file), sessionStart_(sessionStart) {
    setObjectName("RecordsDialog");
    setWindowTitle(tr("Result Records"));
    // The counts of chips that passed and failed: words of their own, not the OK button's.
    const QStringList yieldHeaders{"", tr("OK", "yield table: chips that passed"),
                                   tr("NG", "yield table: chips that failed"), tr("Yield")};
    QStringList unitHeaders = yieldHeaders, jobHeaders = yieldHeaders;
    unitHeaders[0] = tr("Unit");
    jobHeaders[0] = tr("Job (chip)");
    units_ = MakeTable(unitHeaders, "UnitYield");
    jobs_ = MakeTable(jobHeaders, "JobYield");
    last_ = MakeTable({tr("Time (UTC)"), tr("Ch"), tr("Unit"), tr("Job"), tr("Serial"), tr("Operation"), tr("Result"), tr("Text")},
                      "LastResults");
    // since() reads this box, so it must exist before the first refresh(). It starts unchecked, so
    // the dialog opens without the session limit.
    sessionOnly_ = new QCheckBox(tr("This session only"));
    sessionOnly_->setObjectName("SessionOnly");
    status_ = new QLabel;
    status_->setObjectName("RecordsStatus");
    status_->setWordWrap(true);

    auto* unitBox = new QGroupBox(tr("Yield per unit"));
    (new QVBoxLayout(unitBox))->addWidget(units_);
    auto* jobBox = new QGroupBox(tr("Yield per job"));
    (new QVBoxLayout(jobBox))->addWidget(jobs_);
    auto* yields = new QHBoxLayout;
    yields->addWidget(unitBox);
    yields->addWidget(jobBox);
    // The caption takes its number from the constant that refresh() passes as the row limit, so
    // the two cannot disagree.
    auto* lastBox = new QGroupBox(tr("Last %1 results").arg(kLastResults));
    (new QVBoxLayout(lastBox))->addWidget(last_);

    auto* refreshButton = new QPushButton(tr("Refresh"));
    refreshButton->setObjectName("RefreshRecords");
    auto* exportButton = new QPushButton(tr("Export CSV..."));
    exportButton->setObjectName("ExportRecords");
    auto* close = new QPushButton(tr("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sessionOnly_);
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(yields, 2);
    layout->addWidget(lastBox, 3);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(820, 560);

    connect(refreshButton, &QPushButton::clicked, this, &RecordsDialog::refresh);
    connect(sessionOnly_, &QCheckBox::toggled, this, &RecordsDialog::refresh);
    connect(exportButton, &QPushButton::clicked, this, &RecordsDialog::exportClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // This comes last because refresh() writes to the tables and the status label and reads the
    // check box.
    refresh();
}

QString RecordsDialog::since() const { return sessionOnly_->isChecked() ? sessionStart_ : QString(); }

void RecordsDialog::refresh() {
    std::vector<YieldLine> units, jobs;
    std::vector<RecordRow> last;
    QString message;
    if (!ReadYield(file_, since(), units, jobs, last, kLastResults, message)) {
        // Whatever a failed read left in the lists is dropped, so the tables go empty instead of
        // showing partial counts beside the error.
        units.clear();
        jobs.clear();
        last.clear();
        status_->setText(message + ".");
    } else {
        status_->setText(tr("Records file: %1  (yield counts automatic runs, program commands and the "
                            "units' own reports)").arg(file_));
    }
    FillYield(units_, units);
    FillYield(jobs_, jobs);
    // Columns of RecordColumns(): time 2, channel 3, unit 4, job 7, serial 11, operation 12, result 15, text 14.
    last_->setRowCount(static_cast<int>(last.size()));
    // The cells follow the order of the headers given to MakeTable, not the order of the columns,
    // which is why 15 comes before 14. A row needs at least 16 cells.
    int row = 0;
    for (const RecordRow& r : last)
        SetRow(last_, row++, {r[2], r[3], r[4], r[7], r[11], r[12], r[15], r[14]});
    last_->resizeColumnsToContents();
}

// The export reads the file again instead of copying the tables, so the limit of kLastResults is
// not passed on to it. The tables stay as they are.
bool RecordsDialog::exportTo(const QString& csvPath) {
    qint64 count = 0;
    QString message;
    if (!ExportRecordsCsv(file_, since(), csvPath, count, message)) {
        status_->setText(message + ".");
        return false;
    }
    // The path is filled in last, so a "%1" inside a file name is not taken for a place marker.
    status_->setText(tr("%1 result record(s) written to %2.").arg(count).arg(csvPath));
    return true;
}

void RecordsDialog::exportClicked() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Result Records"), QString(), tr("CSV files (*.csv)"));
    // A cancelled file dialog gives an empty path and leaves the status as it was. The result of
    // exportTo() can be ignored here, because it has already shown success or failure.
    if (!path.isEmpty()) exportTo(path);
}

}  // namespace quilor
