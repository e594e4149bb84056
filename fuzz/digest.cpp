// The digest of a Bench's state and of a folder's files, by which the fuzz harness's test checks
// that an input meets the same starting state after any other input as on a Bench made for it.
// Every field of the Bench is listed (a field left out here is a state the check cannot see).
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "fuzz/harness.h"

namespace quilor::fuzz {

namespace {

// The parts, declared first so that the templates below find them.
void Add(Digest& d, const std::string& s);
// A type whose overload is not declared by this point is not found when a container of it is
// hashed. Argument-dependent lookup does search quilor::fuzz, because Digest lives there, but it
// passes over names in an unnamed namespace, so the templates depend on what stands above them.
void Add(Digest& d, const SessionLogState& s);
void Add(Digest& d, const Gauge& g);
void Add(Digest& d, const ChannelTable& ct);
void Add(Digest& d, const ChipDescriptor& c);
void Add(Digest& d, const OperatorSettings& s);
void Add(Digest& d, const SettingsLimits& l);
void Add(Digest& d, const ControlBlockFields& c);
void Add(Digest& d, const CurrentChip& c);
void Add(Digest& d, const ChipViewState& v);
void Add(Digest& d, const GridView& g);
void Add(Digest& d, const FillDataWizard& w);
void Add(Digest& d, const Images& i);
void Add(Digest& d, const FlashDriverState& f);
void Add(Digest& d, const ProgrammerRecord& r);
void Add(Digest& d, const UnitProgrammer& u);
void Add(Digest& d, const JobState& j);
void Add(Digest& d, const FirmwareFile& f);
void Add(Digest& d, const FirmwareChannel& f);
void Add(Digest& d, const ChannelRecordState& r);
void Add(Digest& d, const LogConfig& l);

// A scalar becomes one 64-bit word whatever its width: a bool true is 1, a uint8_t 255 is 255, and
// an int -1 is widened with its sign to 0xFFFFFFFFFFFFFFFF. The constraint keeps this template
// away from strings, containers and structs.
template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
void Add(Digest& d, T v) {
    // An enum counts by its underlying number, so an enumerator worth 2 mixes in the same word as
    // the integer 2.
    if constexpr (std::is_enum_v<T>)
        d.add(static_cast<uint64_t>(static_cast<std::underlying_type_t<T>>(v)));
    else
        d.add(static_cast<uint64_t>(v));
}
void Add(Digest& d, const std::string& s) { d.text(s); }
template <typename T, size_t N>
void Add(Digest& d, const std::array<T, N>& a) {
    d.add(N);
    // Integers whose equal values have equal bytes go in as one block, which Digest::bytes folds
    // eight bytes at a time: 4096 bytes take 512 steps instead of 4096. Other element types take
    // the loop, because padding inside a struct may differ between equal values.
    if constexpr (std::is_integral_v<T> && std::has_unique_object_representations_v<T>)
        d.bytes(a.data(), sizeof(T) * N);
    else
        for (const T& v : a) Add(d, v);
}
template <typename T>
void Add(Digest& d, const std::vector<T>& v) {
    // The count goes first so that elements cannot move unnoticed between neighbouring vectors:
    // {1,2},{3} gives 2,1,2,1,3 while {1},{2,3} gives 1,1,2,2,3. Without the counts both would
    // give 1,2,3.
    d.add(v.size());
    // An empty vector may hand over a null pointer here. With a length of 0 neither loop of
    // Digest::bytes reads through it, and the vector leaves just its count of 0 in the digest.
    if constexpr (std::is_integral_v<T> && std::has_unique_object_representations_v<T>)
        d.bytes(v.data(), sizeof(T) * v.size());
    else
        for (const T& x : v) Add(d, x);
}
// A deque's elements do not lie in one block of memory, so there is no raw-byte path here.
template <typename T>
void Add(Digest& d, const std::deque<T>& v) {
    d.add(v.size());
    for (const T& x : v) Add(d, x);
}
// The comma fold runs from left to right, and the digest depends on that order, so two digests
// compare only when both were built from the same field lists. Nothing is added per call:
// splitting a long list over several calls leaves the digest as it was.
template <typename... T>
void AddAll(Digest& d, const T&... v) {
    (Add(d, v), ...);
}

// Descriptors 5 and 9 both count as 1 and a closed -1 as 0.
void Add(Digest& d, const SessionLogState& s) {
    // The descriptor's number is the system's; whether one is open is the state.
    AddAll(d, s.started, s.finished, s.fd >= 0, s.path, s.written, s.pending, s.midLine, s.dropped, s.failing,
           s.flushing, s.clearAt, s.linesSinceClear, s.periodicFrom, s.lastPeriodic, s.periodicBusy,
           s.periodicFailing, s.memoLetGo);
}

void Add(Digest& d, const Gauge& g) { AddAll(d, g.position, g.maximum, g.colour); }

// The buffers go in whole, not cut at RxCount or PacketLength, so bytes left behind by an earlier
// input change the digest even where the counts agree.
void Add(Digest& d, const ChannelTable& ct) {
    AddAll(d, ct.RxCount, ct.Watchdog, ct.ChannelState, ct.BlockTotal, ct.BlockDone, ct.FirmwareBusy, ct.Connected,
           ct.AutoRun, ct.Busy, ct.TimedGauge, ct.RetryUsed, ct.NgCount, ct.OkCount, ct.RxBuffer, ct.FrameBuffer,
           ct.PacketBuffer, ct.TxBuffer, ct.PacketLength, ct.InFrameLoop, ct.RxReset, ct.RxDiscarding);
}

// The values themselves are hashed, not just the name, because the chip in use can depart from its
// catalogue row: for family 0xE0, CheckJobChip accepts a romSize of 8192 or 4096 that differs from
// the catalogue's.
void Add(Digest& d, const ChipDescriptor& c) {
    AddAll(d, c.name, c.seriesIndex, c.familyCode, c.subFamilyCode, c.romSize, c.eepSize, c.isArm, c.isOtp,
           c.hasPasswordRows, c.blankIsZero, c.needsFlashDriver, c.customerBlockSize, c.customerTransferSize,
           c.customerBlockAddress, c.productBlockAddress, c.optionBlockAddress, c.fourthBlockAddress,
           c.eepStartAddress, c.eepEndAddress, c.optionByteCount, c.optionOffset, c.sectorCount,
           c.protectionOffset, c.secureCodeOffset, c.modeFlags, c.operationFlags, c.layoutFlags, c.defaultTck,
           c.powerOnDelay, c.serialNumberOffset, c.customerIdOffset, c.constantWordA, c.constantWordB,
           c.interfaceVoltage, c.defaultOptionBytes, c.defaultOptionBytesHigh, c.optionEditor);
}

void Add(Digest& d, const OperatorSettings& s) {
    AddAll(d, s.RadioGpVolt, s.ComBoxPIF, s.ChkBoxSpd, s.ChkBoxRun, s.ChkBoxPow, s.ChkBoxRstHI, s.ChkBoxErsCP,
           s.ChkBoxErsCuB, s.CheckBoxEep, s.ChkBoxUsdB, s.ChkBoxReEnt, s.ComoBoxPTM, s.ComBoxOTPC, s.SpinEditNum,
           s.CheckBoxSN, s.SNEdit, s.GainEdit, s.ChkBoxSNDP, s.CustIDEdit, s.EditOpNum, s.ChkBoxAutoDet,
           s.SpinEditIn, s.SpinEditOut, s.SpinEditPow, s.SpinEditTCK, s.EditOldC, s.EditNewC, s.EditOption,
           s.OtpSecurity);
}

void Add(Digest& d, const SettingsLimits& l) {
    AddAll(d, l.SpinEditPowMin, l.SpinEditPowMax, l.SpinEditPowStep, l.SNEditEnabled, l.GainEditEnabled,
           l.SpinEditInEnabled, l.SpinEditOutEnabled);
}

void Add(Digest& d, const ControlBlockFields& c) {
    AddAll(d, c.ChipClassCode, c.AutoDetectCode, c.TargetFlags, c.StartDelay, c.RemoveDelay, c.PowerDelayCoarse,
           c.Byte15, c.SpareByte30, c.Byte31, c.TckSpeed, c.WriteWaitCode, c.Bytes72, c.SerialFlags, c.Byte81,
           c.SerialIncrement, c.SerialNumberOffset, c.SerialStart, c.CustomerCrc16, c.OptionCrc16, c.CountLimit,
           c.SecureCodeArea);
}

void Add(Digest& d, const CurrentChip& c) {
    AddAll(d, c.d, c.catalogue, c.RomSizeKiB, c.OptionEdited, c.referenceOptionBytes);
}

// View flags and texts count as state just as data does: one left over from an earlier input makes
// the digests differ even if the images agree.
void Add(Digest& d, const ChipViewState& v) {
    AddAll(d, v.MCUNameEdit, v.LabelInfo, v.BitBtnOptionEnabled, v.SpdBtnSecurityEnabled, v.SpdBtnSecurityVisible,
           v.ChkBoxRstHIVisible, v.ReadChipInfoBlkVisible, v.ReadCustomerBlockVisible, v.ReadPasswordRowLinesVisible,
           v.ReadOptionBytesVisible, v.ReadAddressMemoryVisible, v.TabSheetPSWVisible, v.ChkBoxErsCPVisible,
           v.ChkBoxErsCuBVisible, v.ComBoxPIFEnabled, v.ComBoxPIFShowsSwd, v.OptionTextVisible,
           v.EditOptionMaxLength, v.EraseVisible, v.OtpBlockConfigVisible, v.EditCodCHVisible, v.EditOpNumVisible,
           v.ChkBoxSpdVisible, v.ChkBoxReEntVisible, v.CheckBoxEepVisible, v.CheckBoxEepEnabled,
           v.CustomerPageVisible, v.EepPageVisible, v.EepMenusEnabled, v.SettingsFirstPage);
}

void Add(Digest& d, const GridView& g) { AddAll(d, g.rows, g.baseOffset, g.labelBase); }

void Add(Digest& d, const FillDataWizard& w) {
    AddAll(d, w.Caption, w.Label6, w.AddrEditSN, w.RadioGrpSNCaption, w.RadioGrpSNItems, w.RadioGrpSN,
           w.RadioGroupFMCaption, w.RadioGroupFMItems, w.RadioGroupFM, w.Label2, w.EditDataSN, w.FillResult);
}

// Buffers are not cut at ActualDataSize, so old bytes beyond a shorter image show up. The sums go
// in beside the data because a stale sum next to the right bytes is a difference of its own.
void Add(Digest& d, const Images& i) {
    AddAll(d, i.MainBuffer, i.ReadBuffer, i.EepBuffer, i.CustomerBuffer, i.OptionBlockBuffer, i.OptionWorkArea,
           i.TargetStartAddress, i.TargetEndAddress, i.ActualDataSize, i.DataSizeKiB, i.FileStartAddress,
           i.FileEndAddress, i.FileChecksum, i.EepFileChecksum, i.ChipChecksum32, i.ChipAcc16, i.ChipCrc16,
           i.ChipCrc16Copy, i.ChipAcc16Copy, i.EepAcc16, i.EepCrc16, i.AllDataCrc16, i.AllDataAcc32);
    AddAll(d, i.mainView, i.eepView, i.customerView, i.readView, i.readTabVisible, i.customerArmLayout,
           i.optionBlockLabelBase, i.fillWizard, i.ReadBackBytes);
}

void Add(Digest& d, const FlashDriverState& f) { AddAll(d, f.FlashDriver, f.DriverLength, f.DriverLoaded); }

void Add(Digest& d, const ProgrammerRecord& r) { AddAll(d, r.version, r.name, r.description); }

void Add(Digest& d, const UnitProgrammer& u) { AddAll(d, u.known, u.name, u.description); }

void Add(Digest& d, const JobState& j) {
    AddAll(d, j.EncryptedJob, j.ProgrammerName, j.ProgrammerDescription, j.PackagePassword, j.PackageVersion,
           j.DownloadKey, j.StoredJobHeader, j.ContainerFlags, j.RecordFileReadWhole, j.unitProgrammers,
           j.autoJob);
    // The setup and password states have no overload of their own, so their fields are spelled out
    // here, and a field added to either belongs in these lists.
    const ProgrammerSetupState& s = j.setup;
    AddAll(d, s.open, s.records, s.selected, s.VerEditEptX, s.EditPgNm, s.EditPgDs, s.MemoPG, s.pendingName,
           s.pendingDescription, s.queryValue, s.changed);
    const PasswordDialogState& p = j.password;
    AddAll(d, p.records, p.selected, p.VerEditEptS, p.CheckBoxVer, p.focus);
}

void Add(Digest& d, const FirmwareFile& f) {
    AddAll(d, f.FileBuffer, f.FirmwareImage, f.FirmwareTable, f.ImageEnd, f.PayloadLength, f.Refusal);
}

void Add(Digest& d, const FirmwareChannel& f) {
    AddAll(d, f.outcome, f.failedBlocks, f.firstFailedBlock, f.firstFailure, f.olderFirmware, f.attempted);
}

void Add(Digest& d, const ChannelRecordState& r) {
    AddAll(d, r.active, r.operation, r.startMs, r.hasSerial, r.serial, r.lastStatus, r.unitName,
           r.standAloneStartMs, r.hasDownloadedJob, r.jobChip, r.jobName, r.jobCrc16, r.jobAcc16, r.jobChecksum32);
}

void Add(Digest& d, const LogConfig& l) {
    AddAll(d, l.CheckBoxLog, l.RadioGrpCreat, l.RadioGrpMod, l.EditLogName, l.RadioGrpCreatEnabled,
           l.RadioGrpModEnabled, l.SpeedButtonOPEnabled, l.EditLogNameEnabled);
}

}  // namespace

// This must run before the harness begins another input, since begin() resets a used Bench.
// ResultDigest calls it after the entry's answer has been added.
void AddBenchState(Digest& d, const Bench& b) {
    // Which objects the Bench refers to, not where they are: a harness's address differs from run
    // to run (AddressSanitizer places stack objects on a heap of its own), and the harness checks
    // that its Bench speaks to its own stand-ins.
    AddAll(d, b.portScanner != nullptr, b.recorder != nullptr);
    AddAll(d, b.ct, b.gauges);
    // AppDir goes in as text, and the scratch folder gets a random suffix once per process.
    // Digests therefore compare within one process, not between two runs.
    AddAll(d, b.ChannelCount, b.FoundCount, b.DownloadDoneCount, b.TotalOk, b.TotalNg, b.ResultsSinceSave, b.AppDir,
           b.AppDirNote, b.DataDir, b.AutoJob, b.AutoJobPath, b.AutoClose, b.SearchPending, b.ResearchPending,
           b.FirmwareValid, b.ChipSelected, b.ImageLoaded, b.ChipName, b.ObjectFileName, b.ObjectFilePath,
           b.Timer2Enabled, b.Closed);
    AddAll(d, b.PortList, b.PortListText, b.InfoPanelCaption, b.StatusPanels, b.MinimumFirmwareVersion);
    AddAll(d, b.settings, b.limits, b.cb, b.WriteEep, b.chip, b.chipView, b.img, b.driver, b.jobs, b.firmware,
           b.upgrade);
    AddAll(d, b.ReadAddress, b.ReadLength, b.StationName, b.records, b.SerialBase, b.SerialStep, b.SerialsIssued);
    // The fields of probeSchedule are listed singly for want of an overload. filePlacer, like
    // portScanner, counts as present or absent.
    AddAll(d, b.InfoMemo, b.logConfig, b.probeSchedule.delayTicks, b.probeSchedule.nextChannel, b.IdentifyAnswered,
           b.researchDelayTicks, b.SearchGiveUpTicks, b.searchGiveUpLeft, b.silentChannelsMarked, b.ChannelsHeld,
           b.OfferedChannels, b.sessionLog, b.filePlacer != nullptr);
}

// Harnesses in one process share a scratch folder, which is emptied whenever one is constructed or
// begins an input, so its files must be hashed before that. A folder that cannot be opened adds
// nothing, just like an empty one.
void AddFolder(Digest& d, const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        files.push_back(it->path());
    // Directory order is unspecified; sorting makes the same files give the same digest in
    // whatever order they were met.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // The relative name keeps the folder's own location out of this part, while a renamed file
        // still changes the digest.
        d.text(std::filesystem::relative(f, folder, ec).string());
        std::ifstream in(f, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened reads as empty, so it still adds its
        // name.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        d.text(content);
    }
}

}  // namespace quilor::fuzz
