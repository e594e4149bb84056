// The log configuration dialog's logic and its file GenLogX.cfg, which the program also reads
// back at start-up so that the operator's choice lasts.
#pragma once

#include <string>

namespace quilor {

struct Bench;

void CheckBoxLogClick(Bench& bench, bool checked);
void RadioGrpCreatClick(Bench& bench, int item);
/// A file chosen with the browse button goes into the name field.
void SpeedButtonOPChosen(Bench& bench, const std::string& fileName);
/// OK: returns true when the dialog may close; refuses an operator-given log without a name.
bool LogCfgOKClick(Bench& bench);
/// The dialog closes: writes GenLogX.cfg in the program folder.
void LogCfgFormClose(Bench& bench);
/// Reads GenLogX.cfg back (start-up); a missing or unreadable file leaves the defaults.
void ReadLogConfig(Bench& bench);

}  // namespace quilor
