// The window module's entry (built into quilor200-window.so, not into the program).
#include "app/window_module.h"

#include "gui/gui_main.h"

extern "C" int quilor_run_window(int argc, char** argv, const quilor::ProgramOptions* options) {
    return quilor::RunWindow(argc, argv, *options);
}
