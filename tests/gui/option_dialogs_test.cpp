// The option, bit-panel and security dialogs opened by "Option Set" and "Security Bits": each
// kind opens for a chip of its kind showing the choices the image holds, writes on OK what its
// model writes (and nothing on Cancel or the window frame), hides pages and boxes by chip, and
// the window refreshes the option text and the checksums after.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <memory>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/derived_bytes.h"
#include "core/options/option_commands.h"
#include "gui/bit_panel_dialog.h"
#include "gui/option_dialog.h"
#include "gui/security_dialog.h"
#include "gui_test_support.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

// A wait for a modal dialog that ends when its click has returned, so that a click that opens
// nothing leaves no poll behind to meet a later test's dialog.
struct ModalWait {
    // Gets the active modal widget, whatever its class, and has to close it: the click that opened
    // the dialog does not return before that.
    std::function<void(QWidget*)> step;
    // Set just before the step is called, so it tells that a modal dialog appeared, not that the
    // checks made inside it passed.
    bool ran = false;
    // Set by inDialog() after its click; a timer still pending then sees it and ends without
    // looking for a dialog.
    bool over = false;
};

// Runs the wait's step inside the next modal dialog once it is shown (gives up after about two
// seconds, or when the wait is over).
void WhenModal(const std::shared_ptr<ModalWait>& wait, int triesLeft = 200) {
    // Each try waits 10 ms and hands on one try fewer, so 200 retries make about two seconds. The
    // timer fires inside the event loop of the dialog that the click has opened. The lambda holds
    // its own shared_ptr, because the last timer may fire after inDialog() has returned.
    QTimer::singleShot(10, [wait, triesLeft] {
        // Has to come before the look at the active modal widget, or a leftover timer would run an
        // old step in the dialog of a later call.
        if (wait->over) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (triesLeft > 0) WhenModal(wait, triesLeft - 1);
            return;
        }
        wait->ran = true;
        wait->step(modal);
    });
}

