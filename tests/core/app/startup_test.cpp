// The main window's first showing (with what a killed run left), its closing and the gauge layout
// by channel count.
#include "core/app/startup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/app/file_lines.h"
#include "core/bench/status_log.h"
#include "core/fakes.h"

namespace quilor {
namespace {

using test::BenchFixture;
using Args = std::vector<std::string>;

TEST(FormShow, CleansUpGreetsAndReportsTheMissingFirmwareFile) {
    BenchFixture f;
    Bench& b = f.b();
    std::ofstream(f.dir.file("ResDW.Txt")) << "Download Success\n";
    b.FoundCount = 3;
    b.ChipSelected = true;
    b.ImageLoaded = true;
    b.ct.Connected[4] = 1;
    b.ct.ChannelState[4] = state::StateFinished;
    FormShow(b, {});
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("ResDW.Txt")));
    EXPECT_TRUE(std::filesystem::is_directory(f.dir.file("Log")));
    EXPECT_EQ(b.FoundCount, 0);
    EXPECT_FALSE(b.ChipSelected);
    EXPECT_FALSE(b.ImageLoaded);
    EXPECT_EQ(b.chipView.MCUNameEdit, "请选择目标MCU的型号...");
    EXPECT_EQ(b.ct.Connected[4], 0);
    EXPECT_EQ(b.ct.ChannelState[4], state::StateNone);
    EXPECT_TRUE(f.op.hasLineContaining("> 14:05:09 Hello Quilor200SH User!-----2025/02/14"));
    EXPECT_TRUE(f.op.hasLineContaining("> 14:05:09 File of \"QLorSHX.FWR\" not Found!"));
    // The design's box text, its folder on a line of its own, then what to do.
    const std::string advice = "Without it the units keep the firmware they run and none is upgraded (nothing to do "
                               "when they are up to date). To upgrade them, put their firmware file into " +
                               f.dir.path() + " (for simulated units: quilor-mkfirmware --demo " + f.dir.path() + ").";
    EXPECT_TRUE(f.op.hasLineContaining("> 14:05:09 " + advice));
    EXPECT_EQ(f.op.infoBoxes, Args{f.dir.path() + "\n文件\"QLorSHX.FWR\"没有找到，请确认！\n" + advice});
    EXPECT_FALSE(b.FirmwareValid);
    EXPECT_TRUE(b.SearchPending);
    EXPECT_TRUE(b.Timer2Enabled);
    EXPECT_EQ(b.ChannelCount, 0) << "no port list file and no adapter";
}

TEST(FormShow, FirmwareFilePresentGivesNoMessage) {
    BenchFixture f;
    std::ofstream(f.dir.file("QLorSHX.FWR")) << "x";
    FormShow(f.b(), {});
    EXPECT_FALSE(f.op.hasLineContaining("not Found!"));
    EXPECT_TRUE(f.op.infoBoxes.empty());
}

// The memo says which folder serves the port list, drivers, firmware and logs, and why when it is
// not the program's own.
TEST(FormShow, NamesTheProgramFolder) {
    BenchFixture f;
    FormShow(f.b(), {});
    const std::string line = "> 14:05:09 Program folder: " + f.dir.path() +
                             " (port list ConfigQlg.ini, flash drivers, firmware QLorSHX.FWR, GenLogX.cfg, "
                             "ResDW.Txt, logs SHx_*.log and Log/).";
    ASSERT_GE(f.op.memo.size(), 2u);
    EXPECT_EQ(f.op.memo[1], line);
    EXPECT_FALSE(f.op.hasLineContaining("cannot be written"));

    BenchFixture moved;
    moved.b().AppDirNote = "The program's own folder /opt/q/ cannot be written: ...";
    FormShow(moved.b(), {});
    ASSERT_GE(moved.op.memo.size(), 3u);
    EXPECT_EQ(moved.op.memo[2], "> 14:05:09 The program's own folder /opt/q/ cannot be written: ...");
}

