// Where the files the program only reads beside itself (flash drivers, the firmware file) are
// found: the program folder first, then the installed data folder.
#pragma once

#include <string>

namespace quilor {

struct Bench;

/// The path of `name` in AppDir when it exists there, else in DataDir when it exists there; else
/// the path in AppDir (which names the folder the operator should put it in).
std::string FindProgramFile(const Bench& bench, const std::string& name);

}  // namespace quilor
