// The windowed front end: the application object, the main window, the start-up and what the
// command line asks for (chip, settings, file, a command to run, a picture of the window).
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "platform/command_line.h"

namespace quilor {

class TQL200SHxForm;

/// Called once the window has started up (its program folder, the search, the records and the
/// command line's job), before the command line's command runs: what it returns lives as long as
/// the window; null with `exitCode` set ends the program (the service that cannot serve).
using WindowStarted = std::function<std::unique_ptr<QObject>(TQL200SHxForm& window, int& exitCode)>;

/// Runs the window until it is closed; returns the exit status.
int RunWindow(int argc, char** argv, const ProgramOptions& options, const WindowStarted& started = {});

/// Makes the application font one that holds the Chinese texts (WenQuanYi Micro Hei when the
/// font database has it, else a CJK fallback family is appended).
void ApplyApplicationFont();

}  // namespace quilor
