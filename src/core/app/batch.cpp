// Command-line use of the bench.
#include "core/app/batch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/app/dispatch.h"
#include "core/bench/errors.h"
#include "core/settings/gather.h"
#include "core/app/settings_keys.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/object_files.h"
#include "core/jobs/encrypted_download.h"
#include "core/jobs/programmers.h"
#include "core/jobs/projects.h"
#include "core/jobs/records.h"
#include "core/bench/program_files.h"
#include "core/link/commands.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"
#include "core/options/option_batch.h"
#include "core/options/option_text.h"

namespace quilor {

namespace {

// Drives the bench from command-line words by calling the same click handlers and loaders that the
// window's buttons use, all on the state held in Bench. PrepareBatch comes first: it brings in
// chip, data, settings and option bytes, and writes the files asked for. RunNamedCommand then
// finds the command in a table and clicks it. The functions after it read the channels' flags and
// records to tell whether the work has ended, whether it went well and why units are missing.
// Steps that can fail return false and put the reason in `message`.
struct NamedCommand {
    const char* name;
    void (*click)(Bench&);
};

// Lets "search" and "monitor" count as known names in RunNamedCommand, which returns true for them
// although no click follows and no channel is started.
void Nothing(Bench&) {}

// The programmer set-up dialog's buttons; the name and description wait in its edit fields.
void SetProgrammer(Bench& bench) {
    // The write button is pressed only if the dialog opened. PrepareBatch has to fill the edit
    // fields before this runs, and FinishNamedCommand closes the dialog afterwards.
    if (ProgramSetupClick(bench)) PrgSetSpdBtnWrtPNClick(bench);
}
void QueryProgrammer(Bench& bench) {
    if (ProgramSetupClick(bench)) PrgSetSpeedButton1Click(bench);
}

// CommandNames lists the names in this order. The prefix "read-" has a meaning of its own: IsRead
// tests for it, and CommandSucceeded and SaveReadBack then treat the command as a read, so a new
// command should carry it only if it reads a unit back.
constexpr NamedCommand kCommands[] = {
    {"search", Nothing},
    {"monitor", Nothing},  // the front end watches the units' own reports
    {"blank", SpdBtnBlankChkClick},
    {"erase", SpdBtnEraseClick},
    {"program", SpdBtnProgClick},
    {"verify", SpdBtnVerifyClick},
    {"auto", AutoSpdBtnClick},
    {"download", SpdBtnDownLoadClick},
    {"write-user", SpdBtnPrgLockClick},
    {"read-main", ReadChipMemory1Click},
    {"read-eep", ReadEepData1Click},
    {"read-customer", ReadCustomerBlock1Click},
    {"read-product", ReadChipInfoBlk1Click},
    {"read-option", ReadOptionBytes1Click},
    {"read-password", ReadPasswordRowLines1Click},
    {"reset", DoProgrammerReset1Click},
    {"upgrade", DoFirmwareUpgrade1Click},
    {"download-encrypted", EncryptDownLoadClick},
    {"set-programmer", SetProgrammer},
    {"query-programmer", QueryProgrammer},
};

// With position 0, rfind can match at the start alone, which makes this a prefix test: "read-main"
// gives 0 and true, "upgrade" gives npos and false.
bool IsRead(const std::string& name) { return name.rfind("read-", 0) == 0; }

// The names come back untranslated; Write passes them through bench.Tr when it builds the memo
// line.
const char* FormatName(ObjectFormat format) {
    switch (format) {
        case ObjectFormat::IntelHex: return TrNoop("core/app", "Intel HEX");
        case ObjectFormat::SRecord: return TrNoop("core/app", "Motorola S-records");
        default: return TrNoop("core/app", "binary");
    }
}

// Writes first..last of `image` to `path` in the format its extension names, and says in the memo
// what was written where (`what`: "the main image", "what C1 read back (read-option)").
bool Write(Bench& bench, const std::string& what, const std::string& path, ImageRef image, int64_t first,
           int64_t last, std::string& message) {
    const ObjectFormat format = WriterForExtension(path);
    try {
        WriteImageFile(format, path, image, first, last);
    } catch (const CoreError& e) {
        // A failed write leaves no "Saved" line in the memo, because the function returns before
        // it is added.
        message = e.what();
        return false;
    }
    // The absolute path is for the memo alone; the file was written through the path as given.
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    // Both ends of the range are included, hence the + 1: first 0x0 and last 0xFF are reported as
    // 256 bytes.
    AddInfoLine(bench, Format(bench.Tr("core/app", "Saved %s, 0x%llX to 0x%llX (%lld bytes), to %s as %s."), what.c_str(),
                              static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
                              static_cast<long long>(last - first + 1), absolute.c_str(),
                              bench.Tr("core/app", FormatName(format))));
    return true;
}

bool ChooseChipByName(Bench& bench, const std::string& name, std::string& message) {
    // The command line gives a name without a series, while ApplyChip needs both. An unknown name
    // returns before ApplyChip, so the chip chosen earlier stays in place.
    const auto series = FindSeriesOfChip(name);
    if (!series) {
        message = Format(bench.Tr("core/app", "Unknown chip \"%s\"."), name.c_str());
        return false;
    }
    ApplyChip(bench, *series, name);
    return true;
}

// The texts are applied in the order given and the first bad one ends the loop. Settings before it
// stay applied, so a caller that gets false must not go on with this bench.
bool ApplySettingTexts(Bench& bench, const std::vector<std::string>& settings, std::string& message) {
    for (const std::string& text : settings) {
        const size_t eq = text.find('=');
        // This reason is set beforehand for a text with no "=" or with nothing before it, since
        // the test below then stops before SetSettingByName is called. The first "=" splits the
        // text, so a value may itself contain one: "A=b=c" gives key "A" and value "b=c".
        std::string error = "expected KEY=VALUE";
        if (eq == std::string::npos || eq == 0 ||
            !SetSettingByName(bench.settings, bench.limits, text.substr(0, eq), text.substr(eq + 1), error)) {
            // Shown in the chosen language by the platform, which knows the forms of `error` too.
            message = Format("Bad setting \"%s\": %s", text.c_str(), error.c_str());
            return false;
        }
        // The option word typed as text is read when the field is left, as in the window.
        if (text.compare(0, eq, "EditOption") == 0) {
            EditOptionChanged(bench);
            ParseOptionText(bench);
        }
    }
    // Done once after the loop, so that the handlers see the final values whatever the order of
    // the settings. With no settings given they are not run, and the states a loaded project left
    // behind stay as they are.
    if (!settings.empty()) {
        // The enabled states that follow the two boxes, as their clicks would set them.
        CheckBoxSNClick(bench);
        ChkBoxAutoDetClick(bench);
    }
    return true;
}

bool LoadObjectFileByPath(Bench& bench, const std::string& path, std::string& message) {
    // PrepareBatch chooses the chip before it loads the data for this reason: without a chip the
    // load is refused here, before the file is touched.
    if (!bench.ChipSelected) {
        message = std::string(bench.Tr("core/app", "请选择并确认芯片型号！")) + "\n" + bench.Tr("core/app", kChooseChipHint);
        return false;
    }
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    // The first test turns away folders and missing files, the second a file that exists but may
    // not be read.
    if (!std::filesystem::is_regular_file(absolute, ec) || !std::ifstream(absolute, std::ios::binary)) {
        message = Format(bench.Tr("core/app", "Cannot open file \"%s\"."), absolute.c_str());
        return false;
    }
    ReadOutcome outcome;
    try {
        outcome = LoadMainObjectFile(bench, absolute);
    } catch (const CoreError& e) {
        message = e.what();
        return false;
    }
    // A load stopped with Abort holds only part of the file: it must never reach a unit or a file.
    if (outcome.aborted) {
        message = Format(bench.Tr("core/app", "The load of %s was aborted at line %d: no command runs and nothing is saved."),
                         absolute.c_str(), outcome.abortLine);
        // Returning false here also ends PrepareBatch ahead of its save steps, which is what keeps
        // the partial image out of files.
        return false;
    }
    // Faulty lines that were answered OK do not fail the load. The memo records how many there
    // were, and the function still returns true.
    if (outcome.errorLines > 0)
        AddInfoLine(bench, Format(bench.Tr("core/app", "%d line(s) of %s had errors and were answered OK: the load went on with "
                                  "the lines after them."),
                                  outcome.errorLines, absolute.c_str()));
    return true;
}

bool LoadJobByPath(Bench& bench, const std::string& path, bool encrypted, std::string& message) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    if (!std::filesystem::is_regular_file(absolute, ec)) {
        message = Format(bench.Tr("core/app", "Cannot open file \"%s\"."), absolute.c_str());
        return false;
    }
    // A job can fail in two ways: a CoreError brings its own text, while a plain false brings none
    // and falls through to the general message below.
    try {
        if (LoadJobFile(bench, absolute, encrypted)) return true;
    } catch (const CoreError& e) {
        message = e.what();
        return false;
    }
    message = Format(encrypted ? bench.Tr("core/app", "The package \"%s\" was not loaded.")
                               : bench.Tr("core/app", "The project \"%s\" was not loaded."),
                     absolute.c_str());
    return false;
}

// For a package, BindPackage has to succeed first, since it is what answers the password dialog;
// PrepareBatch keeps that order.
bool SaveJobByPath(Bench& bench, const std::string& path, bool package, std::string& message) {
    try {
        if (package)
            CreatePackageFile(bench, path);
        else
            SaveProjectFile(bench, path);
        return true;
    } catch (const CoreError& e) {
        message = e.what();
        return false;
    }
}

// What a project or package still needs, after the design's refusal box: the option that gives it.
std::string MissingForJob(const Bench& bench, bool package) {
    // Tested in the order in which the user has to supply them, and only the first gap is named:
    // with neither chip nor data, the hint is about the chip. An empty result means none of these
    // is missing, and the callers then add nothing to their message.
    if (!bench.ChipSelected) return bench.Tr("core/app", kChooseChipHint);
    if (!bench.ImageLoaded)
        return bench.Tr("core/app", "Load the data with --load FILE, or start from a project with --project FILE.");
    // A count of 0 holds back a package but not a project, so the same bench may pass with
    // --save-project and be refused with --save-package.
    if (package && bench.settings.SpinEditNum == 0)
        return bench.Tr("core/app", "A package needs a count limit: give --set SpinEditNum=N with N from 1 to 999999999.");
    return {};
}

// The password dialog answered from the command line: the record of `programmer`, the password
// twice, the keep-count box.
bool BindPackage(Bench& bench, const BatchRequest& request, std::string& message) {
    // The design's own check comes first, and its refusal box has already been shown when this
    // returns false. MissingForJob then adds the command-line option that would help.
    if (!CreatePackageCheck(bench)) {
        message = bench.Tr("core/app", "The package was not created.");
        if (const std::string missing = MissingForJob(bench, true); !missing.empty()) message += "\n" + missing;
        return false;
    }
    FormPSWShow(bench);
    const auto& records = bench.jobs.password.records;
    // The name must match a record exactly, capitals included. If two records bear the same name,
    // the first one is taken.
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const ProgrammerRecord& r) { return r.name == request.programmer; });
    if (it == records.end()) {
        // Collects the known names for the message, with a comma before each but the first:
        // records A and B give "A, B". An empty list is replaced by a phrase of its own further
        // down.
        std::string listed;
        for (const ProgrammerRecord& r : records) listed += (listed.empty() ? "" : ", ") + r.name;
        message = Format(bench.Tr("core/app", "The programmer \"%s\" is not listed in %s."), request.programmer.c_str(),
                         kRecordFileName) +
                  "\n" +
                  Format(bench.Tr("core/app", "A package is bound to a unit that holds its name: write the name into "
                                              "the units and into %s%s first with --run set-programmer --programmer "
                                              "%s --description TEXT, or bind the package to a listed programmer (%s)."),
                         bench.AppDir.c_str(), kRecordFileName, request.programmer.c_str(),
                         listed.empty() ? bench.Tr("core/app", "none is listed yet") : listed.c_str());
        return false;
    }
    // The dialog takes a position in its list and not a name, so the iterator is turned into an
    // index counted from 0.
    FormPSWComBoxPrgSChange(bench, static_cast<int>(it - records.begin()));
    bench.jobs.password.CheckBoxVer = request.keepCount;
    try {
        // Any answer but Accepted falls through to the general refusal at the end; a CoreError
        // keeps its own text.
        if (FormPSWOkClick(bench, request.password, request.password) == PasswordAnswer::Accepted) return true;
    } catch (const CoreError& e) {
        message = e.what();
        return false;
    }
    message = bench.Tr("core/app", "The package was not created.");
    return false;
}

