// The flash driver as the Bench keeps it: the descrambled image, its length and whether it is
// loaded. Choosing, loading and serving it: core/maint/flash_driver.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quilor {

inline constexpr size_t kFlashDriverImageSize = 16384;

struct FlashDriverState {
    std::array<uint8_t, kFlashDriverImageSize> FlashDriver{};
    uint16_t DriverLength = 0;
    bool DriverLoaded = false;
};

}  // namespace quilor
