// The window as a program: quilor200 without --headless, on the offscreen platform and on a real
// X server (Xvfb, through xvfb-run), against simulated units. The command line chooses the chip,
// loads the file and runs the automatic sequence; the picture option makes the window close once
// every unit has ended, so that the run has an outcome: its exit status, the picture and the
// closing log with the memo of the run.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>

#include "harness.h"

namespace quilor::e2e {
namespace {

bool HasLineEndingWith(const QStringList& lines, const QString& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(text); });
}

struct WindowPlatform {
    const char* name;
    bool xServer;  // the xcb platform on an X server of its own (xvfb-run), else offscreen
};

void PrintTo(const WindowPlatform& p, std::ostream* os) { *os << p.name; }

class WindowRun : public ::testing::TestWithParam<WindowPlatform> {};

// Catches what only a real display shows: the xcb platform plugin, fonts and the window system's
// events (the offscreen platform has none of them).
TEST_P(WindowRun, AutomaticSequenceEndsWithTheStatusThePictureAndTheLogOfTheRun) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
    const bool xServer = GetParam().xServer;
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xServer && xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimProcess sim;
    // Unit 3 stays silent: the window's search gives up on it after --wait, as the console does.
    ASSERT_TRUE(sim.start(3, dir.path(), {"--fault", "2:result=0x95:0x2C", "--fault", "3:silent"}));
    const QString code = dir.filePath("code.hex");
    const QString picture = dir.filePath("window.png");
    WriteIntelHex(code, 0, Pattern(0x2345, 29));

    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", xServer ? "xcb" : "offscreen");
    window.setProcessEnvironment(env);
    window.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args = {QUILOR_APP_EXE, "--app-dir", dir.path(), "--chip", "SH79F161", "--load", code, "--run",
                              "auto", "--wait", "3", "--screenshot", picture};
    if (xServer)
        window.start(xvfbRun, QStringList{"-a", "-s", "-screen 0 1280x1024x24"} + args);
    else
        window.start(args.front(), args.mid(1));
    ASSERT_TRUE(window.waitForStarted(5000));
    const bool finished = window.waitForFinished(60000);
    const std::string output = window.readAll().toStdString();
    if (!finished) {
        window.terminate();  // xvfb-run then ends its X server too
        if (!window.waitForFinished(5000)) window.kill();
    }
    ASSERT_TRUE(finished) << output;
    ASSERT_EQ(window.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(window.exitCode(), 1) << "one unit failed\n" << output;

    // A PNG picture of the window: the signature, then the IHDR chunk with the width (916).
    QFile png(picture);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << output;
    const QByteArray head = png.read(24);
    ASSERT_EQ(head.size(), 24);
    EXPECT_EQ(head.left(8), QByteArray("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(head.mid(12, 4), QByteArray("IHDR"));
    const auto width =
        (uint8_t(head[16]) << 24) | (uint8_t(head[17]) << 16) | (uint8_t(head[18]) << 8) | uint8_t(head[19]);
    EXPECT_EQ(width, 916u);

    // The closing log holds the memo: unit 1 ran the whole sequence, unit 2 failed programming
    // and went no further, unit 3 never answered and is named.
    const QStringList log = ClosingLogLines(dir.path());
    ASSERT_FALSE(log.isEmpty()) << "no closing log\n" << output;
    const std::string dump = log.join('\n').toStdString();
    EXPECT_TRUE(HasLineEndingWith(log, "C1 Main Flash Verify Success!")) << dump;
    EXPECT_TRUE(HasLineEndingWith(log, "C1 Chip Config Setting write success!")) << dump;
    EXPECT_TRUE(HasLineEndingWith(log, "C2 Flash Memory错误！")) << dump;
    EXPECT_FALSE(HasLineEndingWith(log, "C2 Do Chip data verification......")) << dump;
    EXPECT_TRUE(HasLineEndingWith(log, "C3 No unit answered on port " + sim.devices[2] + "!")) << dump;
    EXPECT_FALSE(HasLineEndingWith(log, "C3 Do Chip blank checking......")) << dump;
}

INSTANTIATE_TEST_SUITE_P(Platforms, WindowRun,
                         ::testing::Values(WindowPlatform{"offscreen", false}, WindowPlatform{"xvfb", true}),
                         [](const ::testing::TestParamInfo<WindowPlatform>& info) { return info.param.name; });

}  // namespace
}  // namespace quilor::e2e
