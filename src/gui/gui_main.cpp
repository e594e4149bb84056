// Windowed front end.
#include "gui/gui_main.h"

#include <QApplication>
#include <QDialog>
#include <QDateTime>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/jobs/programmers.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"
#include "core/options/option_batch.h"
#include "gui/main_window.h"
#include "gui/programmer_dialogs.h"
#include "platform/quit_signals.h"
#include "platform/translations.h"

namespace quilor {

namespace {

void Say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

/// Follows the command line after the start-up: waits for the search, runs the command, saves
/// what was asked for and takes the picture of the window.
class WindowSession : public QObject {
public:
    WindowSession(TQL200SHxForm& window, const ProgramOptions& options) : window_(window), options_(options) {
        deadline_ = QDateTime::currentMSecsSinceEpoch() + waitMs();
        poller_.setInterval(50);
        connect(&poller_, &QTimer::timeout, this, &WindowSession::poll);
        if (!options_.run.isEmpty() || !options_.screenshot.isEmpty()) poller_.start();
    }
    int exitCode() const { return exitCode_; }

private:
    enum class Phase { Searching, Running, Done };

    qint64 waitMs() const { return qint64{options_.waitSeconds} * 1000 + 1000; }

    void poll() {
        Bench& bench = window_.bench();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Firmware upgrades end by their own time-outs; the wait for the units begins again after
        // them and after the re-search that follows them.
        if (FirmwareWorkPending(bench)) deadline_ = std::max(deadline_, now + waitMs());
        if (phase_ == Phase::Searching) {
            const bool allFound = UnitsSettled(bench);
            if (!allFound && now < deadline_) return;
            // The wait is over: the channels still without a unit say so (once a search).
            if (!allFound) MarkChannelsWithoutUnit(bench);
            if (options_.run.isEmpty() || options_.run == "search" || options_.run == "monitor") {
                finish();
                return;
            }
            RunNamedCommand(bench, options_.run.toStdString());
            if (options_.run == "reset") {  // a packet to every unit, nothing to wait for
                finish();
                return;
            }
            started_ = BusyChannels(bench);
            phase_ = Phase::Running;
            return;
        }
        if (phase_ == Phase::Running) {
            if (!ChannelsIdle(bench, started_)) return;
            const std::string run = options_.run.toStdString();
            if (AwaitsResearch(run) && !UnitsSettled(bench) && now < deadline_) return;
            const bool succeeded = CommandSucceeded(bench, run, started_);
            if (!succeeded) exitCode_ = 1;
            FinishNamedCommand(bench, run);
            std::string message;
            // A read that failed saves nothing: its buffer holds an earlier read, or nothing.
            if (succeeded && !options_.saveRead.isEmpty() &&
                !SaveReadBack(bench, run, options_.saveRead.toStdString(), message)) {
                Say(QString::fromStdString(message));
                exitCode_ = 1;
            }
            finish();
        }
    }

    void finish() {
        phase_ = Phase::Done;
        poller_.stop();
        if (options_.screenshot.isEmpty()) return;  // the window stays open for the operator
        if (options_.page == "option" || options_.page == "security") {
            pictureOfDialog();
            return;
        }
        static const QStringList kPages{"chip", "main", "eep", "customer", "read"};
        if (!options_.page.isEmpty())
            window_.ViewPageCtrl->setCurrentIndex(static_cast<int>(kPages.indexOf(options_.page)));
        // The picture may show one of the programmer dialogs instead, shown without waiting for it.
        QWidget* target = &window_;
        if (options_.dialog == "setup" && ProgramSetupClick(window_.bench())) {
            window_.prgSetForm()->redraw();
            target = window_.prgSetForm();
        } else if (options_.dialog == "records" && (records_ = std::unique_ptr<QDialog>(window_.makeRecordsDialog()))) {
            target = records_.get();
        } else if (options_.dialog == "password") {
            window_.passwordForm()->FormShow();
            window_.passwordForm()->EditPSW1->setText("password");
            window_.passwordForm()->EditPSW2->setText("password");
            target = window_.passwordForm();
        }
        if (target != &window_) target->show();
        // Let the last lines and bars be drawn, then take the picture and close.
        QTimer::singleShot(300, this, [this, target] {
            if (!target->grab().save(options_.screenshot)) {
                Say("Cannot write the picture " + options_.screenshot);
                exitCode_ = 2;
            }
            if (target != &window_) target->close();
            window_.close();
        });
    }

