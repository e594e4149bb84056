// quilor200-sim: a bench of simulated programmer units on pseudo-terminals, for the end-to-end
// tests and the demo bench.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "firmware_file.h"
#include "sim/port_config.h"
#include "sim/simulator.h"
#include "sim/unit_config.h"

namespace {

using namespace quilor::sim;

// Turns the command line into one UnitConfig per unit, opens a Simulator over them and runs its
// loop on the main thread, with stdin as the control channel. Texts that name a unit are collected
// first and applied once the units exist, so they may stand before --units. The order after that
// matters: sink and link folder are set before Open, the port list is written from the paths Open
// fills in, and the paths are printed when setup is complete. gSimulator is how the signal handler
// reaches the running simulator. The exit status is 2 for a bad option or failed setup, 1 after a
// finding, otherwise 0.
Simulator* gSimulator = nullptr;

// Asks the loop to end instead of ending the process here, so that main still returns normally and
// the Simulator destructor removes the links. The null test covers a signal that arrives after Run
// has returned and the pointer was cleared.
void OnSignal(int) {
    if (gSimulator != nullptr) gSimulator->RequestStop();
}

void Usage(FILE* out) {
    std::fputs(
        "Usage: quilor200-sim --units N [--dir DIR [--no-firmware]] [--pace] [--latency MS] [--identify-name TEXT] "
        "[--name U:NAME]... [--description U:TEXT]... [--fault U:KIND[=ARG]]... "
        "[--standalone U:COUNT[:NG][:fast]]...\n"
        "Simulated Quilor200SH programmer units on pseudo-terminals.\n"
        "\n"
        "Options:\n"
        "  --units N          number of units, 1..10, each on its own pseudo-terminal\n"
        "  --dir DIR          link DIR/ports/unit01.. to the units' terminals and write\n"
        "                     DIR/ConfigQlg.ini naming the links by their whole path; also\n"
        "                     DIR/QLorSHX.FWR, the units' firmware file at the version they\n"
        "                     announce, unless the folder has one; an upgraded unit compares\n"
        "                     what it received with that file's image (a difference is a finding)\n"
        "  --no-firmware      with --dir, leave the firmware file out\n"
        "  --pace             emulate the wire time of 1,000,000 baud 8N2 (11 us per byte)\n"
        "  --latency MS       receive latency of the units' USB serial adapters, 0..255 ms, added\n"
        "                     to everything a unit sends (an FTDI adapter's latency timer)\n"
        "  --identify-name TEXT  the name every unit answers the identify probe with\n"
        "  --name U:NAME      unit U starts with this programmer name (at most 16 characters)\n"
        "  --description U:TEXT  unit U starts with this programmer description (at most 48)\n"
        "  --fault U:KIND[=ARG]  silent | name=TEXT | bad-checksum | hangup-after=N (packets) |\n"
        "                     result=CMD:CODE | flip-verify=ADDRESS | silent-after=N (series blocks) |\n"
        "                     protected | written | firmware=VERSION (announces that version) |\n"
        "                     upgrade-only (its loader waits for firmware) | firmware-silent=N (does\n"
        "                     not answer the N-th firmware block, once) | firmware-fail=N (flash error\n"
        "                     to the N-th firmware block)\n"
        "  --standalone U:COUNT[:NG][:fast]  once identified, unit U runs COUNT stand-alone cycles, NG\n"
        "                     failing; fast: back to back, as fast as the link carries the reports\n"
        "                     (with --pace the wire's speed, else as fast as the program reads them)\n"
        "  -h, --help         show this help and end\n"
        "\n"
        "Control lines on stdin: hangup U | unplug U (pull the adapter: terminal and link go) |\n"
        "plug U (a new terminal behind the same link) | report U STAGE RESULT PROGRESS TOTAL |\n"
        "run U ok|ng | dump U FILE (the job unit U stores) | quit\n",
        out);
}

// The version word of a unit name ("V1.20" in "Quilor200SH V1.20, Sim"): the word after a blank
// that starts with "V", up to a blank or comma; empty when there is none.
std::string VersionWord(const std::string& name) {
    const size_t at = name.find(" V");
    if (at == std::string::npos) return {};
    const size_t end = name.find_first_of(" ,", at + 1);
    // at is the blank, so the word starts at at + 1 and its length is end - at - 1. In
    // "Quilor200SH V1.20, Sim" the blank is at 11 and the comma at 17, which gives 5 characters
    // from 12: "V1.20". Without a blank or comma after it, the word runs to the end of the name.
    return name.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// Returns the exit status, so that a caller can write "return Fail(...)". The 2 keeps a failed
// start apart from the 1 that stands for findings.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quilor200-sim: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    std::string dir;
    bool pace = false;
    bool firmware = true;
    uint32_t latencyMs = 0;
    std::string name = kDefaultUnitName;
    std::vector<std::string> faultOptions;
    std::vector<std::string> standaloneOptions;
    // --name and --description share one list, which keeps their command-line order; the flag
    // tells ApplyProgrammerOption which of the two it is given.
    struct ProgrammerOption {
        bool description;
        std::string text;
    };
    std::vector<ProgrammerOption> programmerOptions;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. The value is taken as it stands, even with leading dashes: "--dir --pace" names
        // a folder "--pace". False means the command line ended.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--pace") {
            pace = true;
        } else if (arg == "--no-firmware") {
            firmware = false;
        } else if (arg == "--latency") {
            if (!value(text)) return Fail("--latency needs a number of milliseconds");
            const auto ms = ParseNumber(text);
            if (!ms || *ms > 255) return Fail("--latency must be 0..255 ms");
            latencyMs = *ms;
        } else if (arg == "--units") {
            if (!value(text)) return Fail("--units needs a number");
            const auto n = ParseNumber(text);
            // Refusing 0 here leaves count == 0 free to mean, after the loop, that --units was not
            // given.
            if (!n || *n < 1 || *n > static_cast<uint32_t>(kMaxUnits)) return Fail("--units must be 1..10");
            count = static_cast<int>(*n);
        } else if (arg == "--dir") {
            if (!value(dir)) return Fail("--dir needs a folder");
        } else if (arg == "--identify-name") {
            if (!value(name)) return Fail("--identify-name needs a text");
            if (!IsUsableUnitName(name)) return Fail("--identify-name must be 1..255 printable ASCII characters");
        } else if (arg == "--name" || arg == "--description") {
            if (!value(text)) return Fail(std::string(arg) + " needs U:TEXT");
            // The text is stored unparsed: the unit number in it can be checked only once the
            // number of units is known.
            programmerOptions.push_back({arg == "--description", text});
        } else if (arg == "--fault") {
            if (!value(text)) return Fail("--fault needs U:KIND[=ARG]");
            faultOptions.push_back(text);
        } else if (arg == "--standalone") {
            if (!value(text)) return Fail("--standalone needs U:COUNT[:NG][:fast]");
            standaloneOptions.push_back(text);
        } else {
            Usage(stderr);
            return Fail("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    if (count == 0) {
        Usage(stderr);
        return Fail("--units is required");
    }

    std::vector<UnitConfig> units(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Unit numbers start at 1 and vector indexes at 0: --units 3 gives numbers 1, 2 and 3 at
        // indexes 0, 1 and 2.
        units[static_cast<size_t>(i)].number = i + 1;
        units[static_cast<size_t>(i)].name = name;
        units[static_cast<size_t>(i)].pace = pace;
        // Milliseconds to the microseconds of SimTime: --latency 16 becomes 16000.
        units[static_cast<size_t>(i)].latencyUs = static_cast<SimTime>(latencyMs) * 1000;
    }
    std::string error;
    // The per-unit options work on top of the common values set above, and must be applied before
    // the vector is moved into the simulator.
    for (const std::string& option : faultOptions)
        if (!ApplyFaultOption(option, units, error)) return Fail(error);
    for (const std::string& option : standaloneOptions)
        if (!ApplyStandaloneOption(option, units, error)) return Fail(error);
    for (const ProgrammerOption& option : programmerOptions)
        if (!ApplyProgrammerOption(option.text, option.description, units, error)) return Fail(error);

    // The port list names the links by their whole path: a path relative to the simulator's
    // folder would name nothing from the program's.
    if (!dir.empty()) {
        std::error_code ec;
        // lexically_normal folds "." and ".." as text, without following symbolic links, and keeps
        // a trailing slash: "./bench/" given in /srv becomes "/srv/bench/", which the loop below
        // trims to "/srv/bench". The size test there keeps the root "/" whole.
        std::string absolute = std::filesystem::absolute(dir, ec).lexically_normal().string();
        if (ec) return Fail("--dir " + dir + ": " + ec.message());
        while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
        dir = absolute;
    }
    // The units compare the firmware they receive with the image of the firmware file in DIR, as
    // it is when an upgrade begins (read back by the tool that writes it).
    if (!dir.empty())
        for (UnitConfig& unit : units)
            unit.firmwareFileImage = [path = dir + "/QLorSHX.FWR"]() -> std::optional<std::vector<uint8_t>> {
                // The file is opened when the function is called, not when it is set up, so the
                // firmware file written further down is found as well.
                std::ifstream in(path, std::ios::binary);
                if (!in) return std::nullopt;
                const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                return quilor::tools::ReadFirmwareImage(file);
            };
    Simulator simulator(std::move(units));
    // What a real unit would refuse or hold other than the job: said at once, on its own line,
    // so that a test or an operator sees which command caused it.
    bool found = false;
    // The sink is called from Run with the simulator's lock held, so it must not call back into
    // methods that take that lock, such as Findings or WithUnit.
    simulator.SetFindingSink([&found](const std::string& finding) {
        found = true;
        std::fprintf(stderr, "quilor200-sim: finding: %s\n", finding.c_str());
        std::fflush(stderr);
    });
    // Must come before Open, which otherwise makes a temporary folder for the links.
    if (!dir.empty()) simulator.SetPortLinkDir(dir + "/ports");
    if (!simulator.Open(error)) return Fail(error);
    // Written after Open, so that the links the list names already exist when a program reads it.
    if (!dir.empty() && !WritePortConfig(dir, simulator.devicePaths(), error)) return Fail(error);
    // The firmware file a program folder of simulated units needs, as the demo bench has it: at the
    // version the units announce, so that the program finds it and upgrades no unit of that
    // version. A file already there (the demo's, a test's own) is left as it is.
    std::string firmwareNote;
    if (!dir.empty() && firmware) {
        const std::string path = dir + "/" + "QLorSHX.FWR";
        std::string version = VersionWord(name);
        // A name given with --identify-name may hold no version word; the version of the default
        // unit name then takes its place.
        if (!quilor::tools::IsFirmwareVersion(version)) version = VersionWord(kDefaultUnitName);
        if (access(path.c_str(), F_OK) == 0) {
            firmwareNote = "firmware file " + path + " kept as it is";
        } else if (quilor::tools::WriteDemoFirmware(dir, version, error)) {
            firmwareNote = "firmware file " + path + " written (" + version + ")";
        } else {
            return Fail(error);
        }
    }

    // Set before the handlers are installed, so that the first signal already finds the simulator.
    gSimulator = &simulator;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A write to a pipe whose reader has gone then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    const auto& paths = simulator.devicePaths();
    for (size_t i = 0; i < paths.size(); ++i) std::printf("unit %zu %s\n", i + 1, paths[i].c_str());
    if (!firmwareNote.empty()) std::printf("%s\n", firmwareNote.c_str());
    // stdout is fully buffered when it is a pipe, and Run may not return for a long time: without
    // the flush a test waiting for the paths would not see them.
    std::fflush(stdout);

    const int status = simulator.Run(STDIN_FILENO);
    // The handlers stay installed while main returns, so the pointer is cleared before the
    // simulator is destroyed.
    gSimulator = nullptr;
    return status != 0 ? status : found ? 1 : 0;
}
