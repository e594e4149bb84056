// What chip selection decides about the main window: which pages, menu items, boxes and fields
// are shown or enabled. The GUI applies it whenever the core reports View::ChipView.
#pragma once

#include <string>

#include "core/bench/texts.h"

namespace quilor {

struct ChipViewState {
    std::string MCUNameEdit = TrNoop("core/bench", "请选择目标MCU的型号...");
    std::string LabelInfo;
    bool BitBtnOptionEnabled = false;     // "Option Set"
    bool SpdBtnSecurityEnabled = false;   // "Security Bits"
    bool SpdBtnSecurityVisible = true;
    bool ChkBoxRstHIVisible = true;
    bool ReadChipInfoBlkVisible = true;   // "Read Product Block"
    bool ReadCustomerBlockVisible = true;
    bool ReadPasswordRowLinesVisible = false;
    bool ReadOptionBytesVisible = false;
    bool ReadAddressMemoryVisible = false;
    bool TabSheetPSWVisible = false;      // page "安全码设置"
    bool ChkBoxErsCPVisible = false;      // "MASS Erase"
    bool ChkBoxErsCuBVisible = false;     // "擦除Customer Block"
    bool ComBoxPIFEnabled = true;
    bool ComBoxPIFShowsSwd = false;       // the interface box shows "SWD"
    bool OptionTextVisible = true;        // "Option：" label and EditOption
    int EditOptionMaxLength = 10;
    bool EraseVisible = true;             // toolbar "擦除" and menu "&Erase Chip"
    bool OtpBlockConfigVisible = false;   // "OTP 块配置:   " and ComBoxOTPC
    bool EditCodCHVisible = true;         // "防串货码：  "
    bool EditOpNumVisible = false;        // "Operation number:  "
    bool ChkBoxSpdVisible = true;         // "低速SWCLK"
    bool ChkBoxReEntVisible = true;
    bool CheckBoxEepVisible = false;      // "烧写EEP"
    bool CheckBoxEepEnabled = false;
    bool CustomerPageVisible = true;      // "Customer Block"
    bool EepPageVisible = false;          // "EEP Data"
    bool EepMenusEnabled = false;         // "Read EEP Data", "Load EEP Data From File", "Save EEP Data to File"
    bool SettingsFirstPage = false;       // OTP chips: PageControl1 turns to its first page
};

}  // namespace quilor
