// The memory images of the chip areas and the values that describe and sum them, with what the
// grids and the fill-data wizard show of them. Allocated once with the Bench; nothing is allocated
// per load.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bench/texts.h"

namespace quilor {

inline constexpr size_t kMainImageSize = 0x100200;  // 1 MiB + 512 bytes
inline constexpr size_t kEepImageSize = 4096;
inline constexpr size_t kCustomerImageSize = 4096;
inline constexpr size_t kOptionBlockImageSize = 1024;

/// Which rows a grid shows; the table models ask for cell texts row by row.
struct GridView {
    uint32_t rows = 0;       // data rows (header row not counted)
    uint32_t baseOffset = 0; // image offset of data row 0
    uint32_t labelBase = 0;  // address shown in the label of data row 0 (EEP and customer grids)
};

/// What the wizard did, read by the main window after the dialog closes.
namespace fillresult {
inline constexpr uint8_t kNothing = 0;
inline constexpr uint8_t kMainFilled = 3;
inline constexpr uint8_t kCustomerHandled = 5;
}  // namespace fillresult

/// The fill-data wizard's controls (core/images/fill_data.h), as the operator sees them.
struct FillDataWizard {
    std::string Caption = TrNoop("core/bench", "Fill Data Wizard");
    std::string Label6 = TrNoop("core/bench", "数据存储偏移地址：   ");
    std::string AddrEditSN = "0x0000";  // at most 7 characters
    std::string RadioGrpSNCaption = TrNoop("core/bench", "填充地址区域 ");
    std::array<std::string, 2> RadioGrpSNItems{TrNoop("core/bench", "MainFalsh数据地址区"), TrNoop("core/bench", "Customer数据地址区")};
    int RadioGrpSN = 0;  // 0 main-flash image, 1 customer image
    std::string RadioGroupFMCaption = TrNoop("core/bench", "数据格式");
    std::array<std::string, 2> RadioGroupFMItems{TrNoop("core/bench", "字符串数据"), TrNoop("core/bench", "16进制数据")};
    int RadioGroupFM = 0;  // 0 text, 1 hexadecimal values
    std::string Label2 = TrNoop("core/bench", "数据内容(16进制格式以空格分隔）：   ");
    std::string EditDataSN;  // at most 255 characters, letters upper-cased as typed
    uint8_t FillResult = fillresult::kNothing;
};

struct Images {
    std::vector<uint8_t> MainBuffer = std::vector<uint8_t>(kMainImageSize, 0);
    std::vector<uint8_t> ReadBuffer = std::vector<uint8_t>(kMainImageSize, 0);
    std::array<uint8_t, kEepImageSize> EepBuffer{};
    std::array<uint8_t, kCustomerImageSize> CustomerBuffer{};
    std::array<uint8_t, kOptionBlockImageSize> OptionBlockBuffer{};
    /// The 1 KiB work area behind the option block; the user/option block command sends the two
    /// together as one 2 KiB area. Cleared when a chip is chosen.
    std::array<uint8_t, kOptionBlockImageSize> OptionWorkArea{};

    uint32_t TargetStartAddress = 0;
    uint32_t TargetEndAddress = 8191;
    uint32_t ActualDataSize = 0;
    uint16_t DataSizeKiB = 0;
    uint32_t FileStartAddress = 0;
    uint32_t FileEndAddress = 0;
    uint32_t FileChecksum = 0;
    uint32_t EepFileChecksum = 0;
    uint32_t ChipChecksum32 = 0;
    uint16_t ChipAcc16 = 0;
    uint16_t ChipCrc16 = 0;
    uint16_t ChipCrc16Copy = 0;  // ControlBlock bytes 100..101
    uint16_t ChipAcc16Copy = 0;  // ControlBlock bytes 102..103
    uint16_t EepAcc16 = 0;
    uint16_t EepCrc16 = 0;
    uint16_t AllDataCrc16 = 0;
    uint32_t AllDataAcc32 = 0;

    // What the four grids show (row 0 of each grid is the header row).
    GridView mainView;
    GridView eepView;
    GridView customerView;   // row count of the customer grid, layout chosen by the chip class
    GridView readView;
    bool readTabVisible = false;
    /// The bytes of the last read of the option bytes, the product block or the password and row
    /// lines, as the unit sent them (the memo shows them; the command line's --save-read writes them).
    std::vector<uint8_t> ReadBackBytes;
    // Customer grid of an ARM-class chip: 4 option-block rows, a "----" row, then the customer
    // block rows (labelBase of customerView is then the customer block's address).
    bool customerArmLayout = false;
    uint32_t optionBlockLabelBase = 0;

    // The fill-data wizard's dialog state, kept for the whole run.
    FillDataWizard fillWizard;
};

}  // namespace quilor
