// Windowed front end.
#include "gui/gui_main.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <set>

#include "core/app/bench.h"
#include "core/app/errors.h"
#include "core/app/gather.h"
#include "core/app/settings_keys.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/object_files.h"
#include "gui/main_window.h"
#include "platform/quit_signals.h"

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
        deadline_ = QDateTime::currentMSecsSinceEpoch() + qint64{options.waitSeconds} * 1000 + 1000;
        poller_.setInterval(50);
        connect(&poller_, &QTimer::timeout, this, &WindowSession::poll);
        if (!options_.run.isEmpty() || !options_.screenshot.isEmpty()) poller_.start();
    }
    int exitCode() const { return exitCode_; }

private:
    enum class Phase { Searching, Running, Done };

    void poll() {
        Bench& bench = window_.bench();
        if (phase_ == Phase::Searching) {
            const bool allFound = !bench.SearchPending && !bench.Timer2Enabled;
            if (!allFound && QDateTime::currentMSecsSinceEpoch() < deadline_) return;
            if (options_.run.isEmpty() || options_.run == "search") {
                finish();
                return;
            }
            window_.runCommand(options_.run);
            if (options_.run == "reset") {  // a packet to every unit, nothing to wait for
                finish();
                return;
            }
            for (int ch = 0; ch < bench.ChannelCount; ++ch)
                if (bench.ct.Busy[ch]) started_.insert(ch);
            phase_ = Phase::Running;
            return;
        }
        if (phase_ == Phase::Running) {
            for (int ch : started_)
                if (bench.ct.Busy[ch]) return;
            for (int ch : started_)
                if (bench.gauges[ch].colour == GaugeColour::Red) exitCode_ = 1;
            if (started_.empty()) exitCode_ = 1;
            if (!options_.saveRead.isEmpty()) saveRead();
            finish();
        }
    }

    void saveRead() {
        Bench& bench = window_.bench();
        const std::string path = options_.saveRead.toStdString();
        const Images& img = bench.img;
        try {
            if (options_.run == "read-main")
                WriteImageFile(WriterForExtension(path), path,
                               ImageRef{bench.img.ReadBuffer.data(), bench.img.ReadBuffer.size()},
                               img.TargetStartAddress, img.TargetEndAddress);
            else if (options_.run == "read-eep")
                WriteImageFile(WriterForExtension(path), path,
                               ImageRef{bench.img.EepBuffer.data(), bench.img.EepBuffer.size()}, 0,
                               int64_t{bench.chip.d.eepSize} - 1);
            else if (options_.run == "read-customer")
                WriteImageFile(WriterForExtension(path), path,
                               ImageRef{bench.img.CustomerBuffer.data(), bench.img.CustomerBuffer.size()}, 0,
                               int64_t{bench.chip.d.customerTransferSize} - 1);
        } catch (const CoreError& e) {
            Say(e.what());
            exitCode_ = 1;
        }
    }

    void finish() {
        phase_ = Phase::Done;
        poller_.stop();
        if (options_.screenshot.isEmpty()) return;  // the window stays open for the operator
        // Let the last lines and bars be drawn, then take the picture and close.
        QTimer::singleShot(300, this, [this] {
            static const QStringList kPages{"chip", "main", "eep", "customer", "read"};
            if (!options_.page.isEmpty())
                window_.ViewPageCtrl->setCurrentIndex(static_cast<int>(kPages.indexOf(options_.page)));
            if (!window_.grab().save(options_.screenshot)) {
                Say("Cannot write the picture " + options_.screenshot);
                exitCode_ = 2;
            }
            window_.close();
        });
    }

    TQL200SHxForm& window_;
    ProgramOptions options_;
    QTimer poller_;
    Phase phase_ = Phase::Searching;
    qint64 deadline_ = 0;
    std::set<int> started_;
    int exitCode_ = 0;
};

// What the console front end also accepts: the chip, the settings, an object file and a copy of
// the main image. Returns false with `exitCode` set when the command line cannot be followed.
bool Prepare(TQL200SHxForm& window, const ProgramOptions& options, int& exitCode) {
    Bench& bench = window.bench();
    if (!options.chip.isEmpty()) {
        const std::string name = options.chip.toStdString();
        const auto series = FindSeriesOfChip(name);
        if (!series) {
            Say("Unknown chip \"" + options.chip + "\".");
            exitCode = 2;
            return false;
        }
        ApplyChip(bench, *series, name);
    }
    for (const QString& set : options.sets) {
        const int eq = static_cast<int>(set.indexOf('='));
        std::string error;
        if (eq <= 0 || !SetSettingByName(bench.settings, set.left(eq).toStdString(),
                                         set.mid(eq + 1).toStdString(), error)) {
            Say("Bad setting \"" + set +
                "\": " + (eq <= 0 ? QString("expected KEY=VALUE") : QString::fromStdString(error)));
            exitCode = 2;
            return false;
        }
    }
    if (!options.sets.isEmpty()) {
        // The enabled states that follow the two boxes, as their clicks would set them.
        CheckBoxSNClick(bench);
        ChkBoxAutoDetClick(bench);
        window.applySettings();
    }
    if (!options.load.isEmpty()) {
        if (!bench.ChipSelected) {
            Say("请选择并确认芯片型号！");
            exitCode = 2;
            return false;
        }
        if (!QFileInfo::exists(options.load)) {
            Say("Cannot open file \"" + QDir::current().absoluteFilePath(options.load) + "\".");
            exitCode = 2;
            return false;
        }
        window.loadMainFile(QDir::current().absoluteFilePath(options.load));
    }
    if (!options.save.isEmpty()) {
        const std::string path = options.save.toStdString();
        try {
            WriteImageFile(WriterForExtension(path), path,
                           ImageRef{bench.img.MainBuffer.data(), bench.img.MainBuffer.size()},
                           bench.img.TargetStartAddress, bench.img.TargetEndAddress);
        } catch (const CoreError& e) {
            Say(e.what());
            exitCode = 2;
            return false;
        }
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

int RunWindow(int argc, char** argv, const ProgramOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("quilor200");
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
    QTimer::singleShot(0, &window, [&] {
        std::vector<std::string> args;
        for (const QString& a : options.positional) args.push_back(a.toStdString());
        window.FormShow(options.appDir, args);
        if (!Prepare(window, options, exitCode)) {
            QApplication::exit(exitCode);
            return;
        }
        session = std::make_unique<WindowSession>(window, options);
        window.startTimers();
    });
    app.exec();
    window.close();  // after a termination signal the window is still open: close it in order
    if (exitCode != 0) return exitCode;
    return session ? session->exitCode() : 0;
}

}  // namespace quilor
