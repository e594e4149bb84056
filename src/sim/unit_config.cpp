// Parsers of the fault and stand-alone specs of the simulator's command line.
#include "sim/unit_config.h"

#include "sim/firmware.h"
#include "sim/wire.h"

namespace quilor::sim {

namespace {

// Gives 0 to 15 for a hexadecimal digit of either case. Any other character gives -1, so callers
// must test the sign before they widen the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits "U:REST" and checks U against the unit count.
bool SplitUnit(std::string_view option, const std::vector<UnitConfig>& units, size_t& index,
               std::string_view& rest, std::string& error) {
    // Only the first colon splits, so REST may hold colons of its own, as in "1:result=5:2".
    // `index` and `rest` are set on success alone; `rest` is a view into the caller's text and
    // must not outlive it.
    const size_t colon = option.find(':');
    if (colon == std::string_view::npos) {
        error = "expected U:... in \"" + std::string(option) + "\"";
        return false;
    }
    const auto unit = ParseNumber(option.substr(0, colon));
    // Units count from 1 on the command line. Refusing 0 here also keeps the subtraction below
    // from wrapping around.
    if (!unit || *unit < 1 || *unit > units.size()) {
        error = "no unit \"" + std::string(option.substr(0, colon)) + "\" (units are 1.." +
                std::to_string(units.size()) + ")";
        return false;
    }
    index = *unit - 1;
    rest = option.substr(colon + 1);
    return true;
}

// Takes the same decimal and 0x forms as ParseNumber but refuses values above 255 instead of
// cutting them down: "0xFF" gives 255, "256" gives nothing.
std::optional<uint8_t> ParseByte(std::string_view text) {
    const auto value = ParseNumber(text);
    if (!value || *value > 0xFF) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

}  // namespace

std::optional<uint32_t> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    // A bare "0x" is too short for this branch and fails in the decimal loop at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        // Eight hexadecimal digits fill 32 bits exactly, so this length limit replaces a range
        // check. Leading zeros count towards it: "0x000000001" is refused.
        if (text.size() > 8) return std::nullopt;
        for (char c : text) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<uint64_t>(d);
        }
        return static_cast<uint32_t>(value);
    }
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is:
        // 4294967295 passes, 4294967296 stops here.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool IsUsableUnitName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    for (char c : name) {
        // Where plain char is signed, bytes from 0x80 up would be negative; the cast makes the
        // range test treat them as large values.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) return false;
    }
    return true;
}

