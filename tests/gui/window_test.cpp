// The main window without units: its fixed client area, chip selection through the dialog for
// every chip class (what is shown and hidden), the gauge layout by channel count, and the small
// dialogs (option refusal, address range, fill-data wizard, log settings).
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

#include "core/bench/bench.h"
#include "core/bench/status_log.h"
#include "core/chips/catalogue.h"
#include "gui/chip_select_dialog.h"
#include "gui/fill_data_dialog.h"
#include "gui/gauge.h"
#include "gui/grid_model.h"
#include "gui/log_config_dialog.h"
#include "gui_test_support.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

// Runs `step` inside the next modal dialog once it is shown (gives up after about two seconds).
void WhenModal(std::function<void(QWidget*)> step, int triesLeft = 200) {
    // The timer fires inside the event loop that the modal dialog runs, so a test has to call
    // WhenModal before the click or trigger that opens the dialog; that click or trigger does not
    // return until the dialog closes. With the default count, the first look after 10 ms and up to
    // 200 more make about 2 s.
    QTimer::singleShot(10, [step, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // When the tries run out, `step` is dropped without a failure here. A test notices
            // through the effects `step` should have had, or through a flag such as `ran` in
            // chooseChip.
            if (triesLeft > 0) WhenModal(step, triesLeft - 1);
            return;
        }
        // No timer is armed again after this, so `step` runs once per WhenModal call. It also has
        // to close the dialog, by OK or Cancel, so that the blocked opening call can return.
        step(modal);
    });
}

// The match is on the whole text and is case-sensitive; the first equal row wins.
int RowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    // Passed on to setCurrentRow, -1 selects no row, so a series or chip missing from a list leads
    // to a failed comparison in the caller.
    return -1;
}

// isHidden() asks for the widget's own state. isVisible() would also be false for a control that
// is meant to be shown but lies on a tab page that is not in front.
bool Shown(const QWidget* w) {
    return !w->isHidden();
}

// Clicks a check box or radio button on its indicator (a click beyond its text misses it).
void ClickBox(QAbstractButton* button) {
    // For a button 20 pixels high the click lands at (5, 10), over the indicator at the left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

}  // namespace