bool SaveMainImageByPath(Bench& bench, const std::string& path, std::string& message) {
    // The whole buffer is passed as a view without a copy, and the target range picks the part
    // that is written, both ends included.
    return Write(bench, bench.Tr("core/app", "the main image"), path, ImageRef{bench.img.MainBuffer.data(), bench.img.MainBuffer.size()},
                 bench.img.TargetStartAddress, bench.img.TargetEndAddress, message);
}

}  // namespace

// The first step that fails ends the preparation with its reason in `message`. Nothing is rolled
// back: if the package fails after --save and the project were written, those two files remain,
// and the bench keeps what was applied so far.
bool PrepareBatch(Bench& bench, const BatchRequest& request, std::string& message) {
    if (!request.project.empty() || !request.package.empty()) {
        // A project or package brings its own chip, data and settings; --set then adjusts them.
        const bool package = request.project.empty();
        // If both a project and a package are named, the project is the one loaded, since
        // `package` is true only when no project is given.
        if (!LoadJobByPath(bench, package ? request.package : request.project, package, message)) return false;
        if (!ApplySettingTexts(bench, request.settings, message)) return false;
    } else {
        // Chip, settings, data: the load refuses to run without a chip, and with this order it
        // already works under the settings from --set.
        if (!request.chip.empty() && !ChooseChipByName(bench, request.chip, message)) return false;
        if (!ApplySettingTexts(bench, request.settings, message)) return false;
        if (!request.load.empty() && !LoadObjectFileByPath(bench, request.load, message)) return false;
    }
    // Stands after both ways of loading and before the first save, so that the options go onto the
    // loaded job and the saves below see the bench with them applied.
    if (!ApplyOptionTexts(bench, request.options, request.security, request.yes, message)) return false;
    if (!request.save.empty() && !SaveMainImageByPath(bench, request.save, message)) return false;
    if (!request.saveProject.empty()) {
        if (!SaveProjectCheck(bench)) {
            message = bench.Tr("core/app", "The project was not saved.");
            if (const std::string missing = MissingForJob(bench, false); !missing.empty()) message += "\n" + missing;
            return false;
        }
        if (!SaveJobByPath(bench, request.saveProject, false, message)) return false;
    }
    if (!request.savePackage.empty()) {
        // Put in the memo before the binding is tried, so the user sees the warning even if the
        // package is then refused.
        if (!request.passwordWarning.empty()) AddInfoLine(bench, request.passwordWarning);
        if (!BindPackage(bench, request, message)) return false;
        if (!SaveJobByPath(bench, request.savePackage, true, message)) return false;
    }
    // A programmer name without a description is left to BindPackage and does not reach the set-up
    // fields. Name and description are checked together before either is stored, so a refused pair
    // leaves the fields as they were.
    if (!request.description.empty()) {
        if (const auto refusal = CheckProgrammerIdentity(request.programmer, request.description)) {
            message = bench.Tr("core/jobs", *refusal);
            return false;
        }
        bench.jobs.setup.EditPgNm = request.programmer;
        bench.jobs.setup.EditPgDs = request.description;
    }
    return true;
}

