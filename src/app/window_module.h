// The window as a module of its own: the program loads it only when it opens its window, so a
// console run (--headless, --version, --write-port-list, ...) loads none of the window's libraries
// (Qt Widgets and Gui, X11, the fonts). The module holds the window, its dialogs and the platform
// and core beneath them; the program and the module meet at one C function.
#pragma once

#include "platform/command_line.h"

namespace quilor {

/// The module's file: beside the program (a build or an unpacked folder), else in the installed
/// library folder QUILOR_WINDOW_MODULE_DIR (relative to the program's folder).
inline constexpr const char* kWindowModuleFile = "quilor200-window.so";
/// The module's entry: runs the window until it is closed; returns the exit status.
inline constexpr const char* kWindowEntryName = "quilor_run_window";
using WindowEntry = int (*)(int argc, char** argv, const ProgramOptions* options);

/// Loads the window module and runs the window; when the module cannot be loaded, says why on
/// standard error and returns 1.
int RunWindowModule(int argc, char** argv, const ProgramOptions& options);

}  // namespace quilor

extern "C" int quilor_run_window(int argc, char** argv, const quilor::ProgramOptions* options);
