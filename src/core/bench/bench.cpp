// The Bench's construction: every field starts at its start-up value.
#include "core/bench/bench.h"

#include <unistd.h>

#include <new>
#include <utility>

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

Bench::Bench(SerialPorts& p, Operator& o, Clock& c, Random& r) : Bench(p, o, c, r, {}, {}) {}

// The images' other members take their default initializers (g++ would warn of each).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
Bench::Bench(SerialPorts& p, Operator& o, Clock& c, Random& r, std::vector<uint8_t>&& mainImage,
             std::vector<uint8_t>&& readImage)
    : ports(p), op(o), clock(c), random(r),
      img{.MainBuffer = std::move(mainImage), .ReadBuffer = std::move(readImage)} {
    // assign() keeps a buffer's storage when it is large enough.
    img.MainBuffer.assign(kMainImageSize, 0);
    img.ReadBuffer.assign(kMainImageSize, 0);
    ct.Watchdog.fill(500);
    ct.ChannelState.fill(state::StateNone);
    chip.d = StartupChip();
    chip.catalogue = chip.d;
    chip.RomSizeKiB = static_cast<uint16_t>(chip.d.romSize / 1024);
}
#pragma GCC diagnostic pop

void ResetBench(Bench& bench) noexcept {
    // Made again in its own storage, so every field takes its start-up value by the same
    // constructor; only the two image buffers are handed over, to be zeroed in place.
    SerialPorts& ports = bench.ports;
    Operator& op = bench.op;
    Clock& clock = bench.clock;
    Random& random = bench.random;
    std::vector<uint8_t> mainImage = std::move(bench.img.MainBuffer);
    std::vector<uint8_t> readImage = std::move(bench.img.ReadBuffer);
    bench.~Bench();
    ::new (static_cast<void*>(&bench)) Bench(ports, op, clock, random, std::move(mainImage), std::move(readImage));
}

// A session log still open (no closing: a test, an aborted start) is closed and left as it is.
Bench::~Bench() {
    if (sessionLog.fd >= 0) ::close(sessionLog.fd);
}

const char* Bench::Tr(const char* context, const char* source) const {
    if (source == nullptr || *source == '\0') return source;
    if (notedTexts != nullptr) notedTexts->emplace_back(context, source);
    if (texts == nullptr) return source;
    const char* text = texts->find(context, source);
    return text != nullptr ? text : source;
}

std::string Bench::Tr(const char* context, const std::string& source) const {
    return Tr(context, source.c_str());
}

}  // namespace quilor
