// Catalogue data tables and the lookup that applies the naming and size rules to them.
#include "core/chips/catalogue.h"

#include <algorithm>
#include <initializer_list>

namespace quilor {

namespace {

// ---------------------------------------------------------------------------------------------
// Series and their chip lists.

constexpr std::array<SeriesInfo, kSeriesCount> kSeries{{
    {"SH79F08xx", 0x00, ChipClass::Flash8051},
    {"SH79F16xx", 0x10, ChipClass::Flash8051},
    {"SH79F32xx", 0x20, ChipClass::Flash8051},
    {"SH79F64xx", 0x30, ChipClass::Flash8051},
    {"SH79F70xx", 0x40, ChipClass::Flash8051},
    {"SH77Pxxxx", 0xE0, ChipClass::OtpSh77p},
    {"SH69Pxxx", 0xE2, ChipClass::OtpSh69p},
    {"SH79F9xxx", 0x60, ChipClass::Flash8051},
    {"SH3xF2xxx", 0xA0, ChipClass::Arm},
    {"SH30F9xxx", 0xA1, ChipClass::Arm},
    {"Other Chips", 0xFE, ChipClass::Flash8051},
}};

// Chip names of each series in list order, blank-separated.
constexpr std::array<std::string_view, kSeriesCount> kChipLists{{
    "SH79F081 SH79F0819 SH79F081A SH79F082 SH79F083 SH79F083A SH79F084A SH79F084B SH79F085 "
    "SH79F086 SH79F088 SH79F089",
    "SH79F161 SH79F1611 SH79F1612 SH79F1612A SH79F1615 SH79F1616 SH79F1617 SH79F1618 SH79F1619 "
    "SH79F161A SH79F162 SH79F1620 SH79F1621 SH79F1622 SH79F1623 SH79F1624A SH79F1625 SH79F163 "
    "SH79F164 SH79F165 SH79F166 SH79F166A SH79F168 SH79F169 SH79F169B",
    "SH79F32 SH79F321 SH79F3212 SH79F3213 SH79F326 SH79F3283 SH79F3284 SH79F329 SH79F329A",
    "SH79F64 SH79F642 SH79F6421 SH79F642B SH79F6431 SH79F6442 SH79F6486 SH79F6488 SH79F6489 "
    "SH79F6489H SH79F6481 SH79F6484 SH79F649 SH79F6413",
    "SH79F7010 SH79F7012 SH79F7016",
    "SH77P1651 SH77P1652 SH77P1653 SH77P1654 SH77P1656 SH77P1651A SH77P1652A SH77P1653A SH77P1654A",
    "SH69P23x SH69P24x SH69P25x SH69P26x SH69P42x SH69P43x SH69P45x SH69P46x",
    "SH79F9401P SH79F9403M SH79F9403P SH79F9476Px SH79F9476Mx SH79F9476Lx",
    "SH32F205P SH32F2601U SH32F2601P SH33F2801U SH33F2801P SH33F2054x",
    "SH30F9871Pxx SH30F9071Pxx SH30F9071Uxx SH30F9820Pxx SH30F9820Uxx SH30F9020Sxx SH30F9020Uxx "
    "SH30F9020Pxx SH30F9821Pxx SH30F9021Pxx SH30F9021Sxx SH30F9621Sxx SH30F9621Qxx",
    "MCF8014 SH68F83",
}};

std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && list[pos] == ' ') ++pos;
        size_t end = list.find(' ', pos);
        if (end == std::string_view::npos) end = list.size();
        if (end > pos) out.emplace_back(list.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

bool NameInList(std::string_view list, std::string_view name) {
    size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && list[pos] == ' ') ++pos;
        size_t end = list.find(' ', pos);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(pos, end - pos) == name) return true;
        pos = end;
    }
    return false;
}

bool Begins(std::string_view name, std::string_view text) {
    return name.size() >= text.size() && name.compare(0, text.size(), text) == 0;
}

bool BeginsAny(std::string_view name, std::initializer_list<std::string_view> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](std::string_view t) { return Begins(name, t); });
}

bool IsAny(std::string_view name, std::initializer_list<std::string_view> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](std::string_view t) { return name == t; });
}

using Bytes4 = std::array<uint8_t, 4>;

// ---------------------------------------------------------------------------------------------
// Parameter rows of the 8051-class and OTP chips. A row belongs to one family and names whole
// chip names.

struct ParamRow {
    uint8_t family;
    std::string_view names;
    uint16_t customerBlockSize;
    uint16_t customerTransferSize;
    uint32_t customerBlockAddress;
    uint32_t productBlockAddress;
    uint8_t optionByteCount;
    uint8_t sectorCount;
    uint8_t modeFlags;
    uint8_t operationFlags;
    uint8_t layoutFlags;
    Bytes4 opt;
    Bytes4 high;
};

