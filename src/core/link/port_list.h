// The port list: from the file ConfigQlg.ini in the program folder, or from the operating
// system's USB serial adapters. Channel i uses the i-th item of the list sorted as text.
#pragma once

#include <string>
#include <vector>

namespace quilor {

struct Bench;

/// Empties and refills the port list; sets ChannelCount (at most 10).
void FillPortList(Bench& bench);
/// Reads a port list file into the list; sets ChannelCount.
void ReadPortConfig(Bench& bench, const std::string& path);
/// Adds a port name to the list, keeping it sorted as text (case-insensitive, like the combo box).
void AddPortSorted(std::vector<std::string>& list, const std::string& name);

}  // namespace quilor
