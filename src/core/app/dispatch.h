// The operator's operation commands: their checks, refusals and channel loops. The window's
// handlers of the same names call these.
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

void SpdBtnDownLoadClick(Bench& bench);
void AutoSpdBtnClick(Bench& bench);
void SpdBtnBlankChkClick(Bench& bench);
void SpdBtnEraseClick(Bench& bench);
void SpdBtnProgClick(Bench& bench);
void SpdBtnVerifyClick(Bench& bench);
void SpdBtnPrgLockClick(Bench& bench);
void ReadChipMemory1Click(Bench& bench);
void ReadEepData1Click(Bench& bench);
void ReadChipInfoBlk1Click(Bench& bench);
void ReadCustomerBlock1Click(Bench& bench);
void ReadOptionBytes1Click(Bench& bench);
void ReadPasswordRowLines1Click(Bench& bench);

/// The address dialog's texts when it is shown: the maximum of the length field is 1024.
struct AddressDialogState {
    std::string EditAddr;  // "0x%.8x" of ReadAddress
    int SpinEditRD = 16;   // ReadLength within 16..1024
};
AddressDialogState SetAddressFormShow(const Bench& bench);
/// OK in the address dialog: the address with its low four bits cleared and the length are kept.
/// Throws CoreError when the address text is not a number.
void SetAddressOKClick(Bench& bench, const std::string& addressText, int length);
/// "Read Address Memory" after its dialog has closed (by OK or by its frame).
void ReadAddressMemory(Bench& bench);

/// The hidden "Test" button: gathers, sums and writes the EEPROM/OTP data on channel 0.
void SpeedButton2Click(Bench& bench);

/// True when channel `ch` takes part in a multi-channel command: connected, idle and offered.
bool IsEligibleChannel(const Bench& bench, int ch);

}  // namespace quilor