// Catches a start that leaves what a killed run left, or that removes more than that: the
// temporary files of the program's own files in its own folders go (nothing else, however it is
// named), and the session log the run never closed is named, once; a session log closed and kept
// is not named, and while a program runs on the folder, a start removes nothing and names neither
// its session log nor one named before.
TEST(FormShow, TidiesWhatAKilledRunLeft) {
    BenchFixture f;
    namespace fs = std::filesystem;
    const std::string digits = ".0123456789abcdef.tmp";
    fs::create_directories(f.dir.file("Log"));
    fs::create_directories(f.dir.file("elsewhere"));
    auto make = [](const fs::path& path, mode_t mode) {
        std::ofstream(path) << "x\r\n";
        ::chmod(path.c_str(), mode);
    };
    const std::vector<std::string> leftovers = {
        "SHx_2025_02_14_13_00_00.log" + digits, "ResDW.Txt" + digits, "ConfigQlg.ini" + digits,
        "GenLogX.cfg" + digits, "QuilorSHxEpt.Rcd" + digits, "Log/SHX_2025_02_14_13_00_00.log" + digits,
    };
    const std::vector<std::string> others = {
        "job.ptv" + digits,                                   // the operator's project
        "notes" + digits,                                     // a file of somebody else
        "SHx_2025_02_14_13_00_00.log.0123456789ABCDEF.tmp",   // not the program's digits
        "SHx_2025_02_14_13_00_00.log.tmp",                    // no digits
        "SHx_2025_02_14_13_00_00.log" + digits + ".bak",      // named on
        "Log/SHx_2025_02_14_13_00_00.log" + digits,           // periodic logs are not in Log/
        "Log/Session_2025_02_14_13_00_00.log" + digits,       // the session log is never replaced
        "elsewhere/ResDW.Txt" + digits,                       // not the program's folder
    };
    for (const std::string& name : leftovers) make(f.dir.file(name), 0644);
    for (const std::string& name : others) make(f.dir.file(name), 0644);
    make(f.dir.file("outside.cfg"), 0644);
    fs::create_symlink(f.dir.file("outside.cfg"), f.dir.file("GenLogX.cfg.fedcba9876543210.tmp"));  // a link: not removed
    make(f.dir.file("Log/Session_2025_02_14_13_00_00.log"), 0644);  // never closed: still writable
    make(f.dir.file("Log/Session_2025_02_14_12_00_00.log"), 0444);  // closed and kept: read-only

    FormShow(f.b(), {});
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(fs::exists(f.dir.file(name))) << name;
        EXPECT_TRUE(f.op.hasLineContaining("Removed \"" + f.dir.file(name).string() + "\": a temporary file an earlier run "
                                           "left when it was ended while writing it."))
            << name;
    }
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(f.dir.file(name))) << name;
    EXPECT_TRUE(fs::is_symlink(f.dir.file("GenLogX.cfg.fedcba9876543210.tmp")));
    EXPECT_TRUE(fs::exists(f.dir.file("outside.cfg")));
    const std::string unclosed = "The session log \"" + f.dir.file("Log/Session_2025_02_14_13_00_00.log").string() +
                                 "\" of an earlier run was never closed";
    EXPECT_TRUE(f.op.hasLineContaining(unclosed));
    EXPECT_FALSE(f.op.hasLineContaining("Session_2025_02_14_12_00_00.log"));

    // A second program starts on the folder while this one runs.
    make(f.dir.file(leftovers[0]), 0644);
    test::RecordingOperator secondOp;
    Bench second(f.ports, secondOp, f.clock, f.random);
    second.AppDir = f.dir.path();
    FormShow(second, {});
    EXPECT_TRUE(fs::exists(f.dir.file(leftovers[0]))) << "a running program may be writing it";
    EXPECT_FALSE(secondOp.hasLineContaining("never closed"));
    EXPECT_FALSE(secondOp.hasLineContaining("Removed"));
}

TEST(FormShow, CommandLine) {
    struct Case {
        Args args;
        bool autoJob, autoClose;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"job.ptv"}, true, false},
        {{"job.ptv", "OFF"}, true, true},
        {{"job.ptv", "off"}, true, true},
        {{"job.ptv", "oFf"}, true, true},
        {{"job.ptv", "OFFX"}, true, false},
        {{"job.ptv", "ON"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "");
        BenchFixture f;
        f.b().AutoClose = true;
        f.b().AutoJob = true;
        f.b().DownloadDoneCount = 5;
        FormShow(f.b(), c.args);
        EXPECT_EQ(f.b().AutoJob, c.autoJob);
        EXPECT_EQ(f.b().AutoClose, c.autoClose);
        if (c.autoJob) {
            EXPECT_EQ(f.b().AutoJobPath, "job.ptv");
            EXPECT_EQ(f.b().DownloadDoneCount, 0);
        }
    }
}

TEST(FormShow, ChannelCountFromThePortList) {
    BenchFixture f;
    std::ofstream(f.dir.file("ConfigQlg.ini"))
        << "[Connection]\nDEV1=COM1\nDEV2=COM2\nDEV3=COM3\nDEV4=COM4\nDEV5=COM5\n";
    FormShow(f.b(), {});
    EXPECT_EQ(f.b().ChannelCount, 5);
    EXPECT_EQ(GaugeLayoutFor(f.b().ChannelCount).shown, 8);
}

TEST(GaugeLayout, ByChannelCount) {
    struct Case {
        int count;
        int shown;
        std::vector<int> tops;
        int memoHeight;
    };
    const std::vector<int> four = {425, 444, 463, 483};
    const std::vector<int> eight = {347, 367, 386, 405, 425, 444, 463, 483};
    const std::vector<int> ten = {309, 328, 347, 367, 386, 405, 425, 444, 463, 483};
    const Case cases[] = {
        {0, 1, {483}, 448}, {1, 1, {483}, 448}, {2, 4, four, 390}, {4, 4, four, 390},
        {5, 8, eight, 312}, {8, 8, eight, 312}, {9, 10, ten, 274}, {10, 10, ten, 274},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const GaugeLayout layout = GaugeLayoutFor(c.count);
        EXPECT_EQ(layout.shown, c.shown);
        EXPECT_EQ(layout.memoHeight, c.memoHeight);
        EXPECT_EQ(std::vector<int>(layout.tops.begin(), layout.tops.begin() + layout.shown), c.tops);
    }
}

TEST(FormClose, ClosesEveryPortAndWritesTheClosingLogOnce) {
    BenchFixture f;
    std::string error;
    f.ports.open(0, "COM1", error);
    f.ports.open(7, "COM8", error);
    for (int i = 0; i < 7; ++i) AddInfoLine(f.b(), "line");
    SpdBtnExitClick(f.b());
    EXPECT_FALSE(f.ports.isOpen(0));
    EXPECT_FALSE(f.ports.isOpen(7));
    EXPECT_EQ(f.op.closeRequests, 1);
    FormClose(f.b());
    f.clock.time = "14:06:00";  // a second log would get another name
    FormClose(f.b());
    EXPECT_EQ(test::FilesIn(f.dir.file("Log")).size(), 1u);
}

}  // namespace
}  // namespace quilor
