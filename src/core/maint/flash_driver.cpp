// Placeholder bodies; the flash driver loader is being written.
#include "core/maint/flash_driver.h"

#include "core/app/bench.h"

namespace quilor {
std::string DriverFileBaseName(const std::string&) { return {}; }
void LoadFlashDriver(Bench&) {}
size_t DriverSection(const Bench&, uint8_t, uint8_t*, size_t) { return 0; }
}  // namespace quilor
