// Name packets, the programmer set-up dialog and the password dialog.
#include "core/jobs/programmers.h"

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/jobs/records.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

// Writes and queries the names of programmer units and keeps the record list that packages are
// bound to. A click arms each idle channel through ArmProgrammerCommand and sends one packet; the
// result arrives later in OnNameWriteReply or OnNameQueryReply, which rely on the pending name or
// query value left in bench.jobs.setup. The set-up dialog edits its records in memory and saves
// them on closing. The password dialog loads its own copy, and on OK turns the selected record
// into the identity of the package job.
constexpr uint8_t kPacketError = 32;  // "数据包错误！": a reply too short or not matching the query

bool Success(uint8_t s) { return s == 0 || s == 6; }

// Lays out the 8 bytes both name packets start with: the command, the five guard bytes and the
// data length. The data therefore begins at byte 8.
void Guard(uint8_t* p, uint8_t command, uint16_t length) {
    p[0] = command;
    std::memcpy(p + 1, kNameGuard, 5);
    Put16(p + 6, length);
}

// Cuts a longer text to the width. A text that fills the field leaves no terminating zero, so a
// reader must stop at the width, as FieldText does.
void PutField(uint8_t* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

// A zero-filled field of a unit's reply as text; bytes outside 0x20..0x7E are shown as '?'.
std::string FieldText(const uint8_t* field, size_t width) {
    std::string text;
    for (size_t i = 0; i < width && field[i] != 0; ++i)
        text.push_back(field[i] >= 0x20 && field[i] <= 0x7E ? static_cast<char>(field[i]) : '?');
    return text;
}

void MemoPG(Bench& bench, int ch, const std::string& text) {
    bench.jobs.setup.MemoPG.push_back("> " + bench.clock.longTime() + Format(" C%d: ", ch + 1) + text);
    bench.op.viewChanged(View::ProgrammerSetup);
}

// An index outside the list, such as the -1 of an empty one, shows "0" instead of reading a
// record.
void ShowSelectedVersion(ProgrammerSetupState& s) {
    s.VerEditEptX = s.selected >= 0 && s.selected < static_cast<int>(s.records.size())
                        ? Format("%d", static_cast<int>(s.records[static_cast<size_t>(s.selected)].version))
                        : "0";
}

// Arms an idle connected channel for a programmer command; false for any other channel.
bool ArmProgrammerCommand(Bench& bench, uint8_t stateValue, int ch) {
    ChannelTable& ct = bench.ct;
    if (!ct.Connected[ch] || ct.Busy[ch] || !ChannelOffered(bench, ch)) return false;
    ClearReceiveBuffer(bench, ch);
    ct.ChannelState[ch] = stateValue;
    ct.AutoRun[ch] = 0;
    StartChannelOperation(bench, 500, true, ch);
    // Set after StartChannelOperation, so that this time is the one in force whatever that call
    // loads.
    ct.Watchdog[ch] = kProgrammerWatchdog;
    return true;
}

}  // namespace

void SendNameWrite(Bench& bench, const std::string& name, const std::string& description, int ch) {
    uint8_t* p = bench.ct.PacketBuffer[ch].data();
    Guard(p, kCmdNameWrite, kNameWriteLength);
    uint8_t* data = p + 8;
    PutField(data, 16, name);
    PutField(data + 16, 48, description);
    // Fills the 192 data bytes behind the two fields, so nothing from an earlier packet in the
    // shared buffer is sent along.
    std::memset(data + 64, 0xFF, kNameWriteLength - 64);
    SendPacket(bench, ch, kNameWriteLength);
}

// The unit returns the value in its answer, and OnNameQueryReply compares it with
// setup.queryValue; the caller must store the same value there before sending.
void SendNameQuery(Bench& bench, uint16_t value, int ch) {
    uint8_t* p = bench.ct.PacketBuffer[ch].data();
    Guard(p, kCmdNameQuery, kNameQueryLength);
    Put16(p + 8, value);
    for (int i = 0; i < 6; ++i) p[10 + i] = bench.random.byte();
    SendPacket(bench, ch, kNameQueryLength);
}

bool ProgramSetupClick(Bench& bench) {
    if (bench.FoundCount == 0) {
        bench.op.errorBox(bench.Tr("core/jobs", "请连接好烧写器！"));
        return false;
    }
    ProgrammerSetupState& s = bench.jobs.setup;
    s.open = true;
    s.changed = false;
    // From here on the dialog works on this list in memory; the record file is not written again
    // until PrgSetFormClose.
    LoadProgrammerRecords(bench, s.records);
    s.selected = s.records.empty() ? -1 : 0;
    ShowSelectedVersion(s);
    bench.op.viewChanged(View::ProgrammerSetup);
    return true;
}