constexpr ParamRow kParamRows[] = {
    {0x00, "SH79F081 SH79F0819 SH79F083 SH79F083A SH79F085 SH79F086 SH79F088 SH79F089", 256, 256, 0x0800,
     0x0A00, 4, 2, 0x08, 0x01, 0x00, {0, 0, 0, 0x80}, {0, 0, 0, 0}},
    {0x00, "SH79F081A", 256, 256, 0x0800, 0x0A00, 4, 2, 0x00, 0x01, 0x00, {0, 0, 0, 0x80}, {0, 0, 0, 0}},
    {0x00, "SH79F082", 64, 64, 0x1F80, 0, 4, 16, 0x04, 0x00, 0x01, {0, 0, 0, 0x80}, {0, 0, 0, 0}},
    {0x00, "SH79F084A SH79F084B", 256, 256, 0x0800, 0x0A00, 4, 4, 0x08, 0x13, 0x00, {0, 0, 0, 0x80},
     {0, 0, 0, 0}},
    {0x10,
     "SH79F161 SH79F1612 SH79F1612A SH79F1615 SH79F1616 SH79F1618 SH79F1619 SH79F162 SH79F1620 "
     "SH79F1621 SH79F1622 SH79F1623 SH79F1624A SH79F1625 SH79F163 SH79F164 SH79F165 SH79F166 SH79F169",
     256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x03, 0x00, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0x10, "SH79F1611", 256, 256, 0x1000, 0x1200, 4, 2, 0x20, 0x00, 0x00, {0, 0, 0, 0x18}, {0, 0, 0, 0}},
    {0x10, "SH79F1617 SH79F161A", 256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x01, 0x00, {0, 0, 0, 0x80},
     {0, 0, 0, 0}},
    {0x10, "SH79F166A", 256, 256, 0x0800, 0x0A00, 4, 4, 0x20, 0x03, 0x00, {0, 0, 0, 0x80}, {0, 0, 0, 0}},
    {0x10, "SH79F168", 64, 64, 0x7FC0, 0, 4, 16, 0x24, 0x09, 0x01, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0x10, "SH79F169B", 256, 256, 0x0800, 0x0A00, 4, 8, 0x28, 0x13, 0x00, {0, 0, 0, 0x02}, {0, 0, 0, 0}},
    {0x20, "SH79F32 SH79F321 SH79F3212", 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x08,
     {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}},
    {0x20, "SH79F3213", 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x0A, {0x80, 0, 0x03, 0},
     {0, 0, 0, 0}},
    {0x20, "SH79F326", 512, 512, 0x1000, 0x1200, 4, 4, 0x28, 0x01, 0x0A, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}},
    {0x20, "SH79F3283 SH79F3284", 256, 256, 0x0800, 0x0A00, 4, 8, 0x28, 0x03, 0x08, {0, 0, 0, 0x80},
     {0, 0, 0, 0}},
    {0x20, "SH79F329 SH79F329A", 64, 64, 0x7FC0, 0, 4, 16, 0x28, 0x00, 0x01, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0x30, "SH79F64 SH79F642 SH79F6431 SH79F6486 SH79F6488 SH79F6489 SH79F6489H", 512, 512, 0x1000, 0x1200,
     8, 8, 0x20, 0x00, 0x00, {0, 0, 0, 0x02}, {0, 0, 0, 0}},
    {0x30, "SH79F6421 SH79F642B", 256, 256, 0x1000, 0x1200, 4, 8, 0x28, 0x03, 0x00, {0, 0, 0, 0x02},
     {0, 0, 0, 0}},
    {0x30, "SH79F6442", 512, 512, 0x1000, 0x1200, 8, 8, 0x28, 0x01, 0x1A, {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}},
    {0x30, "SH79F6481", 512, 512, 0x1000, 0x1200, 8, 16, 0x60, 0x01, 0x12, {0, 0, 0, 0xC0},
     {0, 0, 0, 0x80}},
    {0x30, "SH79F6484", 256, 256, 0x0800, 0x0A00, 4, 16, 0x60, 0x03, 0x00, {0, 0, 0, 0x80}, {0, 0, 0, 0}},
    {0x30, "SH79F649", 256, 256, 0x0800, 0x0A00, 4, 16, 0x60, 0x03, 0x10, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0x30, "SH79F6413", 512, 512, 0x1000, 0x1200, 4, 16, 0x20, 0x81, 0x0A, {0, 0, 0x03, 0}, {0, 0, 0, 0}},
    {0x40, "SH79F7010 SH79F7012 SH79F7016", 256, 256, 0x2000, 0x2200, 4, 16, 0x28, 0x43, 0x48,
     {0, 0, 0, 0x02}, {0, 0, 0, 0}},
    {0x60, "SH79F9401P SH79F9403M SH79F9403P", 512, 512, 0x1000, 0x1200, 8, 8, 0x28, 0x01, 0x0A,
     {0, 0, 0, 0xC0}, {0, 0, 0, 0x80}},
    {0x60, "SH79F9476Px SH79F9476Mx SH79F9476Lx", 512, 512, 0x1000, 0x1200, 8, 8, 0x28, 0x01, 0x0A,
     {0, 0, 0, 0x80}, {0, 0, 0, 0x80}},
    {0x50, "MCF8014", 256, 256, 0x1000, 0x1200, 4, 4, 0x28, 0x03, 0x00, {0, 0, 0, 0x84}, {0, 0, 0, 0}},
    {0x50, "SH68F83", 256, 256, 0x0800, 0x0A00, 4, 4, 0x28, 0x01, 0x00, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0xE0,
     "SH77P1651 SH77P1652 SH77P1653 SH77P1654 SH77P1656 SH77P1651A SH77P1652A SH77P1653A SH77P1654A", 32,
     128, 0x3FE0, 0, 4, 1, 0x10, 0x00, 0x00, {0, 0, 0, 0}, {0, 0, 0, 0}},
    // Two option bytes (0xFF, 0x00); the four bytes written at offset 0 are those of the SH69P
    // default customer image, whose byte 2 is 0xFF as well.
    {0xE2, "SH69P23x SH69P24x SH69P25x SH69P26x SH69P42x SH69P43x SH69P45x SH69P46x", 64, 64, 0, 0, 2, 9,
     0x12, 0x00, 0x00, {0xFF, 0, 0xFF, 0}, {0, 0, 0, 0}},
};

