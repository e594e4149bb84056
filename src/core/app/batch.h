// Running the bench from a command line, the same for the window and the console: a chip chosen
// by name, settings by control name, object files loaded and saved by path, commands by name and
// whether they ended well on every unit.
#pragma once

#include <string>
#include <vector>

#include "core/bench/texts.h"

namespace quilor {

struct Bench;

/// What a command line asks for before any command runs; empty fields ask for nothing.
struct BatchRequest {
    std::string chip;                   // a listed chip name
    std::vector<std::string> settings;  // "KEY=VALUE" by control name
    std::string load;                   // object file for the main load routine
    std::string save;                   // copy of the main image, format by extension
    std::vector<std::string> options;   // "NAME=CODE": option fields of the chip's dialog
    std::vector<std::string> security;  // "KEY=VALUE": protection and security values
    bool yes = false;                   // level 2 read protection is set only with it
    std::string project;                // project to load instead of a chip and an object file
    std::string package;                // encrypted package to load instead of them
    std::string saveProject;            // save the job as a project
    std::string savePackage;            // save the job as a package bound to `programmer`
    std::string programmer;             // programmer name: the package's unit, or the name to write
    std::string description;            // programmer description to write (set-programmer)
    std::string password;               // package password (never shown)
    std::string passwordWarning;        // a memo line about the password file (others can read it)
    bool keepCount = false;             // the package repeats the record's version
};

/// Chooses the chip, applies the settings, loads the object file (or the project or package),
/// applies the option and security values and saves the main image, the project and the package,
/// in that order; false with `message` at the first step that cannot be done (an unknown chip, a
/// bad setting, a file without a chosen chip, an unreadable, damaged or unwritable file, a load whose
/// line-error prompt was answered Abort, an option or security value the chip does not have, a
/// programmer the record file does not list). A load that went on past line errors (answered OK)
/// says so in the memo.
bool PrepareBatch(Bench& bench, const BatchRequest& request, std::string& message);
/// One line with the checksums of the loaded image: file, chip (ACC and CRC) and all data.
std::string ChecksumSummary(const Bench& bench);
/// What to do when a command line needs a chip and names none (the line after "请选择并确认芯片型号！").
inline constexpr const char* kChooseChipHint =
    TrNoop("core/app", "Choose the chip with --chip NAME; --show-chips lists the chips by series.");
/// --show-chips: every listed chip by series, as the selection dialog lists them.
std::vector<std::string> DescribeChips();

/// The commands by name: "search" and "monitor" (start nothing), the operations, the reads, "reset"
/// and "upgrade".
const std::vector<std::string>& CommandNames();
/// Starts the named command; false for a name CommandNames() does not hold.
bool RunNamedCommand(Bench& bench, const std::string& name);
/// The channels the command just started (busy now).
std::vector<int> BusyChannels(const Bench& bench);
/// True once none of `started` is busy any more.
bool ChannelsIdle(const Bench& bench, const std::vector<int>& started);
/// True once the device search (with the firmware upgrades it started and the re-search after
/// them) has ended and every configured unit has answered.
bool UnitsSettled(const Bench& bench);
/// Once the wait for the units is over and not every unit answered: lines that say why, when the
/// bench can tell, and what to do. No port to search (no port list file and no adapter, or a port
/// list that names none); the port list's lines that name no port (a relative path), by their
/// value; units that answered only from their loader, waiting for firmware (one whose upgrade
/// failed: the line SummariseUpgrades gives it).
std::vector<std::string> WhyUnitsAreMissing(const Bench& bench);
/// True for the commands whose outcome shows only after the re-search that follows them
/// ("upgrade").
bool AwaitsResearch(const std::string& name);
/// True when the command started somewhere and ended well on every channel it started (each one's
/// result record says OK; a channel cut off by a device search has a failed one), and (but for the
/// reads, which run on channel 0 only) on every connected unit. An upgrade counts as
/// ended well once the re-search has found every upgraded unit with firmware that is not older
/// than the firmware file's.
bool CommandSucceeded(const Bench& bench, const std::string& name, const std::vector<int>& started);
/// --run upgrade on the console: upgrades the connected units whose firmware is older than the
/// firmware file's (a unit whose version cannot be read counts as older); with `force` every
/// connected unit, as the window's menu does. Each unit left alone gets a memo line saying why and
/// how to upgrade it anyway. Returns how many units were left alone.
int RunConsoleUpgrade(Bench& bench, bool force);
/// How the last firmware upgrade of channel `ch` ended, as the result of the run that started it:
/// OK once the search after it found the unit with firmware not older than the file's; else the
/// status of the first block the unit refused (kResultTimeout when it stopped answering, 0 when it
/// took every block but was not found again with the file's firmware) and what happened, in the
/// design's words (what machines read is not translated).
struct UpgradeEnd {
    bool ok = false;
    int code = 0;
    std::string text;
};
UpgradeEnd UpgradeEndOf(const Bench& bench, int ch);
/// The firmware upgrades since the operator's last search, the search's own and a command's: the
/// channels whose upgrade ended well, those whose upgrade did not, and for each of these a memo line
/// naming the channel, the cause and what to do (its flash refused a block: upgrade again; it
/// stopped answering: check it, upgrade again; not found again with the file's firmware: the
/// firmware file is not made for it). Meant for when the upgrades and the search after them have
/// ended.
struct UpgradeSummary {
    std::vector<int> upgraded;
    std::vector<int> failed;
    std::vector<std::string> lines;
};
UpgradeSummary SummariseUpgrades(const Bench& bench);
/// What a command leaves behind once it has ended on every unit: set-programmer and
/// query-programmer close the programmer set-up (its records are written back).
void FinishNamedCommand(Bench& bench, const std::string& name);
/// Writes what a read command read back, in the format the path's extension names: the image of
/// read-main (the job's address range), read-eep and read-customer; the bytes the unit sent for
/// read-option, read-product and read-password (from offset 0). Says in the memo what it wrote;
/// false with `message` for another command or when nothing was read.
bool SaveReadBack(Bench& bench, const std::string& name, const std::string& path, std::string& message);

}  // namespace quilor
