// "Result Records": the yield per unit and per job (OK, NG, yield %), the last results, and the
// CSV export, read from the bench's records file.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace quilor {

class RecordsDialog : public QDialog {
    Q_OBJECT
public:
    /// `file` is the records file; `sessionStart` the stored-time text of the program's start,
    /// for "This session only" (whose stand-alone totals are the memo's OK/NG line).
    RecordsDialog(const QString& file, const QString& sessionStart, QWidget* parent = nullptr);
    /// Reads the file again.
    void refresh();
    /// Writes the shown period's rows to `csvPath`; false with the message shown in the dialog.
    bool exportTo(const QString& csvPath);

    QTableWidget* units() const { return units_; }
    QTableWidget* jobs() const { return jobs_; }
    QTableWidget* last() const { return last_; }
    QCheckBox* sessionOnly() const { return sessionOnly_; }
    QLabel* status() const { return status_; }

private:
    QString since() const;
    void exportClicked();

    QString file_;
    QString sessionStart_;
    QTableWidget* units_;
    QTableWidget* jobs_;
    QTableWidget* last_;
    QCheckBox* sessionOnly_;
    QLabel* status_;
};

}  // namespace quilor