// Values that differ from the class's shared ones for named chips.
struct ExceptionRow {
    uint8_t family;
    std::string_view names;
    uint8_t subFamilyCode;
    uint8_t defaultTck;
    uint16_t powerOnDelay;
    uint16_t serialNumberOffset;
};

constexpr ExceptionRow kExceptions[] = {
    {0x20, "SH79F329 SH79F329A", 0x80, 5, 400, 12},
};

// Option editors named by whole chip names.
struct EditorRow {
    uint8_t family;
    std::string_view names;
    OptionEditor editor;
};

constexpr EditorRow kEditorRows[] = {
    {0x00, "SH79F081", OptionEditor::TOpt081SetForm},
    {0x00, "SH79F081A", OptionEditor::TOpt081ASetForm},
    {0x00, "SH79F082", OptionEditor::TOptSet082xForm},
    {0x10, "SH79F168", OptionEditor::TOptSet082xForm},
    {0x00, "SH79F083", OptionEditor::TOptSet083xForm},
    {0x00, "SH79F084A SH79F084B", OptionEditor::TOptSet084xForm},
    {0x00, "SH79F0819 SH79F083A SH79F085 SH79F086 SH79F088 SH79F089", OptionEditor::None},
    {0x10, "SH79F1611", OptionEditor::TOptionSet1611Fm},
    {0x10, "SH79F1617", OptionEditor::TOptionSet1617Fm},
    {0x10, "SH79F161A", OptionEditor::TOptionSet161AFm},
    {0x10, "SH79F166A", OptionEditor::TOptionSet166AFm},
    {0x10, "SH79F169B", OptionEditor::TOptionSet6442Fm},
    {0x30, "SH79F6442", OptionEditor::TOptionSet6442Fm},
    {0x20, "SH79F326 SH79F32 SH79F321 SH79F3212", OptionEditor::TOptionSet326Fm},
    {0x20, "SH79F3213", OptionEditor::TOptionSet3213Fm},
    {0x30, "SH79F642B SH79F6421", OptionEditor::TOptSet642xFm},
    {0x30, "SH79F6481", OptionEditor::TOptionSet6481Fm},
    {0x30, "SH79F6484", OptionEditor::TOptionSet6484Fm},
    {0x30, "SH79F649", OptionEditor::TOptionSet649Fm},
    {0x30, "SH79F6413", OptionEditor::TOptionSet6413Fm},
    {0x40, "SH79F7010 SH79F7012 SH79F7016", OptionEditor::TOptSet701xFm},
    {0x60, "SH79F9401P SH79F9403M SH79F9403P", OptionEditor::TOptSet940xFm},
    {0x50, "MCF8014", OptionEditor::TOptSetMCF8xFm},
    {0x50, "SH68F83", OptionEditor::None},
};

// Names compared by their beginning: they take the option bytes of `row` and `editor`.
struct PrefixRule {
    uint8_t family;
    std::string_view prefix;
    std::string_view row;
    OptionEditor editor;
};

constexpr PrefixRule kPrefixRules[] = {
    {0x20, "SH79F328", "SH79F3283", OptionEditor::TOptSet328xFm},
    {0x20, "SH79F329", "SH79F329", OptionEditor::TOptSet329xFm},
    {0x60, "SH79F9476", "SH79F9476Px", OptionEditor::TOptSet9476xFRM},
};

// The row and editor a name of a family takes when no row names it.
struct FamilyDefault {
    uint8_t family;
    std::string_view row;
    OptionEditor editor;
};

