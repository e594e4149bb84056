// The Bench's construction: every field starts at its start-up value.
#include "core/bench/bench.h"

namespace quilor {

namespace {
ChipDescriptor StartupChip() {
    ChipDescriptor d;
    d.romSize = 8192;
    d.eepSize = 512;
    d.customerBlockSize = 256;
    d.defaultTck = 10;
    d.powerOnDelay = 500;
    d.blankIsZero = true;
    return d;
}
}  // namespace

Bench::Bench(SerialPorts& p, Operator& o, Clock& c, Random& r) : ports(p), op(o), clock(c), random(r) {
    ct.Watchdog.fill(500);
    ct.ChannelState.fill(state::StateNone);
    chip.d = StartupChip();
    chip.catalogue = chip.d;
    chip.RomSizeKiB = static_cast<uint16_t>(chip.d.romSize / 1024);
}

const char* Bench::Tr(const char* context, const char* source) const {
    if (texts == nullptr || source == nullptr || *source == '\0') return source;
    const char* text = texts->find(context, source);
    return text != nullptr ? text : source;
}

std::string Bench::Tr(const char* context, const std::string& source) const {
    return Tr(context, source.c_str());
}

}  // namespace quilor
