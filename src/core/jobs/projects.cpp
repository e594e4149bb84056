// Project and package commands and the unattended download.
#include "core/jobs/projects.h"

#include <array>
#include <filesystem>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "core/jobs/container.h"
#include "core/link/commands.h"
#include "core/settings/gather.h"

namespace quilor {

namespace {

using namespace containerformat;

uint8_t FlagByte(const Bench& bench, bool encrypted) {
    const ChipDescriptor& d = bench.chip.d;
    uint8_t flags = 0;
    if (bench.settings.ChkBoxSNDP) flags |= kFlagSerialDecimal;
    if (d.isOtp) flags |= kFlagOtp;
    if (d.hasPasswordRows) flags |= kFlagPasswordRows;
    if (d.blankIsZero) flags |= kFlagBlankIsZero;
    if (encrypted) flags |= kFlagEncrypted;
    return flags;
}

bool Refuse(Bench& bench, const char* text) {
    bench.op.infoBox(text);
    return false;
}

// The unit's firmware upgrade since the last search failed, or left it with firmware older than
// the file's: it does not take part in the unattended download.
bool UpgradeFailed(const Bench& bench, int ch) {
    const FirmwareChannel& u = bench.upgrade[ch];
    return u.attempted && (u.outcome != UpgradeOutcome::Completed || u.olderFirmware);
}

// The first byte of the job that DeriveJobBytes changed, described for the memo; empty when none.
std::string DerivedBytesDisagree(const Bench& bench, const std::array<uint8_t, kCustomerImageSize>& stored,
                                 uint8_t storedOperationFlags) {
    const auto& customer = bench.img.CustomerBuffer;
    for (size_t i = 0; i < customer.size(); ++i) {
        if (customer[i] == stored[i]) continue;
        return Format("The job's customer byte %u holds 0x%.2x where its settings and sums give 0x%.2x.",
                      static_cast<unsigned>(i), stored[i], customer[i]);
    }
    const uint8_t flags = bench.chip.d.operationFlags;
    if ((flags ^ storedOperationFlags) & 0x01)
        return Format("The job's secure-code write flag (operation flag bit 0) is %u where its new secure code gives %u.",
                      storedOperationFlags & 0x01u, flags & 0x01u);
    return {};
}

}  // namespace

bool SaveProjectCheck(Bench& bench) {
    if (!bench.ChipSelected) return Refuse(bench, bench.Tr("core/jobs", "未选择芯片型号！"));
    if (!bench.ImageLoaded) return Refuse(bench, bench.Tr("core/jobs", "未加载目标文件！"));
    return true;
}

void SaveProjectFile(Bench& bench, const std::string& path) {
    bench.jobs.EncryptedJob = false;
    const uint8_t flags = FlagByte(bench, false);
    GatherSettings(bench);
    WriteContainer(bench, path, kProductCode, flags);
    const std::string text = bench.Tr("core/jobs", "Created Project File : ") + path;
    AddInfoLine(bench, text);
    bench.op.infoBox(text);
}

bool CreatePackageCheck(Bench& bench) {
    if (!bench.ChipSelected) return Refuse(bench, bench.Tr("core/jobs", "请选择并确认芯片型号！"));
    if (!bench.ImageLoaded) return Refuse(bench, bench.Tr("core/jobs", "请加载目标文件！"));
    if (bench.settings.SpinEditNum == 0) return Refuse(bench, bench.Tr("core/jobs", "请设置最大烧写数量！"));
    return true;
}

void CreatePackageFile(Bench& bench, const std::string& path) {
    bench.jobs.EncryptedJob = true;
    const uint8_t flags = FlagByte(bench, true);
    GatherSettings(bench);
    WriteContainer(bench, path, kProductCode, flags);
    const std::string text = bench.Tr("core/jobs", "Created Encrypted File : ") + path;
    AddInfoLine(bench, text);
    bench.op.infoBox(text);
}

bool LoadJobFile(Bench& bench, const std::string& path, bool encrypted) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    AddInfoLine(bench, Format(encrypted ? bench.Tr("core/jobs", "Load Tarvex ECF file of \"%s\" at ")
                                        : bench.Tr("core/jobs", "Load Tarvex Project file of \"%s\" at "),
                              path.c_str()) +
                           bench.clock.shortDate());
    if (ReadContainer(bench, path, encrypted) != containercode::kOk) return false;

    Images& img = bench.img;
    ChipDescriptor& d = bench.chip.d;
    RestoreSettings(bench);
    const uint16_t chipCrc = img.ChipCrc16, chipAcc = img.ChipAcc16;
    const uint16_t eepCrc = img.EepCrc16, eepAcc = img.EepAcc16;