constexpr FamilyDefault kFamilyDefaults[] = {
    {0x00, "SH79F081", OptionEditor::None},
    {0x10, "SH79F161", OptionEditor::None},
    {0x20, "SH79F32", OptionEditor::TOptionSet326Fm},
    {0x30, "SH79F64", OptionEditor::TOptSet642xFm},
    {0x40, "SH79F7010", OptionEditor::TOptSet701xFm},
    {0x50, "SH68F83", OptionEditor::None},
    {0x60, "SH79F9401P", OptionEditor::TOptSet940xFm},
    {0xE0, "SH77P1651", OptionEditor::TOptionSetP16xFm},
    {0xE2, "SH69P23x", OptionEditor::TSH69PxxForm},
};

// ARM-class rows by family.
struct ArmRow {
    uint8_t family;
    uint8_t operationFlags;
    uint32_t optionBlockAddress;
    uint32_t customerBlockAddress;
    uint32_t productBlockAddress;
    uint32_t fourthBlockAddress;
    uint32_t eepStartAddress;
    OptionEditor editor;
};

constexpr ArmRow kArmRows[] = {
    {0xA0, 0x40, 0x0FFFE000, 0x0FFFE800, 0x0FFFF000, 0x0FFFF800, 0x0FFF0000, OptionEditor::TSH32F26xOpbFM},
    {0xA4, 0x00, 0x0FFF8000, 0x0FFFA000, 0x0FFFC000, 0x0FFFE000, 0x0FFC0000, OptionEditor::TSH33F205xOpbFM},
    {0xA1, 0x00, 0x0FFF8000, 0x0FFFA000, 0x0FFFC000, 0x0FFFE000, 0x0FFC0000, OptionEditor::TSH30F98xOpbFM},
};

const ParamRow* FindParamRow(uint8_t family, std::string_view name) {
    for (const auto& r : kParamRows)
        if (r.family == family && NameInList(r.names, name)) return &r;
    return nullptr;
}

