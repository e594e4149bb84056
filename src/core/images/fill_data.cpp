// The fill-data wizard: dialog initialisation, OK with its validation and the fill itself, and
// the main window's refresh after the dialog has closed.
#include "core/images/fill_data.h"

#include <algorithm>

#include "core/bench/bench.h"
#include "core/bench/text.h"
#include "core/images/views.h"

namespace quilor {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;  // any other character counts 0
}

// Stores `bytes` at `offset` of an image, keeping only what lies inside it.
template <typename Image>
void StoreInside(Image& image, uint32_t offset, const std::vector<uint8_t>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k) {
        const uint64_t at = uint64_t{offset} + k;
        if (at >= image.size()) break;
        image[static_cast<size_t>(at)] = bytes[k];
    }
}

}  // namespace

std::vector<uint8_t> FillDataBytes(std::string_view text, int format) {
    std::vector<uint8_t> out;
    if (format == 0) {
        const std::string upper = UpperAscii(text);
        out.assign(upper.begin(), upper.end());
        return out;
    }
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i == text.size()) break;
        unsigned value = 0;
        for (; i < text.size() && text[i] != ' '; ++i) value = (value * 16 + static_cast<unsigned>(HexDigitValue(text[i]))) & 0xFF;
        out.push_back(static_cast<uint8_t>(value));
    }
    return out;
}

void ConfigSNFormShow(Bench& bench) {
    FillDataWizard& w = bench.img.fillWizard;
    w.FillResult = fillresult::kNothing;
    w.AddrEditSN = "0x0000";
    w.Label6 = TrNoop("core/bench", "填充地址区域 ：   ");
    w.Label2 = TrNoop("core/bench", "数据内容(16进制格式以空格分隔）：   ");
    w.RadioGrpSNCaption = TrNoop("core/bench", " SN地址区域 ");
    w.RadioGrpSNItems = {TrNoop("core/bench", "MainFalsh数据地址区"), TrNoop("core/bench", "Customer数据地址区")};
}

bool ConfigSNFormOkClick(Bench& bench) {
    FillDataWizard& w = bench.img.fillWizard;
    if (w.EditDataSN.empty()) {
        bench.op.infoBox(bench.Tr("core/images", "请输入有效的填充数据!"));
        return false;
    }
    // Read before anything is stored: a text that is no number throws and fills nothing.
    const auto offset = static_cast<uint32_t>(IntegerValue(w.AddrEditSN));
    const std::vector<uint8_t> bytes = FillDataBytes(w.EditDataSN, w.RadioGroupFM);

    if (w.RadioGrpSN == 0) {
        // Bytes outside TargetStartAddress..TargetEndAddress would be neither summed nor
        // programmed: such a fill is refused whole (a negative offset reads as a large one).
        const Images& img = bench.img;
        const uint64_t last = uint64_t{offset} + bytes.size() - 1;
        if (!bytes.empty() && (offset < img.TargetStartAddress || last > img.TargetEndAddress)) {
            bench.op.infoBox(Format(bench.Tr("core/images", "The fill data 0x%.8x..0x%.8x lies outside the main data 0x%.8x..0x%.8x!"),
                                    offset, static_cast<uint32_t>(std::min<uint64_t>(last, 0xFFFFFFFF)),
                                    img.TargetStartAddress, img.TargetEndAddress));
            return false;
        }
        StoreInside(bench.img.MainBuffer, offset, bytes);
        w.FillResult = fillresult::kMainFilled;
    } else {
        const uint16_t size = bench.chip.d.customerBlockSize;
        if (offset >= size) {
            bench.op.infoBox(Format(bench.Tr("core/images", "The fill offset 0x%.8x lies outside the customer block 0x0000..0x%.4x!"),
                                    offset, static_cast<unsigned>(size > 0 ? size - 1 : 0)));
            return false;
        }
        StoreInside(bench.img.CustomerBuffer, offset, bytes);
        w.FillResult = fillresult::kCustomerHandled;
    }
    return true;
}

void Button1ClickAfterDialog(Bench& bench) {
    Images& img = bench.img;
    switch (img.fillWizard.FillResult) {
        case fillresult::kMainFilled:
            ComputeMainChecksums(bench, img.TargetStartAddress, img.TargetEndAddress);
            ShowMainView(bench, img.TargetStartAddress, img.TargetEndAddress);
            break;
        case fillresult::kCustomerHandled:
            ShowCustomerView(bench);
            break;
        default:
            break;
    }
}

}  // namespace quilor