std::string ChecksumSummary(const Bench& bench) {
    const Images& img = bench.img;
    // The widths pad with zeros, eight digits for 32-bit sums and four for 16-bit ones: a file
    // checksum of 0x1A2B is shown as 0x00001a2b.
    return Format(
        bench.Tr("core/app", "File checksum 0x%.8x, chip checksum 0x%.8x (ACC 0x%.4x, CRC 0x%.4x), all data CRC16 0x%.4x, "
                             "ACC32 0x%.8x."),
        img.FileChecksum, img.ChipChecksum32, img.ChipAcc16, img.ChipCrc16, img.AllDataCrc16,
        img.AllDataAcc32);
}

std::vector<std::string> DescribeChips() {
    std::vector<std::string> out{"Chips by series (--chip NAME):"};
    for (uint8_t i = 0; i < kSeriesCount; ++i) {
        out.push_back(std::string("  ") + SeriesTable()[i].name + ":");
        // Eight names a line, as a terminal shows them without wrapping.
        std::string line;
        int onLine = 0;
        for (const std::string& name : ChipNamesOfSeries(i)) {
            line += (onLine == 0 ? "    " : " ") + name;
            // A full line is emitted at once and the count starts again. Ten names give a line of
            // eight and then one of two; exactly eight leave the count at 0, so no empty line
            // follows.
            if (++onLine == 8) {
                out.push_back(line);
                line.clear();
                onLine = 0;
            }
        }
        if (onLine > 0) out.push_back(line);
    }
    return out;
}

