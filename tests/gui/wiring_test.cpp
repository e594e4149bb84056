// The window's wiring: every toolbar button, menu item and shortcut starts the command it names.
// Two units are marked connected on channels 1 and 2 of three (nothing answers; no timer runs),
// the control is pressed, and what happened is read back from the bench and the window: which
// command each channel started, which file was read or written, which dialog opened, whether the
// window closed. A handler wired to the wrong control gives another outcome and fails its row.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <map>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "gui_test_support.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

// Each channel starts in this state, and outcome() counts any other state as a started command.
// The value must therefore stay out of kNames below, or the command with that state would go
// unseen.
constexpr int kIdle = 80;

// What a channel's state says was started (the states are restated, not taken from the program).
QString CommandOfState(int state, bool autoRun) {
    // A state that is not listed comes back as its number, such as "state 50", so a failing row
    // still shows what the channel was set to.
    static const std::map<int, QString> kNames = {
        {3, "download"},       {16, "blank"},       {21, "erase"},        {25, "program"},
        {31, "write-user"},    {32, "verify"},      {37, "read-main"},    {38, "read-eep"},
        {41, "read-customer"}, {44, "read-option"}, {53, "read-product"}, {57, "read-password"},
        {90, "read-address"},
    };
    // Blank check and auto both leave a channel in state 16, and only the AutoRun flag tells them
    // apart. Without this test before the lookup, an auto run would be reported as "blank".
    if (state == 16 && autoRun) return "auto";
    const auto it = kNames.find(state);
    return it == kNames.end() ? QString("state %1").arg(state) : it->second;
}

}  // namespace

// Every row gets its own window and folder: start() builds them, the test slot presses one
// control, outcome() turns the result into one line of text, and cleanup() takes both down.
class WiringTest : public QObject {
    Q_OBJECT

private:
    // Declared before window_ so that it is destroyed after it; the window's file hook reads dir_
    // whenever it is called.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TQL200SHxForm> window_;
    BoxRecorder boxes_;

    // Usable only between start() and cleanup(), since window_ is null outside them.
    Bench& bench() { return window_->bench(); }

