// The windowed front end: the application object, the main window, the start-up and what the
// command line asks for (chip, settings, file, a command to run, a picture of the window).
#pragma once

#include "platform/command_line.h"

namespace quilor {

/// Runs the window until it is closed; returns the exit status.
int RunWindow(int argc, char** argv, const ProgramOptions& options);

/// Makes the application font one that holds the Chinese texts (WenQuanYi Micro Hei when the
/// font database has it, else a CJK fallback family is appended).
void ApplyApplicationFont();

}  // namespace quilor
