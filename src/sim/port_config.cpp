// Writer of the port list file for the simulated units.
#include "sim/port_config.h"

#include <filesystem>
#include <fstream>

namespace quilor::sim {

bool WritePortConfig(const std::string& dir, const std::vector<std::string>& paths, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = std::filesystem::path(dir) / kPortConfigFileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    // A first line of its own: the section line is then found whether or not the reader
    // examines the very first line of the file.
    out << "; Quilor200SH unit simulator\n";
    out << "[Connection]\n";
    out << "TOTDEV=" << paths.size() << "\n";
    for (size_t i = 0; i < paths.size(); ++i) out << "DEV" << (i + 1) << "=" << paths[i] << "\n";
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace quilor::sim