    // A window with `chip` chosen, data loaded and two units on channels 1 and 2 of three; the
    // receive counts are set so that a command that clears them shows.
    void start(const QString& chip) {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        window_ = std::make_unique<TQL200SHxForm>();
        boxes_ = {};
        boxes_.attach(*window_);
        window_->show();
        window_->FormShow(dir_->path(), {});
        const auto series = FindSeriesOfChip(chip.toStdString());
        QVERIFY(series.has_value());
        ApplyChip(bench(), *series, chip.toStdString());
        bench().ImageLoaded = true;
        // The two values agree: 4 KiB is 0x1000 bytes, so the last address is 0x0FFF.
        bench().img.DataSizeKiB = 4;
        bench().img.TargetEndAddress = 0x0FFF;
        bench().ChannelCount = 3;
        for (int ch = 0; ch < 3; ++ch) {
            // Channel 3 stays unconnected on purpose. A command that wrongly starts on it would
            // add "C3" to the outcome, and outcome() reads its receive count to recognise a reset.
            bench().ct.Connected[ch] = ch < 2;
            bench().ct.ChannelState[ch] = kIdle;
            bench().ct.RxCount[ch] = 5;
        }
        // The first byte, 0xA5, is what outcome() looks for in the main and EEP buffers after a
        // load. The file is closed when `in` goes out of scope, so its content is complete before
        // any control is pressed.
        QFile in(dir_->filePath("in.bin"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(QByteArray(16, char(0xA5)));
        // Answers file requests without a dialog. Saves go to a different name, so in.bin is never
        // the target of a save.
        window_->setFileDialogHook([this](const FileRequest& request) -> std::optional<FileChoice> {
            return FileChoice{dir_->filePath(request.save ? "out.bin" : "in.bin"), 1};
        });
    }

    // Everything the control did, in a fixed order: dialogs, started commands, files, the rest.
    QString outcome(const QStringList& dialogs, int memoBefore, bool closed) {
        QStringList parts;
        for (const QString& title : dialogs) parts << "dialog " + title;
        // QMap sorts by command name, which keeps the text stable if channels differ: channel 1 in
        // state 3 and channel 2 in state 16 give "blank C2 + download C1".
        QMap<QString, QStringList> started;
        for (int ch = 0; ch < 3; ++ch) {
            const int state = bench().ct.ChannelState[ch];
            if (state != kIdle)
                started[CommandOfState(state, bench().ct.AutoRun[ch])] << QString("C%1").arg(ch + 1);
        }
        for (auto it = started.begin(); it != started.end(); ++it)
            parts << it.key() + " " + it.value().join(' ');
        // Lines that were in the memo before the press are skipped, so start-up messages cannot
        // pass for the control's effect.
        const QString memo = MemoLines(*window_).mid(memoBefore).join('\n');
        if (bench().img.MainBuffer[0] == 0xA5) parts << "load-main";
        if (bench().img.EepBuffer[0] == 0xA5) parts << "load-eep";
        // Saves are recognised by the memo text, not by reading out.bin, so these strings must
        // match the program's wording exactly.
        if (memo.contains("Main Buffer has save to File of")) parts << "save-main";
        if (memo.contains("Read Buffer has save to File of")) parts << "save-read";
        if (memo.contains("EEP Buffer has save to File of")) parts << "save-eep";
        if (memo.contains(">---------Show Chip Customer Block Data---------")) parts << "customer-info";
        // Channel 3 is the telling one: clearing only the connected channels would leave its count
        // at 5. A started command rules "reset" out, because it may clear counts itself.
        if (started.isEmpty() && bench().ct.RxCount[2] == 0) parts << "reset";  // every channel's buffer
        if (closed) parts << "exit";
        // Nothing happening gives an empty string, and an extra effect adds a part, so both differ
        // from the expected text.
        return parts.join(" + ");
    }

private slots:
    // Qt Test calls this after each row, failed ones included. The window goes first, while its
    // folder still exists.
    void cleanup() {
        window_.reset();
        dir_.reset();
    }

    void controlStartsTheCommandItNames_data() {
        QTest::addColumn<QString>("control");  // object name
        QTest::addColumn<QString>("how");      // click (toolbar), menu item of that menu, or key
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("expected");

        const QString chip = "SH79F1611";  // with EEPROM: the EEP items are enabled
        // The `chip` parameter hides the outer one, so a row can name another chip where its menu
        // item needs it.
        auto row = [](const char* name, const QString& control, const QString& how, const QString& chip,
                      const QString& expected) { QTest::newRow(name) << control << how << chip << expected; };
        // The toolbar.
        row("退出", "SpdBtnExit", "click", chip, "exit");
        row("加载", "SpdBtnOpen", "click", chip, "load-main");
        row("下载", "SpdBtnDownLoad", "click", chip, "download C1 C2");
        row("自动", "AutoSpdBtn", "click", chip, "auto C1 C2");
        row("查空", "SpdBtnBlankChk", "click", chip, "blank C1 C2");
        row("擦除", "SpdBtnErase", "click", chip, "erase C1 C2");
        row("编程", "SpdBtnProg", "click", chip, "program C1 C2");
        row("校验", "SpdBtnVerify", "click", chip, "verify C1 C2");
        row("写用户数据", "SpdBtnPrgLock", "click", chip, "write-user C1 C2");
        // The File menu.
        row("LoadFile", "LoadFile", "menu &File", chip, "load-main");
        row("SaveFile1", "SaveFile1", "menu &File", chip, "save-main");
        row("SaveReadChipDatatoFile1", "SaveReadChipDatatoFile1", "menu &File", chip, "save-read");
        row("LoadEEPData1", "LoadEEPData1", "menu &File", chip, "load-eep");
        row("SaveEEPDatatoFile1", "SaveEEPDatatoFile1", "menu &File", chip, "save-eep");
        row("ShowCustomerInformation1", "ShowCustomerInformation1", "menu &File", chip, "customer-info");
        row("LogSettings1", "LogSettings1", "menu &File", chip, "dialog Config Log File.");
        row("Exit1", "Exit1", "menu &File", chip, "exit");
        // The Command menu.
        row("Download1", "Download1", "menu &Command", chip, "download C1 C2");
        row("BlankCheck1", "BlankCheck1", "menu &Command", chip, "blank C1 C2");
        row("EraseChip1", "EraseChip1", "menu &Command", chip, "erase C1 C2");
        row("Programming1", "Programming1", "menu &Command", chip, "program C1 C2");
        row("VeriufyDownload1", "VeriufyDownload1", "menu &Command", chip, "verify C1 C2");
        row("AutoProgram1", "AutoProgram1", "menu &Command", chip, "auto C1 C2");
        // The read commands are expected on channel 1 alone, although two units are connected.
        row("ReadChipInfoBlk1", "ReadChipInfoBlk1", "menu &Command", chip, "read-product C1");
        row("ReadCustomerBlock1", "ReadCustomerBlock1", "menu &Command", chip, "read-customer C1");
        row("ReadOptionBytes1", "ReadOptionBytes1", "menu &Command", "SH69P42x", "read-option C1");
        row("ReadPasswordRowLines1", "ReadPasswordRowLines1", "menu &Command", "SH69P42x",
            "read-password C1");
        row("ReadChipMemory1", "ReadChipMemory1", "menu &Command", chip, "read-main C1");
        row("ReadEepData1", "ReadEepData1", "menu &Command", chip, "read-eep C1");
        // The watcher cancels the address dialog, and the row still expects the read to start. The
        // dialog comes first because outcome() lists dialogs before commands.
        row("ReadAddressmemory1", "ReadAddressmemory1", "menu &Command", "SH32F205P",
            "dialog Specify Read Address + read-address C1");
        row("DoProgrammerReset1", "DoProgrammerReset1", "menu &Command", chip, "reset");
        // The Help menu.
        row("About1", "About1", "menu &Help", chip, "dialog About");
        // The shortcuts.
        row("F3", "LoadFile", "key F3", chip, "load-main");
        row("F2", "SaveFile1", "key F2", chip, "save-main");
        row("Ctrl+X", "Exit1", "key Ctrl+X", chip, "exit");
        row("F4", "Download1", "key F4", chip, "download C1 C2");
        row("F7", "BlankCheck1", "key F7", chip, "blank C1 C2");
        row("F8", "EraseChip1", "key F8", chip, "erase C1 C2");
        row("F9", "Programming1", "key F9", chip, "program C1 C2");
        row("F10", "VeriufyDownload1", "key F10", chip, "verify C1 C2");
        row("F5", "AutoProgram1", "key F5", chip, "auto C1 C2");
        row("Ctrl+I", "ReadChipInfoBlk1", "key Ctrl+I", chip, "read-product C1");
        row("Ctrl+B", "ReadCustomerBlock1", "key Ctrl+B", chip, "read-customer C1");
        row("Ctrl+M", "ReadChipMemory1", "key Ctrl+M", chip, "read-main C1");
        row("Ctrl+D", "ReadEepData1", "key Ctrl+D", chip, "read-eep C1");
        row("F1", "About1", "key F1", chip, "dialog About");
    }
    void controlStartsTheCommandItNames() {
        QFETCH(QString, control);
        QFETCH(QString, how);
        QFETCH(QString, chip);
        QFETCH(QString, expected);
        start(chip);
        // A failed QVERIFY in start() returns only from start(), so the row has to be ended here
        // before it uses a half-built window.
        if (QTest::currentTestFailed()) return;

        // Dialogs the control opens are noted and closed (Cancel) as soon as they show.
        QStringList dialogs;
        QTimer watcher;
        watcher.setInterval(10);
        // A modal dialog runs its own event loop inside the press below, and this timer fires in
        // that loop. Without it the press would not return. The title is read before the dialog is
        // closed.
        connect(&watcher, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            dialogs << modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        // Must run before the control is pressed, as the press may block in a dialog.
        watcher.start();
        const int memoBefore = int(MemoLines(*window_).size());

        if (how == "click") {
            auto* button = window_->findChild<QToolButton*>(control);
            QVERIFY(button);
            QVERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how.startsWith("menu ")) {
            auto* action = window_->findChild<QAction*>(control);
            QVERIFY(action);
            QMenu* menu = nullptr;
            // mid(5) drops "menu ", so "menu &File" is compared as "&File", with the mnemonic's
            // ampersand included.
            for (QAction* top : window_->menuBar()->actions())
                if (top->menu() && top->text() == how.mid(5)) menu = top->menu();
            // trigger() works wherever an action sits, so its place in the menu is checked
            // separately. Only direct entries count, not those of a submenu.
            QVERIFY2(menu && menu->actions().contains(action), qPrintable(control + " is not in " + how));
            QVERIFY(action->isVisible());
            // trigger() does nothing on a disabled action; checking here names the cause instead
            // of leaving an empty outcome.
            QVERIFY(action->isEnabled());
            action->trigger();
        } else {
            const QKeySequence key(how.mid(4));
            auto* action = window_->findChild<QAction*>(control);
            QVERIFY(action);
            // Shows that this action owns the shortcut. The key is then sent to the window, not
            // the action, so a second action with the same shortcut would make it ambiguous and
            // the command would not start.
            QCOMPARE(action->shortcut(), key);
            window_->activateWindow();
            // Qt matches window shortcuts only in the active window, so the key has to wait for
            // activation.
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            // Sends only the first chord of the sequence: "key Ctrl+X" becomes Key_X with the
            // Control modifier.
            QTest::keyClick(window_.get(), Qt::Key(key[0].key()), key[0].keyboardModifiers());
        }
        watcher.stop();
        // A close asked for by a command happens from the event loop.
        if (expected.endsWith("exit"))
            QTRY_VERIFY(!window_->isVisible());
        else
            QCoreApplication::processEvents();
        // A hidden window counts as closed, so a control that closes it unexpectedly adds "exit"
        // and fails its row.
        QCOMPARE(outcome(dialogs, memoBefore, !window_->isVisible()), expected);
    }
};

QUILOR_GUI_TEST_MAIN(WiringTest)
#include "wiring_test.moc"