const std::vector<std::string>& CommandNames() {
    // Built from kCommands on the first call and kept until the program ends, so callers may hold
    // on to the reference.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const NamedCommand& c : kCommands) names.push_back(c.name);
        return names;
    }();
    return kNames;
}

// True means that the name was known and its click was made, not that the work succeeded or even
// started; CommandSucceeded judges that later. An unknown name changes nothing on the bench.
bool RunNamedCommand(Bench& bench, const std::string& name) {
    for (const NamedCommand& c : kCommands) {
        if (name != c.name) continue;
        c.click(bench);
        return true;
    }
    return false;
}

int RunConsoleUpgrade(Bench& bench, bool force) {
    // These cases go to the ordinary upgrade click, with no comparison of versions and 0 units
    // reported as left out.
    if (force || !bench.FirmwareValid || bench.FoundCount == 0) {
        DoFirmwareUpgrade1Click(bench);  // also says why nothing can be upgraded
        return 0;
    }
    LoadFirmwareFile(bench, FindProgramFile(bench, kFirmwareFileName));
    int left = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!bench.ct.Connected[ch]) continue;
        const std::string version = VersionOfUnitName(bench.records[ch].unitName);
        // A unit is left alone only if its name yields a version and that version is not older
        // than the file's; an equal version counts as not older. A name without a version cannot
        // be compared, so that unit is upgraded. With three units connected and one already at the
        // file's version, two are started and 1 is returned.
        if (bench.FirmwareValid && !version.empty() && !VersionIsOlder(version, bench.MinimumFirmwareVersion)) {
            ChannelLog(bench,
                       Format(bench.Tr("core/app", "%s runs firmware %s, not older than the file's %s: not upgraded (--force "
                                                   "upgrades it anyway)."),
                              bench.records[ch].unitName.c_str(), version.c_str(),
                              bench.MinimumFirmwareVersion.c_str()),
                       ch);
            ++left;
            continue;
        }
        ClearReceiveBuffer(bench, ch);
        StartFirmwareUpgrade(bench, ch);
    }
    return left;
}

