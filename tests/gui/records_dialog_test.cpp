// The yield view over a records file written by the store: OK, NG and yield per unit and per job
// of the chips written (reads and checks left out), the last results newest first, "This session
// only", the CSV export, and a file that cannot be read named in the dialog.
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

#include "core/bench/interfaces.h"
#include "gui/records_dialog.h"
#include "gui_test_support.h"
#include "platform/record_store.h"
#include "platform/translations.h"

using namespace quilor;

namespace {

constexpr int64_t kMs = 1739541909000;  // 2025-02-14T14:05:09.000Z

// Builds one record with a fixed station and chip. Code and text follow `ok`, so a row cannot
// contradict itself; time, channel, unit, job and operation are what the tests vary to steer
// grouping and filtering.
ResultRecord Row(int channel, const char* unit, const char* job, const char* operation, bool ok, int64_t at) {
    ResultRecord r;
    r.timeUtcMs = at;
    r.station = "bench-9";
    r.channel = channel;
    r.unitName = unit;
    r.chip = "SH79F161";
    r.job = job;
    r.operation = operation;
    r.ok = ok;
    r.resultCode = ok ? 0 : 0x2C;
    r.resultText = ok ? "操作成功！" : "Flash Memory错误！";
    return r;
}

// Every column needs a header item, since each one is dereferenced without a check.
QStringList Headings(QTableWidget* t) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c) out << t->horizontalHeaderItem(c)->text();
    return out;
}

// A file that cannot be opened gives a marker text instead of an empty array, so that it does not
// pass for an empty export.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

// A cell without an item becomes an empty string, which keeps the list as long as the table is
// wide and every text at its column's index.
QStringList RowTexts(QTableWidget* t, int row) {
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c) cells << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return cells;
}

}  // namespace

class RecordsDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The translation installed outlives a test, and the one on Chinese headings ends with Chinese
    // in place, so the design language is put back each time.
    void cleanup() { InstallTranslations(Language::Design); }

    void yieldPerUnitAndJobAndLastResults() {
        QTemporaryDir dir;
        const QString file = dir.path() + "/results.sqlite";
        {
            // The store lives in a block of its own so that it is gone before the dialog opens the
            // same file.
            RecordStore store;
            QString message;
            QVERIFY2(store.open(file, message), qPrintable(message));
            store.resultRecorded(Row(1, "U-A", "a.hex", "auto", true, kMs));
            store.resultRecorded(Row(1, "U-A", "a.hex", "auto", false, kMs + 1000));
            store.resultRecorded(Row(2, "U-B", "a.hex", "stand-alone", true, kMs + 2000));
            store.resultRecorded(Row(2, "U-B", "b.hex", "program", true, kMs + 3000));
            store.resultRecorded(Row(2, "U-B", "b.hex", "read-main", false, kMs + 4000));  // not a chip written
        }
        // The second argument is the start of the session, 14:05:11, which is kMs + 2000: the time
        // of the third record exactly.
        RecordsDialog dialog(file, "2025-02-14T14:05:11.000Z");
        QCOMPARE(dialog.units()->rowCount(), 2);
        QCOMPARE(RowTexts(dialog.units(), 0), (QStringList{"C1 U-A", "1", "1", "50.0 %"}));
        // U-B counts its stand-alone and program records as two OK. The failed read-main is left
        // out, or the yield would be 66.7 %.
        QCOMPARE(RowTexts(dialog.units(), 1), (QStringList{"C2 U-B", "2", "0", "100.0 %"}));
        QCOMPARE(dialog.jobs()->rowCount(), 2);
        // Jobs add up across units: a.hex has one OK from each unit and one NG from U-A, 2 of 3 or
        // 66.7 %.
        QCOMPARE(RowTexts(dialog.jobs(), 0), (QStringList{"a.hex (SH79F161)", "2", "1", "66.7 %"}));
        QCOMPARE(RowTexts(dialog.jobs(), 1), (QStringList{"b.hex (SH79F161)", "1", "0", "100.0 %"}));
        // The last results do list the read, so all five records appear, the newest (kMs + 4000)
        // in row 0 and the oldest in row 4.
        QCOMPARE(dialog.last()->rowCount(), 5);
        QCOMPARE(dialog.last()->item(0, 5)->text(), QString("read-main"));
        QCOMPARE(dialog.last()->item(0, 6)->text(), QString("NG"));
        QCOMPARE(dialog.last()->item(4, 0)->text(), QString("2025-02-14T14:05:09.000Z"));

        // This session: from 14:05:11 on.
        dialog.sessionOnly()->setChecked(true);
        // The records at kMs and kMs + 1000 fall out, and with them the whole U-A row. The one at
        // kMs + 2000 stays, so the start itself belongs to the session.
        QCOMPARE(dialog.units()->rowCount(), 1);
        QCOMPARE(RowTexts(dialog.units(), 0), (QStringList{"C2 U-B", "2", "0", "100.0 %"}));
        QCOMPARE(dialog.last()->rowCount(), 3);

        QVERIFY(dialog.exportTo(dir.path() + "/session.csv"));
        QFile csv(dir.path() + "/session.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Lines end in CR LF; skipping empty parts drops the piece after the last one.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);  // the header and this session's three rows
        // The export obeys the session filter but runs oldest first, unlike the table. The 3 is
        // the number of the record in the store, not its place in this export.
        QVERIFY(lines[1].startsWith("bench-9,3,2025-02-14T14:05:11.000Z,2,U-B,"));
        QVERIFY(dialog.status()->text().contains("3 result record(s) written to"));
    }

    // Catches a yield table whose counts carry another text's words in Chinese (the OK button's
    // "确定" over the chips that passed), and a CSV export that changes with the language.
    void yieldHeadingsInChineseAndTheExportUnchanged() {
        QTemporaryDir dir;
        const QString file = dir.path() + "/results.sqlite";
        {
            RecordStore store;
            QString message;
            QVERIFY2(store.open(file, message), qPrintable(message));
            store.resultRecorded(Row(1, "U-A", "a.hex", "auto", true, kMs));
            store.resultRecorded(Row(2, "U-B", "a.hex", "auto", false, kMs + 1000));
        }
        QByteArray exported[2];
        int i = 0;
        // The design language comes first and gives the export that the Chinese one is compared
        // with. The dialog is built after the language is installed, and each pass exports to a
        // file of its own.
        for (const Language language : {Language::Design, Language::Chinese}) {
            QVERIFY(InstallTranslations(language));
            RecordsDialog dialog(file, QString());
            if (language == Language::Chinese) {
                QCOMPARE(Headings(dialog.units()), (QStringList{"编程器", "合格", "不合格", "良率"}));
                QCOMPARE(Headings(dialog.jobs()), (QStringList{"作业（芯片）", "合格", "不合格", "良率"}));
            }
            const QString csv = dir.path() + QString("/export%1.csv").arg(i);
            QVERIFY(dialog.exportTo(csv));
            exported[i++] = FileBytes(csv);
        }
        // Checks the UTF-8 byte order mark and the untranslated column names. It also rules out
        // that both exports are missing, since two equal markers from FileBytes() would pass the
        // comparison below.
        QVERIFY(exported[0].startsWith("\xEF\xBB\xBFstation,seq,time_utc,channel,"));
        QCOMPARE(exported[1], exported[0]);
    }

    void aFileThatCannotBeReadIsNamed() {
        QTemporaryDir dir;
        const QString file = dir.path() + "/results.sqlite";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 2048 bytes of one letter: the file exists and is not empty, but lacks the header of an
        // SQLite database. It is closed before the dialog reads it, so that all the bytes are on
        // disk.
        f.write(QByteArray(2048, 'z'));
        f.close();
        RecordsDialog dialog(file, QString());
        QCOMPARE(dialog.units()->rowCount(), 0);
        QVERIFY2(dialog.status()->text().contains("it is damaged"), qPrintable(dialog.status()->text()));
    }
};

QUILOR_GUI_TEST_MAIN(RecordsDialogTest)
#include "records_dialog_test.moc"
