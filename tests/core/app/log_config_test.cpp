// The log configuration dialog: which controls its handlers enable, the refusal of an
// operator-given log without a name, and GenLogX.cfg written and read back.
#include "core/app/log_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/bench/bench.h"
#include "core/app/file_lines.h"
#include "core/fakes.h"

namespace quilor {
namespace {

using test::BenchFixture;
using Lines = std::vector<std::string>;

// Uses EXPECT rather than ASSERT, so one call reports every control that differs. A failure is
// located inside this helper, so a caller that loops needs a SCOPED_TRACE to show which case
// failed.
void ExpectEnabled(const LogConfig& c, bool creat, bool mod, bool button, bool edit) {
    EXPECT_EQ(c.RadioGrpCreatEnabled, creat);
    EXPECT_EQ(c.RadioGrpModEnabled, mod);
    EXPECT_EQ(c.SpeedButtonOPEnabled, button);
    EXPECT_EQ(c.EditLogNameEnabled, edit);
}

TEST(LogConfig, DesignValues) {
    BenchFixture f;
    const LogConfig& c = f.b().logConfig;
    EXPECT_TRUE(c.CheckBoxLog);
    EXPECT_EQ(c.RadioGrpCreat, 0);
    EXPECT_EQ(c.RadioGrpMod, 0);
    EXPECT_EQ(c.EditLogName, "ZavEVi2021.log");
    ExpectEnabled(c, true, false, false, false);
}

// Checking the box enables all four controls even though RadioGrpCreat is still 0, unlike the
// design values and RadioGrpCreatClick(0), which leave just the first one enabled.
TEST(LogConfig, CheckBoxLogEnablesExactlyWhenChecked) {
    BenchFixture f;
    CheckBoxLogClick(f.b(), false);
    EXPECT_FALSE(f.b().logConfig.CheckBoxLog);
    ExpectEnabled(f.b().logConfig, false, false, false, false);
    CheckBoxLogClick(f.b(), true);
    ExpectEnabled(f.b().logConfig, true, true, true, true);
}

TEST(LogConfig, RadioGrpCreatChoosesTheNameSource) {
    BenchFixture f;
    // Set to a nonzero value before each click, so that the reset to 0 is visible for both
    // choices.
    f.b().logConfig.RadioGrpMod = 2;
    RadioGrpCreatClick(f.b(), 1);
    EXPECT_EQ(f.b().logConfig.RadioGrpCreat, 1);
    EXPECT_EQ(f.b().logConfig.RadioGrpMod, 0);
    ExpectEnabled(f.b().logConfig, true, true, true, true);
    f.b().logConfig.RadioGrpMod = 1;
    RadioGrpCreatClick(f.b(), 0);
    EXPECT_EQ(f.b().logConfig.RadioGrpMod, 0);
    ExpectEnabled(f.b().logConfig, true, false, false, false);
}

TEST(LogConfig, BrowseAndOk) {
    BenchFixture f;
    SpeedButtonOPChosen(f.b(), "/tmp/chosen.log");
    EXPECT_EQ(f.b().logConfig.EditLogName, "/tmp/chosen.log");
    SpeedButtonOPChosen(f.b(), "");  // cancelled: the name stays
    EXPECT_EQ(f.b().logConfig.EditLogName, "/tmp/chosen.log");

    EXPECT_TRUE(LogCfgOKClick(f.b()));
    // Assigned directly, because SpeedButtonOPChosen ignores an empty name.
    f.b().logConfig.EditLogName = "";
    EXPECT_TRUE(LogCfgOKClick(f.b())) << "a system-generated log needs no name";
    f.b().logConfig.RadioGrpCreat = 1;
    EXPECT_FALSE(LogCfgOKClick(f.b()));
    // Comparing the whole list also proves that the two accepted clicks before showed no box.
    EXPECT_EQ(f.op.infoBoxes, Lines{"请输入有效的Log文件名称！"});
}

// The file holds mod (as the CusDef digit) and name (after SpcFile=) just for creat 1. A row with
// creat 0 must therefore carry the design values, 0 and ZavEVi2021.log, or the comparison after
// reading back fails.
struct CfgCase {
    bool enabled;
    int creat, mod;
    const char* name;
    Lines lines;
};

TEST(LogConfig, FileWrittenAndReadBack) {
    const CfgCase cases[] = {
        {true, 0, 0, "ZavEVi2021.log", {"[ConfigLog]", "EnLog", "System", "[EndCfg]"}},
        {false, 0, 0, "ZavEVi2021.log", {"[ConfigLog]", "DnLog", "System", "[EndCfg]"}},
        {true, 1, 0, "a.log", {"[ConfigLog]", "EnLog", "Customer", "CusDef0", "SpcFile=a.log", "[EndCfg]"}},
        {true, 1, 1, "b.txt", {"[ConfigLog]", "EnLog", "Customer", "CusDef1", "SpcFile=b.txt", "[EndCfg]"}},
        {true,
         1,
         2,
         "/var/log/c d.log",
         {"[ConfigLog]", "EnLog", "Customer", "CusDef2", "SpcFile=/var/log/c d.log", "[EndCfg]"}},
    };
    for (const CfgCase& c : cases) {
        SCOPED_TRACE(c.name);
        BenchFixture f;
        LogConfig& cfg = f.b().logConfig;
        // The fields are set directly because RadioGrpCreatClick would put RadioGrpMod back to 0
        // and lose the 1 and 2 of the later rows.
        cfg.CheckBoxLog = c.enabled;
        cfg.RadioGrpCreat = c.creat;
        cfg.RadioGrpMod = c.mod;
        cfg.EditLogName = c.name;
        LogCfgFormClose(f.b());
        EXPECT_EQ(test::FileLines(f.dir.file("GenLogX.cfg")), c.lines);

        // A later run reads the choice back, with the enabled states that go with it.
        BenchFixture later;
        // The second bench starts from the design values, so a choice that differs from them can
        // come from the copied file alone. copy_file throws if the target already exists.
        std::filesystem::copy_file(f.dir.file("GenLogX.cfg"), later.dir.file("GenLogX.cfg"));
        ReadLogConfig(later.b());
        const LogConfig& back = later.b().logConfig;
        EXPECT_EQ(back.CheckBoxLog, c.enabled);
        EXPECT_EQ(back.RadioGrpCreat, c.creat);
        EXPECT_EQ(back.RadioGrpMod, c.mod);
        EXPECT_EQ(back.EditLogName, c.name);
        // For example, {true, 1, 2} expects all four controls enabled, {true, 0, 0} just the
        // first, and {false, 0, 0} none.
        const bool custom = c.enabled && c.creat == 1;
        ExpectEnabled(back, c.enabled, custom, custom, custom);
    }
}

TEST(LogConfig, MissingOrForeignFileKeepsTheDesignValues) {
    BenchFixture f;
    ReadLogConfig(f.b());
    EXPECT_EQ(f.b().logConfig.RadioGrpCreat, 0);
    // These lines would select 1, 2 and x.log, but the [ConfigLog] line is absent. The temporary
    // stream closes at the end of the statement, so the text is on disk before the next read.
    std::ofstream(f.dir.file("GenLogX.cfg")) << "Customer\nCusDef2\nSpcFile=x.log\n";
    ReadLogConfig(f.b());
    EXPECT_EQ(f.b().logConfig.RadioGrpCreat, 0);
    EXPECT_EQ(f.b().logConfig.EditLogName, "ZavEVi2021.log");
}

}  // namespace
}  // namespace quilor
