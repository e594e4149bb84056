// Finding and loading the window module (the program's side).
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/window_module.h"

namespace quilor {

namespace {

// Finds the window's shared library, loads it and hands the whole run to its C entry, whose exit
// status becomes the program's. The folder of the running program is tried first, then the
// installed library folder relative to it. The first file that exists decides: when it does not
// load or lacks the entry, the search ends there, and the reason goes to standard error with
// status 1.
std::filesystem::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // argv[0] may be a bare name found through PATH, so it serves only when the /proc link cannot
    // be read.
    if (ec) program = std::filesystem::absolute(argv0, ec);
    return program.parent_path();
}

}  // namespace

int RunWindowModule(int argc, char** argv, const ProgramOptions& options) {
    const std::filesystem::path folder = ProgramFolder(argv[0]);
    const std::vector<std::filesystem::path> places{
        folder / kWindowModuleFile,
        (folder / QUILOR_WINDOW_MODULE_DIR / kWindowModuleFile).lexically_normal()};
    std::string why = "not found (" + places[0].string() + ", " + places[1].string() + ")";
    for (const std::filesystem::path& path : places) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // Never closed: Qt keeps pointers into the module until the process ends.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            why = dlerror();
            break;
        }
        const auto entry = reinterpret_cast<WindowEntry>(dlsym(module, kWindowEntryName));
        if (entry == nullptr) {
            why = path.string() + " has no entry " + kWindowEntryName;
            break;
        }
        return entry(argc, argv, &options);
    }
    std::cerr << "quilor200: the window cannot be opened, its module " << kWindowModuleFile
              << " cannot be loaded: " << why << "\n(--headless runs on the console without it)\n";
    return 1;
}

}  // namespace quilor
