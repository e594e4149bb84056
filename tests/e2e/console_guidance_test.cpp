// What the console tells a user who is new to it: each refusal names the option or the step that
// mends it, each success says what it did, the status says what happened, and a run that contacted
// no unit and wrote no file leaves no closing log. One table without units, one with simulated ones.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "harness.h"

namespace quilor::e2e {
namespace {

// Files a case may need, made in its own program folder before the run.
enum Setup : unsigned {
    kCode = 1,            // code.hex, 0x800 bytes at 0
    kPassword = 2,        // pw.txt, readable by its owner alone
    kEmptyPortList = 4,   // ConfigQlg.ini that names no port
};

struct Case {
    const char* what;
    unsigned setup;
    QStringList args;     // "@" stands for the program folder
    int status;
    QString line;         // a printed line must contain it ("@" as in args)
    bool closingLog;      // the run leaves a closing log in Log/ (one of more than six memo lines)
};

QStringList InFolder(const QStringList& args, const QString& dir) {
    QStringList out;
    for (const QString& a : args) out << QString(a).replace("@", dir);
    return out;
}

int LogCount(const QString& dir) { return static_cast<int>(QDir(dir + "/Log").entryList({"*.log"}, QDir::Files).size()); }

TEST(ConsoleGuidance, WithoutUnits) {
    const Case cases[] = {
        {"a load without a chip names --chip", kCode, {"--load", "@/code.hex"}, 2,
         "Choose the chip with --chip NAME; --show-chips lists the chips by series.", false},
        {"--show-chips lists the chips", 0, {"--show-chips"}, 0, "Chips by series (--chip NAME):", false},
        {"a package without a count limit names --set SpinEditNum", kCode | kPassword,
         {"--chip", "SH79F161", "--load", "@/code.hex", "--save-package", "@/p.ecf", "--programmer", "LINE-7",
          "--password-file", "@/pw.txt"},
         2, "give --set SpinEditNum=N", false},
        {"an unlisted programmer points to set-programmer", kCode | kPassword,
         {"--chip", "SH79F161", "--load", "@/code.hex", "--set", "SpinEditNum=10", "--save-package", "@/p.ecf",
          "--programmer", "LINE-7", "--password-file", "@/pw.txt"},
         2, "--run set-programmer --programmer LINE-7 --description TEXT", false},
        {"a search with nothing to search says how to write the port list", kEmptyPortList,
         {"--run", "search", "--wait", "1"}, 1, "There is no port to search: the port list", false},
        {"--save says what it wrote", kCode, {"--chip", "SH79F161", "--load", "@/code.hex", "--save", "@/out.s19"}, 0,
         "to @/out.s19 as Motorola S-records.", true},
        {"--save-read without a read command is refused before any unit", 0,
         {"--run", "program", "--save-read", "@/r.bin"}, 2, "--save-read goes with a read command: --run read-main",
         false},
        {"--force goes with upgrade only", 0, {"--run", "search", "--force"}, 2, "--force goes with --run upgrade",
         false},
        // The choice's text begins with "1", the code --option takes is 1010.
        {"--show-options prints the codes --option takes", 0,
         {"--chip", "SH79F9476Px", "--option", "OpWDT=1010", "--show-options"}, 0,
         "    * 1 : Disable WDT function (code 1010)", false},
        {"--help explains OFF", 0, {"--help"}, 0, "OFF                          After the project: write ResDW.Txt",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString d = dir.path();
        if (c.setup & kCode) WriteIntelHex(d + "/code.hex", 0, Pattern(0x800, 3));
        if (c.setup & kPassword) {
            QFile f(d + "/pw.txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("secret\n");
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        if (c.setup & kEmptyPortList) {
            QFile f(d + "/ConfigQlg.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Connection]\r\n");
        }
        const RunResult r = RunProgram(d, InFolder(c.args, d), 30000);
        EXPECT_EQ(r.exitCode, c.status) << r.dump();
        EXPECT_TRUE(r.has(QString(c.line).replace("@", d))) << r.dump();
        EXPECT_EQ(LogCount(d), c.closingLog ? 1 : 0) << "closing logs in " << d.toStdString() << "/Log";
    }
}

// The program folder's firmware file for a case.
enum class Firmware { Simulator, None, PlainImage };

struct UnitCase {
    const char* what;
    int units;
    QStringList simArgs;
    Firmware firmware;
    QStringList args;     // "@" stands for the program folder
    int status;
    QString line;
    int lineCount;        // how often the line appears
};

TEST(ConsoleGuidance, WithSimulatedUnits) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    const UnitCase cases[] = {
        {"a bench without firmware file says what to do", 1, {"--no-firmware"}, Firmware::None,
         {"--run", "search", "--wait", "3"}, 0, "(for simulated units: quilor-mkfirmware --demo", 2},
        // The search upgrades unit 2; the upgrade command then leaves both alone.
        {"an upgrade skips units at the file's version", 2, {"--fault", "2:firmware=V1.00"}, Firmware::Simulator,
         {"--run", "upgrade", "--wait", "5"}, 0, "runs firmware V1.20, not older than the file's V1.20: not upgraded",
         2},
        {"--force upgrades them anyway", 2, {}, Firmware::Simulator, {"--run", "upgrade", "--force", "--wait", "5"}, 0,
         "Firmware 1 Upgrade Completed!", 2},
        // An image that names no unit leaves the unit in its loader.
        {"units left in their loader say so", 1, {"--fault", "1:upgrade-only"}, Firmware::PlainImage,
         {"--run", "search", "--wait", "3"}, 1,
         "1 unit(s) answered only as loaders (Quilor200XXX-XX) waiting for firmware: the firmware file", 1},
        {"loaders without a firmware file say so", 1, {"--no-firmware", "--fault", "1:upgrade-only"}, Firmware::None,
         {"--run", "program", "--wait", "3"}, 1, "and the program folder has no usable firmware file QLorSHX.FWR", 1},
        {"read-option saves what it read", 1, {}, Firmware::Simulator,
         {"--chip", "SH79F161", "--run", "read-option", "--save-read", "@/option.bin", "--wait", "3"}, 0,
         "Saved what C1 read back (read-option), 0x0 to 0x7 (8 bytes), to @/option.bin as binary.", 1},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString d = dir.path();
        if (c.firmware == Firmware::PlainImage) {
            QFile image(d + "/image.bin");
            ASSERT_TRUE(image.open(QIODevice::WriteOnly));
            image.write(QByteArray(2048, '\0'));
            image.close();
            QProcess p;
            p.start(QUILOR_MKFIRMWARE_EXE, {"--version", "V1.20", image.fileName(), d + "/QLorSHX.FWR"});
            ASSERT_TRUE(p.waitForFinished(10000) && p.exitCode() == 0);
        }
        SimProcess sim;
        ASSERT_TRUE(sim.start(c.units, d, c.simArgs));
        EXPECT_EQ(QFile::exists(d + "/QLorSHX.FWR"), c.firmware != Firmware::None);
        const RunResult r = RunProgram(d, InFolder(c.args, d), 90000);
        EXPECT_EQ(r.exitCode, c.status) << r.dump();
        EXPECT_EQ(r.count(QString(c.line).replace("@", d)), c.lineCount) << r.dump();
    }
}

// --export-records ends with the yield per unit and per job, as the window's view counts it. The
// job's OK and NG counts differ and each unit is named, so OK and NG taken for each other show.
TEST(ConsoleGuidance, ExportRecordsPrintsTheYield) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals are not available";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    SimProcess sim;
    ASSERT_TRUE(sim.start(3, d, {"--fault", "2:result=0x95:0x2C"}));
    WriteIntelHex(d + "/code.hex", 0, Pattern(0x800, 3));
    const RunResult program = RunProgram(d, {"--chip", "SH79F161", "--load", d + "/code.hex", "--run", "program"});
    EXPECT_EQ(program.exitCode, 1) << program.dump();
    const RunResult r = RunProgram(d, {"--export-records", d + "/r.csv"});
    EXPECT_EQ(r.exitCode, 0) << r.dump();
    EXPECT_TRUE(r.has("  code.hex (SH79F161): OK 2, NG 1, yield 66.7 %")) << r.dump();
    EXPECT_TRUE(r.has("  C1 Quilor200SH V1.20, Sim: OK 1, NG 0, yield 100.0 %")) << r.dump();
    EXPECT_TRUE(r.has("  C2 Quilor200SH V1.20, Sim: OK 0, NG 1, yield 0.0 %")) << r.dump();
    EXPECT_TRUE(r.has("  C3 Quilor200SH V1.20, Sim: OK 1, NG 0, yield 100.0 %")) << r.dump();
}

}  // namespace
}  // namespace quilor::e2e
