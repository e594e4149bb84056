// Gathering the operator's settings into the control block, and packing the block.
#pragma once

#include <cstdint>

namespace quilor {

struct Bench;

/// Reads OperatorSettings into the control-block fields, WriteEep and the customer fields of the
/// customer image. Throws CoreError (naming the text) when a number field holds no number.
void GatherSettings(Bench& bench);
/// Writes the 128-byte control block to `destination`, drawing its random bytes anew.
void PackControlBlock(Bench& bench, uint8_t* destination);

}  // namespace quilor
