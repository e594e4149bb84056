// Whole jobs against the simulator: a project saved on the console and downloaded unattended to
// every unit (each storing what a plain download stores), the unattended download that ends when
// a unit stays silent, the programmer name written into the units, and the encrypted download of
// a package bound to that name, which a unit of another name refuses.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

#include "harness.h"

namespace quilor::e2e {
namespace {

class Jobs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    RunResult run(const QStringList& args, int timeoutMs = 60000) { return RunProgram(dir.path(), args, timeoutMs); }

    // The job unit `unit` stores, as the simulator writes it out.
    std::vector<uint8_t> StoredJob(SimProcess& sim, int unit) {
        const QString path = file(QString("unit%1-%2.job").arg(unit).arg(++dumps_));
        sim.control(QString("dump %1 %2").arg(unit).arg(path));
        QDeadlineTimer deadline(5000);
        while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(20);
        return ReadAll(path);
    }
    // A port list naming only the first `n` devices of the simulator.
    void WritePortList(const SimProcess& sim, int n) {
        QFile f(file("ConfigQlg.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Connection]\n");
        for (int i = 0; i < n; ++i) f.write(QString("DEV%1=%2\n").arg(i + 1).arg(sim.devices[i]).toUtf8());
    }

    QTemporaryDir dir;
    int dumps_ = 0;
};

TEST_F(Jobs, ProjectSavedOnTheConsoleDownloadsUnattendedAsAPlainDownloadWould) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(4, dir.path()));
    // SH79F3283 keeps EEP data behind its 32 KiB ROM: the job has main and EEP data.
    WriteIntelHex(file("code.hex"), 0, Pattern(0x8000 + 0x800, 31));
    const QStringList job = {"--chip", "SH79F3283", "--load", file("code.hex"), "--set", "SpinEditNum=2500"};

    const RunResult plain = run(job + QStringList{"--run", "download"});
    ASSERT_EQ(plain.exitCode, 0) << plain.dump();
    const std::vector<uint8_t> reference = StoredJob(sim, 1);
    ASSERT_GT(reference.size(), 0x8000u) << "the unit stored the plain job";

    const RunResult save = run(job + QStringList{"--save-project", file("job.ptv")});
    ASSERT_EQ(save.exitCode, 0) << save.dump();
    EXPECT_TRUE(save.has("Created Project File : " + file("job.ptv"))) << save.dump();
    EXPECT_FALSE(save.has("Checking Device")) << "saving contacts no unit\n" << save.dump();

    const RunResult unattended = run({file("job.ptv"), "OFF"});
    ASSERT_TRUE(unattended.finished) << unattended.dump();
    EXPECT_EQ(unattended.exitCode, 0) << unattended.dump();
    EXPECT_TRUE(unattended.has("Project File Open Success!")) << unattended.dump();
    EXPECT_EQ(unattended.count("Download EEP Data ......"), 4) << unattended.dump();
    EXPECT_EQ(unattended.count("Download Success!"), 4) << unattended.dump();
    QFile result(file("ResDW.Txt"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll().trimmed(), "Download Success");
    for (int unit = 1; unit <= 4; ++unit)
        EXPECT_EQ(StoredJob(sim, unit), reference) << "unit " << unit << " stores the plain job";
}

TEST_F(Jobs, UnattendedDownloadEndsWithStatusOneWhenAUnitIsSilentOrFails) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(4, dir.path(), {"--fault", "4:silent", "--fault", "2:result=0x55:0x2C"}));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x1800, 33));
    ASSERT_EQ(run({"--chip", "SH79F161", "--load", file("code.hex"), "--save-project", file("job.ptv")}).exitCode, 0);

    QElapsedTimer clock;
    clock.start();
    const RunResult silent = run({file("job.ptv"), "OFF", "--wait", "2"}, 30000);
    ASSERT_TRUE(silent.finished) << silent.dump();
    EXPECT_EQ(silent.exitCode, 1) << silent.dump();
    EXPECT_LT(clock.elapsed(), 15000) << "the wait is bounded by --wait";
    EXPECT_TRUE(silent.has("Not every configured unit answered.")) << silent.dump();
    EXPECT_FALSE(silent.has("Start Data Download")) << silent.dump();
    EXPECT_FALSE(QFile::exists(file("ResDW.Txt")));

    // Three units answer; one of them refuses a block: its channel ends, the others finish.
    WritePortList(sim, 3);
    const RunResult failing = run({file("job.ptv"), "OFF"});
    EXPECT_EQ(failing.exitCode, 1) << failing.dump();
    EXPECT_TRUE(failing.has("C2 Flash Memory错误！")) << failing.dump();
    EXPECT_EQ(failing.count("Download Success!"), 2) << failing.dump();
    EXPECT_FALSE(QFile::exists(file("ResDW.Txt")));

    const RunResult missing = run({file("none.ptv")});
    EXPECT_EQ(missing.exitCode, 2) << missing.dump();
    EXPECT_TRUE(missing.has("File of " + file("none.ptv") + " is not found!")) << missing.dump();
}

