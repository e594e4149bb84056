// How one simulated unit is set up: its name, wire pacing, the faults it is told to show and the
// stand-alone cycles it runs by itself; with the parsers of the command-line specs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/wire.h"

namespace quilor::sim {

/// Misbehaviour a unit can be told to show. Every fault is off by default.
struct UnitFaults {
    bool silent = false;                  // never answers anything
    bool badChecksum = false;             // corrupts the checksum of every reply
    std::optional<uint32_t> hangupAfter;  // closes its side when this many packets have arrived
    std::optional<uint32_t> silentAfter;  // stops answering after this many series blocks
    struct ForcedResult {
        uint8_t command = 0;
        uint8_t code = 0;
    };
    std::vector<ForcedResult> results;   // answers `code` to every `command`
    std::optional<uint32_t> flipVerify;  // main-flash address whose read-back byte is inverted
    bool protectedChip = false;          // the chip starts protected
    bool writtenChip = false;            // the chip starts written (not blank)
    std::optional<uint32_t> firmwareSilent;  // does not answer this firmware block (1 = the first), once
    std::optional<uint32_t> firmwareFail;    // answers this firmware block with a flash error
};

/// Stand-alone completion cycles a unit runs by itself once it has been identified.
struct StandaloneCycles {
    uint32_t count = 0;
    uint32_t failing = 0;
    /// Fast-forward of a shift: each cycle's reports follow one another, and the next cycle the
    /// last, as fast as the link carries them (no time between stages or cycles).
    bool backToBack = false;
};

struct UnitConfig {
    int number = 1;  // 1-based, as printed and as used in control lines
    std::string name = kDefaultUnitName;  // answered to the identify probe
    // The programmer name and description the unit keeps (written by the name-write packet).
    std::string programmerName;
    std::string programmerDescription;
    bool pace = false;  // emulate the wire time of 1,000,000 baud 8N2
    /// Receive latency of the unit's USB serial adapter: what the unit sends reaches the program
    /// this long after its last byte left the wire (an FTDI adapter's latency timer, 16 ms by default).
    SimTime latencyUs = 0;
    UnitFaults faults;
    StandaloneCycles standalone;
    /// The image of the firmware file the program upgrades units with (its payload as the tool
    /// wrote it), asked for when an upgrade begins; the unit compares what it received with it.
    /// Unset, or nothing returned (no file, or one the tool cannot read back): no comparison.
    std::function<std::optional<std::vector<uint8_t>>()> firmwareFileImage;
};

/// Reads a number in decimal or, after "0x", in hexadecimal; the whole text must be the number.
std::optional<uint32_t> ParseNumber(std::string_view text);

/// A unit name is usable when it is 1..255 characters of 0x20..0x7E.
bool IsUsableUnitName(std::string_view name);

/// Applies "U:KIND[=ARG]" to units[U-1]. Returns false with `error` set for a bad option.
bool ApplyFaultOption(std::string_view option, std::vector<UnitConfig>& units, std::string& error);

/// Applies "U:TEXT" to the programmer name (`description` false) or description of units[U-1]:
/// at most 16 or 48 printable ASCII characters. Returns false with `error` set otherwise.
bool ApplyProgrammerOption(std::string_view option, bool description, std::vector<UnitConfig>& units,
                           std::string& error);

/// Applies "U:COUNT[:NG][:fast]" to units[U-1] (fast: back to back). Returns false with `error` set for a bad option.
bool ApplyStandaloneOption(std::string_view option, std::vector<UnitConfig>& units, std::string& error);

}  // namespace quilor::sim
