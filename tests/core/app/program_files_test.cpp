// Where flash drivers and the firmware file are found: the program folder first, then the
// installed data folder; a file in neither is named in the program folder.
#include "core/bench/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/app/startup.h"
#include "core/fakes.h"

namespace quilor {
namespace {

using test::BenchFixture;

enum class Where { Program, Data, Neither };

struct LookupCase {
    const char* what;
    bool inProgram;    // the file is in the program folder
    bool inData;       // the file is in the installed data folder
    bool dataFolder;   // the run has an installed data folder at all
    Where expected;
};

const LookupCase kCases[] = {
    {"program folder only", true, false, true, Where::Program},
    {"data folder only", false, true, true, Where::Data},
    {"both: the program folder wins", true, true, true, Where::Program},
    {"neither: named in the program folder", false, false, true, Where::Neither},
    {"no data folder, file in the program folder", true, false, false, Where::Program},
    {"no data folder, file nowhere", false, false, false, Where::Neither},
};

TEST(FindProgramFile, LooksInTheProgramFolderThenInTheInstalledDataFolder) {
    for (const LookupCase& c : kCases) {
        SCOPED_TRACE(c.what);
        BenchFixture f;
        Bench& b = f.b();
        const std::filesystem::path data = f.dir.file("share");
        std::filesystem::create_directories(data);
        b.DataDir = c.dataFolder ? data.string() + "/" : std::string();
        const std::string name = "TVDRVSH260x.WDR";
        if (c.inProgram) std::ofstream(f.dir.file(name)) << "program";
        if (c.inData) std::ofstream(data / name) << "data";
        const std::string found = FindProgramFile(b, name);
        switch (c.expected) {
            case Where::Program:
            case Where::Neither:
                EXPECT_EQ(found, b.AppDir + name);
                break;
            case Where::Data:
                EXPECT_EQ(found, data.string() + "/" + name);
                break;
        }
    }
}

TEST(FindProgramFile, AFolderOfTheFilesNameIsNoFile) {
    // A folder named like the firmware file in the program folder must not hide the installed file.
    BenchFixture f;
    Bench& b = f.b();
    const std::filesystem::path data = f.dir.file("share");
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(f.dir.file("QLorSHX.FWR"));
    std::ofstream(data / "QLorSHX.FWR") << "x";
    b.DataDir = data.string() + "/";
    EXPECT_EQ(FindProgramFile(b, "QLorSHX.FWR"), data.string() + "/QLorSHX.FWR");
}

TEST(FormShow, NamesTheInstalledDataFolderWhenThereIsOne) {
    BenchFixture f;
    Bench& b = f.b();
    b.DataDir = "/usr/share/quilor200/";
    FormShow(b, {});
    EXPECT_TRUE(f.op.hasLineContaining("Program folder: " + b.AppDir + " (port list ConfigQlg.ini, GenLogX.cfg"));
    EXPECT_TRUE(f.op.hasLineContaining("Installed data folder: /usr/share/quilor200/ (flash drivers and firmware"));
}

}  // namespace
}  // namespace quilor
