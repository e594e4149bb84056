// Parser of the simulator's control lines.
#include "sim/control.h"

#include <vector>

#include "sim/unit_config.h"

namespace quilor::sim {

namespace {
// Turns one line of text into a ControlCommand and keeps no state between calls. ParseControlLine
// splits the line with Words, settles quit, which has no unit, and then checks the unit number
// once for the remaining verbs. The words are views into the line, so it must outlive them; the
// path of dump is copied into the command.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave start equal to i, and no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}
}  // namespace

std::optional<ControlCommand> ParseControlLine(std::string_view line, int unitCount, std::string& error) {
    const auto words = Words(line);
    auto fail = [&](const std::string& why) {
        error = why + ": \"" + std::string(line) + "\"";
        return std::nullopt;
    };
    if (words.empty()) return fail("empty control line");
    // The default kind is Quit, so a branch must set its own before it returns c.
    ControlCommand c;
    const std::string_view verb = words[0];
    if (verb == "quit") {
        if (words.size() != 1) return fail("quit takes nothing");
        c.kind = ControlCommand::Kind::Quit;
        return c;
    }
    if (words.size() < 2) return fail("missing unit number");
    const auto unit = ParseNumber(words[1]);
    // Checked before the verb is known: with 4 units, an unknown verb followed by 9 is reported as
    // "no such unit".
    if (!unit || *unit < 1 || *unit > static_cast<uint32_t>(unitCount)) return fail("no such unit");
    c.unit = static_cast<int>(*unit);
    struct UnitVerb {
        std::string_view word;
        ControlCommand::Kind kind;
    };
    // Verbs that take nothing but the unit; another of this shape needs only a row here and its
    // Kind.
    static constexpr UnitVerb kUnitVerbs[] = {
        {"hangup", ControlCommand::Kind::Hangup},
        {"unplug", ControlCommand::Kind::Unplug},
        {"plug", ControlCommand::Kind::Plug},
    };
    for (const UnitVerb& v : kUnitVerbs) {
        if (verb != v.word) continue;
        if (words.size() != 2) return fail("usage: " + std::string(v.word) + " U");
        c.kind = v.kind;
        return c;
    }
    if (verb == "run") {
        if (words.size() != 3 || (words[2] != "ok" && words[2] != "ng")) return fail("usage: run U ok|ng");
        c.kind = ControlCommand::Kind::Run;
        c.ok = words[2] == "ok";
        return c;
    }
    if (verb == "dump") {
        // FILE is a single word, so a path with a blank in it makes four words and is refused.
        if (words.size() != 3) return fail("usage: dump U FILE");
        c.kind = ControlCommand::Kind::Dump;
        c.path = std::string(words[2]);
        return c;
    }
    if (verb == "report") {
        if (words.size() != 6) return fail("usage: report U STAGE RESULT PROGRESS TOTAL");
        const auto stage = ParseNumber(words[2]);
        const auto result = ParseNumber(words[3]);
        const auto progress = ParseNumber(words[4]);
        const auto total = ParseNumber(words[5]);
        // The limits are the widths of the fields, so the casts below lose nothing; a stage of 256
        // would otherwise become 0.
        if (!stage || !result || !progress || !total || *stage > 0xFF || *result > 0xFF ||
            *progress > 0xFFFF || *total > 0xFFFF)
            return fail("report values out of range");
        c.kind = ControlCommand::Kind::Report;
        c.stage = static_cast<uint8_t>(*stage);
        c.result = static_cast<uint8_t>(*result);
        c.progress = static_cast<uint16_t>(*progress);
        c.total = static_cast<uint16_t>(*total);
        return c;
    }
    return fail("unknown control command");
}

}  // namespace quilor::sim
