// Programmer units by name: the name packets (restated layout), the set-up dialog writing names
// into the units and keeping them as records, the query of a unit's name, and the password dialog
// that binds a package to a record and advances its version.
#include "core/jobs/programmers.h"

#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/app/sequencing.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/jobs/records.h"
#include "core/link/replies.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::Bytes;
using test::JobFixture;
using test::Sent;

// Both the write packet and the query packet carry these five bytes right after the first body
// byte.
const Bytes kGuard = {'Q', 'P', 'N', 'M', 0x3C};  // restated

// Three units are connected but no chip is chosen, so these tests also show that name packets do
// not depend on a chip.
struct SetupFixture : JobFixture {
    SetupFixture() { test::ConnectChannels(*this, {0, 1, 2}, 3); }
    Sent Last(int ch) { return test::LastSent(ports, ch); }
    void Reply(int ch, const Bytes& wire) { test::Deliver(b(), ch, wire); }
};

// A name of the full 16 characters leaves no room for a terminator, and the description follows
// directly at 16. Its 15 characters end at byte 30; zeros fill up to 63, the end of the name area,
// and 0xFF the rest of the 256 bytes.
TEST(NamePackets, WriteCarriesASixteenCharacterNameInFullThenTheDescription) {
    SetupFixture f;
    SendNameWrite(f.b(), "ABCDEFGHIJKLMNOP", "the description", 1);
    const Sent p = f.Last(1);
    ASSERT_TRUE(p.wellFormed());
    EXPECT_EQ(p.command(), 0x7D);
    EXPECT_EQ(Bytes(p.body.begin() + 1, p.body.begin() + 6), kGuard);
    EXPECT_EQ(p.L(), 256);
    const Bytes d = p.dataBytes();
    EXPECT_EQ(std::string(d.begin(), d.begin() + 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::string(d.begin() + 16, d.begin() + 31), "the description");
    EXPECT_TRUE(std::all_of(d.begin() + 31, d.begin() + 64, [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(d.begin() + 64, d.end(), [](uint8_t v) { return v == 0xFF; }));
}

TEST(NamePackets, QueryCarriesItsValueAndSixRandomBytes) {
    SetupFixture f;
    SendNameQuery(f.b(), 0xBEEF, 0);
    const Sent p = f.Last(0);
    ASSERT_TRUE(p.wellFormed());
    EXPECT_EQ(p.command(), 0x7C);
    EXPECT_EQ(Bytes(p.body.begin() + 1, p.body.begin() + 6), kGuard);
    // Eight data bytes are the two of the value and the six random ones. Only the value can be
    // checked by content.
    EXPECT_EQ(p.L(), 8);
    EXPECT_EQ(test::Le16(p.data()), 0xBEEF);
}

TEST(ProgrammerSetup, OpensOnlyWhenAUnitWasFound) {
    JobFixture f;
    EXPECT_FALSE(ProgramSetupClick(f.b()));
    EXPECT_EQ(f.op.errorBoxes.back(), "请连接好烧写器！");
    SetupFixture g;
    // Records are written before the dialog opens, as opening it reads them. The first one is
    // selected and its version shown; s is a reference, so it follows the later change of
    // selection.
    SaveProgrammerRecords(g.b(), {{4, "A", "B"}, {9, "C", "D"}});
    ASSERT_TRUE(ProgramSetupClick(g.b()));
    const ProgrammerSetupState& s = g.b().jobs.setup;
    EXPECT_EQ(s.records.size(), 2u);
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.VerEditEptX, "4");
    PrgSetComBoxPrgChange(g.b(), 1);
    EXPECT_EQ(s.VerEditEptX, "9");
}

TEST(ProgrammerSetup, WriteReachesEveryIdleUnitAndAddsTheRecordOnceAllAnswered) {
    SetupFixture f;
    f.b().ct.Busy[2] = 1;  // a unit still busy keeps its operation
    f.b().ct.ChannelState[2] = state::Program;
    // Counts only the two idle units, so that their two answers complete the round while channel 2
    // stays out of it.
    f.b().FoundCount = 2;
    ASSERT_TRUE(ProgramSetupClick(f.b()));
    ProgrammerSetupState& s = f.b().jobs.setup;
    s.EditPgNm = "LINE-7";
    s.EditPgDs = "bench 7";
    ASSERT_TRUE(PrgSetSpdBtnWrtPNClick(f.b()));
    for (int ch : {0, 1}) {
        EXPECT_EQ(f.b().ct.ChannelState[ch], state::WriteProgrammerInfo);
        EXPECT_TRUE(f.b().ct.Busy[ch]);
        // The watchdog counts Timer1 ticks of 10 ms: 768 ticks are 7.68 s.
        EXPECT_EQ(f.b().ct.Watchdog[ch], 768);
        EXPECT_EQ(f.Last(ch).command(), 0x7D);
    }
    EXPECT_EQ(f.b().ct.ChannelState[2], state::Program);
    EXPECT_TRUE(f.ports.sentOn(2).empty());

    f.Reply(0, test::StatusReply(0));
    EXPECT_EQ(s.MemoPG.back(), "> 14:05:09 C1: 烧写器信息写入操作成功！");
    EXPECT_TRUE(s.records.empty()) << "not every unit has answered yet";
    f.Reply(1, test::StatusReply(6));
    // Status 6 counts as success just like status 0. The second answer brings the count up to
    // FoundCount, and only then is the record added, with version 0, and the name box emptied.
    EXPECT_EQ(f.b().DownloadDoneCount, 2);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].name, "LINE-7");
    EXPECT_EQ(s.records[0].description, "bench 7");
    EXPECT_EQ(s.records[0].version, 0);
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.VerEditEptX, "0");
    EXPECT_TRUE(s.EditPgNm.empty());
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);

    PrgSetFormClose(f.b());
    std::vector<ProgrammerRecord> saved;
    // Read back from storage after the dialog has closed, so this checks the saved list and not
    // the one in memory.
    ASSERT_TRUE(LoadProgrammerRecords(f.b(), saved));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].name, "LINE-7");

    // The same name again: the units take it, the list does not.
    ASSERT_TRUE(ProgramSetupClick(f.b()));
    s.EditPgNm = "LINE-7";
    // Only the name decides whether a record exists already: another description for LINE-7
    // neither adds a record nor goes unreported.
    s.EditPgDs = "other";
    f.b().ct.Busy[2] = 0;
    f.b().FoundCount = 3;
    ASSERT_TRUE(PrgSetSpdBtnWrtPNClick(f.b()));
    // All three units are idle now and FoundCount is 3, so the message about the existing name
    // comes only after the third answer.
    for (int ch : {0, 1, 2}) f.Reply(ch, test::StatusReply(0));
    EXPECT_EQ(f.op.infoBoxes.back(), "编程器名称\"LINE-7\"已存在，请确认！");
    EXPECT_EQ(s.records.size(), 1u);
}