// A test gets its folder from init(), opens the window itself with start(), works on it through
// real clicks and keys, and then compares the widgets with the core state behind bench().
// cleanup() takes both away again, so nothing carries over from one test or data row to the next.
class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;  // a fresh program folder for every test
    // Null until start() runs. The window is not made in init() because the port list, which
    // differs between tests, has to be in the folder before the window reads it.
    std::unique_ptr<TQL200SHxForm> window_;
    // Collects the window's message boxes, so tests can check their kind and text without having
    // to close them.
    BoxRecorder boxes_;

    // Needs start() first, as it goes through window_; the reference is good until cleanup()
    // destroys the window.
    Bench& bench() { return window_->bench(); }

    // The order matters: the recorder is emptied and attached, and the port list written, before
    // FormShow, because FormShow already raises boxes and sets the channel count from that list.
    void start(const QStringList& ports = {}) {
        window_ = std::make_unique<TQL200SHxForm>();
        boxes_ = {};
        boxes_.attach(*window_);
        WritePortList(dir_->path(), ports);
        window_->show();
        window_->FormShow(dir_->path(), {});
    }

    // Picks a series and a chip in the selection dialog and presses OK.
    void chooseChip(const QString& series, const QString& chip) {
        // The window keeps this form between uses, so the pointer can be taken before the dialog
        // opens and compared with the modal widget that appears.
        TCHipSelectForm* dialog = window_->chipSelectForm();
        bool ran = false;
        // Capturing by reference works here because the click on DevButton below does not return
        // before the dialog has closed, so `ran`, `series` and `chip` are still alive when the
        // step runs.
        WhenModal([&](QWidget* modal) {
            ran = modal == dialog;
            // The series comes first because the chip list shows the chips of the selected series;
            // the chip's row is looked up after that list has changed.
            dialog->ListBoxSeries->setCurrentRow(RowOf(dialog->ListBoxSeries, series));
            dialog->ListBoxChips->setCurrentRow(RowOf(dialog->ListBoxChips, chip));
            QCOMPARE(dialog->EditSelChip->text(), chip);
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(window_->DevButton, Qt::LeftButton);
        // Fails when no modal dialog appeared in time, and also when the one that appeared was not
        // the chip selection form.
        QVERIFY(ran);
        QCOMPARE(window_->MCUNameEdit->text(), chip);
    }

    // Every control chip selection decides stands as the core's chip-view state says.
    void compareWithChipView() {
        // The comparison is between window and core, so it would also pass if both held the same
        // wrong value. The fixed expectations for each `kind` in
        // chipSelectionShowsWhatTheChipViewSays cover that side.
        const ChipViewState& v = bench().chipView;
        TQL200SHxForm& w = *window_;
        QCOMPARE(w.MCUNameEdit->text(), QString::fromStdString(v.MCUNameEdit));
        QCOMPARE(w.LabelInfo->text(), QString::fromStdString(v.LabelInfo));
        QCOMPARE(w.BitBtnOption->isEnabled(), v.BitBtnOptionEnabled);
        QCOMPARE(w.SpdBtnSecurity->isEnabled(), v.SpdBtnSecurityEnabled);
        QCOMPARE(Shown(w.SpdBtnSecurity), v.SpdBtnSecurityVisible);
        QCOMPARE(Shown(w.ChkBoxRstHI), v.ChkBoxRstHIVisible);
        // Menu actions report their own visibility whether or not their menu is open, so they are
        // asked directly and not through Shown().
        QCOMPARE(w.ReadChipInfoBlk1->isVisible(), v.ReadChipInfoBlkVisible);
        QCOMPARE(w.ReadCustomerBlock1->isVisible(), v.ReadCustomerBlockVisible);
        QCOMPARE(w.ReadPasswordRowLines1->isVisible(), v.ReadPasswordRowLinesVisible);
        QCOMPARE(w.ReadOptionBytes1->isVisible(), v.ReadOptionBytesVisible);
        QCOMPARE(w.ReadAddressmemory1->isVisible(), v.ReadAddressMemoryVisible);
        // isTabVisible tells whether the tab is offered, not whether it is in front. Hidden tabs
        // keep their index, so the fixed numbers here and below hold for each chip class.
        QCOMPARE(w.PageControl1->isTabVisible(2), v.TabSheetPSWVisible);
        QCOMPARE(Shown(w.ChkBoxErsCP), v.ChkBoxErsCPVisible);
        QCOMPARE(Shown(w.ChkBoxErsCuB), v.ChkBoxErsCuBVisible);
        QCOMPARE(w.ComBoxPIF->isEnabled(), v.ComBoxPIFEnabled);
        // Both sides are booleans: when the flag is false, a text other than "SWD" passes,
        // whatever it is.
        QCOMPARE(w.ComBoxPIF->currentText() == "SWD", v.ComBoxPIFShowsSwd);
        // One flag governs the option field and its label, so they have to appear and disappear
        // together.
        QCOMPARE(Shown(w.EditOption), v.OptionTextVisible);
        QCOMPARE(Shown(w.LabelOPB), v.OptionTextVisible);
        QCOMPARE(w.EditOption->maxLength(), v.EditOptionMaxLength);
        QCOMPARE(Shown(w.SpdBtnErase), v.EraseVisible);
        QCOMPARE(w.EraseChip1->isVisible(), v.EraseVisible);
        QCOMPARE(Shown(w.ComBoxOTPC), v.OtpBlockConfigVisible);
        QCOMPARE(Shown(w.LabelOTPC), v.OtpBlockConfigVisible);
        QCOMPARE(Shown(w.EditCodCH), v.EditCodCHVisible);
        QCOMPARE(Shown(w.EditOpNum), v.EditOpNumVisible);
        QCOMPARE(Shown(w.LabelOpNum), v.EditOpNumVisible);
        QCOMPARE(Shown(w.ChkBoxSpd), v.ChkBoxSpdVisible);
        QCOMPARE(Shown(w.ChkBoxReEnt), v.ChkBoxReEntVisible);
        QCOMPARE(Shown(w.CheckBoxEep), v.CheckBoxEepVisible);
        QCOMPARE(w.CheckBoxEep->isEnabled(), v.CheckBoxEepEnabled);
        QCOMPARE(w.ViewPageCtrl->isTabVisible(3), v.CustomerPageVisible);
        QCOMPARE(w.ViewPageCtrl->isTabVisible(2), v.EepPageVisible);
        // The three EEPROM menu entries share one flag; they are enabled or disabled, while the
        // EEPROM page above is shown or hidden.
        QCOMPARE(w.ReadEepData1->isEnabled(), v.EepMenusEnabled);
        QCOMPARE(w.LoadEEPData1->isEnabled(), v.EepMenusEnabled);
        QCOMPARE(w.SaveEEPDatatoFile1->isEnabled(), v.EepMenusEnabled);
        // The settings the chip's class sets.
        QCOMPARE(w.SpinEditTCK->value(), bench().settings.SpinEditTCK);
        QCOMPARE(w.SpinEditPow->value(), bench().settings.SpinEditPow);
        // The range is checked as well as the value because a spin box clamps what it is given: a
        // range left from the previous chip could silently change the new chip's value.
        QCOMPARE(w.SpinEditPow->minimum(), bench().limits.SpinEditPowMin);
        QCOMPARE(w.SpinEditPow->maximum(), bench().limits.SpinEditPowMax);
        QCOMPARE(w.ChkBoxRstHI->isChecked(), bench().settings.ChkBoxRstHI);
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so the rows of a
    // data-driven test do not share a folder either.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() {
        // The window goes first because it works in the folder, where for example its session log
        // is written; the folder is deleted after it.
        window_.reset();
        dir_.reset();
    }

    // This is the state before a chip is selected; chip selection changes several of these
    // controls afterwards.
    void fixedClientAreaAndCaptions() {
        start();
        TQL200SHxForm& w = *window_;
        QCOMPARE(w.centralWidget()->width(), 916);
        // The status bar lies outside the central widget, so the fixed height of 599 is the sum of
        // the two.
        QCOMPARE(w.centralWidget()->height() + w.statusBar()->height(), 599);
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.windowTitle(), QString("Quilor200SH Flash Programmer for SHxx Chips"));
        // "远程加密" is offered, all four items with it.
        QVERIFY(w.RemoteMenu->menuAction()->isVisible());
        for (QAction* a : {w.EncryptDownLoad, w.ProgramSetup, w.CreatEnCrypFile, w.LoadEcfFile})
            QVERIFY(a->isVisible() && a->isEnabled());
        // The prompt is the field's real text, not a placeholder, so text() returns it until a
        // chip name takes its place.
        QCOMPARE(w.MCUNameEdit->text(), QString("请选择目标MCU的型号..."));
        QVERIFY(!w.BitBtnOption->isEnabled());
        QCOMPARE(w.InfoPanel->text(), QString("Device = ??????"));
        QCOMPARE(w.StatusPanels[0]->width(), 160);
        QCOMPARE(w.StatusPanels[1]->width(), 160);
        QCOMPARE(w.StatusPanels[2]->width(), 500);
        QCOMPARE(w.PageControl1->currentIndex(), 1);  // "烧写器参数设置"
        QVERIFY(!w.ViewPageCtrl->isTabVisible(2));    // "EEP Data" until a chip with EEPROM
        QVERIFY(MemoLines(w).first().contains("Hello Quilor200SH User!-----"));
        // The program folder is fresh and holds no firmware file; the start reports this in a box
        // that names the file.
        QVERIFY(boxes_.has(BoxKind::Info, "QLorSHX.FWR"));
    }

    void settingsControlsStartAtTheirDefaults() {
        start();
        TQL200SHxForm& w = *window_;
        QCOMPARE(w.SpinEditNum->minimum(), 0);
        QCOMPARE(w.SpinEditNum->maximum(), 999999999);
        QCOMPARE(w.SpinEditNum->singleStep(), 100);
        // The default lies on the step grid: 300 + 7 * 30 = 510, and 40 steps lead from the
        // minimum to the maximum of 1500.
        QCOMPARE(w.SpinEditIn->value(), 510);
        QCOMPARE(w.SpinEditIn->minimum(), 300);
        QCOMPARE(w.SpinEditIn->maximum(), 1500);
        QCOMPARE(w.SpinEditIn->singleStep(), 30);
        QCOMPARE(w.SpinEditOut->maximum(), 2000);
        QCOMPARE(w.SpinEditTCK->maximum(), 250);
        // Chip selection replaces this value: 15 for the SH77P row and 5 for the ARM row of the
        // chip test.
        QCOMPARE(w.SpinEditTCK->value(), 10);
        QCOMPARE(w.SNEdit->text(), QString("0x00000000"));
        // Ten characters hold "0x" and eight hex digits, the form of the default; GainEdit's four
        // hold "0x" and two.
        QCOMPARE(w.SNEdit->maxLength(), 10);
        QCOMPARE(w.GainEdit->text(), QString("0x01"));
        QCOMPARE(w.GainEdit->maxLength(), 4);
        QCOMPARE(w.CustIDEdit->maxLength(), 10);
        QCOMPARE(w.EditOpNum->text(), QString("0x00CF"));
        QVERIFY(!w.SNEdit->isEnabled());
        QVERIFY(!w.SpinEditIn->isEnabled());
        QCOMPARE(w.ComoBoxPTM->currentText(), QString("10us"));
        QCOMPARE(w.voltItems->checkedId(), 1);  // "5.0V"
        QCOMPARE(w.ComBoxPIF->currentText(), QString("JTAG"));
        // A control change reaches the settings, and its handler runs.
        ClickBox(w.CheckBoxSN);
        QVERIFY(bench().settings.CheckBoxSN);
        // The field was disabled at the start, so its being enabled shows that the check box's
        // handler ran and not just that the setting was stored.
        QVERIFY(w.SNEdit->isEnabled());
        // Setting the value from code emits the same change signal as an edit by hand, so this
        // takes the path to the settings that a user's change takes.
        w.SpinEditNum->setValue(300);
        QCOMPARE(bench().settings.SpinEditNum, 300);
        // The setting stores the index of the entry, not its text.
        w.ComoBoxPTM->setCurrentIndex(4);
        QCOMPARE(bench().settings.ComoBoxPTM, 4);
    }

    // `kind` picks the branch of fixed expectations in the test. A new row needs one of the
    // existing kinds or a branch of its own; otherwise it gets the general checks alone.
    void chipSelectionShowsWhatTheChipViewSays_data() {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("kind");
        QTest::newRow("8051") << "SH79F16xx"
                              << "SH79F161"
                              << "8051";
        QTest::newRow("8051 with EEPROM") << "SH79F16xx"
                                          << "SH79F1611"
                                          << "8051eep";
        QTest::newRow("SH77P") << "SH77Pxxxx"
                               << "SH77P1651"
                               << "sh77p";
        // The chip is the first one the catalogue lists for the series. The series text and the
        // index 6 have to mean the same series, or chooseChip will not find the name in the list.
        QTest::newRow("SH69P") << "SH69Pxxx" << QString::fromStdString(ChipNamesOfSeries(6).front())
                               << "sh69p";
        QTest::newRow("ARM") << "SH3xF2xxx" << QString::fromStdString(ChipNamesOfSeries(8).front()) << "arm";
    }
    void chipSelectionShowsWhatTheChipViewSays() {
        QFETCH(QString, series);
        QFETCH(QString, chip);
        QFETCH(QString, kind);
        start();
        chooseChip(series, chip);
        compareWithChipView();
        TQL200SHxForm& w = *window_;
        QVERIFY(w.BitBtnOption->isEnabled());
        // Just the end of the line is compared, so whatever precedes the message does not matter.
        QVERIFY(HasLineEndingWith(w, " Chip of " + chip + " is Selected."));
        if (kind == "8051") {
            QVERIFY(Shown(w.SpdBtnErase));
            QVERIFY(w.PageControl1->isTabVisible(2));  // "安全码设置" for SH79F161
            // The counterpart of the EEPROM row: this chip has no EEPROM page, while SH79F1611 of
            // the same series shows it.
            QVERIFY(!w.ViewPageCtrl->isTabVisible(2));
            QVERIFY(Shown(w.EditOption));
            QCOMPARE(w.ComBoxPIF->count(), 2);
        } else if (kind == "8051eep") {
            QVERIFY(w.ViewPageCtrl->isTabVisible(2));
            QVERIFY(Shown(w.CheckBoxEep) && w.CheckBoxEep->isEnabled());
            QVERIFY(w.ReadEepData1->isEnabled());
        } else if (kind == "sh77p") {
            QVERIFY(!Shown(w.SpdBtnErase));
            QVERIFY(!w.EraseChip1->isVisible());
            QVERIFY(Shown(w.ComBoxOTPC));
            QVERIFY(Shown(w.EditOpNum));
            QVERIFY(!Shown(w.EditCodCH));
            // From here on the checks are about values the selection itself changes: the clock
            // setting goes from 10 to 15, the voltage choice from button 1 to button 0, and the
            // front page from 1 to 0.
            QVERIFY(w.ChkBoxRstHI->isChecked());
            QCOMPARE(w.SpinEditTCK->value(), 15);
            QCOMPARE(w.SpinEditPow->value(), 100);
            QCOMPARE(w.SpinEditPow->minimum(), 10);
            QCOMPARE(w.SpinEditPow->maximum(), 2000);
            QCOMPARE(w.voltItems->checkedId(), 0);  // "3.3V"
            QCOMPARE(w.PageControl1->currentIndex(), 0);
        } else if (kind == "sh69p") {
            QVERIFY(!w.ViewPageCtrl->isTabVisible(3));
            QVERIFY(w.ReadPasswordRowLines1->isVisible());
            QVERIFY(w.ReadOptionBytes1->isVisible());
            QVERIFY(!Shown(w.ComBoxOTPC));
            QVERIFY(!w.ReadChipInfoBlk1->isVisible());
        } else if (kind == "arm") {
            QCOMPARE(w.ComBoxPIF->currentText(), QString("SWD"));
            // The interface is set to SWD and the box locked, so the user cannot switch such a
            // chip back to JTAG.
            QVERIFY(!w.ComBoxPIF->isEnabled());
            QCOMPARE(w.SpinEditTCK->value(), 5);
            QVERIFY(!Shown(w.EditOption));
            QVERIFY(!Shown(w.SpdBtnSecurity));
            QVERIFY(Shown(w.ChkBoxErsCP));
            QVERIFY(w.ReadAddressmemory1->isVisible());
            QVERIFY(!w.PageControl1->isTabVisible(2));
        }
    }

    // The chip button applies the chip the dialog closes with: after Cancel (here after
    // double-clicking another chip) the chip, its data and the window stay as they were; after OK
    // a name typed into the field is taken with the selected series.
    void chipButtonAppliesWhatTheDialogClosesWith_data() {
        QTest::addColumn<QString>("typed");  // empty: Cancel
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("romSize");
        // A null string counts as empty and takes the Cancel path. The expected chip is then the
        // one chosen beforehand, with its 16384 bytes of ROM; the second row expects 65536, which
        // shows that the chip's data changed along with its name.
        QTest::newRow("cancel after a double-click") << QString() << "SH79F161" << 16384;
        QTest::newRow("typed name with OK") << "SH79F1699"
                                            << "SH79F1699" << 65536;
    }
    void chipButtonAppliesWhatTheDialogClosesWith() {
        QFETCH(QString, typed);
        QFETCH(QString, chip);
        QFETCH(int, romSize);
        start();
        chooseChip("SH79F16xx", "SH79F161");
        // The flag and the byte below are marks set after the first selection. The Cancel case
        // checks that they survive, together with the memo text saved here, so not even a new memo
        // line may appear.
        bench().ImageLoaded = true;
        bench().img.CustomerBuffer[6] = 0x42;
        const QString memo = window_->InfoMemo->toPlainText();
        TCHipSelectForm* dialog = window_->chipSelectForm();
        WhenModal([&](QWidget*) {
            // Although a chip of the second series is in use, the dialog does not open at it, so
            // the step has to select the series again.
            QCOMPARE(dialog->ListBoxSeries->currentRow(), 0);  // opens at the first series
            dialog->ListBoxSeries->setCurrentRow(RowOf(dialog->ListBoxSeries, "SH79F16xx"));
            dialog->ListBoxChips->setCurrentRow(1);
            // An item view receives its mouse events on the viewport, and visualItemRect gives
            // coordinates relative to it; sent to the list widget itself, the double-click would
            // miss the item.
            QTest::mouseDClick(dialog->ListBoxChips->viewport(), Qt::LeftButton, {},
                               dialog->ListBoxChips->visualItemRect(dialog->ListBoxChips->item(1)).center());
            QVERIFY(dialog->isVisible());  // a double-click does not close
            if (typed.isEmpty()) {
                QTest::mouseClick(dialog->BitBtnCancel, Qt::LeftButton);
                return;
            }
            // The field already holds the name taken from the list. Without selecting it, the
            // typed characters would be added to that name instead of replacing it.
            dialog->EditSelChip->selectAll();
            QTest::keyClicks(dialog->EditSelChip, typed);
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(window_->DevButton, Qt::LeftButton);
        // The form is hidden when it closes, not deleted, so the pointer may still be used here.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(window_->MCUNameEdit->text(), chip);
        QCOMPARE(QString::fromStdString(bench().ChipName), chip);
        // Both cases expect series 1: after Cancel it is unchanged, and the typed name is taken
        // with the selected series SH79F16xx. The int casts give QCOMPARE two operands of one
        // type.
        QCOMPARE(int(bench().chip.d.seriesIndex), 1);
        QCOMPARE(int(bench().chip.d.romSize), romSize);
        if (typed.isEmpty()) {
            QVERIFY(bench().ImageLoaded);
            QCOMPARE(int(bench().img.CustomerBuffer[6]), 0x42);
            QCOMPARE(window_->InfoMemo->toPlainText(), memo);
        } else {
            QVERIFY(HasLineEndingWith(*window_, " Chip of SH79F1699 is Selected."));
        }
    }

    // Tops are measured from the memo's top edge. The lowest bar stays at 483 and further bars are
    // added above it, with the memo giving up the height: the first bar starts 35 pixels below the
    // memo in each row, as in 483 - 448 and 309 - 274.
    void gaugeLayoutFollowsTheChannelCount_data() {
        QTest::addColumn<int>("ports");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<int>("memoHeight");
        QTest::newRow("1") << 1 << QList<int>{483} << 448;
        QTest::newRow("4") << 4 << QList<int>{425, 444, 463, 483} << 390;
        // Five ports get the layout for eight, so more bars are shown than there are channels.
        QTest::newRow("5") << 5 << QList<int>{347, 367, 386, 405, 425, 444, 463, 483} << 312;
        QTest::newRow("8") << 8 << QList<int>{347, 367, 386, 405, 425, 444, 463, 483} << 312;
        QTest::newRow("10") << 10 << QList<int>{309, 328, 347, 367, 386, 405, 425, 444, 463, 483} << 274;
    }
    void gaugeLayoutFollowsTheChannelCount() {
        QFETCH(int, ports);
        QFETCH(QList<int>, tops);
        QFETCH(int, memoHeight);
        QStringList names;
        // The device names need not exist: the number of entries in the list decides the channel
        // count.
        for (int i = 0; i < ports; ++i) names << QString("/nonexistent/ttyQ%1").arg(i);
        start(names);
        QCOMPARE(int(bench().ChannelCount), ports);
        TQL200SHxForm& w = *window_;
        const QRect memo = w.InfoMemo->geometry();
        QCOMPARE(memo.height(), memoHeight);
        // The loop runs over the possible channels, not just the listed tops, so that a bar shown
        // beyond the layout is caught too.
        for (int ch = 0; ch < kChannels; ++ch) {
            GaugeBar* g = w.gauge(ch);
            if (ch < tops.size()) {
                QVERIFY(Shown(g));
                QCOMPARE(g->geometry().top() - memo.top(), tops[ch]);
                // The bar lies inside its page, below the memo.
                QVERIFY2(g->geometry().bottom() < g->parentWidget()->height(),
                         qPrintable(QString("bar bottom %1, page height %2")
                                        .arg(g->geometry().bottom())
                                        .arg(g->parentWidget()->height())));
                // bottom() is the last row inside a rectangle (top + height - 1), so ">" means
                // that the two do not overlap.
                QVERIFY(g->geometry().top() > memo.bottom());
            } else {
                QVERIFY(!Shown(g));
            }
        }
        // The device panel has to fit into the 35 pixels between the memo and the first bar.
        QVERIFY(w.InfoPanel->geometry().top() > memo.bottom());
        QVERIFY(w.InfoPanel->geometry().bottom() < w.gauge(0)->geometry().top());
    }

    void optionButtonsRefuseWithoutAChip() {
        start();
        // The handlers are called directly because the option button is disabled without a chip,
        // and a click on it would do nothing.
        window_->BitBtnOptionClick();
        window_->SpdBtnSecurityClick();
        QCOMPARE(boxes_.boxes.back().text, QString("Please select the Chip first"));
        QCOMPARE(boxes_.boxes.back().kind, BoxKind::Info);
    }

    // "Read Address Memory": 0x12345 typed becomes 0x12340, and the read starts after OK.
    void addressDialogKeepsTheRoundedAddress() {
        start();
        // The step finds the dialog's controls by object name, starting from the modal widget, so
        // renaming them breaks this test.
        WhenModal([](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>("EditAddr");
            auto* length = modal->findChild<QSpinBox*>("SpinEditRD");
            QVERIFY(edit && length);
            QCOMPARE(modal->windowTitle(), QString("Specify Read Address"));
            QCOMPARE(edit->text(), QString("0x00000000"));
            QCOMPARE(length->maximum(), 1024);
            QCOMPARE(length->value(), 16);
            // The lowest hex digit is cleared, which rounds down to a multiple of 16.
            edit->setText("0x12345");
            length->setValue(64);
            QTest::mouseClick(modal->findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
        });
        // Returns after the dialog has closed, so the address and length can be read from the
        // bench right away.
        window_->ReadAddressmemory1->trigger();
        QCOMPARE(bench().ReadAddress, 0x12340u);
        QCOMPARE(int(bench().ReadLength), 64);
        QCOMPARE(int(bench().ct.ChannelState[0]), 90);
    }

    void fillWizardPatchesTheMainImage() {
        start();
        // The chip's 16384 bytes set the size of the main view, which is checked below as 16384 /
        // 16 = 1024 rows.
        chooseChip("SH79F16xx", "SH79F161");
        TConfigSNForm* dialog = window_->configSNForm();
        WhenModal([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(dialog));
            QCOMPARE(dialog->windowTitle(), QString("Fill Data Wizard"));
            QCOMPARE(dialog->RadioGrpSN->title(), QString(" SN地址区域 "));
            QCOMPARE(dialog->Label6->text(), QString("填充地址区域 ：   "));
            dialog->AddrEditSN->clear();
            QTest::keyClicks(dialog->AddrEditSN, "0x100");
            // With this format the typed text is read as hex bytes: "12 34 5f" at 0x100 becomes
            // 0x12, 0x34 and 0x5F at 0x100 to 0x102.
            ClickBox(dialog->fmItems->button(1));
            QTest::keyClicks(dialog->EditDataSN, "12 34 5f");
            QCOMPARE(dialog->EditDataSN->text(), QString("12 34 5F"));  // upper case as typed
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(window_->Button1, Qt::LeftButton);
        const auto& main = bench().img.MainBuffer;
        QCOMPARE(int(main[0x100]), 0x12);
        QCOMPARE(int(main[0x101]), 0x34);
        QCOMPARE(int(main[0x102]), 0x5F);
        // The main view was refreshed over the target range.
        QCOMPARE(window_->gridModel(Grid::Main)->rowCount(), 16384 / 16);
        QVERIFY(MemoLines(*window_).last().contains("CRC CheckSum"));
    }

    // An empty data text refuses and keeps the dialog open; Cancel then fills nothing.
    void fillWizardRefusesEmptyData() {
        start();
        TConfigSNForm* dialog = window_->configSNForm();
        WhenModal([&](QWidget*) {
            dialog->EditDataSN->clear();
            // The refusal goes to the box recorder, so the click returns and the step can check
            // that the dialog is still open.
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            // The dialog has to be closed here, or the click on Button1 below would not return.
            QTest::mouseClick(dialog->BitBtnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(window_->Button1, Qt::LeftButton);
        QVERIFY(boxes_.has(BoxKind::Info, "请输入有效的填充数据!"));
    }

    void logSettingsAreWrittenWhenTheDialogCloses() {
        start();
        TLogCfgForm* dialog = window_->logCfgForm();
        WhenModal([&](QWidget*) {
            QCOMPARE(dialog->windowTitle(), QString("Config Log File."));
            QVERIFY(!dialog->EditLogName->isEnabled());
            ClickBox(dialog->creatItems->button(1));
            // The name field opens with this choice, so the button has to be clicked before the
            // name is typed.
            QVERIFY(dialog->EditLogName->isEnabled());
            dialog->EditLogName->selectAll();
            QTest::keyClicks(dialog->EditLogName, "bench.log");
            ClickBox(dialog->modItems->button(2));
            QTest::mouseClick(dialog->OK, Qt::LeftButton);
        });
        window_->LogSettings1->trigger();
        QFile cfg(dir_->filePath("GenLogX.cfg"));
        // Opened without text mode, so the "\r\n" line ends are compared exactly as they are in
        // the file.
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(cfg.readAll()),
                 QString("[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef2\r\nSpcFile=bench.log\r\n[EndCfg]\r\n"));
        QFile::remove(dir_->filePath("GenLogX.cfg"));
    }

    // Catches a memo view that grows without bound, lets lines go silently or shows them out of
    // order: past its bound it lets the oldest go, its first line says how many and names the
    // session log, which holds every line; "Clear Information" empties it.
    void memoViewKeepsItsLatestLinesAndNamesTheFileOfTheOthers() {
        start();
        // The check below allows up to 999 lines above the bound, so 1500 extra lines make sure
        // that the view has had to drop some.
        const int added = static_cast<int>(kMemoKeptLines) + 1500;
        for (int i = 0; i < added; ++i) AddPlainLine(bench(), "line " + std::to_string(i));
        // Lines may still wait in memory; they have to be in the file before it is read.
        QVERIFY(FlushSessionLog(bench()));
        QFile file(QString::fromStdString(bench().sessionLog.path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList all = QString::fromUtf8(file.readAll()).split("\r\n");
        all.removeLast();  // after the last line end
        // The log also holds the lines written at the start, such as the greeting, so it has more
        // lines than the loop added.
        QVERIFY(all.size() > added);

        const QStringList shown = MemoLines(*window_);
        // The first line shown is the notice about dropped lines and is not counted as kept.
        const qsizetype kept = shown.size() - 1;
        // The view may exceed its bound by less than 1000 lines, so old lines can be dropped in
        // blocks and not one at a time.
        QVERIFY(kept >= qsizetype(kMemoKeptLines) && kept < qsizetype(kMemoKeptLines) + 1000);
        // The shown lines must equal the tail of the log: with 3 kept out of 10, entries 7 to 9.
        // This catches gaps and a wrong order as well as a wrong count.
        QCOMPARE(shown.mid(1), all.mid(all.size() - kept));
        QCOMPARE(window_->InfoMemo->document()->availableUndoSteps(), 0);  // no history holds the lines let go
        QCOMPARE(shown[0], QString("...... %1 earlier line(s) are no longer shown here; the session log \"%2\" holds "
                                   "every line. ......")
                               .arg(all.size() - kept)
                               .arg(file.fileName()));

        window_->ClearInformation1Click();
        QCOMPARE(window_->InfoMemo->toPlainText(), QString());
        AddPlainLine(bench(), "after the clearing");
        // Exactly one line is expected: after clearing, the notice about dropped lines must not
        // come back.
        QCOMPARE(MemoLines(*window_), QStringList{"after the clearing"});
    }

    // "Do Firmware Upgrade" reaches the core's command: without a firmware file it refuses.
    void firmwareUpgradeMenuItemRefusesWithoutFirmware() {
        start();
        QCOMPARE(window_->DoFirmwareUpgrade1->text(), QString("Do Firmware Upgrade"));
        // start() was given no ports, and the refusal expected below is the one for a missing
        // device.
        window_->DoFirmwareUpgrade1->trigger();
        QVERIFY(boxes_.has(BoxKind::Info, "No Device is Connected!"));
    }
};

QUILOR_GUI_TEST_MAIN(WindowTest)
#include "window_test.moc"
