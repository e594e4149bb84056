// The operator's production settings, mirrored control by control, and the stored fields of the
// 128-byte control block that travels with the commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quilor {

/// One field per settings control of the main window, named after the control, holding what the
/// control shows (texts as typed, check states, spin values, selected item indices). The GUI
/// writes it before a command and reads it back when the core reports View::Settings.
struct OperatorSettings {
    int RadioGpVolt = 1;        // 0 "3.3V", 1 "5.0V"
    int ComBoxPIF = 0;          // 0 "JTAG", 1 "SWE" (ARM-class chips show "SWD", disabled)
    bool ChkBoxSpd = false;     // "低速SWCLK"
    bool ChkBoxRun = false;     // "编程完成后启动芯片  "
    bool ChkBoxPow = false;     // "编程完成后输出电源"
    bool ChkBoxRstHI = false;   // "高电平复位"
    bool ChkBoxErsCP = false;   // "MASS Erase"
    bool ChkBoxErsCuB = false;  // "擦除Customer Block"
    bool CheckBoxEep = false;   // "烧写EEP"
    bool ChkBoxUsdB = false;    // "使用已烧写块"
    bool ChkBoxReEnt = false;   // "写CustBlock前重置JTAG"
    int ComoBoxPTM = 0;         // "10us" .. "35us"
    int ComBoxOTPC = 0;         // OTP block layout 0..3
    int SpinEditNum = 0;        // count limit, 0..999999999
    bool CheckBoxSN = false;    // serial-number insertion
    std::string SNEdit = "0x00000000";
    std::string GainEdit = "0x01";
    bool ChkBoxSNDP = false;    // show the serial number in decimal
    std::string CustIDEdit = "0x00000000";
    std::string EditOpNum = "0x00CF";
    bool ChkBoxAutoDet = false;
    int SpinEditIn = 510;       // start delay, ms
    int SpinEditOut = 510;      // remove delay, ms
    int SpinEditPow = 10;       // power-on delay, ms
    int SpinEditTCK = 10;       // TCK speed
    std::array<std::string, 6> EditOldC{"00", "00", "00", "00", "00", "00"};
    std::array<std::string, 6> EditNewC{"00", "00", "00", "00", "00", "00"};
    std::string EditOption = "0x00000000";  // option word as text
    uint8_t OtpSecurity = 0;    // OTP encryption setting: 3 when "加密芯片" is checked, else 0
};

/// Ranges and enabled states of settings controls that depend on the chip or on other controls.
struct SettingsLimits {
    int SpinEditPowMin = 1;
    int SpinEditPowMax = 100;
    int SpinEditPowStep = 1;
    bool SNEditEnabled = false;      // with CheckBoxSN
    bool GainEditEnabled = false;    // with CheckBoxSN
    bool SpinEditInEnabled = false;  // with ChkBoxAutoDet
    bool SpinEditOutEnabled = false; // with ChkBoxAutoDet
};

/// The control-block fields that are stored between operations. The fields that come from the
/// current chip, the images and their checksums are copied in when the block is packed.
struct ControlBlockFields {
    uint8_t ChipClassCode = 0x33;   // byte 1
    uint8_t AutoDetectCode = 0;     // byte 5
    uint8_t TargetFlags = 0;        // byte 10
    uint8_t StartDelay = 0;         // byte 12
    uint8_t RemoveDelay = 0;        // byte 13
    uint8_t PowerDelayCoarse = 0;   // byte 14
    uint8_t Byte15 = 0;             // byte 15 (10 once gathered)
    uint8_t SpareByte30 = 0;        // byte 30
    uint8_t Byte31 = 0;             // byte 31: OTP block configuration in bits 0..1
    uint8_t TckSpeed = 10;          // byte 54
    uint8_t WriteWaitCode = 0;      // byte 55
    std::array<uint8_t, 4> Bytes72{};  // bytes 72..75
    uint8_t SerialFlags = 0;        // byte 80
    uint8_t Byte81 = 0;             // byte 81 (4 once gathered)
    uint16_t SerialIncrement = 0;   // bytes 82..83
    uint32_t SerialNumberOffset = 4095;  // bytes 84..87
    uint32_t SerialStart = 0;       // bytes 88..91
    uint16_t CustomerCrc16 = 0;     // bytes 92..93
    uint16_t OptionCrc16 = 0;       // bytes 94..95
    uint32_t CountLimit = 0;        // bytes 96..99
    /// Bytes 112..127: old code (0..5), two spare bytes, two zero bytes, new code (10..15).
    std::array<uint8_t, 16> SecureCodeArea{};
};

inline constexpr size_t kControlBlockSize = 128;

}  // namespace quilor