namespace {

// The search after the upgrade found the unit with firmware that is not older than the file's.
bool UpgradeEndedWell(const Bench& bench, int ch) {
    // Completed alone is not enough: a unit can take every block and still fail to come back in
    // the search that follows, or come back with older firmware. The answer is therefore
    // meaningful only after that search.
    return bench.upgrade[ch].outcome == UpgradeOutcome::Completed && bench.ct.Connected[ch] &&
           !bench.upgrade[ch].olderFirmware;
}

}  // namespace

UpgradeEnd UpgradeEndOf(const Bench& bench, int ch) {
    const FirmwareChannel& u = bench.upgrade[ch];
    const int total = bench.ct.BlockTotal[ch];
    // The cases run from most to least specific. Refused blocks are tested before the outcome, so
    // that a unit which refused a block is reported with that block and its result code and not as
    // one that stopped answering.
    if (UpgradeEndedWell(bench, ch)) return {true, 0, "Firmware 1 Upgrade Completed!"};
    if (u.failedBlocks > 0)
        return {false, u.firstFailure,
                Format("Firmware 1 Upgrade Failed! %d of %d blocks not accepted, the first (block %d): ", u.failedBlocks,
                       total, u.firstFailedBlock) +
                    ResultText(u.firstFailure)};
    if (u.outcome != UpgradeOutcome::Completed)
        return {false, kResultTimeout,
                Format("Firmware 1 Upgrade Failed! The unit stopped answering at block %d of %d.",
                       static_cast<int>(bench.ct.BlockDone[ch]), total)};
    // The code is 0 here although the upgrade did not end well, so callers must go by the flag and
    // not by the code.
    return {false, 0,
            Format("Firmware 1 Upgrade Completed!, but the search after it did not find the unit with firmware not "
                   "older than %s.",
                   bench.MinimumFirmwareVersion.c_str())};
}

