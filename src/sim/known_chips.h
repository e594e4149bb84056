// The chips a simulated unit recognises, and the check a unit makes of every control block it is
// sent: the chip values must be those of one chip it knows, of the block's family. A real unit
// programs by these values; a block that matches no chip is refused, never programmed as sent.
#pragma once

#include <cstdint>
#include <string>

namespace quilor::sim {

/// What a unit reads of a control block: the 96 bytes a chip command carries (the block's first
/// 80 bytes, then its 16-byte secure-code area) or the whole 128-byte block of a stored job.
enum class ControlBlockForm { Short, Whole };

/// Empty when the block's chip values are those of a chip the unit knows; otherwise why not, naming
/// the nearest chip of the block's family and the values that differ.
std::string UnknownChipReason(const uint8_t* block, ControlBlockForm form);

}  // namespace quilor::sim