const FamilyDefault* FindFamilyDefault(uint8_t family) {
    for (const auto& f : kFamilyDefaults)
        if (f.family == family) return &f;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shared values of each class.

ChipDescriptor SharedValues(ChipClass cls) {
    ChipDescriptor d;
    d.blankIsZero = true;
    d.customerIdOffset = 0;
    d.constantWordA = 0;
    d.constantWordB = 0;
    if (cls == ChipClass::Arm) {
        d.isArm = true;
        d.needsFlashDriver = true;
        d.customerBlockSize = 1024;
        d.customerTransferSize = 1024;
        d.optionByteCount = 8;
        d.optionOffset = 16;
        d.sectorCount = 1;
        d.protectionOffset = 0;
        d.secureCodeOffset = 27;
        d.modeFlags = 0x04;
        d.layoutFlags = 0x00;
        d.defaultTck = 5;
        d.powerOnDelay = 10000;
        d.serialNumberOffset = 60;
        d.interfaceVoltage = InterfaceVoltage::V5_0;
        return d;
    }
    d.optionOffset = 6;
    d.protectionOffset = 10;
    d.secureCodeOffset = 27;
    d.subFamilyCode = 0;
    d.defaultTck = 10;
    d.powerOnDelay = 700;
    d.serialNumberOffset = 60;
    d.interfaceVoltage = InterfaceVoltage::V5_0;
    if (cls == ChipClass::OtpSh77p) {
        d.isOtp = true;
        d.defaultTck = 15;
        d.powerOnDelay = 10000;
        d.serialNumberOffset = 28;
        d.interfaceVoltage = InterfaceVoltage::V3_3;
    } else if (cls == ChipClass::OtpSh69p) {
        d.isOtp = true;
        d.hasPasswordRows = true;
        d.optionOffset = 0;
        d.defaultTck = 15;
        d.powerOnDelay = 10000;
        d.constantWordA = 0x9494;
        d.constantWordB = 0x9494;
    }
    return d;
}

// ---------------------------------------------------------------------------------------------
// Size rules, one per series.

uint32_t ArmRomFromSeventhCharacter(std::string_view name) {
    if (name.size() < 7) return 2097152;
    switch (name[6]) {
        case '0': return 262144;
        case '1': return 8192;
        case '2': return 16384;
        case '3': return 24576;
        case '4': return 32768;
        case '5': return 49152;
        case '6': return 65536;
        case '7': return 98304;
        case '8': return 131072;
        case '9': return 196608;
        case 'A': return 393216;
        case 'B': return 524288;
        case 'C': return 786432;
        case 'D': return 1048576;
        case 'E': return 1572864;
        default: return 2097152;
    }
}

void ApplySizeRules(uint8_t series, std::string_view n, ChipDescriptor& d) {
    uint32_t rom = 0;
    uint16_t eep = 0;
    switch (series) {
        case 0:  // SH79F08xx
            if (Begins(n, "SH79F081")) {
                rom = n.size() == 8 ? 8128 : 8192;
                eep = n.size() == 8 ? 0 : (n == "SH79F0819" ? 1024 : 2048);
            } else if (Begins(n, "SH79F082")) {
                rom = 8128;
                eep = 0;
            } else if (Begins(n, "SH79F086")) {
                rom = 16384;
                eep = 2048;
            } else {
                rom = 8192;
                if (BeginsAny(n, {"SH79F083", "SH79F084", "SH79F085"}))
                    eep = 512;
                else if (Begins(n, "SH79F088"))
                    eep = 256;
                else
                    eep = 1024;
            }
            break;
        case 1:  // SH79F16xx
            rom = Begins(n, "SH79F168") ? 32768 : Begins(n, "SH79F169") ? 65536 : 16384;
            if (Begins(n, "SH79F161")) {
                if (n.size() == 8) eep = 0;
                else if (BeginsAny(n, {"SH79F1611", "SH79F1615", "SH79F1618", "SH79F161A"})) eep = 2048;
                else if (Begins(n, "SH79F1612")) eep = 512;
                else if (Begins(n, "SH79F1619")) eep = 1024;
                else eep = 0;
            } else if (Begins(n, "SH79F162")) {
                if (n.size() == 8) eep = 0;
                else if (BeginsAny(n, {"SH79F1620", "SH79F1621"})) eep = 1024;
                else if (BeginsAny(n, {"SH79F1622", "SH79F1625"})) eep = 2048;
                else if (BeginsAny(n, {"SH79F1623", "SH79F1624"})) eep = 512;
                else eep = 0;
            } else if (BeginsAny(n, {"SH79F163", "SH79F164", "SH79F168"})) {
                eep = 0;
            } else if (Begins(n, "SH79F165")) {
                eep = 512;
            } else if (Begins(n, "SH79F166")) {
                eep = 1024;
            } else if (Begins(n, "SH79F169")) {
                eep = 2048;
            } else {
                eep = 0;
            }
            break;
        case 2:  // SH79F32xx
            rom = n.size() == 7 ? 32704 : Begins(n, "SH79F321") ? 31744 : 32768;
            eep = IsAny(n, {"SH79F3284", "SH79F3283"}) ? 2048 : Begins(n, "SH79F321") ? 1024 : 0;
            break;
        case 3:  // SH79F64xx
            rom = n == "SH79F6442" ? 61440 : n == "SH79F6413" ? 64512 : 65536;
            if (n == "SH79F6481") eep = 0;
            else if (IsAny(n, {"SH79F649", "SH79F6484"})) eep = 2048;
            else if (n == "SH79F6441") eep = 0;
            else if (n == "SH79F6442") eep = 4096;
            else if (n == "SH79F6413") eep = 1024;
            else if (n == "SH79F64") eep = 2048;
            else if (n == "SH79F6486") eep = 4096;
            else eep = 2048;
            break;
        case 4:  // SH79F70xx
            rom = 131072;
            eep = 4096;
            break;
        case 5:  // SH77Pxxxx
            rom = 16384;
            eep = 0;
            break;
        case 6:  // SH69Pxxx
            if (IsAny(n, {"SH69P23x", "SH69P24x", "SH69P25x", "SH69P45x"})) rom = 8192;
            else if (n == "SH69P26x") rom = 12288;
            else if (IsAny(n, {"SH69P42x", "SH69P43x"})) rom = 6144;
            else rom = 4096;
            eep = 0;
            break;
        case 7:  // SH79F9xxx
            if (Begins(n, "SH79F9476")) {
                rom = 61440;
                eep = 4096;
            } else {
                rom = 65536;
                eep = 0;
            }
            break;
        case 8:  // SH3xF2xxx
            if (Begins(n, "SH33F2054")) {
                rom = 258048;
                eep = 3072;
                d.familyCode = 0xA4;
                break;
            }
            [[fallthrough]];
        case 9:  // SH30F9xxx
            rom = ArmRomFromSeventhCharacter(n);
            eep = 4096;
            break;
        default:  // Other Chips
            // A name the series does not list is given the SH68F83 family and ROM size without
            // EEPROM; the selection dialog refuses such names (chip_select_model.h).
            rom = 16384;
            eep = n == "SH68F83" ? 2048 : n == "MCF8014" ? 1024 : 0;
            d.familyCode = 0x50;
            break;
    }
    d.romSize = rom;
    d.eepSize = eep;
}

void ApplyParamRow(const ParamRow& r, ChipDescriptor& d) {
    d.customerBlockSize = r.customerBlockSize;
    d.customerTransferSize = r.customerTransferSize;
    d.customerBlockAddress = r.customerBlockAddress;
    d.productBlockAddress = r.productBlockAddress;
    d.optionByteCount = r.optionByteCount;
    d.sectorCount = r.sectorCount;
    d.modeFlags = r.modeFlags;
    d.operationFlags = r.operationFlags;
    d.layoutFlags = r.layoutFlags;
}

void ApplyNonArmRows(std::string_view name, ChipDescriptor& d) {
    const FamilyDefault* fam = FindFamilyDefault(d.familyCode);
    const ParamRow* row = FindParamRow(d.familyCode, name);
    const ParamRow* defaultRow = fam ? FindParamRow(d.familyCode, fam->row) : nullptr;
    if (!row) row = defaultRow;
    if (row) ApplyParamRow(*row, d);

    for (const auto& e : kExceptions) {
        if (e.family == d.familyCode && NameInList(e.names, name)) {
            d.subFamilyCode = e.subFamilyCode;
            d.defaultTck = e.defaultTck;
            d.powerOnDelay = e.powerOnDelay;
            d.serialNumberOffset = e.serialNumberOffset;
        }
    }

    if (!(d.isArm) && d.romSize > 65536) d.operationFlags |= flagbits::kLargeFlash;

    // Default option bytes and editor: the prefix rules first, then whole names, then the
    // family's default row.
    const ParamRow* optRow = nullptr;
    std::optional<OptionEditor> editor;
    for (const auto& p : kPrefixRules) {
        if (p.family == d.familyCode && Begins(name, p.prefix)) {
            optRow = FindParamRow(p.family, p.row);
            editor = p.editor;
            break;
        }
    }
    if (!optRow) optRow = FindParamRow(d.familyCode, name);
    if (!optRow) optRow = defaultRow;
    if (!editor) {
        for (const auto& e : kEditorRows) {
            if (e.family == d.familyCode && NameInList(e.names, name)) {
                editor = e.editor;
                break;
            }
        }
    }
    if (!editor && fam) editor = fam->editor;
    if (optRow) {
        d.defaultOptionBytes = optRow->opt;
        d.defaultOptionBytesHigh = optRow->high;
    }
    d.optionEditor = editor.value_or(OptionEditor::None);

    // The customer block of these chips is the top of the flash.
    if (d.customerAtEndOfFlash() || d.familyCode == 0xE0) {
        d.customerBlockAddress =
            d.romSize >= d.customerBlockSize ? d.romSize - d.customerBlockSize : 0;
    }
}

void ApplyArmRow(ChipDescriptor& d) {
    for (const auto& r : kArmRows) {
        if (r.family != d.familyCode) continue;
        d.operationFlags = r.operationFlags;
        d.optionBlockAddress = r.optionBlockAddress;
        d.customerBlockAddress = r.customerBlockAddress;
        d.productBlockAddress = r.productBlockAddress;
        d.fourthBlockAddress = r.fourthBlockAddress;
        d.eepStartAddress = r.eepStartAddress;
        d.optionEditor = r.editor;
    }
    d.eepEndAddress = d.eepStartAddress + d.eepSize - 1;
    d.defaultOptionBytes = {};
    d.defaultOptionBytesHigh = {};
}

// ---------------------------------------------------------------------------------------------
// Checks.

bool IsFlash8051Family(uint8_t f) { return f <= 0x60 && (f & 0x0F) == 0; }
bool IsArmFamily(uint8_t f) { return f == 0xA0 || f == 0xA1 || f == 0xA4; }

bool IsArmEditor(OptionEditor e) {
    return e == OptionEditor::TSH32F26xOpbFM || e == OptionEditor::TSH33F205xOpbFM ||
           e == OptionEditor::TSH30F98xOpbFM;
}

}  // namespace