TEST(ProgrammerSetup, RefusalsErrorRepliesAndSilentUnits) {
    SetupFixture f;
    ASSERT_TRUE(ProgramSetupClick(f.b()));
    ProgrammerSetupState& s = f.b().jobs.setup;
    // A name made of a blank counts as no name, and the refusal comes before anything is sent.
    s.EditPgNm = " ";
    s.EditPgDs = "x";
    EXPECT_FALSE(PrgSetSpdBtnWrtPNClick(f.b()));
    EXPECT_EQ(f.op.infoBoxes.back(), "请输入有效的编程器编号信息！");
    EXPECT_TRUE(f.ports.sent.empty());

    s.EditPgNm = "N";
    ASSERT_TRUE(PrgSetSpdBtnWrtPNClick(f.b()));
    // An error reply ends the operation on this unit and frees it, but the unit does not count as
    // done, so the round can no longer produce a record.
    f.Reply(0, test::StatusReply(0x45));
    EXPECT_TRUE(f.op.hasLineContaining("C1 命令执行错误"));
    EXPECT_FALSE(f.b().ct.Busy[0]);
    f.Reply(1, test::StatusReply(0));
    // Channel 3 never answers: the watchdog ends it after 7.68 s.
    for (int i = 0; i < 767; ++i) Timer1Timer(f.b());
    // Pins the limit exactly: after 767 ticks the unit is still waited for, and tick 768 gives it
    // up.
    EXPECT_TRUE(f.b().ct.Busy[2]);
    Timer1Timer(f.b());
    EXPECT_FALSE(f.b().ct.Busy[2]);
    EXPECT_TRUE(f.op.hasLineContaining("C3 命令执行操作超时！"));
    EXPECT_TRUE(s.records.empty()) << "a unit without the name: no record";
}

// The unit's answer to the query: header, the value, the name and the description, Crc16.
Bytes NameReply(uint16_t value, const std::string& name, const std::string& description) {
    // Lays out 8 header bytes, 66 data bytes and 2 of checksum. The data is 2 + 16 + 48: the value
    // at 8, the name at 10, the description at 26, ending at 73. The Crc16 covers these 74 bytes
    // and is stored low byte first. Texts longer than their fields would run into what follows.
    Bytes b(8 + 66 + 2, 0);
    b[0] = 0x7C;
    b[6] = 66;
    b[8] = static_cast<uint8_t>(value);
    b[9] = static_cast<uint8_t>(value >> 8);
    std::copy(name.begin(), name.end(), b.begin() + 10);
    std::copy(description.begin(), description.end(), b.begin() + 26);
    const uint16_t crc = test::WireCrc16(b.data(), 8 + 66);
    b[74] = static_cast<uint8_t>(crc);
    b[75] = static_cast<uint8_t>(crc >> 8);
    return test::Frame(b);
}

