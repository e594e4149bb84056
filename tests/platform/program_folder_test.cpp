// The folders of a run: which folder is the program folder (written: port list, GenLogX.cfg, logs)
// and which is the installed data folder (read: drivers and firmware the program folder lacks),
// for a build tree, an unpacked copy, an installed program and --app-dir; and the installed data
// folder found beside the executable.
#include "platform_test_main.h"

#include <QDir>
#include <QTemporaryDir>

#include "platform/app_folder.h"

namespace quilor {

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void rule_data() {
        QTest::addColumn<QString>("overrideDir");
        QTest::addColumn<QString>("exeDir");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("installedData");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("note");  // a part of the note; empty: no note at all

        const QString user = "/home/u/.local/share/quilor200";
        QTest::newRow("build tree") << "" << "/src/q/build/src/app" << true << "" << "/src/q/build/src/app/" << ""
                                    << "";
        QTest::newRow("read-only unpacked copy")
            << "" << "/opt/q/bin" << false << "" << user + "/" << "" << "/opt/q/bin/ cannot be written";
        QTest::newRow("installed") << "" << "/usr/bin" << false << "/usr/share/quilor200" << user + "/"
                                   << "/usr/share/quilor200/" << "Installed program";
        // Run by root the installed folder can be written; it is still not the program folder.
        QTest::newRow("installed, run by root") << "" << "/usr/bin" << true << "/usr/share/quilor200" << user + "/"
                                                << "/usr/share/quilor200/" << "Installed program";
        QTest::newRow("--app-dir, build tree")
            << "/tmp/bench" << "/src/q/build/src/app" << true << "" << "/tmp/bench/" << "" << "";
        QTest::newRow("--app-dir, installed") << "/tmp/bench" << "/usr/bin" << false << "/usr/share/quilor200"
                                              << "/tmp/bench/" << "/usr/share/quilor200/" << "";
        QTest::newRow("--app-dir is the data folder") << "/usr/share/quilor200" << "/usr/bin" << false
                                                      << "/usr/share/quilor200" << "/usr/share/quilor200/" << ""
                                                      << "";
    }

    void rule() {
        QFETCH(QString, overrideDir);
        QFETCH(QString, exeDir);
        QFETCH(bool, writable);
        QFETCH(QString, installedData);
        QFETCH(QString, dir);
        QFETCH(QString, dataDir);
        QFETCH(QString, note);
        const ProgramFolder f =
            ChooseProgramFolder(overrideDir, exeDir, writable, "/home/u/.local/share/quilor200", installedData);
        QCOMPARE(f.dir, dir);
        QCOMPARE(f.dataDir, dataDir);
        if (note.isEmpty())
            QVERIFY2(f.note.isEmpty(), qPrintable(f.note));
        else
            QVERIFY2(f.note.contains(note), qPrintable(f.note));
        if (!note.isEmpty()) QVERIFY2(f.note.contains(f.dir), qPrintable(f.note));
    }

    void installedDataFolderBesideTheExecutable() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("bin"));
        QCOMPARE(InstalledDataFolder(root.path() + "/bin"), QString());
        QVERIFY(QDir(root.path()).mkpath("share/quilor200"));
        QCOMPARE(InstalledDataFolder(root.path() + "/bin"), QDir::cleanPath(root.path() + "/share/quilor200"));
    }
};

}  // namespace quilor

QUILOR_PLATFORM_TEST_MAIN(quilor::ProgramFolderTest)

#include "program_folder_test.moc"
