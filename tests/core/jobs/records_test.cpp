// The programmer record file: its line layout and record key (restated), hand-written lines, the
// header check, the creation of a missing file, the backup rule, atomic rewriting, and the names
// and descriptions that are refused.
#include "core/jobs/records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/bench/bench.h"
#include "core/app/file_lines.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/programmers.h"

namespace quilor {
namespace {

using test::JobFixture;

// Each byte of a saved name or description is XORed with this, and the same step restores it. The
// top bit of the key is set, so ASCII text turns into bytes from 0x80 up: a quote, 0x22, becomes
// 0x97 and cannot be taken for the quote that ends the field.
constexpr uint8_t kKey = 0xB5;  // restated

void WriteText(const std::filesystem::path& path, const std::string& text) {
    test::WriteBytes(path, test::FileBytes(text.begin(), text.end()));
}

bool IsReadOnly(const std::filesystem::path& path) {
    const auto perms = std::filesystem::status(path).permissions();
    return (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

// Unkeyed text is accepted as it stands, so a file typed in an editor works. A record is three
// quoted values, two blanks apart, with a full stop after the last quote.
TEST(ProgrammerRecords, HandWrittenAsciiLineReadsBackAsItsThreeValues) {
    JobFixture f;
    WriteText(f.dir.file("QuilorSHxEpt.Rcd"), "[RO200DAzAZO]\r\n\"3\"  \"AB\"  \"CD\".\r\n");
    std::vector<ProgrammerRecord> records;
    ASSERT_TRUE(LoadProgrammerRecords(f.b(), records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].version, 3);
    EXPECT_EQ(records[0].name, "AB");
    EXPECT_EQ(records[0].description, "CD");
    EXPECT_EQ(f.b().jobs.ProgrammerName, "AB");
}

TEST(ProgrammerRecords, SavedLinesCarryPlainVersionsAndKeyedTextsAndReadBack) {
    JobFixture f;
    const std::vector<ProgrammerRecord> saved = {{12, "LINE-1", "first \"bench\""}, {0, "X", "Y"}};
    SaveProgrammerRecords(f.b(), saved);
    const std::vector<std::string> lines = test::FileLines(f.dir.file("QuilorSHxEpt.Rcd"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[RO200DAzAZO]");
    std::string name, description;
    // The expected bytes are worked out here rather than by the saver's own code: 'L', 0x4C,
    // becomes 0xF9. The cast to uint8_t keeps a signed char from being sign-extended before the
    // XOR.
    for (char c : std::string("LINE-1")) name.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kKey));
    for (char c : std::string("first \"bench\""))
        description.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kKey));
    EXPECT_EQ(lines[1], "\"12\"  \"" + name + "\"  \"" + description + "\".");
    EXPECT_EQ(test::FileText(f.dir.file("QuilorSHxEpt.Rcd")).find("\r\n"), std::string("[RO200DAzAZO]").size());
    EXPECT_TRUE(IsReadOnly(f.dir.file("QuilorSHxEpt.Rcd")));

    std::vector<ProgrammerRecord> read;
    ASSERT_TRUE(LoadProgrammerRecords(f.b(), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].version, 12);
    EXPECT_EQ(read[0].name, "LINE-1");
    EXPECT_EQ(read[0].description, "first \"bench\"");
    EXPECT_EQ(read[1].name, "X");
}

TEST(ProgrammerRecords, MissingFileIsCreatedWithItsHeaderOnly) {
    JobFixture f;
    f.b().jobs.ProgrammerName = "old";
    std::vector<ProgrammerRecord> records{{1, "a", "b"}};
    EXPECT_FALSE(LoadProgrammerRecords(f.b(), records));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(f.b().jobs.ProgrammerName.empty());
    EXPECT_EQ(test::FileLines(f.dir.file("QuilorSHxEpt.Rcd")), std::vector<std::string>{"[RO200DAzAZO]"});
    EXPECT_TRUE(IsReadOnly(f.dir.file("QuilorSHxEpt.Rcd")));
    // The file made by the failed load now has a good header and no records, which counts as
    // success with an empty list.
    EXPECT_TRUE(LoadProgrammerRecords(f.b(), records));
    EXPECT_TRUE(records.empty());
}

TEST(ProgrammerRecords, WrongHeaderAndBadVersionAreReported) {
    JobFixture f;
    // The last character before the bracket is the digit 0 where the header has the letter O, so
    // one differing character refuses the whole file, its good record included.
    WriteText(f.dir.file("QuilorSHxEpt.Rcd"), "[RO200DAzAZ0]\r\n\"3\"  \"AB\"  \"CD\".\r\n");
    std::vector<ProgrammerRecord> records;
    EXPECT_FALSE(LoadProgrammerRecords(f.b(), records));
    EXPECT_EQ(f.op.infoBoxes.back(), "系统记录文件格式错误！");
    EXPECT_TRUE(records.empty());

    WriteText(f.dir.file("QuilorSHxEpt.Rcd"),
              "[RO200DAzAZO]\r\n\"1\"  \"A\"  \"B\".\r\n\"v1\"  \"C\"  \"D\".\r\n\"2\"  \"E\"  \"F\".\r\n");
    // A refused line does not make the load fail; the caller learns of it from the error box and
    // from RecordFileReadWhole, which stays false.
    EXPECT_TRUE(LoadProgrammerRecords(f.b(), records));
    ASSERT_EQ(f.op.errorBoxes.size(), 1u) << "the line that is not a record";
    EXPECT_NE(f.op.errorBoxes[0].find("1 line(s) it cannot take as records (the first is line 3)"),
              std::string::npos)
        << f.op.errorBoxes[0];
    ASSERT_EQ(records.size(), 2u) << "reading goes on after the bad version";
    EXPECT_EQ(records[0].name, "A");
    EXPECT_EQ(records[1].name, "E");
    EXPECT_FALSE(f.b().jobs.RecordFileReadWhole);
}

TEST(ProgrammerRecords, ByteOrderMarkBeforeTheHeaderIsAccepted) {
    JobFixture f;
    WriteText(f.dir.file("QuilorSHxEpt.Rcd"), "\xEF\xBB\xBF[RO200DAzAZO]\r\n\"3\"  \"AB\"  \"CD\".\r\n");
    std::vector<ProgrammerRecord> records;
    ASSERT_TRUE(LoadProgrammerRecords(f.b(), records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "AB");
    EXPECT_TRUE(f.b().jobs.RecordFileReadWhole);
    EXPECT_TRUE(f.op.infoBoxes.empty());
}

// The record file written by the program, then the version of its second record replaced: a line
// that is not a record is left out of the list, the reading goes on, and the file is rewritten only
// for a change of the list, the old file then kept beside it as ".bad".
TEST(ProgrammerRecords, LineThatIsNoRecordIsKeptAndTheFileNeverRewrittenUnlessTheListChanges) {
    struct Case {
        const char* what;
        std::string version;  // the text between the quotes of the second record's version
        std::string tail;     // what follows its line's closing full stop
    };
    // The version must be plain decimal digits that fit 16 bits. Cut to 16 bits, 65536 would
    // become 0 and -1 would become 65535; a lenient number parser would take "5 ", "+5" or "0x5"
    // as 5. The last case has a good version but text after the full stop.
    const Case cases[] = {
        {"16 bits wrap", "65536", ""},
        {"negative", "-1", ""},
        {"a blank after the digits", "5 ", ""},
        {"a sign", "+5", ""},
        {"hexadecimal", "0x5", ""},
        {"empty", "", ""},
        {"text after the record", "5", " \"more\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobFixture f;
        SaveProgrammerRecords(f.b(), {{1, "A", "B"}, {3, "C", "D"}, {2, "E", "F"}});
        const std::filesystem::path file = f.dir.file("QuilorSHxEpt.Rcd");
        std::string text = test::FileText(file);
        // The pattern with its quotes can match a version only, as keyed texts hold no plain
        // quote.
        const size_t second = text.find("\"3\"");
        ASSERT_NE(second, std::string::npos);
        text.replace(second, 3, "\"" + c.version + "\"");
        // The search starts at the replaced version and not at the top, so it finds the end of
        // this line; the tail goes after the full stop and before CR LF.
        text.insert(text.find("\r\n", second), c.tail);
        // The save left the file read-only, so write permission is needed before the test can
        // damage it.
        std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        WriteText(file, text);

        f.b().FoundCount = 1;
        ASSERT_TRUE(ProgramSetupClick(f.b()));
        const auto& records = f.b().jobs.setup.records;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].name, "E") << "the record after the bad line is read";
        EXPECT_TRUE(f.op.hasLineContaining("(the first is line 3)"));
        PrgSetFormClose(f.b());  // a read-only look: nothing changed
        EXPECT_EQ(test::FileText(file), text);
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("QuilorSHxEpt.Rcd.bad")));