    // The picture of the dialog "Option Set" or "Security Bits" opens for the chip.
    void pictureOfDialog() {
        dialog_ = options_.page == "option" ? window_.makeOptionDialog() : window_.makeSecurityDialog();
        if (!dialog_) {
            Say("The chip has no such dialog; no picture was taken.");
            exitCode_ = 2;
            window_.close();
            return;
        }
        dialog_->show();
        QTimer::singleShot(300, this, [this] {
            if (!dialog_->grab().save(options_.screenshot)) {
                Say("Cannot write the picture " + options_.screenshot);
                exitCode_ = 2;
            }
            dialog_->close();
            window_.close();
        });
    }

    TQL200SHxForm& window_;
    std::unique_ptr<QDialog> dialog_;
    std::unique_ptr<QDialog> records_;
    ProgramOptions options_;
    QTimer poller_;
    Phase phase_ = Phase::Searching;
    qint64 deadline_ = 0;
    std::vector<int> started_;
    int exitCode_ = 0;
};

// The chip, settings and files of the command line, as the console front end takes them.
// Returns false with `exitCode` set when the command line cannot be followed.
bool Prepare(TQL200SHxForm& window, const ProgramOptions& options, int& exitCode) {
    std::string message;
    BatchRequest request;
    if (!ToBatchRequest(options, request, message) || !PrepareBatch(window.bench(), request, message)) {
        Say(TranslateCoreError(QString::fromStdString(message)));
        exitCode = 2;
        return false;
    }
    if (!options.sets.isEmpty()) window.applySettings();
    if (options.showOptions) {
        if (!window.bench().ChipSelected) {
            Say("--show-options needs a chip (--chip NAME).");
            exitCode = 2;
            return false;
        }
        for (const std::string& line : DescribeOptions(window.bench())) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

void ApplyApplicationFont() {
    QFont font = QApplication::font();
    const QString family = "WenQuanYi Micro Hei";
    if (QFontDatabase::families().contains(family)) {
        font.setFamily(family);
    } else {
        QStringList families = font.families();
        for (const QString& f : {family, QString("Noto Sans CJK SC"), QString("Droid Sans Fallback")})
            if (!families.contains(f)) families << f;
        font.setFamilies(families);
    }
    font.setPointSize(9);
    QApplication::setFont(font);
}

int RunWindow(int argc, char** argv, const ProgramOptions& options, const WindowStarted& started) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("quilor200");
    InstallTranslations(LanguageFromName(options.lang).value_or(Language::Design));
    ApplyApplicationFont();

    TQL200SHxForm window;
    // A picture run works alone: boxes are printed instead of waiting for the operator.
    if (!options.screenshot.isEmpty()) window.setUnattended(true, options.yes);
    window.show();

    // The start-up runs inside the event loop, so that a termination signal that arrives while
    // one of its message boxes is open still ends the program in order.
    QuitOnTerminationSignals();
    int exitCode = 0;
    std::unique_ptr<WindowSession> session;
    std::unique_ptr<QObject> companion;  // made by `started`, ended before the window
    QTimer::singleShot(0, &window, [&] {
        std::vector<std::string> args;
        for (const QString& a : options.positional) args.push_back(a.toStdString());
        // The window gives up on silent units as the console does, after --wait seconds.
        window.bench().SearchGiveUpTicks = std::max(1, options.waitSeconds) * 100;
        window.FormShow(options.appDir, args);
        window.host().startRecords(options.station, options.recordsServer);
        if (!Prepare(window, options, exitCode)) {
            QApplication::exit(exitCode);
            return;
        }
        if (started) {
            // The service may change nothing under one of the window's own dialogs.
            window.host().frontEndModal = [] { return QApplication::activeModalWidget() != nullptr; };
            companion = started(window, exitCode);
            if (!companion && exitCode != 0) {
                QApplication::exit(exitCode);
                return;
            }
        }
        session = std::make_unique<WindowSession>(window, options);
        window.startTimers();
    });
    app.exec();
    companion.reset();
    window.close();  // after a termination signal the window is still open: close it in order
    if (exitCode != 0) return exitCode;
    return session ? session->exitCode() : 0;
}

}  // namespace quilor
