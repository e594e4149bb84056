// The control lines a running simulator reads (on stdin for the executable), so that a test can
// make a unit hang up, pull and plug back its adapter, report or run a stand-alone job at a moment
// of its choosing, or write out the job a unit stores.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilor::sim {

struct ControlCommand {
    enum class Kind { Hangup, Unplug, Plug, Report, Run, Dump, Quit };
    Kind kind = Kind::Quit;
    int unit = 0;  // 1-based
    uint8_t stage = 0;
    uint8_t result = 0;
    uint16_t progress = 0;
    uint16_t total = 0;
    bool ok = true;  // Run: ok or ng
    std::string path{};  // Dump: where the unit's stored job goes
};

/// Parses one of "hangup U", "unplug U", "plug U", "report U STAGE RESULT PROGRESS TOTAL",
/// "run U ok|ng", "dump U FILE", "quit"
/// (numbers decimal or 0x hexadecimal). Returns nullopt with `error` set for anything else; the
/// unit number is checked against `unitCount`.
std::optional<ControlCommand> ParseControlLine(std::string_view line, int unitCount, std::string& error);

}  // namespace quilor::sim