TEST(ProgrammerSetup, QueryShowsEachUnitsNameAndChecksItsEcho) {
    SetupFixture f;
    ASSERT_TRUE(ProgramSetupClick(f.b()));
    PrgSetSpeedButton1Click(f.b());
    const uint16_t value = test::Le16(f.Last(0).data());
    // One click sends the same value to all units, so each reply can be checked against a single
    // number.
    EXPECT_EQ(test::Le16(f.Last(1).data()), value);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::ReadProgrammerInfo);

    f.Reply(0, NameReply(value, "LINE-7", "bench 7"));
    EXPECT_TRUE(f.op.hasLineContaining("C1 烧写器名称：LINE-7，说明：bench 7"));
    EXPECT_EQ(f.b().jobs.setup.MemoPG.back(), "> 14:05:09 C1: 烧写器名称：LINE-7，说明：bench 7");
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
    // The last bit of the echoed value is flipped while the checksum is right, so it is the
    // comparison of the value that must reject this reply.
    f.Reply(1, NameReply(value ^ 1, "X", "Y"));
    EXPECT_TRUE(f.op.hasLineContaining("C2 数据包错误！"));
    // Bytes that cannot be printed are shown as one question mark each, and an empty description
    // leaves the line ending after its label.
    f.Reply(2, NameReply(value, "\x01\x7F", ""));
    EXPECT_TRUE(f.op.hasLineContaining("C3 烧写器名称：??，说明："));
}

TEST(ProgrammerSetup, DeletingTheOnlyRecordEmptiesBothBoxesAndShowsZero) {
    SetupFixture f;
    SaveProgrammerRecords(f.b(), {{5, "A", "B"}});
    ASSERT_TRUE(ProgramSetupClick(f.b()));
    ProgrammerSetupState& s = f.b().jobs.setup;
    EXPECT_EQ(s.VerEditEptX, "5");
    // The deletion asks first. With the answer No nothing may change; with Yes the only record
    // goes, so the selection falls to -1 and the version to 0.
    f.op.answerYes = false;
    PrgSetBitBtnDelPrgClick(f.b());
    EXPECT_EQ(s.records.size(), 1u) << "No keeps the record";
    f.op.answerYes = true;
    PrgSetBitBtnDelPrgClick(f.b());
    EXPECT_EQ(f.op.yesAbortBoxes.back(), "确定删除该编程器名称？");
    EXPECT_TRUE(s.records.empty());
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.VerEditEptX, "0");
}

// The password dialog, as the create-package command shows it.
struct PasswordFixture : JobFixture {
    PasswordFixture() {
        Choose("SH79F161");
        b().settings.SpinEditNum = 10;
        LoadBinary(test::PatternBytes(0x800, 5));
        // LINE-7 is put at index 1, behind another record, so a dialog that ignored the selection
        // would bind the package to OTHER. Package and RecordedVersion rely on this position.
        SaveProgrammerRecords(b(), {{0, "OTHER", "x"}, {41, "LINE-7", "bench 7"}});
    }
    // Shows the dialog, picks LINE-7 and presses OK with the password twice.
    PasswordAnswer Package(const std::string& file, bool keepCount = false) {
        // Follows the order of the command: show the dialog, select, press OK, and write the file
        // only if OK was accepted, because it is OK that puts name, password and version into the
        // job.
        FormPSWShow(b());
        FormPSWComBoxPrgSChange(b(), 1);
        b().jobs.password.CheckBoxVer = keepCount;
        const PasswordAnswer answer = FormPSWOkClick(b(), "pw", "pw");
        if (answer == PasswordAnswer::Accepted) CreatePackageFile(b(), path(file));
        return answer;
    }
    uint16_t RecordedVersion() {
        // Loads the saved records afresh, so it sees what was stored and not what the dialog
        // shows. With fewer than two records, at(1) throws.
        std::vector<ProgrammerRecord> records;
        LoadProgrammerRecords(b(), records);
        return records.at(1).version;
    }
};

