// Option word text parsing.
#include "core/options/option_text.h"

#include <vector>

#include "core/bench/bench.h"
#include "core/bench/status_log.h"
#include "core/images/views.h"

namespace quilor {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

void ParseOptionText(Bench& bench) {
    const std::string& t = bench.settings.EditOption;
    // The test looks at the second character alone, so "0x1234" starts parsing at its "1" and
    // "1234" at position 0.
    size_t pos = (t.size() > 1 && (t[1] == 'x' || t[1] == 'X')) ? 2 : 0;
    std::vector<uint8_t> bytes;
    for (; pos < t.size() && bytes.size() < 16; pos += 2) {
        const int high = HexDigit(t[pos]) < 0 ? 0 : HexDigit(t[pos]);
        // An odd last digit, or a pair whose second character is no hex digit, gives the first
        // digit alone: "0x12345" becomes 12, 34, 05 and option byte 0 is 05.
        const int low = pos + 1 < t.size() ? HexDigit(t[pos + 1]) : -1;
        bytes.push_back(static_cast<uint8_t>(low < 0 ? high : high * 16 + low));
    }
    auto& customer = bench.img.CustomerBuffer;
    const size_t opt = bench.chip.d.optionOffset;
    // The last pair is option byte 0; bytes 4..7 live at 256..259.
    for (size_t k = 0; k < bytes.size() && k < 8; ++k) {
        const uint8_t value = bytes[bytes.size() - 1 - k];
        const size_t offset = k < 4 ? opt + k : 256 + (k - 4);
        if (offset < customer.size()) customer[offset] = value;
    }
    ShowCustomerView(bench);
    // EditOption is read again here, after ShowCustomerView, so the line shows the text as it
    // stands after that call.
    AddPlainLine(bench, bench.Tr("core/options", "> Option Set is ") + bench.settings.EditOption);
}

// Nothing is parsed per key press; GatherSettings reads this flag later.
void EditOptionChanged(Bench& bench) { bench.chip.OptionEdited = true; }

bool OptionChipCheck(Bench& bench) {
    if (bench.ChipSelected) return true;
    bench.op.infoBox(bench.Tr("core/options", "Please select the Chip first"));
    return false;
}

}  // namespace quilor
