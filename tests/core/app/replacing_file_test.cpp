// Files users keep (projects, packages, the programmer records, logs, the port list, ResDW.Txt)
// are written beside the old file and renamed over it: a link planted in the folder is never
// followed, a reader of the old file never sees it change under its feet, a write that fails
// leaves the old file and no temporary file, and a package is readable by its owner alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/bench/errors.h"
#include "core/bench/replacing_file.h"
#include "core/app/file_lines.h"
#include "core/app/sequencing.h"
#include "core/bench/status_log.h"
#include "core/jobs/file_io.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/link/port_list.h"

namespace quilor {
namespace {

namespace fs = std::filesystem;

struct KeptFile {
    const char* what;
    const char* name;
    /// Writes the file; false when the writer reported a failure (a box, an error, false).
    std::function<bool(test::JobFixture&, const std::string& path)> write;
};

bool Throws(const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const CoreError&) {
        return false;
    }
}

const KeptFile kKeptFiles[] = {
    {"project", "job.ptv",
     [](test::JobFixture& f, const std::string& path) {
         return Throws([&] { SaveProjectFile(f.b(), path); });
     }},
    {"package", "job.ecf",
     [](test::JobFixture& f, const std::string& path) {
         f.b().jobs.ProgrammerName = "LINE-7";
         f.b().jobs.ProgrammerDescription = "bench 7";
         f.b().jobs.PackagePassword = "secret";
         return Throws([&] { CreatePackageFile(f.b(), path); });
     }},
    {"programmer records", "QuilorSHxEpt.Rcd",
     [](test::JobFixture&, const std::string& path) {
         const std::string text = "records\r\n";
         return Throws(
             [&] { WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()), true); });
     }},
    {"log", "SHX_memo.log",
     [](test::JobFixture& f, const std::string& path) { return SaveMemoToFile(f.b(), path); }},
    {"port list", "ConfigQlg.ini",
     [](test::JobFixture&, const std::string& path) {
         std::string error;
         return ReplaceFile(path, PortListFileText({"/dev/ttyUSB0"}, "test"), error);
     }},
    {"ResDW.Txt", "ResDW.Txt",
     [](test::JobFixture& f, const std::string&) {
         f.b().AutoClose = true;
         f.b().FoundCount = 1;
         f.b().DownloadDoneCount = 1;
         const int closes = f.op.closeRequests;
         Timer1Timer(f.b());
         return f.op.closeRequests > closes;
     }},
};

// A bench with a job loaded, so that every kept file can be written.
struct KeptFileFixture : test::JobFixture {
    KeptFileFixture() {
        Choose("SH79F161");
        LoadBinary(test::PatternBytes(0x800, 3));
    }
};

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::string Text(const std::string& path) {
    return test::FileText(path);
}

// Catches a temporary file opened through a link planted at its (predictable) name, and a file
// written in place through a link that stands where it goes.
TEST(KeptFiles, APlantedLinkIsNeverFollowed) {
    for (const KeptFile& k : kKeptFiles) {
        SCOPED_TRACE(k.what);
        KeptFileFixture f;
        const std::string path = f.path(k.name);
        const std::string victim = f.path("victim");
        std::ofstream(victim) << "keep me";
        for (const std::string& link : {path, path + ".tmp", path + ".~tmp"})
            fs::create_symlink(victim, link);
        const std::set<std::string> before = Entries(f.dir.file(""));

        EXPECT_TRUE(k.write(f, path));
        EXPECT_EQ(Text(victim), "keep me");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the link itself is replaced";
        EXPECT_NE(Text(path), "keep me");
        EXPECT_EQ(Entries(f.dir.file("")), before) << "no temporary file is left";
    }
}

// Catches a file truncated and written in place: a reader that has the old file open (here a
// second name of it) would see it empty or half-written.
TEST(KeptFiles, TheOldFileIsReplacedNotRewritten) {
    for (const KeptFile& k : kKeptFiles) {
        SCOPED_TRACE(k.what);
        KeptFileFixture f;
        const std::string path = f.path(k.name);
        std::ofstream(path) << "old contents";
        fs::create_hard_link(path, f.path("reader"));

        EXPECT_TRUE(k.write(f, path));
        EXPECT_EQ(Text(f.path("reader")), "old contents");
        EXPECT_NE(Text(path), "old contents");
    }
}

// Catches a failed write that damages the old file or leaves its temporary file behind.
TEST(KeptFiles, AFailedWriteKeepsTheOldFileAndLeavesNothing) {
    for (const KeptFile& k : kKeptFiles) {
        SCOPED_TRACE(k.what);
        KeptFileFixture f;
        const std::string path = f.path(k.name);
        std::ofstream(path) << "old";
        const std::set<std::string> before = Entries(f.dir.file(""));

        // A disk that fills up after a few bytes: writes beyond 8 bytes fail (EFBIG).
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto* const handler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 8;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = k.write(f, path);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, handler);

        EXPECT_FALSE(written) << "the failure is reported";
        EXPECT_EQ(Text(path), "old");
        EXPECT_EQ(Entries(f.dir.file("")), before);
    }
}

// Catches a file that must be new (a closing log) replacing one that another program made under
// the same name while it was being written: the other file stays, and nothing is left behind.
TEST(KeptFiles, ANewFileNeverReplacesOneMadeMeanwhile) {
    test::TempDir dir;
    const std::string path = dir.path() + "SHX_2025_02_14_16_00_00.log";
    ReplacingFile file(path);
    ASSERT_TRUE(file.write("ours\r\n"));
    std::ofstream(path) << "the other program's";
    bool taken = false;
    EXPECT_FALSE(file.commitNew(taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(Text(path), "the other program's");
    EXPECT_EQ(Entries(dir.file("")), (std::set<std::string>{"SHX_2025_02_14_16_00_00.log"}));

    ReplacingFile free(dir.path() + "SHX_2025_02_14_16_00_00_2.log");
    ASSERT_TRUE(free.write("ours\r\n"));
    EXPECT_TRUE(free.commitNew(taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(Text(dir.path() + "SHX_2025_02_14_16_00_00_2.log"), "ours\r\n");
    EXPECT_EQ(Entries(dir.file("")).size(), 2u) << "no temporary file is left";
}

// Catches a package (whose password the file itself gives away) left readable by everybody, and
// other files made private or writable against the user's umask.
TEST(KeptFiles, APackageIsReadableByItsOwnerAloneTheOthersAsTheUserMakesFiles) {
    const mode_t mask = umask(022);
    for (const KeptFile& k : kKeptFiles) {
        SCOPED_TRACE(k.what);
        KeptFileFixture f;
        const std::string path = f.path(k.name);
        ASSERT_TRUE(k.write(f, path));
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        const mode_t expected = std::string(k.what) == "package"              ? 0600
                                : std::string(k.what) == "programmer records" ? 0444
                                                                              : 0644;
        EXPECT_EQ(st.st_mode & 0777, expected);
    }
    umask(mask);
}

}  // namespace
}  // namespace quilor
