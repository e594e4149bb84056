// The port list file the program reads from its folder, written for the simulated units.
#pragma once

#include <string>
#include <vector>

namespace quilor::sim {

inline constexpr char kPortConfigFileName[] = "ConfigQlg.ini";

/// Writes DIR/ConfigQlg.ini naming the device paths in order (DEV1 = the first). Returns false
/// with `error` set when the file cannot be written.
bool WritePortConfig(const std::string& dir, const std::vector<std::string>& paths, std::string& error);

}  // namespace quilor::sim
