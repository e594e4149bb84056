// Look-up of the read-only program files.
#include "core/bench/program_files.h"

#include <filesystem>

#include "core/bench/bench.h"

namespace quilor {

// Picks the first folder that holds a regular file of that name. Folder and name are joined as
// plain text; a lookup error counts as not found, without throwing.
std::string FindProgramFile(const Bench& bench, const std::string& name) {
    std::error_code ec;
    const std::string own = bench.AppDir + name;
    if (std::filesystem::is_regular_file(own, ec)) return own;
    if (!bench.DataDir.empty()) {
        const std::string installed = bench.DataDir + name;
        if (std::filesystem::is_regular_file(installed, ec)) return installed;
    }
    return own;
}

}  // namespace quilor