UpgradeSummary SummariseUpgrades(const Bench& bench) {
    UpgradeSummary s;
    // Bounded by the channels in use and by the size of the per-channel arrays, whichever is
    // smaller.
    for (int ch = 0; ch < bench.ChannelCount && ch < kChannels; ++ch) {
        const FirmwareChannel& u = bench.upgrade[ch];
        if (!u.attempted) continue;
        if (UpgradeEndedWell(bench, ch)) {
            s.upgraded.push_back(ch);
            continue;
        }
        // Each failed channel gets exactly one line from the three branches below, so lines[i]
        // belongs to failed[i]. WhyUnitsAreMissing relies on that pairing; a branch that added no
        // line or two would attach reasons to the wrong units.
        s.failed.push_back(ch);
        const int total = bench.ct.BlockTotal[ch];
        if (u.failedBlocks > 0)
            s.lines.push_back(Format(
                bench.Tr("core/app", "C%d: the upgrade failed, the unit's flash refused firmware block %d of %d (%s); the unit "
                                     "waits in its loader (%s). The firmware file is not at fault: upgrade it again "
                                     "(--run upgrade, or search again in the window)."),
                ch + 1, u.firstFailedBlock, total, ShownResultText(bench, u.firstFailure).c_str(), kUpgradeOnlyName));
        else if (u.outcome != UpgradeOutcome::Completed)
            s.lines.push_back(Format(
                bench.Tr("core/app", "C%d: the upgrade failed, the unit stopped answering at firmware block %d of %d. "
                                     "Check its cable and power, then upgrade it again (--run upgrade, or search again in "
                                     "the window)."),
                ch + 1, static_cast<int>(bench.ct.BlockDone[ch]), total));
        else
            s.lines.push_back(Format(
                bench.Tr("core/app", "C%d: the unit took every firmware block, but the search after the upgrade did not "
                                     "find it with firmware not older than %s: the firmware file %s is not made for this "
                                     "unit. Put the unit's own firmware file there and search again."),
                ch + 1, bench.MinimumFirmwareVersion.c_str(), FindProgramFile(bench, kFirmwareFileName).c_str()));
    }
    return s;
}

void FinishNamedCommand(Bench& bench, const std::string& name) {
    // Closes the dialog that SetProgrammer and QueryProgrammer opened and left open for the
    // exchange with the unit. For other names this does nothing.
    if (name == "set-programmer" || name == "query-programmer") PrgSetFormClose(bench);
}

std::vector<int> BusyChannels(const Bench& bench) {
    // A snapshot of the moment, with channels counted from 0. The flags clear as work ends, so the
    // list has to be kept by whoever wants to know later which channels had started.
    std::vector<int> busy;
    for (int ch = 0; ch < bench.ChannelCount; ++ch)
        if (bench.ct.Busy[ch]) busy.push_back(ch);
    return busy;
}

bool ChannelsIdle(const Bench& bench, const std::vector<int>& started) {
    // An empty list counts as idle, so a command that started nothing does not keep its caller
    // waiting; CommandSucceeded then reports it as failed.
    return std::none_of(started.begin(), started.end(), [&](int ch) { return bench.ct.Busy[ch] != 0; });
}