// Each branch checks its argument before it writes, so a refused option leaves the unit as it was.
// Options act on what earlier ones left: a "name" after a "firmware" replaces the name that
// carried the version.
bool ApplyFaultOption(std::string_view option, std::vector<UnitConfig>& units, std::string& error) {
    size_t index = 0;
    std::string_view rest;
    if (!SplitUnit(option, units, index, rest, error)) return false;
    UnitConfig& unit = units[index];
    UnitFaults& faults = unit.faults;
    // Only the first '=' separates kind from argument, so "name=A=B" sets the name "A=B".
    const size_t eq = rest.find('=');
    const std::string_view kind = rest.substr(0, eq);
    const std::string_view arg = eq == std::string_view::npos ? std::string_view{} : rest.substr(eq + 1);
    // Tells "silent" from "silent=": both have an empty argument, but flag faults refuse the
    // second.
    const bool hasArg = eq != std::string_view::npos;
    // Returns false so that a branch can set the message and leave in one statement.
    auto bad = [&](const char* what) {
        error = std::string(what) + " in fault \"" + std::string(option) + "\"";
        return false;
    };
    auto noArg = [&](bool& flag) {
        if (hasArg) return bad("no argument expected");
        flag = true;
        return true;
    };

    if (kind == "silent") return noArg(faults.silent);
    if (kind == "bad-checksum") return noArg(faults.badChecksum);
    if (kind == "protected") return noArg(faults.protectedChip);
    if (kind == "written") return noArg(faults.writtenChip);
    if (kind == "name") {
        if (!IsUsableUnitName(arg)) return bad("the name must be 1..255 printable characters");
        unit.name = std::string(arg);
        return true;
    }
    if (kind == "firmware") {
        // Older (or newer) firmware: the version word of the unit's name.
        if (arg.empty() || arg[0] != 'V' || arg.size() > 8 || arg.find_first_of(" ,") != std::string_view::npos)
            return bad("expected a version word such as V1.00");
        const std::string named = WithFirmwareVersion(unit.name, std::string(arg));
        if (!IsUsableUnitName(named)) return bad("the name with this version is too long");
        unit.name = named;
        return true;
    }
    if (kind == "upgrade-only") {
        if (hasArg) return bad("no argument expected");
        unit.name = kUpgradeOnlyName;
        return true;
    }
    if (kind == "firmware-silent" || kind == "firmware-fail") {
        // With no argument the text is empty and ParseNumber gives nothing, so a missing count is
        // refused like a malformed one.
        const auto n = ParseNumber(arg);
        if (!n || *n < 1) return bad("expected a block count of at least 1");
        (kind == "firmware-silent" ? faults.firmwareSilent : faults.firmwareFail) = *n;
        return true;
    }
    if (kind == "hangup-after" || kind == "silent-after") {
        const auto n = ParseNumber(arg);
        if (!n || *n < 1) return bad("expected a count of at least 1");
        (kind == "hangup-after" ? faults.hangupAfter : faults.silentAfter) = *n;
        return true;
    }
    if (kind == "flip-verify") {
        const auto n = ParseNumber(arg);
        // Zero is accepted here, unlike in the counts above, because it is a valid address.
        if (!n) return bad("expected a chip address");
        faults.flipVerify = *n;
        return true;
    }
    if (kind == "result") {
        const size_t colon = arg.find(':');
        if (colon == std::string_view::npos) return bad("expected result=CMD:CODE");
        const auto command = ParseByte(arg.substr(0, colon));
        const auto code = ParseByte(arg.substr(colon + 1));
        if (!command || !code) return bad("expected two byte values in result=CMD:CODE");
        // Forced results add up over repeated options, while the other faults with a value keep
        // the last one given.
        faults.results.push_back({*command, *code});
        return true;
    }
    return bad("unknown fault kind");
}

bool ApplyStandaloneOption(std::string_view option, std::vector<UnitConfig>& units, std::string& error) {
    size_t index = 0;
    std::string_view rest;
    if (!SplitUnit(option, units, index, rest, error)) return false;
    bool backToBack = false;
    // The suffix has to go before the colon search, or "10:fast" would take "fast" for the NG
    // count. For "2:10:3:fast", unit 2 gets 10 cycles, 3 of them failing, back to back.
    if (rest.size() > 5 && rest.substr(rest.size() - 5) == ":fast") {
        backToBack = true;
        rest.remove_suffix(5);
    }
    const size_t colon = rest.find(':');
    const auto count = ParseNumber(rest.substr(0, colon));
    // Starts at zero for a spec without NG. An NG that is present but unreadable, as in "10:",
    // empties it and the spec is refused.
    std::optional<uint32_t> failing = uint32_t{0};
    if (colon != std::string_view::npos) failing = ParseNumber(rest.substr(colon + 1));
    if (!count || !failing || *failing > *count) {
        error = "expected U:COUNT[:NG][:fast] with NG <= COUNT in \"" + std::string(option) + "\"";
        return false;
    }
    units[index].standalone = {*count, *failing, backToBack};
    return true;
}

bool ApplyProgrammerOption(std::string_view option, bool description, std::vector<UnitConfig>& units,
                           std::string& error) {
    size_t index = 0;
    std::string_view text;
    if (!SplitUnit(option, units, index, text, error)) return false;
    const size_t limit = description ? kProgrammerDescriptionSize : kProgrammerNameSize;
    // Empty text is let through to clear the field, although IsUsableUnitName refuses it.
    if (text.size() > limit || (!text.empty() && !IsUsableUnitName(text))) {
        error = std::string(description ? "a description" : "a programmer name") + " is at most " +
                std::to_string(limit) + " printable ASCII characters: \"" + std::string(option) + "\"";
        return false;
    }
    (description ? units[index].programmerDescription : units[index].programmerName) = std::string(text);
    return true;
}

}  // namespace quilor::sim
