// The console loads none of the window's libraries: every library the dynamic loader maps into a
// console run (linked or loaded later, as the window module would be) is listed by the loader
// itself (LD_DEBUG=files), and none of them is Qt Widgets, Qt Gui, X11 or the window module.
// Would catch the program linking a window library again, or loading the window's module on a
// console path.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include "harness.h"

namespace quilor::e2e {
namespace {

struct LoadedRun {
    bool finished = false;
    int exitCode = -1;
    QSet<QString> libraries;  // file names, folders dropped
    QString output;
};

LoadedRun RunListingLibraries(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");
    env.remove("LD_DEBUG_OUTPUT");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QUILOR_APP_EXE, args);
    LoadedRun r;
    p.waitForStarted(5000);
    r.finished = p.waitForFinished(60000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(3000);
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    static const QRegularExpression loaded(R"(\bfile=(\S+) \[)");
    for (auto it = loaded.globalMatch(r.output); it.hasNext();) {
        const QString path = it.next().captured(1);
        r.libraries.insert(path.mid(path.lastIndexOf('/') + 1));
    }
    return r;
}

void ExpectNoWindowLibrary(const LoadedRun& r) {
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    // The loader's list is there at all: the program's own Qt library is on it.
    EXPECT_TRUE(r.libraries.contains("libQt6Core.so.6")) << r.output.toStdString();
    for (const QString& library : r.libraries) {
        for (const char* window : {"libQt6Widgets", "libQt6Gui", "libX11", "quilor200-window"})
            EXPECT_FALSE(library.startsWith(window)) << library.toStdString();
    }
}

TEST(ConsoleLibraries, AConversionLoadsNoWindowLibrary) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath("in.hex");
    const QString output = dir.filePath("out.s19");
    WriteIntelHex(input, 0, Pattern(0x1800, 3));
    const LoadedRun r = RunListingLibraries(
        {"--headless", "--app-dir", dir.path(), "--chip", "SH79F161", "--load", input, "--save", output});
    ExpectNoWindowLibrary(r);
    EXPECT_FALSE(ReadAll(output).empty());
}

TEST(ConsoleLibraries, VersionAndASearchOfUnitsLoadNoWindowLibrary) {
    ExpectNoWindowLibrary(RunListingLibraries({"--version"}));
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    ExpectNoWindowLibrary(
        RunListingLibraries({"--headless", "--app-dir", dir.path(), "--run", "search", "--wait", "5"}));
}

}  // namespace
}  // namespace quilor::e2e