// A unit with older firmware is upgraded by the search; the unattended download waits until the
// upgrade has ended and the search after it has found the unit with its new firmware (it cut into
// the upgrade, which never completed, and still reported success). An upgrade that fails leaves
// the unit in its loader, not found: nothing is downloaded and the run fails.
TEST_F(Jobs, UnattendedDownloadWaitsForTheFirmwareUpgradeOfTheSearch) {
    // A 59 KiB image (29 blocks) that makes an upgraded unit announce the simulator's name with
    // V1.20: the name in the first three bytes of every 4-byte group, the fourth byte 0.
    QByteArray image(29 * 2048, '\0');
    const QByteArray name = QByteArray("Quilor200SH V1.20, Sim") + '\0';
    for (int k = 0; k < name.size(); ++k) image[4 * (k / 3) + k % 3] = name[k];
    for (int i = 4 * ((name.size() + 2) / 3); i < image.size(); ++i)
        image[i] = i % 4 == 3 ? '\0' : static_cast<char>(i * 7 + 1);
    QFile imageFile(file("image.bin"));
    ASSERT_TRUE(imageFile.open(QIODevice::WriteOnly));
    imageFile.write(image);
    imageFile.close();
    QProcess make;
    make.start(QUILOR_MKFIRMWARE_EXE, {"--version", "V1.20", file("image.bin"), file("QLorSHX.FWR")});
    ASSERT_TRUE(make.waitForFinished(10000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();
    WriteIntelHex(file("code.hex"), 0, Pattern(0x1800, 37));
    ASSERT_EQ(run({"--chip", "SH79F161", "--load", file("code.hex"), "--save-project", file("job.ptv")}).exitCode, 0);

    {
        SimProcess sim;
        ASSERT_TRUE(sim.start(2, dir.path(), {"--pace", "--latency", "16", "--fault", "2:firmware=V1.00"}));
        const RunResult r = run({file("job.ptv"), "OFF"});
        ASSERT_TRUE(r.finished) << r.dump();
        EXPECT_EQ(r.exitCode, 0) << r.dump();
        auto at = [&](const QString& text) {
            for (int i = 0; i < r.lines.size(); ++i)
                if (r.lines[i].contains(text)) return i;
            return -1;
        };
        const int upgraded = at("C2 Firmware 1 Upgrade Completed!");
        const int found = at("C2 找到设备：Quilor200SH V1.20, Sim!");
        const int download = at("C2 Start Data Download");
        ASSERT_GE(upgraded, 0) << r.dump();
        EXPECT_GT(found, upgraded) << r.dump();
        EXPECT_GT(download, found) << r.dump();
        EXPECT_GT(at("C1 Start Data Download"), found) << r.dump();
        EXPECT_EQ(r.count("Download Success!"), 2) << r.dump();
        QFile result(file("ResDW.Txt"));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll().trimmed(), "Download Success");
    }

    SimProcess failing;
    ASSERT_TRUE(failing.start(2, dir.path(), {"--fault", "2:firmware=V1.00", "--fault", "2:firmware-fail=2"}));
    const RunResult r = run({file("job.ptv"), "OFF", "--wait", "2"});
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has("C2 Firmware 1 Upgrade Failed!")) << r.dump();
    EXPECT_FALSE(r.has("Start Data Download")) << r.dump();
    EXPECT_FALSE(QFile::exists(file("ResDW.Txt")));
}

