// Control lines of a running simulator and the port list file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/control.h"
#include "sim/port_config.h"

using quilor::sim::ControlCommand;
using quilor::sim::ParseControlLine;

// One optional is reused for each line, so ASSERT_TRUE ends the test before an empty result would
// be dereferenced. The 3 is the highest unit number accepted.
TEST(ControlLines, GoodLinesParse) {
    std::string error;
    auto c = ParseControlLine("hangup 3", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Hangup);
    EXPECT_EQ(c->unit, 3);

    c = ParseControlLine("unplug 2", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Unplug);
    EXPECT_EQ(c->unit, 2);

    c = ParseControlLine("plug 1", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Plug);
    EXPECT_EQ(c->unit, 1);

    // Numbers may be decimal or hexadecimal, so the last field 0x10 arrives as 16. The trailing CR
    // must not spoil that field, which would happen if it counted as part of the number.
    c = ParseControlLine("report 2 0xF0 6 1 0x10\r", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Report);
    EXPECT_EQ(c->unit, 2);
    EXPECT_EQ(c->stage, 0xF0);
    EXPECT_EQ(c->result, 6);
    EXPECT_EQ(c->progress, 1);
    EXPECT_EQ(c->total, 16);

    c = ParseControlLine("run 1 ng", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Run);
    EXPECT_FALSE(c->ok);

    c = ParseControlLine("dump 2 /tmp/unit2.job", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Dump);
    EXPECT_EQ(c->unit, 2);
    EXPECT_EQ(c->path, "/tmp/unit2.job");
    EXPECT_FALSE(ParseControlLine("dump 2", 3, error));

    // Blanks around the word are skipped, and quit is the one command here that names no unit.
    c = ParseControlLine("  quit ", 3, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, ControlCommand::Kind::Quit);
}

TEST(ControlLines, BadLinesAreRefused) {
    // With 3 units, both 0 and 4 are out of range. A report needs four numbers after the unit; 256
    // is one more than a byte holds and 70000 is above 65535. Surplus words are refused as well,
    // as in "plug 1 2".
    const char* bad[] = {
        "",
        "hangup",
        "hangup 4",
        "hangup 0",
        "unplug",
        "unplug 4",
        "plug 1 2",
        "run 1 maybe",
        "run 1",
        "report 1 16 0 0",
        "report 1 256 0 0 0",
        "report 1 16 0 70000 0",
        "reboot 1",
        "quit now",
    };
    for (const char* line : bad) {
        // Fresh for each line, so that a message left by the previous one cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ParseControlLine(line, 3, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(PortConfig, NamesEveryDeviceUnderTheConnectionSection) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("quilor-sim-test-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(quilor::sim::WritePortConfig(dir.string(), {"/dev/pts/7", "/dev/pts/12"}, error)) << error;
    std::ifstream in(dir / "ConfigQlg.ini");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The contents are already in lines, so removing the directory before the checks leaves
    // nothing behind when one of them fails.
    std::filesystem::remove_all(dir);
    // Whatever comes first, the section line, the count and the devices follow, without CR.
    const auto section = std::find(lines.begin(), lines.end(), "[Connection]");
    ASSERT_NE(section, lines.end());
    // getline strips only the newline; a CR would stay at the end of a string and fail the exact
    // comparison.
    const std::vector<std::string> rest(section + 1, lines.end());
    const std::vector<std::string> expected = {"TOTDEV=2", "DEV1=/dev/pts/7", "DEV2=/dev/pts/12"};
    EXPECT_EQ(rest, expected);
}