const std::array<SeriesInfo, kSeriesCount>& SeriesTable() { return kSeries; }

std::vector<std::string> ChipNamesOfSeries(uint8_t seriesIndex) {
    if (seriesIndex >= kSeriesCount) return {};
    return SplitNames(kChipLists[seriesIndex]);
}

std::optional<uint8_t> FindSeriesOfChip(const std::string& name) {
    for (uint8_t i = 0; i < kSeriesCount; ++i)
        if (NameInList(kChipLists[i], name)) return i;
    return std::nullopt;
}

ChipDescriptor LookupChip(uint8_t seriesIndex, const std::string& name) {
    if (seriesIndex >= kSeriesCount) seriesIndex = 0;
    const SeriesInfo& series = kSeries[seriesIndex];
    ChipDescriptor d = SharedValues(series.chipClass);
    d.name = name;
    d.seriesIndex = seriesIndex;
    d.familyCode = series.familyCode;
    ApplySizeRules(seriesIndex, name, d);
    if (d.isArm)
        ApplyArmRow(d);
    else
        ApplyNonArmRows(name, d);
    return d;
}

FixedFlagBits FixedFlags(const ChipDescriptor& d) {
    FixedFlagBits f;
    f.modeMask = 0xB2;
    f.mode = static_cast<uint8_t>((d.modeFlags & 0xB2) | (d.needsFlashDriver ? 0x80 : 0x00));
    f.operationMask = d.isArm ? 0xF0 : 0xE0;
    f.operation = d.operationFlags & f.operationMask;
    f.layoutMask = 0x3F;
    f.layout = d.layoutFlags & f.layoutMask;
    return f;
}