void PrgSetComBoxPrgChange(Bench& bench, int index) {
    ProgrammerSetupState& s = bench.jobs.setup;
    if (index < 0 || index >= static_cast<int>(s.records.size())) return;
    s.selected = index;
    ShowSelectedVersion(s);
    bench.op.viewChanged(View::ProgrammerSetup);
}

bool PrgSetSpdBtnWrtPNClick(Bench& bench) {
    ProgrammerSetupState& s = bench.jobs.setup;
    if (const auto refusal = CheckProgrammerIdentity(s.EditPgNm, s.EditPgDs)) {
        bench.op.infoBox(bench.Tr("core/jobs", *refusal));
        return false;
    }
    // The texts are copied because the replies come later, when the edit fields may hold something
    // else. The replies record these copies as what the units were given.
    s.pendingName = s.EditPgNm;
    s.pendingDescription = s.EditPgDs;
    // Restarted for this round: OnNameWriteReply counts it up and compares it with FoundCount to
    // recognise the last unit.
    bench.DownloadDoneCount = 0;
    for (int ch = 0; ch < bench.ChannelCount; ++ch)
        if (ArmProgrammerCommand(bench, state::WriteProgrammerInfo, ch))
            SendNameWrite(bench, s.pendingName, s.pendingDescription, ch);
    return true;
}

void PrgSetSpeedButton1Click(Bench& bench) {
    // One value serves all channels of this click. Storing it replaces the previous one, so a late
    // answer carrying a different value is refused as a packet error.
    const uint16_t value = bench.random.word();
    bench.jobs.setup.queryValue = value;
    for (int ch = 0; ch < bench.ChannelCount; ++ch)
        if (ArmProgrammerCommand(bench, state::ReadProgrammerInfo, ch)) SendNameQuery(bench, value, ch);
}

void PrgSetBitBtnDelPrgClick(Bench& bench) {
    ProgrammerSetupState& s = bench.jobs.setup;
    if (s.selected < 0 || s.selected >= static_cast<int>(s.records.size())) return;
    if (!bench.op.askYesNo(bench.Tr("core/jobs", "确定删除该编程器名称？"))) return;
    s.records.erase(s.records.begin() + s.selected);
    s.changed = true;
    // Erasing shifts the later records, so the selection returns to the first one, or to -1 when
    // the list is now empty.
    s.selected = s.records.empty() ? -1 : 0;
    ShowSelectedVersion(s);
    bench.op.viewChanged(View::ProgrammerSetup);
}

void PrgSetButton1Click(Bench& bench) {
    bench.jobs.setup.MemoPG.clear();
    bench.op.viewChanged(View::ProgrammerSetup);
}

void PrgSetFormClose(Bench& bench) {
    ProgrammerSetupState& s = bench.jobs.setup;
    s.open = false;
    // A file with lines the list does not hold is rewritten only for a change the operator made.
    if (!bench.jobs.RecordFileReadWhole && !s.changed) return;
    // A file that was read whole is rewritten even without a change. A failed save is shown in an
    // error box, and the dialog still counts as closed.
    try {
        SaveProgrammerRecords(bench, s.records);
    } catch (const CoreError& e) {
        bench.op.errorBox(e.what());
    }
}

void OnNameWriteReply(Bench& bench, uint8_t s, int ch) {
    if (!Success(s)) {
        ReportResult(bench, s, ch);
        return;
    }
    ++bench.DownloadDoneCount;
    // Remembered for this channel so that a later refused package can be explained with the name
    // the unit holds.
    bench.jobs.unitProgrammers[ch] = {true, bench.jobs.setup.pendingName, bench.jobs.setup.pendingDescription};
    FinishChannel(bench, false, ch);
    ChannelLog(bench, bench.Tr("core/jobs", "烧写器信息写入操作成功！"), ch);
    MemoPG(bench, ch, "烧写器信息写入操作成功！");
    // The list is updated once per round, by the reply that completes the count. With three units
    // found, the first two replies stop here and the third goes on; a failed write is not counted.
    if (bench.DownloadDoneCount != bench.FoundCount) return;

    ProgrammerSetupState& setup = bench.jobs.setup;
    // Records are matched by name alone: a listed name with a new description is reported as
    // existing, and its record stays as it is.
    const auto listed = std::find_if(setup.records.begin(), setup.records.end(),
                                     [&](const ProgrammerRecord& r) { return r.name == setup.pendingName; });
    if (listed != setup.records.end()) {
        bench.op.infoBox(Format(bench.Tr("core/jobs", "编程器名称\"%s\"已存在，请确认！"), setup.pendingName.c_str()));
        return;
    }
    if (setup.records.size() >= kMaxProgrammerRecords) return;
    // A new record starts at version 0, the version its first package will take unless the
    // operator changes it.
    setup.records.push_back({0, setup.pendingName, setup.pendingDescription});
    setup.changed = true;
    setup.selected = static_cast<int>(setup.records.size()) - 1;
    setup.VerEditEptX = "0";
    setup.EditPgNm.clear();
    setup.EditPgDs.clear();
    bench.op.viewChanged(View::ProgrammerSetup);
}