bool UnitsSettled(const Bench& bench) {
    // The count must reach the number of channels: with four channels and three units found this
    // stays false however long one waits, so a caller needs a time limit of its own.
    return !bench.SearchPending && !bench.Timer2Enabled && !FirmwareWorkPending(bench) &&
           bench.FoundCount >= bench.ChannelCount;
}

std::vector<std::string> WhyUnitsAreMissing(const Bench& bench) {
    std::vector<std::string> out;
    const char* dir = bench.AppDir.c_str();
    // The DEV lines that named no port, each quoted.
    std::string notTaken;
    // Values COM7 and COM8 become "COM7", "COM8", ready to stand inside the sentence.
    for (const std::string& value : bench.PortListNotTaken) notTaken += (notTaken.empty() ? "\"" : ", \"") + value + "\"";
    // Without a port there are no units to judge, so one reason is given and the function returns.
    // Entries that were not found come first, then a list that names nothing, then the lack of any
    // list.
    if (bench.PortList.empty()) {
        std::error_code ec;
        if (!notTaken.empty())
            out.push_back(Format(bench.Tr("core/app", "There is no port to search: the port list %sConfigQlg.ini lists %s, which is not "
                                 "found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn). "
                                 "Write it again with the units' adapters plugged in (quilor200 --write-port-list "
                                 "--app-dir %s)."),
                                 dir, notTaken.c_str(), dir));
        else if (std::filesystem::exists(bench.AppDir + "ConfigQlg.ini", ec))
            out.push_back(Format(bench.Tr("core/app", "There is no port to search: the port list %sConfigQlg.ini names none. Write it "
                                 "again with the units' adapters plugged in (quilor200 --write-port-list "
                                 "--app-dir %s), or add a line DEV1=/dev/ttyUSB0 (one per unit) after "
                                 "[Connection]."),
                                 dir, dir));
        else
            out.push_back(Format(bench.Tr("core/app", "There is no port to search: %s holds no port list ConfigQlg.ini, and no FTDI or "
                                 "Silicon Labs USB serial adapter is attached. Plug in the units' adapters, or "
                                 "write the port list with quilor200 --write-port-list --app-dir %s (by hand: "
                                 "[Connection], then DEV1=/dev/ttyUSB0, one line per unit)."),
                                 dir, dir));
        return out;
    }
    if (!notTaken.empty())
        out.push_back(Format(bench.Tr("core/app", "The port list %sConfigQlg.ini also lists %s, which is not found (a port is named "
                             "by its whole device path, DEV1=/dev/ttyUSB0, or as COMn)."),
                             dir, notTaken.c_str()));
    // A loader whose upgrade failed says why (its flash refused a block, it stopped answering): the
    // firmware file is not at fault there.
    int loaders = 0;
    const UpgradeSummary upgrades = SummariseUpgrades(bench);
    for (int ch = 0; ch < bench.ChannelCount && ch < kChannels; ++ch) {
        // Keeps the units that answered the search but were held back for older firmware. A unit
        // that stayed silent adds no line, so the result can be empty although units are missing.
        if (bench.ct.Connected[ch] || !bench.IdentifyAnswered[ch] || !bench.upgrade[ch].olderFirmware) continue;
        const auto failed = std::find(upgrades.failed.begin(), upgrades.failed.end(), ch);
        // The test for Failed matters because the summary's list also holds upgrades that
        // completed but did not bring the unit back. Those are counted as loaders, and the general
        // text about the firmware file covers them.
        if (failed != upgrades.failed.end() && bench.upgrade[ch].outcome == UpgradeOutcome::Failed)
            out.push_back(upgrades.lines[static_cast<size_t>(failed - upgrades.failed.begin())]);
        else
            ++loaders;
    }
    if (loaders > 0 && !bench.FirmwareValid) {
        out.push_back(Format(bench.Tr("core/app", "%d unit(s) answered only as loaders (%s) waiting for firmware, and the program "
                             "folder has no usable firmware file %s to give them. Put the firmware file made for "
                             "these units there and search again (for simulated units: quilor-mkfirmware --demo "
                             "%s)."),
                             loaders, kUpgradeOnlyName, kFirmwareFileName, dir));
    } else if (loaders > 0) {
        const std::string firmware = FindProgramFile(bench, kFirmwareFileName);
        out.push_back(Format(bench.Tr("core/app", "%d unit(s) answered only as loaders (%s) waiting for firmware: the firmware file %s "
                             "did not start them. Put the firmware file made for these units there and search "
                             "again (for simulated units: quilor-mkfirmware --demo %s)."),
                             loaders, kUpgradeOnlyName, firmware.c_str(), dir));
    }
    return out;
}