        ASSERT_TRUE(ProgramSetupClick(f.b()));
        f.op.answerYes = true;
        PrgSetBitBtnDelPrgClick(f.b());  // removes A
        PrgSetFormClose(f.b());
        EXPECT_EQ(test::FileText(f.dir.file("QuilorSHxEpt.Rcd.bad")), text) << "the unread file is kept whole";
        EXPECT_TRUE(f.op.hasLineContaining("was not read whole: it is kept as \"" +
                                           f.dir.file("QuilorSHxEpt.Rcd.bad").string() + "\""));
        // Of the three saved records A was deleted and the damaged one was never in the list, so
        // the new file holds E alone and reads whole again.
        std::vector<ProgrammerRecord> now;
        ASSERT_TRUE(LoadProgrammerRecords(f.b(), now));
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].name, "E");
        EXPECT_TRUE(f.b().jobs.RecordFileReadWhole);
    }
}

// A file without its exact header line is not read at all: the password dialog's version update
// (a change of the list) keeps it as ".bad", and a second unreadable file becomes ".bad2".
TEST(ProgrammerRecords, UnreadableFilesAreKeptUnderNamesOfTheirOwn) {
    JobFixture f;
    const std::filesystem::path file = f.dir.file("QuilorSHxEpt.Rcd");
    for (const char* bad : {".bad", ".bad2"}) {
        SCOPED_TRACE(bad);
        const std::string text = std::string("[RO200DAzAZ0]\r\n\"3\"  \"AB\"  \"CD\".\r\n") + bad;
        // No file exists on the first pass; on the second it is the one saved by the first pass,
        // which is read-only.
        if (std::filesystem::exists(file))
            std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        WriteText(file, text);
        std::vector<ProgrammerRecord> records;
        EXPECT_FALSE(LoadProgrammerRecords(f.b(), records));
        EXPECT_FALSE(f.b().jobs.RecordFileReadWhole);
        // The load just before matters: it marks the file as not read whole, and the save then
        // keeps the old content aside. On the second pass ".bad" is taken, so ".bad2" is used.
        SaveProgrammerRecords(f.b(), {{1, "N", "D"}});
        EXPECT_EQ(test::FileText(f.dir.file(std::string("QuilorSHxEpt.Rcd") + bad)), text);
    }
}