const char* OptionEditorName(OptionEditor editor) {
    switch (editor) {
        case OptionEditor::None: return "";
        case OptionEditor::TOpt081SetForm: return "TOpt081SetForm";
        case OptionEditor::TOpt081ASetForm: return "TOpt081ASetForm";
        case OptionEditor::TOptSet082xForm: return "TOptSet082xForm";
        case OptionEditor::TOptSet083xForm: return "TOptSet083xForm";
        case OptionEditor::TOptSet084xForm: return "TOptSet084xForm";
        case OptionEditor::TOptionSet1611Fm: return "TOptionSet1611Fm";
        case OptionEditor::TOptionSet1617Fm: return "TOptionSet1617Fm";
        case OptionEditor::TOptionSet161AFm: return "TOptionSet161AFm";
        case OptionEditor::TOptionSet166AFm: return "TOptionSet166AFm";
        case OptionEditor::TOptionSet6442Fm: return "TOptionSet6442Fm";
        case OptionEditor::TOptionSet326Fm: return "TOptionSet326Fm";
        case OptionEditor::TOptionSet3213Fm: return "TOptionSet3213Fm";
        case OptionEditor::TOptSet328xFm: return "TOptSet328xFm";
        case OptionEditor::TOptSet329xFm: return "TOptSet329xFm";
        case OptionEditor::TOptSet642xFm: return "TOptSet642xFm";
        case OptionEditor::TOptionSet6481Fm: return "TOptionSet6481Fm";
        case OptionEditor::TOptionSet6484Fm: return "TOptionSet6484Fm";
        case OptionEditor::TOptionSet649Fm: return "TOptionSet649Fm";
        case OptionEditor::TOptionSet6413Fm: return "TOptionSet6413Fm";
        case OptionEditor::TOptSet701xFm: return "TOptSet701xFm";
        case OptionEditor::TOptSet9476xFRM: return "TOptSet9476xFRM";
        case OptionEditor::TOptSet940xFm: return "TOptSet940xFm";
        case OptionEditor::TOptSetMCF8xFm: return "TOptSetMCF8xFm";
        case OptionEditor::TOptionSetP16xFm: return "TOptionSetP16xFm";
        case OptionEditor::TSH69PxxForm: return "TSH69PxxForm";
        case OptionEditor::TSH32F26xOpbFM: return "TSH32F26xOpbFM";
        case OptionEditor::TSH33F205xOpbFM: return "TSH33F205xOpbFM";
        case OptionEditor::TSH30F98xOpbFM: return "TSH30F98xOpbFM";
    }
    return "";
}

void WriteDefaultOptionBlock(std::array<uint8_t, kOptionBlockImageSize>& block) {
    block.fill(0);
    block[0] = 0x5A;
    block[1] = 0xA5;
    for (size_t i : {17, 19, 21, 23}) block[i] = 0xFF;
}

void WriteSh69pDefaultCustomer(std::array<uint8_t, kCustomerImageSize>& customer) {
    std::fill(customer.begin(), customer.begin() + 256, uint8_t{0});
    customer[0] = 0xFF;
    customer[2] = 0xFF;
}

