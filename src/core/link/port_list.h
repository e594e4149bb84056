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
/// The order of the port list: text order, case-insensitive.
bool PortNameLess(const std::string& a, const std::string& b);

/// The port list file naming `ports` (device paths, kept as written) as DEV1, DEV2, ... in the
/// order given, with a comment line `comment` before "[Connection]".
std::string PortListFileText(const std::vector<std::string>& ports, const std::string& comment);
/// Writes `text` to `path` through a temporary file beside it renamed over it, so that the
/// earlier file stays whole until the new one is. False with `error` set on failure.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace quilor
