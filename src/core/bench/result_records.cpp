// Result records of the channels.
#include "core/bench/result_records.h"

#include "core/bench/bench.h"
#include "core/bench/text.h"

namespace quilor {

namespace {

// Turns what happens on each channel into result rows for the recorder. BeginChannelRecord opens a
// record and EndChannelRecord completes it; in between, its state waits in bench.records[ch].
// Stand-alone results need no open record: they take their job from the copy NoteDownloadedJob
// made and their start time from NoteStandAloneStage. Both kinds of row leave through Emit.
constexpr uint8_t kSerialInsertionFlag = 0x01;  // SerialFlags bit 0

// Commands that write a chip take a serial number when the feature is on.
bool WritesChip(const std::string& operation) { return operation == "auto" || operation == "program"; }

// `ch` counts from 0 while the record's channel counts from 1, so index 0 is reported as channel
// 1.
ResultRecord BaseRecord(Bench& bench, int ch) {
    ResultRecord r;
    r.timeUtcMs = bench.clock.utcMilliseconds();
    r.station = bench.StationName;
    r.channel = ch + 1;
    r.unitName = bench.records[ch].unitName;
    r.unitVersion = r.unitName.empty() ? std::string() : VersionOfUnitName(r.unitName);
    return r;
}

void Emit(Bench& bench, const ResultRecord& r) {
    // The memo's lines up to this result reach the disk before its record.
    FlushSessionLog(bench);
    if (bench.recorder) bench.recorder->resultRecorded(r);
}

}  // namespace

// All phases of one download share a name, so the record doesn't depend on the phase reached.
// "program" is also a name that WritesChip matches.
std::string OperationOfState(uint8_t channelState) {
    switch (channelState) {
        case state::DownloadStart:
        case state::DownloadMain:
        case state::DownloadEep:
        case state::FlashDriver:
            return "download";
        case state::RecordDownloadStart:
        case state::RecordDownloadMain:
        case state::RecordDownloadEep:
            return "encrypted-download";
        case state::BlankCheck: return "blank";
        case state::Erase: return "erase";
        case state::Program: return "program";
        case state::WriteEep: return "write-eep";
        case state::WriteUserBlock: return "write-user";
        case state::Verify: return "verify";
        case state::VerifyEep: return "verify-eep";
        case state::ReadMain: return "read-main";
        case state::ReadEep: return "read-eep";
        case state::ReadCustomer: return "read-customer";
        case state::ReadOption: return "read-option";
        case state::ReadProduct: return "read-product";
        case state::ReadPasswordRows: return "read-password";
        case state::ReadAddressRange: return "read-address";
        case state::WriteProgrammerInfo: return "set-programmer";
        case state::ReadProgrammerInfo: return "query-programmer";
        default: return "command";
    }
}

// The count belongs to the bench, so all channels draw from one sequence: start 100 and step 5
// give 100, 105, 110. Editing either setting restarts it at the new start.
uint32_t NextSerialNumber(Bench& bench) {
    if (bench.cb.SerialStart != bench.SerialBase || bench.cb.SerialIncrement != bench.SerialStep) {
        bench.SerialBase = bench.cb.SerialStart;
        bench.SerialStep = bench.cb.SerialIncrement;
        bench.SerialsIssued = 0;
    }
    return bench.SerialBase + bench.SerialsIssued++ * uint32_t{bench.SerialStep};
}

// A call while a record is open changes nothing, which keeps the first start time and uses up no
// second serial number.
void BeginChannelRecord(Bench& bench, int ch, const std::string& operation) {
    ChannelRecordState& s = bench.records[ch];
    if (s.active) return;
    s.active = true;
    s.outcome = ChannelOutcome::Running;
    s.operation = operation;
    s.startMs = bench.clock.utcMilliseconds();
    s.lastStatus = 0;
    s.hasSerial = WritesChip(operation) && (bench.cb.SerialFlags & kSerialInsertionFlag) != 0;
    // The number is taken at the start and not given back, so a failed command leaves a gap.
    s.serial = s.hasSerial ? NextSerialNumber(bench) : 0;
}

// Only the first result after a begin is recorded; later ones find the record closed. Chip, job
// and checksums are those the bench holds at this moment.
void EndChannelRecord(Bench& bench, int ch, int code, const std::string& text, bool ok) {
    ChannelRecordState& s = bench.records[ch];
    if (!s.active) return;
    s.active = false;
    s.outcome = ok ? ChannelOutcome::Ok : ChannelOutcome::Failed;
    ResultRecord r = BaseRecord(bench, ch);
    r.chip = bench.ChipName;
    r.job = bench.ObjectFileName;
    r.chipCrc16 = bench.img.ChipCrc16;
    r.chipAcc16 = bench.img.ChipAcc16;
    r.chipChecksum32 = bench.img.ChipChecksum32;
    r.hasSerial = s.hasSerial;
    r.serial = s.serial;
    r.operation = s.operation;
    r.resultCode = code;
    r.resultText = text;
    r.ok = ok;
    r.durationMs = r.timeUtcMs - s.startMs;
    Emit(bench, r);
}

void NoteStandAloneStage(Bench& bench, int ch, uint8_t stage) {
    constexpr uint8_t kFirstStage = 0x10;  // "Initial Programming Interface"
    if (stage == kFirstStage) bench.records[ch].standAloneStartMs = bench.clock.utcMilliseconds();
}

// Without a noted download the job fields keep their empty defaults.
void RecordStandAloneResult(Bench& bench, int ch, uint8_t result, const std::string& text) {
    ChannelRecordState& s = bench.records[ch];
    ResultRecord r = BaseRecord(bench, ch);
    if (s.hasDownloadedJob) {
        r.chip = s.jobChip;
        r.job = s.jobName;
        r.chipCrc16 = s.jobCrc16;
        r.chipAcc16 = s.jobAcc16;
        r.chipChecksum32 = s.jobChecksum32;
    }
    r.operation = "stand-alone";
    r.resultCode = result;
    r.resultText = text;
    r.ok = result == 6;
    // -1 means no first stage was seen, giving duration 0. Start 5000 and end 8200 give 3200; the
    // reset below keeps the next result from reusing this start.
    r.durationMs = s.standAloneStartMs >= 0 ? r.timeUtcMs - s.standAloneStartMs : 0;
    s.standAloneStartMs = -1;
    Emit(bench, r);
}

// Copies the values, because the bench may hold another job by the time the unit reports.
void NoteDownloadedJob(Bench& bench, int ch) {
    ChannelRecordState& s = bench.records[ch];
    s.hasDownloadedJob = true;
    s.jobChip = bench.ChipName;
    s.jobName = bench.ObjectFileName;
    s.jobCrc16 = bench.img.ChipCrc16;
    s.jobAcc16 = bench.img.ChipAcc16;
    s.jobChecksum32 = bench.img.ChipChecksum32;
}

}  // namespace quilor
