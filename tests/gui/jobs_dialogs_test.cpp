// The window's project and package commands and the two programmer dialogs, against two
// simulated units (the simulator runs in this process on its own thread): a project saved from
// the File menu and loaded by "打开工程" into a fresh window, the programmer set-up writing a
// name into both units and keeping it as a record, the password dialog's refusals and the
// package it binds to the record, and the encrypted download of that package. Each test sets up
// what it needs (each runs as a program of its own).
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include "core/bench/bench.h"
#include "core/chips/chip_selection.h"
#include "core/jobs/programmers.h"
#include "core/jobs/records.h"
#include "gui/gauge.h"
#include "gui/programmer_dialogs.h"
#include "gui_test_support.h"
#include "sim/port_config.h"
#include "sim/simulator.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

constexpr int kUnits = 2;
// These limits are ceilings, not delays: the QTRY macros go on as soon as their condition holds.
constexpr int kSearchTimeoutMs = 8000;
constexpr int kRunTimeoutMs = 20000;

// Runs `step` inside the next modal dialog once it is shown (gives up after about two seconds).
void WhenModal(std::function<void(QWidget*)> step, int triesLeft = 200) {
    // A modal dialog blocks its caller in an event loop of its own, so the step is queued
    // beforehand and that loop runs it. The timer fires after this function has returned, hence
    // the copies in the capture.
    QTimer::singleShot(10, [step, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // When the tries run out the step is dropped silently; callers notice through a flag
            // that the step sets.
            if (triesLeft > 0) WhenModal(step, triesLeft - 1);
            return;
        }
        step(modal);
    });
}

// The texts in list order, so that one comparison covers number, content and order of the entries.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

}  // namespace