// A choice made by the operator in a combo box.
void Pick(QComboBox* combo, int index) {
    // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice by the user,
    // so the signal is emitted by hand to reach slots connected to it.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Clicks 5 pixels from the left edge at half height, where the indicator is. QTest's default is
// the centre of the widget, and a check box or radio button stretched wider than its text does not
// react there.
void ClickBox(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

// Copies the eight option bytes out of the customer image, in option byte order. Each place comes
// from OptionByteOffset(), so callers need not know where the chip keeps them, and the copy can be
// compared after a dialog has run.
std::array<uint8_t, 8> OptionBytes(const Bench& b) {
    std::array<uint8_t, 8> out{};
    for (int i = 0; i < 8; ++i) out[i] = b.img.CustomerBuffer[OptionByteOffset(b.chip.d.optionOffset, i)];
    return out;
}

}  // namespace

// Each test calls start() for a window of its own, picks a chip with choose(), sets image bytes
// directly, then drives a dialog through inDialog() and looks at the bench. Inside one test the
// bench carries over from dialog to dialog and from chip to chip, and several checks rely on that.
// The window goes in cleanup(); only the temporary folder is shared by all tests.
class OptionDialogsTest : public QObject {
    Q_OBJECT

private:
    // Handed to FormShow() by every test, so files left there by one test are seen by the next.
    QTemporaryDir dir_;
    std::unique_ptr<TQL200SHxForm> window_;
    // Emptied in start(), so a message box of an earlier test cannot satisfy a check of a later
    // one.
    BoxRecorder boxes_;

    // Valid only between start() and cleanup(): the bench belongs to the window, and window_ is
    // null outside that span.
    Bench& bench() { return window_->bench(); }

    // The recorder is emptied and attached before the window is shown, so that boxes raised while
    // it starts up are recorded too.
    void start() {
        window_ = std::make_unique<TQL200SHxForm>();
        boxes_ = {};
        boxes_.attach(*window_);
        window_->show();
        window_->FormShow(dir_.path(), {});
    }

    // The series found is dereferenced without a check, so the name has to be one the catalogue
    // holds.
    void choose(const std::string& chip) { ApplyChip(bench(), *FindSeriesOfChip(chip), chip); }

    // Presses a button of the window and runs `step` in the dialog it opens; false when none opened.
    bool inDialog(QPushButton* button, const std::function<void(QDialog*)>& step) {
        // Shared with the timers, since one of them may still be pending when this function
        // returns.
        auto wait = std::make_shared<ModalWait>();
        // Holding `step` by reference is enough: once `over` is set no timer calls it, and that
        // happens before the caller's function object goes away. The cast hands the step a null
        // pointer when the modal widget is not a QDialog.
        wait->step = [&step](QWidget* modal) { step(qobject_cast<QDialog*>(modal)); };
        // Has to be armed before the click, which blocks in the dialog's own event loop and leaves
        // no later moment to start the wait.
        WhenModal(wait);
        QTest::mouseClick(button, Qt::LeftButton);  // returns once the dialog has closed
        wait->over = true;
        return wait->ran;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // Qt Test runs this after each test function, failed ones included, so no window is left to
    // the next test.
    void cleanup() { window_.reset(); }

    // Every member opens on the image's bits; the last choice of every field, then OK, writes what
    // the model writes for the same choices.
    void everyOptionDialogShowsTheImageAndWritesWhatItsModelWrites() {
        start();
        // Eight different bytes, none of them 00 or FF, so that a field read from the wrong byte
        // is likely to show the wrong choice.
        const std::array<uint8_t, 8> pattern{0x5C, 0xA3, 0x69, 0x36, 0xC5, 0x3A, 0x96, 0x63};
        for (const OptionMember& m : OptionMembers()) {
            // One chip stands for each member, the last in its list, so that list must not be
            // empty.
            const std::string chip = m.chips.back();
            choose(chip);
            // A reference into the bench, not a copy: after the dialog has closed it shows what OK
            // wrote.
            auto& customer = bench().img.CustomerBuffer;
            const uint16_t offset = bench().chip.d.optionOffset;
            for (int i = 0; i < 8; ++i) customer[OptionByteOffset(offset, i)] = pattern[i];
            // The bytes the program derives from the settings are current already: the dialog's
            // OK changes the option bytes alone.
            DeriveJobBytes(bench());
            // Built from the same bytes the dialog is about to read, and only after
            // DeriveJobBytes(), so both start from one state. The model then works on a copy of
            // the image, which keeps its result apart from the dialog's.
            OptionEditorModel expected(m, chip, offset, customer);
            CustomerImage expectedImage = customer;

            const bool opened = inDialog(window_->BitBtnOption, [&](QDialog* modal) {
                auto* dialog = qobject_cast<TOptionSetForm*>(modal);
                QVERIFY2(dialog, m.windowClass.c_str());
                QCOMPARE(dialog->objectName(), QString::fromStdString(m.windowClass));
                QCOMPARE(dialog->windowTitle(), QString::fromStdString(expected.caption()));
                QCOMPARE(dialog->combos.size(), m.fields.size());
                // All fields are compared in a loop of their own, before the first pick, so that
                // every combo box is seen as it opened.
                for (size_t f = 0; f < m.fields.size(); ++f) {
                    QComboBox* combo = dialog->combo(QString::fromStdString(m.fields[f].name));
                    QVERIFY(combo);
                    QCOMPARE(combo->count(), static_cast<int>(m.fields[f].choices.size()));
                    QCOMPARE(combo->currentIndex(), expected.shown(f));
                }
                // Dialog and model get the same choices in the same order. With four choices the
                // last index is 3. The boxes are compared afterwards, still before OK.
                for (size_t f = 0; f < m.fields.size(); ++f) {
                    const int last = static_cast<int>(m.fields[f].choices.size()) - 1;
                    Pick(dialog->combos[f], last);
                    expected.choose(f, static_cast<size_t>(last));
                }
                QCOMPARE(dialog->boxes.size(), expected.boxes().size());
                for (size_t i = 0; i < expected.boxes().size(); ++i)
                    QCOMPARE(dialog->boxes[i]->text(), QString::fromStdString(expected.boxes()[i].text));
                QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
            });
            QVERIFY2(opened, m.windowClass.c_str());
            // The model writes to its copy only now. The comparison takes in the whole customer
            // image, so a dialog that touches a byte outside the options fails as well.
            expected.Ok(expectedImage);
            QVERIFY2(customer == expectedImage, m.windowClass.c_str());
            // The option text shows the new bytes.
            QCOMPARE(window_->EditOption->text(), QString::fromStdString(bench().settings.EditOption));
        }
    }

    void givenTextsCancelAndTheRefreshAfter() {
        start();
        choose("SH79F9476Lx");
        bench().img.CustomerBuffer[8] = 0x05;  // OSC code 0101 is none of the choices
        bench().img.CustomerBuffer[9] = 0x8A;  // OP_WDT 1010
        // Taken after the two bytes are set, as the state that Cancel has to leave alone.
        const auto before = OptionBytes(bench());
        QVERIFY(inDialog(window_->BitBtnOption, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TOptionSetForm*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Chip Option sewt for SH79F9476Lx"));
            QCOMPARE(dialog->labels[9]->text(), QString("OP_EEPROMSIZE:  "));
            // No entry matches 0101, and the combo box then shows the 1111 entry. That is display
            // only: the byte stays 05, as the text checked after Cancel shows.
            QCOMPARE(dialog->combo("OSC")->currentText(), QString("1111：External clock as OSC1CLK, OSC2CLK is closed"));
            QCOMPARE(dialog->combo("OpWDT")->currentText(), QString("1 : Disable WDT function"));
            QCOMPARE(dialog->box(3)->text(), QString("8A"));
            QCOMPARE(dialog->box(7)->text(), QString("80"));
            // A pick changes the hex box at once, before OK. Box 1 becomes 20 here, and Cancel has
            // to drop that again.
            Pick(dialog->combo("LVRLE"), 1);
            QCOMPARE(dialog->box(1)->text(), QString("20"));
            QTest::mouseClick(dialog->BitBtnCancel, Qt::LeftButton);
        }));
        QVERIFY(OptionBytes(bench()) == before);
        // The window refreshes after Cancel too. The text runs from box 7 down to box 0: 80, three
        // times 00, 8A (box 3), 05 (box 2), then 00 00, so the 20 picked for box 1 is gone.
        QVERIFY(HasLineEndingWith(*window_, "Chip Option Set is : 0x800000008A050000"));
        QVERIFY(MemoLines(*window_).join('\n').contains("芯片所有数据CRC16 CheckSum"));

        // The shown choice that the bits do not hold still writes its code when chosen.
        QVERIFY(inDialog(window_->BitBtnOption, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TOptionSetForm*>(modal);
            // Index 3 is the 1111 entry. Its code replaces the low four bits, 0101 becomes 1111,
            // and the byte goes from 05 to 0F; in the option text only that pair of digits
            // changes.
            Pick(dialog->combo("OSC"), 3);
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        }));
        QCOMPARE(bench().img.CustomerBuffer[8], uint8_t{0x0F});
        QCOMPARE(window_->EditOption->text(), QString("0x800000008A0F0000"));
    }

    void optionSetWithoutADialogOrAChip() {
        start();
        // Calls the slots directly instead of clicking, as there is no dialog to wait for.
        window_->BitBtnOptionClick();
        QVERIFY(boxes_.has(BoxKind::Info, "Please select the Chip first"));
        window_->SpdBtnSecurityClick();
        // Counted by hand because has() is already satisfied by the first refusal and would not
        // notice a missing second one.
        int refusals = 0;
        for (const auto& box : boxes_.boxes) refusals += box.text == "Please select the Chip first";
        QCOMPARE(refusals, 2);
        choose("SH79F086");
        // Nothing is expected to open for this chip. The step rejects all the same, so that a
        // dialog opening by mistake ends and fails the check below instead of blocking the click.
        // The checksums are still refreshed.
        const bool opened = inDialog(window_->BitBtnOption, [](QDialog* modal) { modal->reject(); });
        QVERIFY(!opened);
        QVERIFY(MemoLines(*window_).join('\n').contains("芯片所有数据ACC32 CheckSum"));
    }

    void bitPanelDialog() {
        start();
        choose("SH32F2601P");
        // The low four bits 0101 are what the first radio button of group 1 stands for, checked
        // further down.
        bench().img.CustomerBuffer[8] = 0x05;
        QVERIFY(inDialog(window_->BitBtnOption, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TBitPanelForm*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("TSH32F26xOpbFM"));
            QCOMPARE(dialog->windowTitle(), QString("SH32F2601P Option Byte Setting"));
            QCOMPARE(dialog->ComBoxM0ROP->currentIndex(), 0);
            QCOMPARE(dialog->PanelSHxEOPD->text(), QString("0x5A"));
            QCOMPARE(dialog->panels.size(), size_t{4});
            QCOMPARE(dialog->panels[1][3]->objectName(), QString("PnlP1B3"));
            QCOMPARE(dialog->panels[1][3]->text(), QString("Bit3=0"));
            QCOMPARE(dialog->wrpDisplays[1]->text(), QString("0x00"));
            QCOMPARE(dialog->radios.size(), size_t{5});
            QVERIFY(dialog->radios[1][0]->isChecked());  // OP_IWDT: the nibble holds 0101
            // The pop-up menu after the right button sets the bit.
            QTest::mouseClick(dialog->panels[1][3], Qt::RightButton);
            dialog->NBit1Set->trigger();
            dialog->PopupMenu1->hide();
            QCOMPARE(dialog->panels[1][3]->text(), QString("Bit3=1"));
            QCOMPARE(dialog->wrpDisplays[1]->text(), QString("0x08"));
            // A left click toggles.
            QTest::mouseClick(dialog->panels[0][7], Qt::LeftButton);
            QCOMPARE(dialog->wrpDisplays[0]->text(), QString("0x80"));
            QTest::mouseClick(dialog->panels[0][7], Qt::LeftButton);
            QCOMPARE(dialog->wrpDisplays[0]->text(), QString("0x00"));
            Pick(dialog->ComBoxM0ROP, 1);
            QCOMPARE(dialog->PanelSHxEOPD->text(), QString("0xAA"));
            ClickBox(dialog->radios[1][1]);  // "Others：Enable WDT function"
            ClickBox(dialog->radios[4][1]);  // "1 : Disable ISP function"
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        }));
        // Each value is stored with its complement in the byte after it: AA with 55, row 1 as 08
        // with F7, row 0 as 00 with FF. The radio buttons land in the customer image instead:
        // group 1 turns the 05 of byte 8 into 0F, and group 4 sets the top bit of byte 15.
        const auto& block = bench().img.OptionBlockBuffer;
        QCOMPARE(block[0], uint8_t{0xAA});
        QCOMPARE(block[1], uint8_t{0x55});
        QCOMPARE(block[18], uint8_t{0x08});
        QCOMPARE(block[19], uint8_t{0xF7});
        QCOMPARE(block[16], uint8_t{0x00});
        QCOMPARE(block[17], uint8_t{0xFF});
        QCOMPARE(bench().img.CustomerBuffer[8], uint8_t{0x0F});
        QCOMPARE(bench().img.CustomerBuffer[15], uint8_t{0x80});
        QVERIFY(bench().chip.OptionEdited);
        QCOMPARE(bench().chip.d.operationFlags & 0x08, 0x08);

        // Level 2 warns first; closing by the frame writes nothing.
        QVERIFY(inDialog(window_->BitBtnOption, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TBitPanelForm*>(modal);
            // Index 1 shows that the dialog reads back the AA written by the OK before, not a
            // default.
            QCOMPARE(dialog->ComBoxM0ROP->currentIndex(), 1);
            Pick(dialog->ComBoxM0ROP, 2);
            QCOMPARE(dialog->PanelSHxEOPD->text(), QString("0x3C"));
            dialog->close();
        }));
        QVERIFY(boxes_.has(BoxKind::Info, "警告：选择此设置芯片将不能再擦除和编程（OTP）!"));
        QCOMPARE(bench().img.OptionBlockBuffer[0], uint8_t{0xAA});
    }

    // Two families in one window: number of panel rows and radio groups follow the chip chosen
    // last, 2 and 2 for the first, 4 and 3 for the second.
    void bitPanelRowsAndGroupsByFamily() {
        start();
        choose("SH30F9021Sxx");
        QVERIFY(inDialog(window_->BitBtnOption, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TBitPanelForm*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("TSH30F98xOpbFM"));
            QCOMPARE(dialog->panels.size(), size_t{2});
            QCOMPARE(dialog->radios.size(), size_t{2});
            QVERIFY(dialog->findChild<QGroupBox*>("RadioGpFLASH_DIVDE"));
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        }));
        // OK without an edit: OptionEdited stays clear, bit 3 is not set.
        QVERIFY(!bench().chip.OptionEdited);
        QCOMPARE(bench().chip.d.operationFlags & 0x08, 0);
        choose("SH33F2054x");
        QVERIFY(inDialog(window_->BitBtnOption, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TBitPanelForm*>(modal);
            QCOMPARE(dialog->objectName(), QString("TSH33F205xOpbFM"));
            QCOMPARE(dialog->panels.size(), size_t{4});
            QCOMPARE(dialog->radios.size(), size_t{3});
            modal->close();
        }));
    }

    // First checks for each chip which pages, sectors and boxes show, then on one chip what OK
    // writes and Cancel leaves.
    void sectorSecurityDialog() {
        struct Case {
            const char* chip;
            std::array<bool, 4> pages;
            // Index of the last sector shown, inclusive: 7 means groups 0 to 7 show and the other
            // 24 of the 32 are hidden.
            int lastSector;
            bool us, ssp;
        };
        const Case cases[] = {
            {"SH79F081", {true, false, false, false}, 7, true, false},
            {"SH79F168", {true, true, false, false}, 15, true, false},
            {"SH79F6481", {true, true, false, false}, 15, true, false},
            {"SH79F161", {true, false, false, false}, 7, true, true},
            {"SH79F082", {true, true, false, false}, 15, false, false},
        };
        start();
        for (const Case& c : cases) {
            choose(c.chip);
            QVERIFY(inDialog(window_->SpdBtnSecurity, [&](QDialog* modal) {
                auto* dialog = qobject_cast<TSecurityForm*>(modal);
                QVERIFY2(dialog, c.chip);
                QCOMPARE(dialog->windowTitle(), QString("Security Set Dialog"));
                QCOMPARE(dialog->PageControl1->currentIndex(), 0);
                for (int p = 0; p < 4; ++p) QCOMPARE(dialog->PageControl1->isTabVisible(p), c.pages[p]);
                // Asks isHidden() and not isVisible(), because groups on a tab page that is not in
                // front are never visible, even when the chip has them.
                for (int s = 0; s < 32; ++s) QCOMPARE(!dialog->sectorGroups[s]->isHidden(), s <= c.lastSector);
                QCOMPARE(!dialog->ChkBoxUS0->isHidden(), c.us);
                QCOMPARE(!dialog->ChkBoxSSP1->isHidden(), c.ssp);
                QCOMPARE(dialog->sectorGroups[0]->title(), QString("S0Cpx"));
                modal->reject();
            }));
        }
        choose("SH79F168");
        // Bit 0 of byte 26 is what ticks ChkBoxUS0 when the dialog opens; unticking it below has
        // to bring the byte back to 00.
        bench().img.CustomerBuffer[26] = 0x01;
        QVERIFY(inDialog(window_->SpdBtnSecurity, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TSecurityForm*>(modal);
            QVERIFY(dialog->ChkBoxUS0->isChecked());
            // Sector 8 is on the second page, which has to be in front before its box can take a
            // click. Box 2 of that sector ends up as bit 2 of byte 14, 1 << 2 = 0x04.
            dialog->PageControl1->setCurrentIndex(1);
            ClickBox(dialog->ChkBoxCP[8][2]);
            ClickBox(dialog->ChkBoxUS0);
            QCOMPARE(dialog->ChkBoxCP[8][2]->objectName(), QString("ChkBoxS8CP2"));
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        }));
        QCOMPARE(bench().img.CustomerBuffer[14], uint8_t{0x04});
        QCOMPARE(bench().img.CustomerBuffer[26], uint8_t{0x00});
        QVERIFY(inDialog(window_->SpdBtnSecurity, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TSecurityForm*>(modal);
            QVERIFY(dialog->ChkBoxCP[8][2]->isChecked());
            // Ticks a box of sector 0 and cancels; byte 10 has to stay 00.
            ClickBox(dialog->ChkBoxCP[0][0]);
            QTest::mouseClick(dialog->BitBtnCancel, Qt::LeftButton);
        }));
        QCOMPARE(bench().img.CustomerBuffer[10], uint8_t{0x00});
    }

    // The first chip has no row data to enter, the second has. The tick made for the first is kept
    // in the bench settings as well as in the image, which is why the second dialog opens with it.
    void otpSecurityDialogs() {
        start();
        choose("SH77P1652");
        QVERIFY(inDialog(window_->SpdBtnSecurity, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TOtpSecuSetForm*>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->EditRow1->isHidden());
            QVERIFY(dialog->LabelRow2->isHidden());
            QVERIFY(!dialog->ChkBoxEnCYP->isChecked());
            ClickBox(dialog->ChkBoxEnCYP);
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        }));
        QCOMPARE(bench().settings.OtpSecurity, uint8_t{3});
        QCOMPARE(bench().img.CustomerBuffer[10], uint8_t{3});

        choose("SH69P25x");  // the setting is kept across the chip change
        QVERIFY(inDialog(window_->SpdBtnSecurity, [&](QDialog* modal) {
            auto* dialog = qobject_cast<TOtpSecuSetForm*>(modal);
            QVERIFY(!dialog->EditRow1->isHidden());
            QVERIFY(dialog->ChkBoxEnCYP->isChecked());
            QCOMPARE(dialog->LabelRow1->text(), QString("Row Line Data (4-7):  "));
            QCOMPARE(dialog->EditRow1->text(), QString("00 00 00 00 00 00 00 00"));
            // Eight bytes as two digits each with seven spaces between them: 8 * 2 + 7 = 23.
            QCOMPARE(dialog->EditRow1->maxLength(), 23);
            QCOMPARE(dialog->EditRow2->maxLength(), 48);
            // The field is already full at 23 characters and would refuse typed ones, so it is
            // emptied first.
            dialog->EditRow1->clear();
            QTest::keyClicks(dialog->EditRow1, "12 34 56 78 9A BC DE F0");
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        }));
        // The eight bytes typed fill 24 to 31 in the order typed, 12 first and F0 last. Byte 32
        // still being 00 shows that the row does not run over its end.
        const auto& c = bench().img.CustomerBuffer;
        QCOMPARE(c[16], uint8_t{0x5A});
        QCOMPARE(c[17], uint8_t{0x69});
        QCOMPARE(c[24], uint8_t{0x12});
        QCOMPARE(c[31], uint8_t{0xF0});
        QCOMPARE(c[32], uint8_t{0x00});
    }
};

QUILOR_GUI_TEST_MAIN(OptionDialogsTest)
#include "option_dialogs_test.moc"
