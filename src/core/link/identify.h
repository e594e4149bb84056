// Device search and identification: open the listed ports, send every unit the identify probe and
// check each reply's unit name and firmware version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

inline constexpr const char* kFamilyName = "Quilor200SH";
inline constexpr const char* kUpgradeOnlyName = "Quilor200XXX-XX";

/// "查找并连接设备": closes every port, resets the channels, rebuilds the port list and searches.
/// A command still running is cut off: each of its channels ends as a failed result of its run
/// (memo line, result record kResultCutOff) before the bars are reset.
void BitBtnFindDevClick(Bench& bench);
/// The same search, run by the program after firmware upgrades: units it finds with older
/// firmware are not upgraded again by themselves.
void ResearchDevices(Bench& bench);
/// Opens the listed ports and schedules the identify probes (sent by the 10 ms tick). A port that
/// cannot be opened (or refuses the link settings) is reported on its channel's memo line and in
/// one error box after the loop; its channel stays not connected and the others are searched.
void SearchDevices(Bench& bench);
/// Sends the ten bytes of the identify probe on channel `ch`.
void SendIdentifyProbe(Bench& bench, int ch);
/// Sends the probes that SearchDevices scheduled; called on every 10 ms tick.
void RunProbeSchedule(Bench& bench);
/// Counts down the wait of the last search (SearchGiveUpTicks) on every 10 ms tick; when it ends,
/// MarkChannelsWithoutUnit.
void RunSearchGiveUp(Bench& bench);
/// Ends the wait for the units: every configured channel without a unit gets a red, full gauge,
/// and the line "No unit answered on port PORT!" when nothing at all came back on its port (a
/// unit of another name and a port that could not be opened have their lines already). Once a
/// search: later calls until the next search do nothing.
void MarkChannelsWithoutUnit(Bench& bench);
/// Handles a frame received on a channel that is not connected.
void HandleIdentifyReply(Bench& bench, size_t frameLength, int ch);

/// Result of a name check: 0 match, 3 match with older firmware, 15 not an identify reply,
/// 31 another name. `received` gets the unit's name text on a match.
int CheckUnitName(const uint8_t* body, size_t n, const std::string& expected, size_t offset,
                  const std::string& minimumVersion, std::string& received);
/// Steps 1 to 4 of CheckUnitName: 0, 15 or 31. (The version word of a unit name:
/// VersionOfUnitName in core/bench/text.h.)
int MatchUnitName(const uint8_t* body, size_t n, const std::string& expected, size_t offset, std::string& received);

}  // namespace quilor
