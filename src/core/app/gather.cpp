// Placeholder bodies; the settings gathering is being written.
#include "core/app/gather.h"

#include "core/app/bench.h"

namespace quilor {
void GatherSettings(Bench&) {}
void PackControlBlock(Bench&, uint8_t*) {}
}  // namespace quilor