// ResDW.Txt is what a caller polls for: a run that ends early never leaves the previous run's file
// behind, and a file that cannot be written ends the run with a status that says so.
TEST_F(Jobs, UnattendedResultFileIsNeverStaleAndAFailedWriteIsNotASuccess) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x800, 39));
    ASSERT_EQ(run({"--chip", "SH79F161", "--load", file("code.hex"), "--save-project", file("job.ptv")}).exitCode, 0);
    auto stale = [&] {
        QFile f(file("ResDW.Txt"));
        f.open(QIODevice::WriteOnly);
        f.write("Download Success\r\n");
    };
    const QStringList early[] = {
        {file("job.ptv"), "OFF", "extra"},  // bad trailing arguments
        {file("none.ptv"), "OFF"},          // a missing project
        {"--wait", "x", file("job.ptv")},   // a bad option
    };
    for (const QStringList& args : early) {
        stale();
        const RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2) << r.dump();
        EXPECT_FALSE(QFile::exists(file("ResDW.Txt"))) << args.join(' ').toStdString();
    }

    // A folder in the way: the file cannot be written although the unit has the job.
    ASSERT_TRUE(QDir(dir.path()).mkpath("ResDW.Txt/keep"));
    const RunResult r = run({file("job.ptv"), "OFF"});
    EXPECT_EQ(r.exitCode, 2) << r.dump();
    EXPECT_EQ(r.count("Download Success!"), 1) << r.dump();
    EXPECT_TRUE(r.has("could not be written")) << r.dump();
    EXPECT_TRUE(r.has(file("ResDW.Txt"))) << r.dump();
}