std::vector<CheckFailure> validate(const ChipDescriptor& d) {
    std::vector<CheckFailure> out;
    auto check = [&](bool ok, const char* name, const std::string& detail) {
        if (!ok) out.push_back({d.name, name, detail});
    };
    auto n = [](auto v) { return std::to_string(v); };

    check(!d.name.empty() && d.name.size() <= kMaxChipNameLength, "name-length",
          "name has " + n(d.name.size()) + " characters");
    check(d.seriesIndex < kSeriesCount, "series-index", "series " + n(d.seriesIndex));

    // Sizes fit the images.
    check(d.romSize > 0 && d.romSize <= kMainImageSize, "rom-fits-main-image", "romSize " + n(d.romSize));
    check(!d.eepAfterRom() || uint64_t{d.romSize} + d.eepSize <= kMainImageSize, "eep-after-rom-fits",
          "romSize + eepSize " + n(uint64_t{d.romSize} + d.eepSize));
    check(d.eepSize <= kEepImageSize, "eep-fits-eep-image", "eepSize " + n(d.eepSize));
    check(d.customerBlockSize > 0 && d.customerBlockSize <= d.customerTransferSize &&
              d.customerTransferSize <= kCustomerImageSize,
          "customer-sizes",
          "customerBlockSize " + n(d.customerBlockSize) + ", customerTransferSize " +
              n(d.customerTransferSize));

    // Fields inside the transferred part of the customer image.
    const uint32_t area = std::min<uint32_t>(d.customerTransferSize, kCustomerImageSize);
    auto inside = [&](uint32_t offset, uint32_t length) { return offset + length <= area; };
    check(d.optionByteCount == 2 || d.optionByteCount == 4 || d.optionByteCount == 8, "option-byte-count",
          "optionByteCount " + n(d.optionByteCount));
    check(inside(d.optionOffset, 4), "option-bytes-in-customer-image", "optionOffset " + n(d.optionOffset));
    const bool usesHigh = d.optionByteCount == 8 ||
                          std::any_of(d.defaultOptionBytesHigh.begin(), d.defaultOptionBytesHigh.end(),
                                      [](uint8_t b) { return b != 0; });
    check(!usesHigh || inside(256, 4), "high-option-bytes-in-customer-image",
          "customerTransferSize " + n(d.customerTransferSize));
    check(inside(d.protectionOffset, 16), "protection-in-customer-image",
          "protectionOffset " + n(d.protectionOffset));
    check(d.sectorCount >= 1 && d.sectorCount <= 32, "sector-count", "sectorCount " + n(d.sectorCount));
    check(inside(26, 1), "security-byte-in-customer-image", "byte 26");
    check(inside(d.secureCodeOffset, 6), "secure-code-in-customer-image",
          "secureCodeOffset " + n(d.secureCodeOffset));
    check(inside(d.serialNumberOffset, 4), "serial-number-in-customer-image",
          "serialNumberOffset " + n(d.serialNumberOffset));
    check(inside(d.customerIdOffset, 4), "customer-id-in-customer-image",
          "customerIdOffset " + n(d.customerIdOffset));

    // Family code of the right class, class flags consistent.
    bool familyOk;
    if (d.isArm)
        familyOk = IsArmFamily(d.familyCode) && !d.isOtp;
    else if (d.isOtp)
        familyOk = d.familyCode == (d.hasPasswordRows ? 0xE2 : 0xE0);
    else
        familyOk = IsFlash8051Family(d.familyCode) && !d.hasPasswordRows;
    check(familyOk, "family-code-class", "familyCode " + n(d.familyCode));
    check(d.needsFlashDriver == d.isArm, "flash-driver-exactly-for-arm", "needsFlashDriver");
    check(d.blankIsZero, "blank-is-zero", "blankIsZero");
    check(IsArmEditor(d.optionEditor) == d.isArm, "option-editor-class",
          std::string("optionEditor ") + OptionEditorName(d.optionEditor));
    if (!d.isArm) {
        check(((d.operationFlags & flagbits::kLargeFlash) != 0) == (d.romSize > 65536), "large-flash-bit",
              "operationFlags " + n(d.operationFlags));
    } else if (d.familyCode == 0xA0) {
        check((d.operationFlags & flagbits::kLargeFlash) != 0, "large-flash-bit",
              "operationFlags " + n(d.operationFlags));
    }

    // Block addresses.
    if (d.customerAtEndOfFlash() || d.familyCode == 0xE0) {
        check(uint64_t{d.customerBlockAddress} + d.customerBlockSize == d.romSize, "customer-at-end-of-flash",
              "customerBlockAddress " + n(d.customerBlockAddress));
    }
    if (d.productBlockAddress != 0) {
        check(d.productBlockAddress >= uint64_t{d.customerBlockAddress} + d.customerBlockSize,
              "product-after-customer", "productBlockAddress " + n(d.productBlockAddress));
    }
    if (d.isArm) {
        check(d.eepSize > 0 && d.eepEndAddress == d.eepStartAddress + d.eepSize - 1, "eep-end-address",
              "eepEndAddress " + n(d.eepEndAddress));
        check(d.eepEndAddress < d.optionBlockAddress && d.optionBlockAddress < d.customerBlockAddress &&
                  d.customerBlockAddress + d.customerBlockSize <= d.productBlockAddress &&
                  d.productBlockAddress < d.fourthBlockAddress,
              "arm-block-addresses", "optionBlockAddress " + n(d.optionBlockAddress));
    } else {
        check(d.optionBlockAddress == 0 && d.fourthBlockAddress == 0 && d.eepStartAddress == 0 &&
                  d.eepEndAddress == 0,
              "arm-addresses-zero", "ARM-only addresses set");
    }
    return out;
}

std::vector<CheckFailure> ValidateCatalogue() {
    std::vector<CheckFailure> out;
    for (uint8_t s = 0; s < kSeriesCount; ++s) {
        const auto names = ChipNamesOfSeries(s);
        for (size_t i = 0; i < names.size(); ++i) {
            const ChipDescriptor d = LookupChip(s, names[i]);
            for (auto& f : validate(d)) out.push_back(std::move(f));
            const bool classOk = (kSeries[s].chipClass == ChipClass::Arm) == d.isArm &&
                                 (kSeries[s].chipClass == ChipClass::OtpSh77p) == (d.familyCode == 0xE0) &&
                                 (kSeries[s].chipClass == ChipClass::OtpSh69p) == (d.familyCode == 0xE2);
            if (!classOk) out.push_back({names[i], "series-class", kSeries[s].name});
            if (FindSeriesOfChip(names[i]) != s) out.push_back({names[i], "listed-once", kSeries[s].name});
            if (!FindParamRow(d.familyCode, names[i]) && !d.isArm)
                out.push_back({names[i], "has-parameter-row", kSeries[s].name});
        }
    }
    return out;
}

}  // namespace quilor
