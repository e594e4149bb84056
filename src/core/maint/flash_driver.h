// The flash driver of the ARM-class chips: the file the chip's catalogue record names, loaded when
// the chip is chosen, descrambled and checked, then served whole (download command 0x5F) or by section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bench/flash_driver_state.h"

namespace quilor {

struct Bench;

inline constexpr uint8_t kDriverMask = 0x6B;
/// The longest section a command can carry: the largest command (96-byte short control block and
/// 4096 data bytes) must still fit the packet buffer with its header and checksum.
inline constexpr size_t kMaxDriverSection = 8192 - 8 - 96 - 4096 - 2;

/// The current chip's driver file (its descriptor's flashDriver) in the program folder; "" (after
/// the message box) when the chip names none.
std::string DriverFileName(Bench& bench);

/// Loads the driver of the current chip into bench.driver, with the messages of a failed load.
void LoadFlashDriver(Bench& bench);

/// Copies the section of `state` to `destination` (room for `capacity` bytes) and returns its
/// length; 0 when the state takes no section or no driver is loaded.
size_t DriverSection(const Bench& bench, uint8_t state, uint8_t* destination, size_t capacity);

}  // namespace quilor
