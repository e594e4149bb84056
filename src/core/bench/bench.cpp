// The Bench's construction: every field starts at its start-up value.
#include "core/bench/bench.h"

#include <unistd.h>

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

// A session log still open (no closing: a test, an aborted start) is closed and left as it is.
Bench::~Bench() {
    if (sessionLog.fd >= 0) ::close(sessionLog.fd);
}

}  // namespace quilor