TEST(PasswordDialog, EmptyAndMismatchedPasswordsAreRefused) {
    PasswordFixture f;
    FormPSWShow(f.b());
    // The first box is checked before the second and the comparison comes last. The focus goes to
    // the box to correct: 2 when the second is empty, 1 when the two differ.
    EXPECT_EQ(FormPSWOkClick(f.b(), "", "x"), PasswordAnswer::EmptyFirst);
    EXPECT_EQ(f.op.infoBoxes.back(), "清输入有效的Password！");
    EXPECT_EQ(FormPSWOkClick(f.b(), "x", ""), PasswordAnswer::EmptySecond);
    EXPECT_EQ(f.b().jobs.password.focus, 2);
    EXPECT_EQ(FormPSWOkClick(f.b(), "x", "y"), PasswordAnswer::Mismatch);
    EXPECT_EQ(f.op.infoBoxes.back(), "两次输入的数据不相同，请重新输入！");
    EXPECT_EQ(f.b().jobs.password.focus, 1);
    EXPECT_FALSE(f.b().jobs.EncryptedJob);
    EXPECT_EQ(f.RecordedVersion(), 41) << "a refused OK changes no record";

    JobFixture empty;
    FormPSWShow(empty.b());
    EXPECT_EQ(empty.b().jobs.password.VerEditEptS, "0");
    // The passwords match here, so the refusal comes from the empty list of programmers alone.
    EXPECT_EQ(FormPSWOkClick(empty.b(), "x", "x"), PasswordAnswer::NoProgrammer);
}

// Catches a package bound with the version 65535, which a unit cannot count and which its own
// load refuses, and a record whose next version wraps to 0.
TEST(PasswordDialog, VersionOfTheLastCountRefusesThePackage) {
    PasswordFixture f;
    SaveProgrammerRecords(f.b(), {{0, "OTHER", "x"}, {65535, "LINE-7", "bench 7"}});
    EXPECT_EQ(f.Package("last.ecf"), PasswordAnswer::VersionExhausted);
    EXPECT_EQ(f.op.infoBoxes.back(),
              "Programmer \"LINE-7\" has reached the package version 65535, which a unit cannot count: no "
              "further package can be bound to it.");
    EXPECT_FALSE(f.b().jobs.EncryptedJob);
    EXPECT_EQ(f.RecordedVersion(), 65535) << "the record is not advanced";
    // 65534 is the highest version that may still be bound. The package made with it must also
    // load again, which shows that creating and loading agree on the limit.
    SaveProgrammerRecords(f.b(), {{0, "OTHER", "x"}, {65534, "LINE-7", "bench 7"}});
    ASSERT_EQ(f.Package("one.ecf"), PasswordAnswer::Accepted);
    JobFixture reader;
    EXPECT_TRUE(LoadJobFile(reader.b(), f.path("one.ecf"), true));
}

TEST(PasswordDialog, TwoPackagesGiveVersionsNAndNPlusOneAndLeaveNPlusTwo) {
    PasswordFixture f;
    ASSERT_EQ(f.Package("one.ecf"), PasswordAnswer::Accepted);
    EXPECT_TRUE(f.b().jobs.EncryptedJob);
    EXPECT_EQ(f.b().jobs.ProgrammerName, "LINE-7");
    EXPECT_EQ(f.b().jobs.ProgrammerDescription, "bench 7");
    EXPECT_EQ(f.b().jobs.PackagePassword, "pw");
    // The package takes the version the record had before OK, 41, and the dialog then shows the
    // advanced one, 42.
    EXPECT_EQ(f.b().jobs.PackageVersion, 41);
    EXPECT_EQ(f.b().jobs.password.VerEditEptS, "42");
    ASSERT_EQ(f.Package("two.ecf"), PasswordAnswer::Accepted);
    EXPECT_EQ(f.b().jobs.PackageVersion, 42);
    EXPECT_EQ(f.RecordedVersion(), 43);

    // Each file is opened on a fresh bench, so the version can only come from the package itself.
    for (const auto& [file, version] : {std::pair{"one.ecf", 41}, std::pair{"two.ecf", 42}}) {
        JobFixture reader;
        ASSERT_TRUE(LoadJobFile(reader.b(), f.path(file), true));
        EXPECT_EQ(reader.b().jobs.PackageVersion, version);
    }

    // "只更新程序数据不清除计数": the package repeats the version, the record keeps it.
    ASSERT_EQ(f.Package("three.ecf", true), PasswordAnswer::Accepted);
    // Had the count not been kept, the record would have moved on to 44; here package and record
    // both stay at 43.
    EXPECT_EQ(f.b().jobs.PackageVersion, 43);
    EXPECT_EQ(f.RecordedVersion(), 43);
}

}  // namespace
}  // namespace quilor