void OnNameQueryReply(Bench& bench, uint8_t s, int ch) {
    if (!Success(s)) {
        ReportResult(bench, s, ch);
        return;
    }
    const size_t length = bench.ct.PacketLength[ch];
    const uint8_t* data = bench.ct.PacketBuffer[ch].data() + 8;
    // The length is tested first, so that the value is compared only when the answer is long
    // enough. The 66 data bytes end at packet byte 73, inside the 76 bytes required here.
    if (length < size_t{kNameReplyLength} + 10 || Get16(data) != bench.jobs.setup.queryValue) {
        ReportResult(bench, kPacketError, ch);
        return;
    }
    FinishChannel(bench, false, ch);
    bench.jobs.unitProgrammers[ch] = {true, FieldText(data + 2, 16), FieldText(data + 18, 48)};
    const std::string text = Format(bench.Tr("core/jobs", "烧写器名称：%s，说明：%s"), FieldText(data + 2, 16).c_str(),
                                    FieldText(data + 18, 48).c_str());
    ChannelLog(bench, text, ch);
    MemoPG(bench, ch, text);
}

void FormPSWShow(Bench& bench) {
    PasswordDialogState& p = bench.jobs.password;
    LoadProgrammerRecords(bench, p.records);
    p.selected = p.records.empty() ? -1 : 0;
    p.VerEditEptS = p.selected >= 0 ? Format("%d", static_cast<int>(p.records[0].version)) : "0";
    p.focus = 1;
}

void FormPSWComBoxPrgSChange(Bench& bench, int index) {
    PasswordDialogState& p = bench.jobs.password;
    if (index < 0 || index >= static_cast<int>(p.records.size())) return;
    p.selected = index;
    p.VerEditEptS = Format("%d", static_cast<int>(p.records[static_cast<size_t>(index)].version));
}

// The checks run from the passwords to the record to the version, and the first failure returns
// with the job's identity unchanged. The identity is assigned only at the end, after the record
// file was saved where that is needed, so an exception from saving also leaves the job as it was.
PasswordAnswer FormPSWOkClick(Bench& bench, const std::string& password1, const std::string& password2) {
    PasswordDialogState& p = bench.jobs.password;
    if (password1.empty()) {
        bench.op.infoBox(bench.Tr("core/jobs", "清输入有效的Password！"));
        p.focus = 1;
        return PasswordAnswer::EmptyFirst;
    }
    if (password2.empty()) {
        bench.op.infoBox(bench.Tr("core/jobs", "清输入有效的Password！"));
        p.focus = 2;
        return PasswordAnswer::EmptySecond;
    }
    if (password1 != password2) {
        bench.op.infoBox(bench.Tr("core/jobs", "两次输入的数据不相同，请重新输入！"));
        p.focus = 1;
        return PasswordAnswer::Mismatch;
    }
    // A package must be bound to a unit: without a recorded programmer it could never be used.
    if (p.selected < 0 || p.selected >= static_cast<int>(p.records.size())) {
        bench.op.infoBox(bench.Tr("core/jobs", "请输入有效的编程器编号信息！"));
        return PasswordAnswer::NoProgrammer;
    }
    // Taken as a copy, since p.records is replaced further down while the name and description are
    // still needed.
    const ProgrammerRecord record = p.records[static_cast<size_t>(p.selected)];
    // Read from the shown text and not from the record, so a version edited in the dialog is the
    // one used.
    const auto version = static_cast<uint16_t>(IntegerValue(p.VerEditEptS));
    // A unit cannot count the version 65535 (and the record's next one would wrap to 0).
    if (version == 0xFFFF) {
        bench.op.infoBox(Format(bench.Tr("core/jobs", "Programmer \"%s\" has reached the package version 65535, which a unit cannot "
                                "count: no further package can be bound to it."),
                                record.name.c_str()));
        return PasswordAnswer::VersionExhausted;
    }
    // With 7 shown, the package takes 7 while the record and the text move on to 8. With the box
    // checked the record stays, and the next package gets the same version.
    if (!p.CheckBoxVer) {
        // The record keeps the next version to use; the package takes the one shown.
        std::vector<ProgrammerRecord> updated = p.records;
        updated[static_cast<size_t>(p.selected)].version = static_cast<uint16_t>(version + 1);
        // Saved from a separate list first: if this throws, the dialog's records and the shown
        // version still match the old count.
        SaveProgrammerRecords(bench, updated);
        p.records = updated;
        p.VerEditEptS = Format("%d", static_cast<int>(version + 1) & 0xFFFF);
    }
    JobState& j = bench.jobs;
    j.PackagePassword = password1;
    j.EncryptedJob = true;
    j.PackageVersion = version;
    j.ProgrammerName = record.name;
    j.ProgrammerDescription = record.description;
    return PasswordAnswer::Accepted;
}

}  // namespace quilor