// An upgrade is not over when its channels fall idle: CommandSucceeded looks for each unit as the
// following search found it, so the caller has to let that search finish first.
bool AwaitsResearch(const std::string& name) { return name == "upgrade"; }

bool CommandSucceeded(const Bench& bench, const std::string& name, const std::vector<int>& started) {
    // A command that started no channel has failed. Without this line the checks below would pass
    // on an empty list, as all_of does.
    if (started.empty()) return false;
    if (name == "upgrade") {
        // Every upgrade completed and the re-search found each of those units with firmware that
        // is not older than the file's.
        if (FirmwareWorkPending(bench)) return false;
        // Besides a good end of the upgrade, the channel must be back in its idle state, so a unit
        // still at work after the search does not pass yet.
        return std::all_of(started.begin(), started.end(), [&](int ch) {
            return bench.upgrade[ch].outcome == UpgradeOutcome::Completed && bench.ct.Connected[ch] &&
                   bench.ct.ChannelState[ch] == state::StateIdle && !bench.upgrade[ch].olderFirmware;
        });
    }
    // Each started channel's own result: a channel whose command ended without one, or was cut off
    // by a device search, did not end well, whatever its bar shows.
    for (int ch : started)
        if (bench.records[ch].outcome != ChannelOutcome::Ok) return false;
    // A read is judged by the channels it started, so connected units that took no part do not
    // spoil it.
    if (IsRead(name)) return true;
    // For other commands a connected unit that was not started counts as a failure: with four
    // connected and three started, the result is false even if all three ended Ok.
    for (int ch = 0; ch < bench.ChannelCount; ++ch)
        if (bench.ct.Connected[ch] && std::find(started.begin(), started.end(), ch) == started.end()) return false;
    return true;
}

bool SaveReadBack(Bench& bench, const std::string& name, const std::string& path, std::string& message) {
    Images& img = bench.img;
    const std::string what = Format(bench.Tr("core/app", "what C1 read back (%s)"), name.c_str());
    // The main memory is saved over the same target range as the loaded image, while the other
    // reads start at 0.
    if (name == "read-main")
        return Write(bench, what, path, ImageRef{img.ReadBuffer.data(), img.ReadBuffer.size()}, img.TargetStartAddress,
                     img.TargetEndAddress, message);
    // The last address is the size less one, so 1024 bytes are written as 0 to 1023. The size is
    // widened to a signed 64-bit value before the subtraction, so a size of 0 gives -1 and does
    // not wrap round.
    if (name == "read-eep")
        return Write(bench, what, path, ImageRef{img.EepBuffer.data(), img.EepBuffer.size()}, 0,
                     int64_t{bench.chip.d.eepSize} - 1, message);
    if (name == "read-customer")
        return Write(bench, what, path, ImageRef{img.CustomerBuffer.data(), img.CustomerBuffer.size()}, 0,
                     int64_t{bench.chip.d.customerTransferSize} - 1, message);
    // The remaining reads share one buffer, and its length sets the range. If it is empty there is
    // nothing to write, and the message below says so without creating a file.
    if (IsRead(name) && !img.ReadBackBytes.empty())
        return Write(bench, what, path, ImageRef{img.ReadBackBytes.data(), img.ReadBackBytes.size()}, 0,
                     static_cast<int64_t>(img.ReadBackBytes.size()) - 1, message);
    message = IsRead(name) ? Format(bench.Tr("core/app", "Nothing was read back by %s, so %s was not written."), name.c_str(),
                                    path.c_str())
                           : bench.Tr("core/app", "--save-read goes with a read command (--run read-...).");
    return false;
}

}  // namespace quilor