// One simulator and one window, both made in initTestCase(), serve the tests that need units.
// Names, jobs, settings and recorded boxes stay from test to test, so a test resets what it
// depends on.
class JobsDialogsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<sim::Simulator> sim_;
    // Number of findings already charged to earlier tests; cleanup() compares with it.
    size_t findingsSeen_ = 0;
    std::unique_ptr<TQL200SHxForm> window_;
    BoxRecorder boxes_;

    Bench& bench() { return window_->bench(); }

    // The recorder is attached before FormShow(), so boxes raised during start-up reach it as
    // well. It must outlive the returned window, whose hook points to it.
    std::unique_ptr<TQL200SHxForm> startWindow(BoxRecorder& boxes) {
        auto window = std::make_unique<TQL200SHxForm>();
        boxes.attach(*window);
        window->show();
        window->FormShow(dir_.path(), {});
        window->startTimers();
        return window;
    }

    QString writeObjectFile(const QString& name, int size, int seed) {
        QByteArray data(size, 0);
        // Setting bit 0 makes every byte odd and so never 0x00. With seed 3 the file begins 0x03,
        // 0x0B (10 | 1); with seed 5 it begins 0x05, 0x0D.
        for (int i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + seed) | 1);
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        // Leaving the function destroys the QFile, which flushes and closes it before the caller
        // loads the path.
        return path;
    }

    // Answers the next file dialog with `path`, recording what it was asked to show.
    FileRequest answerFileDialog(TQL200SHxForm& window, const QString& path, const std::function<void()>& action) {
        // Stays default-constructed if the action never asks for a file.
        FileRequest shown;
        window.setFileDialogHook([&](const FileRequest& request) -> std::optional<FileChoice> {
            shown = request;
            return FileChoice{path, 1};
        });
        // The action has to ask for its file before it returns, since the answer is in place only
        // during this call.
        action();
        // The hook refers to local variables of this function and must not outlast it.
        window.setFileDialogHook({});
        return shown;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        std::vector<sim::UnitConfig> units(kUnits);
        // Units are numbered from 1, as in the memo's C1 and C2, while channel arrays start at 0.
        for (int i = 0; i < kUnits; ++i) units[static_cast<size_t>(i)].number = i + 1;
        sim_ = std::make_unique<sim::Simulator>(units);
        std::string error;
        if (!sim_->Start(error))
            QSKIP(qPrintable("the simulator cannot open pseudo-terminals: " + QString::fromStdString(error)));
        // The port list has to be in the folder before the window starts there, or it would have
        // no units to look for.
        QVERIFY2(sim::WritePortConfig(dir_.path().toStdString(), sim_->devicePaths(), error), error.c_str());
        window_ = startWindow(boxes_);
        QTRY_COMPARE_WITH_TIMEOUT(int(bench().FoundCount), kUnits, kSearchTimeoutMs);
        // Both units being found is not enough: the tests begin only once this timer has stopped
        // too.
        QTRY_VERIFY_WITH_TIMEOUT(!bench().Timer2Enabled, kSearchTimeoutMs);
    }
    // What a real unit would refuse, or hold other than the job, fails the test that caused it.
    void cleanup() {
        if (!sim_) return;
        const auto found = sim_->Findings();
        const size_t seen = findingsSeen_;
        // Updated before the check, because a failing QVERIFY2 returns at once; otherwise the same
        // finding would fail every later test as well.
        findingsSeen_ = found.size();
        // Shows the first new finding: with 2 seen and 3 present that is found[2]. The entry is
        // read only if the list has grown.
        QVERIFY2(found.size() == seen, found.size() == seen ? "" : found[seen].c_str());
    }
    void cleanupTestCase() {
        // The window goes first, so that it is not left talking to units that have stopped.
        window_.reset();
        if (sim_) sim_->Stop();
    }

    // "Save as Project File", then "打开工程" in a second window: the job and the settings come back.
    void projectSavedAndLoadedThroughTheWindow() {
        ApplyChip(bench(), 1, "SH79F161");
        window_->loadMainFile(writeObjectFile("code.bin", 0x1800, 3));
        window_->SpinEditNum->setValue(1234);
        window_->ChkBoxRun->setChecked(true);
        const QString project = dir_.filePath("job.ptv");
        const FileRequest save = answerFileDialog(*window_, project, [&] { window_->SaveasProjectFile1->trigger(); });
        QVERIFY(save.save);
        QCOMPARE(save.caption, QString("Save to Quilor200xx Project File"));
        QCOMPARE(save.filter, QString("Vevezere Project File(*.ptv)|*.ptv|All FIles(*.*)|*.*"));
        QCOMPARE(save.defaultSuffix, QString("ptv"));
        QVERIFY(QFile::exists(project));
        QVERIFY(boxes_.has(BoxKind::Info, "Created Project File : " + project));

        BoxRecorder boxes;
        // This window's timers are not started: the units belong to window_, and loading a project
        // needs none.
        auto other = std::make_unique<TQL200SHxForm>();
        boxes.attach(*other);
        other->show();
        other->FormShow(dir_.path(), {});
        const FileRequest open = answerFileDialog(*other, project, [&] { QTest::mouseClick(other->SpeedButton1, Qt::LeftButton); });
        QVERIFY(!open.save);
        QCOMPARE(open.filter, QString("Vevezere Project Files(*.ptv)|*.ptv|All FIles(*.*)|*.*"));
        QVERIFY(boxes.has(BoxKind::Info, "Project File Open Success!"));
        // From here on the values can only come from the project file, since nothing was chosen or
        // typed in this window.
        QCOMPARE(other->MCUNameEdit->text(), QString("SH79F161"));
        QCOMPARE(other->SpinEditNum->value(), 1234);
        QVERIFY(other->ChkBoxRun->isChecked());
        QVERIFY(other->bench().ImageLoaded);
        // A project brings back the bare file name, whereas loading an object file directly shows
        // its full path.
        QCOMPARE(other->StatusPanels[2]->text(), QString("code.bin"));
        QVERIFY(HasLineEndingWith(*other, "Project File Open Success!"));

        // The same file offered to the package load is not a package.
        answerFileDialog(*other, project, [&] { other->LoadEcfFile->trigger(); });
        QVERIFY(boxes.has(BoxKind::Info, "Not Valid Tarvex Project File!"));
        other.reset();
    }

    // "烧写器配置": the name goes into both units, the record list takes it, the file keeps it.
    void programmerSetupWritesTheNameIntoEveryUnit() {
        TPrgSetFormX* dialog = window_->prgSetForm();
        bool ran = false;
        // Queued before the trigger below, which returns only when the dialog has closed. For the
        // same reason the step may use this function's variables by reference.
        WhenModal([&](QWidget* modal) {
            ran = modal == dialog;
            QCOMPARE(dialog->windowTitle(), QString("编程器配置 "));
            // Expects no record yet; the test that saves one directly comes later in the class.
            QCOMPARE(dialog->ComBoxPrg->count(), 0);
            QCOMPARE(dialog->VerEditEptX->text(), QString("0"));
            // Pressed with both fields still empty, to get the refusal before anything is typed.
            QTest::mouseClick(dialog->SpdBtnWrtPN, Qt::LeftButton);
            QVERIFY(boxes_.has(BoxKind::Info, "请输入有效的编程器编号信息！"));
            QTest::keyClicks(dialog->EditPgNm, "LINE-7");
            QTest::keyClicks(dialog->EditPgDs, "bench 7");
            QTest::mouseClick(dialog->SpdBtnWrtPN, Qt::LeftButton);
            // The click only starts the writing; the new list entry is the sign that it has ended,
            // so the checks below wait for it.
            QTRY_COMPARE_WITH_TIMEOUT(dialog->ComBoxPrg->count(), 1, kRunTimeoutMs);
            QCOMPARE(Items(dialog->ComBoxPrg), QStringList{"LINE-7"});
            QCOMPARE(Items(dialog->ComBoxDesp), QStringList{"bench 7"});
            QVERIFY(dialog->EditPgNm->text().isEmpty());
            QVERIFY(dialog->MemoPG->toPlainText().contains("C1: 烧写器信息写入操作成功！"));
            QVERIFY(dialog->MemoPG->toPlainText().contains("C2: 烧写器信息写入操作成功！"));
            // Reads the names back from the units, which also takes time; the line of the last
            // unit is awaited.
            QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->MemoPG->toPlainText().contains("C2: 烧写器名称：LINE-7，说明：bench 7"),
                                     kRunTimeoutMs);
            // Ends the dialog's event loop; without it the trigger below would not return.
            QTest::mouseClick(dialog->BitBtnOKExit, Qt::LeftButton);
        });
        window_->ProgramSetup->trigger();
        // Without this the test would pass even if the step, and every check in it, had never run.
        QVERIFY(ran);
        QVERIFY(!dialog->isVisible());
        std::vector<ProgrammerRecord> records;
        // Reads the stored records afresh instead of trusting the list the dialog showed.
        QVERIFY(LoadProgrammerRecords(bench(), records));
        QCOMPARE(int(records.size()), 1);
        QCOMPARE(QString::fromStdString(records[0].name), QString("LINE-7"));
        sim_->WithUnit(1, [](sim::Unit& unit) { QCOMPARE(QString::fromStdString(unit.programmerName()), QString("LINE-7")); });
    }

    // "生成加密文件": the password dialog refuses, then binds the package to the record.
    void passwordDialogBindsThePackageAndTheEncryptedDownloadReachesBothUnits() {
        // Both units hold the name LINE-7, which the record file lists with version 0.
        QVERIFY(quilor::ProgramSetupClick(bench()));
        // The name is written through the core's own calls, without the dialog, which has a test
        // of its own.
        bench().jobs.setup.EditPgNm = "LINE-7";
        bench().jobs.setup.EditPgDs = "bench 7";
        QVERIFY(PrgSetSpdBtnWrtPNClick(bench()));
        QTRY_VERIFY_WITH_TIMEOUT(!bench().ct.Busy[0] && !bench().ct.Busy[1], kRunTimeoutMs);
        PrgSetFormClose(bench());
        // Replaces whatever records are there with one of version 0, the starting point for the
        // version checks below.
        SaveProgrammerRecords(bench(), {{0, "LINE-7", "bench 7"}});

        ApplyChip(bench(), 1, "SH79F161");
        window_->loadMainFile(writeObjectFile("code2.bin", 0x2400, 5));
        // Set explicitly, since the project test may have left 1234 here, and a limit of 0 is what
        // the first refusal needs.
        window_->SpinEditNum->setValue(0);
        boxes_.boxes.clear();
        // Neither a dialog step nor a file answer is prepared for this trigger, so the refusal has
        // to come before any dialog opens.
        window_->CreatEnCrypFile->trigger();
        QVERIFY(boxes_.has(BoxKind::Info, "请设置最大烧写数量！"));
        window_->SpinEditNum->setValue(100);

        TFormPSW* dialog = window_->passwordForm();
        bool ran = false;
        WhenModal([&](QWidget* modal) {
            ran = modal == dialog;
            QCOMPARE(dialog->windowTitle(), QString("Password Dialog"));
            QCOMPARE(Items(dialog->ComBoxPrgS), QStringList{"LINE-7"});
            QCOMPARE(dialog->VerEditEptS->text(), QString("0"));
            QVERIFY(dialog->ChkBoxMPC->isChecked() && dialog->ChkBoxMPC->isHidden());
            QCOMPARE(dialog->EditPSW1->echoMode(), QLineEdit::Password);
            QCOMPARE(dialog->EditPSW1->maxLength(), 16);
            // Three attempts follow: no password, two that differ, two that agree. Only the last
            // closes the dialog.
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
            QVERIFY(boxes_.has(BoxKind::Info, "清输入有效的Password！"));
            QTest::keyClicks(dialog->EditPSW1, "abc");
            QTest::keyClicks(dialog->EditPSW2, "abd");
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
            QVERIFY(boxes_.has(BoxKind::Info, "两次输入的数据不相同，请重新输入！"));
            // A refused pair is wiped. keyClicks() adds to the text present, so the retyped "abc"
            // is right only if both fields are empty.
            QVERIFY(dialog->EditPSW1->text().isEmpty() && dialog->EditPSW2->text().isEmpty());
            QTest::keyClicks(dialog->EditPSW1, "abc");
            QTest::keyClicks(dialog->EditPSW2, "abc");
            QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
        });
        const QString package = dir_.filePath("job.ecf");
        // Two dialogs are answered in this one trigger: the password dialog by the step queued
        // above, the file dialog by this hook.
        const FileRequest save = answerFileDialog(*window_, package, [&] { window_->CreatEnCrypFile->trigger(); });
        QVERIFY(ran);
        QCOMPARE(save.filter, QString("Tarvex ECF File(*.ecf)|*.ecf|All Files(*.*)|*.*"));
        QCOMPARE(save.defaultSuffix, QString("ecf"));
        QVERIFY(QFile::exists(package));
        QVERIFY(bench().jobs.EncryptedJob);
        QCOMPARE(QString::fromStdString(bench().jobs.ProgrammerName), QString("LINE-7"));
        std::vector<ProgrammerRecord> records;
        QVERIFY(LoadProgrammerRecords(bench(), records));
        // Binding a package raises the record's version, here from 0 to 1.
        QCOMPARE(int(records.at(0).version), 1);
        // The password must not appear in the memo, whose text also goes into the closing log.
        QVERIFY(!MemoLines(*window_).join('\n').contains("abc"));

        // Emptied so that the success lines found below belong to this download.
        window_->InfoMemo->clear();
        window_->EncryptDownLoad->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!bench().ct.Busy[0] && !bench().ct.Busy[1], kRunTimeoutMs);
        for (int ch = 0; ch < kUnits; ++ch) {
            QCOMPARE(window_->gauge(ch)->colour(), GaugeColour::Blue);
            QVERIFY(HasLineEndingWith(*window_, QString("C%1 Download Success!").arg(ch + 1)));
        }
        sim_->WithUnit(2, [](sim::Unit& unit) {
            QVERIFY(unit.job().present && unit.job().encrypted);
            // The package carries the version the record had before it was raised: 0 in the unit,
            // 1 in the record.
            QCOMPARE(int(unit.job().packageVersion), 0);
        });
    }

    void programmerSetupNeedsAUnit() {
        // A folder without a port list, so this window finds no unit although the simulator is
        // running.
        QTemporaryDir empty;
        BoxRecorder boxes;
        TQL200SHxForm window;
        boxes.attach(window);
        window.show();
        window.FormShow(empty.path(), {});
        // No step is queued to close a dialog here: the command has to refuse with a box and
        // return by itself.
        window.ProgramSetup->trigger();
        QVERIFY(boxes.has(BoxKind::Error, "请连接好烧写器！"));
        QVERIFY(!window.prgSetForm()->isVisible());
    }
};

QUILOR_GUI_TEST_MAIN(JobsDialogsTest)
#include "jobs_dialogs_test.moc"