TEST_F(Jobs, PackageBoundToTheWrittenNameDownloadsEncryptedAndAnotherNameRefusesIt) {
    SimProcess sim;
    ASSERT_TRUE(sim.start(4, dir.path(), {"--name", "4:OTHER", "--description", "4:bench 9"}));
    WriteIntelHex(file("code.hex"), 0, Pattern(0x2400, 35));
    const QStringList job = {"--chip", "SH79F161", "--load", file("code.hex"), "--set", "SpinEditNum=100"};

    // The plain job of the same chip and file, as unit 1 stores it.
    const RunResult plain = run(job + QStringList{"--run", "download"});
    ASSERT_EQ(plain.exitCode, 0) << plain.dump();
    const std::vector<uint8_t> reference = StoredJob(sim, 1);

    // The name goes into the first three units; the record file keeps it.
    WritePortList(sim, 3);
    const RunResult named =
        run({"--run", "set-programmer", "--programmer", "LINE-7", "--description", "bench 7"});
    ASSERT_EQ(named.exitCode, 0) << named.dump();
    EXPECT_EQ(named.count("烧写器信息写入操作成功！"), 3) << named.dump();
    EXPECT_TRUE(QFile::exists(file("QuilorSHxEpt.Rcd")));

    QFile pw(file("password.txt"));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("Wk7-secret\n");
    pw.close();
    const RunResult created = run(job + QStringList{"--save-package", file("job.ecf"), "--programmer", "LINE-7",
                                                    "--password-file", file("password.txt")});
    ASSERT_EQ(created.exitCode, 0) << created.dump();
    EXPECT_TRUE(created.has("Created Encrypted File : " + file("job.ecf"))) << created.dump();
    EXPECT_FALSE(created.has("Wk7-secret")) << "the password is never shown";
    // The package gives its password away to whoever reads it: its owner alone may; a password
    // file others can read is pointed out, one readable by its owner alone is not.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(file("job.ecf")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(created.has("Warning: the password file \"" + file("password.txt") + "\" can be read by other users"))
        << created.dump();
    ASSERT_TRUE(QFile::setPermissions(file("password.txt"), QFile::ReadOwner | QFile::WriteOwner));
    const RunResult again = run(job + QStringList{"--save-package", file("again.ecf"), "--programmer", "LINE-7",
                                                  "--password-file", file("password.txt"), "--keep-count"});
    ASSERT_EQ(again.exitCode, 0) << again.dump();
    EXPECT_FALSE(again.has("can be read by other users")) << again.dump();
    const RunResult unknown = run(job + QStringList{"--save-package", file("x.ecf"), "--programmer", "NOBODY",
                                                    "--password-file", file("password.txt")});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.dump();

    WritePortList(sim, 4);
    const RunResult names = run({"--run", "query-programmer"});
    EXPECT_EQ(names.exitCode, 0) << names.dump();
    EXPECT_TRUE(names.has("C1 烧写器名称：LINE-7，说明：bench 7")) << names.dump();
    EXPECT_TRUE(names.has("C4 烧写器名称：OTHER，说明：bench 9")) << names.dump();

    const RunResult encrypted = run({"--package", file("job.ecf"), "--run", "download-encrypted"});
    EXPECT_EQ(encrypted.exitCode, 1) << encrypted.dump();
    EXPECT_TRUE(encrypted.has("Project File Open Success!")) << encrypted.dump();
    for (int ch = 1; ch <= 3; ++ch)
        EXPECT_TRUE(encrypted.has(QString("C%1 Download Success!").arg(ch))) << encrypted.dump();
    EXPECT_TRUE(encrypted.has("C4 命令执行错误")) << encrypted.dump();
    EXPECT_FALSE(encrypted.has("C4 Download Main Memory Data")) << encrypted.dump();
    EXPECT_FALSE(encrypted.has("C4 Download Success!")) << encrypted.dump();
    EXPECT_EQ(StoredJob(sim, 1), reference) << "the encrypted job is stored as the plain one";
    EXPECT_EQ(StoredJob(sim, 2), reference);

    // Nothing after the refused header reaches that unit: a unit played by the test refuses the
    // header and then sees every byte the program sends it until the program has ended. (A
    // refusal taken for success would send the main data, which a unit refuses with the same
    // text, so the memo alone cannot tell.)
    ManualUnit refusing;
    ASSERT_TRUE(refusing.open());
    const QStringList devices = QStringList{sim.devices[0], sim.devices[1], sim.devices[2], refusing.device()};
    quilor::e2e::WritePortList(dir.path(), devices);
    const int played = ChannelOf(refusing.device(), devices);
    RunningProgram program;
    program.start(dir.path(), {"--package", file("job.ecf"), "--run", "download-encrypted"});
    EXPECT_EQ(refusing.readFrame(), QByteArray("\xA3\xA5\x35", 3)) << "the identify probe";
    refusing.answerIdentify("Quilor200SH V1.20, Sim");
    const QByteArray header = refusing.readFrame();
    ASSERT_GE(header.size(), 8);
    EXPECT_EQ(uint8_t(header[0]), 0x63) << "the encrypted header";
    refusing.answerStatus(0x63, 69);
    const RunResult r = program.wait();
    ASSERT_TRUE(r.finished) << r.dump();
    EXPECT_EQ(r.exitCode, 1) << r.dump();
    EXPECT_TRUE(r.has(QString("C%1 命令执行错误").arg(played))) << r.dump();
    EXPECT_EQ(r.count("Download Success!"), 3) << r.dump();
    EXPECT_TRUE(refusing.readFrame(500).isEmpty()) << "a packet after the refused header";
}

}  // namespace
}  // namespace quilor::e2e
