// Operation commands of the main window.
#include "core/app/dispatch.h"

#include <algorithm>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/settings/gather.h"
#include "core/bench/result_records.h"
#include "core/bench/channels.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/images/views.h"
#include "core/link/commands.h"

namespace quilor {

namespace {

// Turns an operator's click or named command into work on the programmer channels. A handler runs
// its checks first, then gathers the settings, and only then calls the start routine, so a refusal
// shows its message and leaves the channels as they were. Commands for several channels loop over
// the eligible ones, while the reads go to channel 0 alone. The handlers and the start routines
// share the per-channel arrays in bench.ct, where AutoRun tells an automatic run from a single
// step.
constexpr const char* kNoChip = TrNoop("core/app", "请选择并确认芯片型号！");
constexpr const char* kNoData = TrNoop("core/app", "请加载目标文件！");
constexpr const char* kNotConnected = TrNoop("core/app", "请连接好设备！");

bool CheckChip(Bench& bench) {
    if (bench.ChipSelected) return true;
    bench.op.infoBox(bench.Tr("core/app", kNoChip));
    return false;
}

// The chip is checked before the image, so an operator who lacks both sees one message, the one
// about the chip.
bool CheckChipAndData(Bench& bench) {
    if (!CheckChip(bench)) return false;
    if (bench.ImageLoaded) return true;
    bench.op.infoBox(bench.Tr("core/app", kNoData));
    return false;
}

// Gathers the settings; a text that is not a number is shown and stops the command.
bool Gather(Bench& bench) {
    // Only CoreError is turned into a message; other exceptions pass through to the caller.
    try {
        GatherSettings(bench);
        return true;
    } catch (const CoreError& e) {
        bench.op.errorBox(e.what());
        return false;
    }
}

template <typename Start>
void ForEachEligible(Bench& bench, Start start) {
    // Eligibility is tested when the loop reaches a channel, so it reflects what earlier starts
    // have done.
    for (int ch = 0; ch < bench.ChannelCount; ++ch)
        if (IsEligibleChannel(bench, ch)) start(ch);
}

void StartPlain(Bench& bench, void (*starter)(Bench&, int)) {
    ForEachEligible(bench, [&](int ch) {
        ClearReceiveBuffer(bench, ch);
        // Clears the mark AutoSpdBtnClick sets, which would otherwise survive from an earlier
        // automatic run into this single step.
        bench.ct.AutoRun[ch] = 0;
        starter(bench, ch);
    });
}

// The single-channel reads: nothing at all while channel 0 is busy.
void ReadOnChannel0(Bench& bench, void (*starter)(Bench&, int)) {
    if (bench.ct.Busy[0]) return;
    if (!CheckChip(bench)) return;
    // A missing unit is reported here, whereas the channel loops pass over unconnected channels
    // silently.
    if (!bench.ct.Connected[0]) {
        bench.op.infoBox(bench.Tr("core/app", kNotConnected));
        return;
    }
    if (!Gather(bench)) return;
    starter(bench, 0);
}

}  // namespace

bool IsEligibleChannel(const Bench& bench, int ch) {
    // The upper bound comes first so the arrays are not indexed past ChannelCount; ch must not be
    // negative.
    return ch < bench.ChannelCount && !bench.ct.Busy[ch] && bench.ct.Connected[ch] && ChannelOffered(bench, ch);
}

void SpdBtnDownLoadClick(Bench& bench) {
    if (!CheckChipAndData(bench)) return;
    bench.jobs.DownloadKey = 0;
    if (!Gather(bench)) return;
    // Summed once, after the settings are gathered and before the loop, so all started channels
    // work from the same checksums.
    ComputeAllDataChecksums(bench);
    ForEachEligible(bench, [&](int ch) {
        ClearReceiveBuffer(bench, ch);
        bench.ct.TimedGauge[ch] = 0;
        StartDownload(bench, ch);
    });
}

void AutoSpdBtnClick(Bench& bench) {
    if (!CheckChipAndData(bench) || !Gather(bench)) return;
    ComputeAllDataChecksums(bench);
    ForEachEligible(bench, [&](int ch) {
        ClearReceiveBuffer(bench, ch);
        ChannelLog(bench, bench.Tr("core/app", "Start Auto-Programming......"), ch);
        // The mark and the record are set before the first step starts, so both are in place once
        // it runs.
        bench.ct.AutoRun[ch] = 1;
        BeginChannelRecord(bench, ch, "auto");
        // An OTP chip goes straight to programming; other chips begin with the blank check.
        if (bench.chip.d.isOtp)
            StartProgram(bench, ch);
        else
            StartBlankCheck(bench, ch);
    });
}

void SpdBtnBlankChkClick(Bench& bench) {
    if (!CheckChip(bench) || !Gather(bench)) return;
    StartPlain(bench, StartBlankCheck);
}

void SpdBtnEraseClick(Bench& bench) {
    if (!CheckChip(bench) || !Gather(bench)) return;
    StartPlain(bench, StartErase);
}

void SpdBtnProgClick(Bench& bench) {
    if (!CheckChipAndData(bench) || !Gather(bench)) return;
    StartPlain(bench, StartProgram);
}

void SpdBtnVerifyClick(Bench& bench) {
    if (!CheckChipAndData(bench) || !Gather(bench)) return;
    StartPlain(bench, StartVerify);
}

void SpdBtnPrgLockClick(Bench& bench) {
    // A busy channel 0 ends the command for all channels without a message.
    if (bench.ct.Busy[0]) return;
    if (!CheckChip(bench) || !Gather(bench)) return;
    StartPlain(bench, StartWriteUserBlock);
}

void ReadChipMemory1Click(Bench& bench) { ReadOnChannel0(bench, StartReadMain); }
void ReadEepData1Click(Bench& bench) { ReadOnChannel0(bench, StartReadEep); }
void ReadChipInfoBlk1Click(Bench& bench) { ReadOnChannel0(bench, StartReadProduct); }
void ReadCustomerBlock1Click(Bench& bench) { ReadOnChannel0(bench, StartReadCustomer); }
void ReadOptionBytes1Click(Bench& bench) { ReadOnChannel0(bench, StartReadOption); }
void ReadPasswordRowLines1Click(Bench& bench) { ReadOnChannel0(bench, StartReadPasswordRows); }

AddressDialogState SetAddressFormShow(const Bench& bench) {
    AddressDialogState s;
    s.EditAddr = Format("0x%.8x", bench.ReadAddress);
    // A stored length of 0 is shown as 16, and 2000 as 1024.
    s.SpinEditRD = std::clamp<int>(bench.ReadLength, 16, 1024);
    return s;
}

void SetAddressOKClick(Bench& bench, const std::string& addressText, int length) {
    // Converted before either field is assigned, so a text that throws leaves the old address and
    // length.
    const auto address = static_cast<uint32_t>(IntegerValue(addressText));
    // Rounds down to a multiple of 16: 0x1237 becomes 0x1230.
    bench.ReadAddress = address & ~0x0Fu;
    // Clamped before the narrowing cast, so 70000 becomes 1024 instead of wrapping to 4464.
    bench.ReadLength = static_cast<uint16_t>(std::clamp(length, 16, 1024));
}

void ReadAddressMemory(Bench& bench) {
    // The state is set before the request goes out.
    bench.ct.ChannelState[0] = state::ReadAddressRange;
    StartChannelOperation(bench, bench.chip.RomSizeKiB, false, 0);
    SendReadAddressRange(bench, 0);
}

void SpeedButton2Click(Bench& bench) {
    try {
        GatherSettings(bench);
    } catch (const CoreError& e) {
        bench.op.errorBox(e.what());
        return;
    }
    // Reached only when gathering succeeded; the sums are taken before the write starts.
    ComputeAllDataChecksums(bench);
    StartWriteEep(bench, 0);
}

}  // namespace quilor