TEST(ProgrammerRecords, LinesWithoutNameOrDescriptionAreSkippedWhole) {
    JobFixture f;
    // Line ends are a bare LF here and one line is empty; neither is an obstacle. Version 4 in the
    // result shows that nothing of the skipped records 1 and 2 leaks into the one that follows.
    WriteText(f.dir.file("QuilorSHxEpt.Rcd"),
              "[RO200DAzAZO]\n\"1\"  \"\"  \"B\".\n\n\"2\"  \"C\"  \"\".\n\"4\"  \"E\"  \"F\".\n");
    std::vector<ProgrammerRecord> records;
    ASSERT_TRUE(LoadProgrammerRecords(f.b(), records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].version, 4);
    EXPECT_EQ(records[0].name, "E");
    EXPECT_EQ(records[0].description, "F");
}

TEST(ProgrammerRecords, BackupKeepsTheFirstFileAndIsNeverReplaced) {
    JobFixture f;
    SaveProgrammerRecords(f.b(), {{1, "A", "B"}});
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("QuilorSHxEpt.bak"))) << "nothing to back up yet";
    SaveProgrammerRecords(f.b(), {{2, "C", "D"}});
    // The second save is the first to find an old file, so the backup holds version 1. The third
    // save must leave it alone, or the oldest content would be lost.
    const std::string firstBackup = test::FileText(f.dir.file("QuilorSHxEpt.bak"));
    EXPECT_NE(firstBackup.find("\"1\""), std::string::npos);
    EXPECT_TRUE(IsReadOnly(f.dir.file("QuilorSHxEpt.bak")));
    SaveProgrammerRecords(f.b(), {{3, "E", "F"}});
    EXPECT_EQ(test::FileText(f.dir.file("QuilorSHxEpt.bak")), firstBackup);
    EXPECT_NE(test::FileText(f.dir.file("QuilorSHxEpt.Rcd")).find("\"3\""), std::string::npos);
    EXPECT_EQ(test::FilesIn(f.dir.file("")),
              (std::vector<std::string>{"QuilorSHxEpt.Rcd", "QuilorSHxEpt.bak"}))
        << "no temporary file is left behind";
}

TEST(ProgrammerRecords, IdentitiesTheUnitsOrTheFileCannotKeepAreRefused) {
    // The limits are tested from both sides: 17 and 49 characters are refused, 16 and 48 accepted.
    // A name of blanks counts as empty, while a blank in front of other text is allowed. The
    // Chinese character is three bytes, far below the limit, so its refusal can come only from the
    // ASCII rule.
    struct Case {
        std::string name, description;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"", "desc", "请输入有效的编程器编号信息！"},
        {"   ", "desc", "请输入有效的编程器编号信息！"},
        {"A", " \t", "请输入有效的编程器编号信息！"},
        {"\xE7\xBA\xBF", "desc", "编程器名称和说明只能使用ASCII字符！"},
        {"A", "caf\xC3\xA9", "编程器名称和说明只能使用ASCII字符！"},
        {std::string(17, 'N'), "d", "编程器名称最多16个字符，说明最多48个字符！"},
        {"N", std::string(49, 'd'), "编程器名称最多16个字符，说明最多48个字符！"},
        {std::string(16, 'N'), std::string(48, 'd'), nullptr},
        {" A", "b", nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckProgrammerIdentity(c.name, c.description);
        if (c.refusal)
            EXPECT_EQ(refusal.value_or("(accepted)"), c.refusal) << c.name;
        else
            EXPECT_FALSE(refusal) << c.name;
    }
}

}  // namespace
}  // namespace quilor
