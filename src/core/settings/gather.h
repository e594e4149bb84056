// Gathering the operator's settings into the control block, packing the block, the small
// handlers that keep the settings controls consistent with each other, and the customer block
// as the gathered settings leave it.
#pragma once

#include <cstdint>

namespace quilor {

struct Bench;

/// Reads OperatorSettings into the control-block fields, WriteEep and the customer fields of the
/// customer image. Throws CoreError (naming the text) when a number field holds no number; the
/// fields written before that step keep their new values.
void GatherSettings(Bench& bench);
/// Writes the 128-byte control block to `destination`, drawing its random bytes anew.
void PackControlBlock(Bench& bench, uint8_t* destination);

void CheckBoxSNClick(Bench& bench);
/// Rewrites SNEdit in decimal or as "0x%.8x" by ChkBoxSNDP; throws CoreError for a non-number.
void ChkBoxSNDPClick(Bench& bench);
void ChkBoxAutoDetClick(Bench& bench);
void RadioGpVoltClick(Bench& bench);
void ComBoxPIFChange(Bench& bench);
/// "Show Customer Information": gathers the settings and lists the customer block in the memo.
void ShowCustomerInformation1Click(Bench& bench);

}  // namespace quilor
