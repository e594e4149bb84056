// Result records: every channel result (each command's end, its failure or time-out, and the
// reports of units working alone) becomes one ResultRecord handed to the Bench's Recorder.
#pragma once

#include <cstdint>
#include <string>

#include "core/bench/interfaces.h"

namespace quilor {

struct Bench;

/// A command starts on channel `ch`: its name, start time and, for a command that writes a chip
/// while the serial-number feature is on, the chip's serial number. Nothing when one already runs.
void BeginChannelRecord(Bench& bench, int ch, const std::string& operation);
/// The operation name of a channel state ("program", "verify", ...).
std::string OperationOfState(uint8_t channelState);
/// The command running on channel `ch` has ended: its record goes to the recorder (once).
void EndChannelRecord(Bench& bench, int ch, int code, const std::string& text, bool ok);
/// A unit working alone reported a stage: its first stage starts the run's duration.
void NoteStandAloneStage(Bench& bench, int ch, uint8_t stage);
/// A unit working alone reported a chip's end (result 6 is OK).
void RecordStandAloneResult(Bench& bench, int ch, uint8_t result, const std::string& text);
/// A download has left the current job on the unit of channel `ch`: its reports name that job.
void NoteDownloadedJob(Bench& bench, int ch);
/// The next serial number: the start value plus the increment for every chip given one before,
/// counted again from the start whenever the start value or the increment change.
uint32_t NextSerialNumber(Bench& bench);

}  // namespace quilor