    const uint8_t flags = bench.jobs.ContainerFlags;
    bench.settings.ChkBoxSNDP = (flags & kFlagSerialDecimal) != 0;
    d.isOtp = (flags & kFlagOtp) != 0;
    d.hasPasswordRows = (flags & kFlagPasswordRows) != 0;
    d.blankIsZero = (flags & kFlagBlankIsZero) != 0;
    // The power-on delay range of the chip's class, as choosing the chip sets it.
    if (d.isOtp || d.isArm)
        bench.limits = {10, 2000, 10};
    else
        bench.limits = {1, 50, 1};

    // The window follows the loaded chip, also when the same chip was shown before, so a load
    // ends the same whatever came before it.
    RefreshChipView(bench);

    bench.ImageLoaded = true;
    bench.ObjectFilePath = bench.ObjectFileName;
    bench.StatusPanels[2] = bench.ObjectFileName;
    bench.op.statusPanel(2, bench.ObjectFileName);
    bench.op.viewChanged(View::EditFile);
    RestoreSettings(bench);

    ComputeActualDataSize(bench);
    if (img.ActualDataSize > 0)
        ComputeMainChecksums(bench, 0, img.ActualDataSize - 1);
    else
        ComputeMainChecksums(bench, 1, 0);  // empty range: zero sums
    ShowCustomerView(bench);
    ShowMainView(bench, img.TargetStartAddress, img.TargetEndAddress);
    if (d.eepSize != 0) ShowEepView(bench);
    // The settings first: the bytes the program derives come from them and from the sums.
    ShowSettings(bench);
    const auto storedCustomer = img.CustomerBuffer;
    const uint8_t storedOperationFlags = d.operationFlags;
    ComputeAllDataChecksums(bench);

    // An SH77P job saved right after its block layout was applied carries the sums over the
    // whole block (as the layout change recomputes them), not over the used size.
    const bool mainDiffers = img.ChipCrc16 != chipCrc || img.ChipAcc16 != chipAcc;
    if (mainDiffers && d.isOtp && !d.hasPasswordRows && (bench.cb.Byte31 & 0x03) != 0 && d.romSize > 0) {
        ComputeMainChecksums(bench, 0, d.romSize - 1);
        ComputeAllDataChecksums(bench);
    }
    if (img.ChipCrc16 != chipCrc || img.ChipAcc16 != chipAcc || img.EepCrc16 != eepCrc || img.EepAcc16 != eepAcc) {
        bench.ImageLoaded = false;
        AddInfoLine(bench, bench.Tr("core/jobs", "Main Flash Data has been corrupted!"));
        bench.op.errorBox(bench.Tr("core/jobs", "Main Flash Data has been corrupted!"));
        return false;
    }
    // What the load shows must be what a save writes and a download sends: a file whose derived
    // bytes disagree with its own settings and sums was not written by a save of this program.
    if (const std::string why = DerivedBytesDisagree(bench, storedCustomer, storedOperationFlags); !why.empty()) {
        bench.ImageLoaded = false;
        AddInfoLine(bench, why);
        AddInfoLine(bench, bench.Tr("core/jobs", kContainerCorrupted));
        bench.op.errorBox(bench.Tr("core/jobs", kContainerCorrupted));
        return false;
    }
    return true;
}

void RunUnattendedDownload(Bench& bench) {
    std::error_code ec;
    if (!std::filesystem::exists(bench.AutoJobPath, ec)) {
        const std::string text = Format(bench.Tr("core/jobs", "File of %s is not found!"), bench.AutoJobPath.c_str());
        AddInfoLine(bench, text);
        bench.op.infoBox(text);
        bench.jobs.autoJob = AutoJobOutcome::FileMissing;
        return;
    }
    bench.DownloadDoneCount = 0;
    bool loaded = false;
    try {
        loaded = LoadJobFile(bench, bench.AutoJobPath, false);
    } catch (const CoreError& e) {
        AddInfoLine(bench, e.what());
    }
    // A project that did not load leaves whatever the images held; none of it is sent.
    if (!loaded) {
        bench.jobs.autoJob = AutoJobOutcome::LoadFailed;
        return;
    }
    bench.jobs.DownloadKey = 0;
    for (int ch = 0; ch < bench.ChannelCount; ++ch) {
        ClearReceiveBuffer(bench, ch);
        if (UpgradeFailed(bench, ch)) {
            ChannelLog(bench, bench.Tr("core/jobs", "The firmware upgrade of this unit failed: the project is not downloaded to it!"), ch);
            FinishChannel(bench, true, ch);
            continue;
        }
        StartDownload(bench, ch);
    }
    bench.jobs.autoJob = AutoJobOutcome::Started;
}

}  // namespace quilor
