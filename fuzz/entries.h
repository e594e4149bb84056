// The ways outside bytes enter the program, each as one entry taking a byte string: the receive
// path of a channel and every file reader. The libFuzzer targets call them, and so does the
// regression test of the normal suite, which replays the inputs kept under fuzz/regressions/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quilor::fuzz {

struct Harness;

/// One entry: runs the input through the program's own code and returns true when the program
/// took it as valid (a file loaded without complaint, a reply that moved the channel on).
using Entry = bool (*)(const uint8_t* data, size_t size);
/// The same entry on a given harness (Entry runs it on SharedHarness()).
using HarnessEntry = bool (*)(Harness& h, const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder name under fuzz/regressions/ and fuzz/corpus/
    Entry entry;
    HarnessEntry run;
};

/// Every target, in a fixed order.
const std::vector<Target>& Targets();
/// The target of that name, or nullptr.
const Target* FindTarget(const std::string& name);

/// Input layouts (the first bytes select what the rest meets):
///   receive:      [action][flags][chip][channel/chunk] then the received bytes; see entries.cpp.
///   intel_hex, srecord, binary, opf: [chip] then the file.
///   port_list, log_config, records, flash_driver, firmware, project, package: the file alone;
///   for the first five an empty input means that the file is missing.
bool ReceiveEntry(const uint8_t* data, size_t size);
bool IntelHexEntry(const uint8_t* data, size_t size);
bool SRecordEntry(const uint8_t* data, size_t size);
bool BinaryEntry(const uint8_t* data, size_t size);
bool OpfEntry(const uint8_t* data, size_t size);
bool PortListEntry(const uint8_t* data, size_t size);
bool LogConfigEntry(const uint8_t* data, size_t size);
bool FlashDriverEntry(const uint8_t* data, size_t size);
bool ProjectEntry(const uint8_t* data, size_t size);
bool PackageEntry(const uint8_t* data, size_t size);
bool RecordsEntry(const uint8_t* data, size_t size);
bool FirmwareEntry(const uint8_t* data, size_t size);

/// The result of one input on `h`, as a digest: the entry's answer, every call the stand-ins
/// saw (memo lines, boxes and their answers, panels, views, gauges, ports opened and closed,
/// bytes sent), the files left in the program folder and the Bench's whole state afterwards.
uint64_t ResultDigest(const Target& target, Harness& h, const uint8_t* data, size_t size);

/// Seeds made from valid files and valid unit conversations, per target (see seeds.cpp).
std::vector<std::vector<uint8_t>> Seeds(const std::string& target);

/// The receive entry's first byte: the commands it can arm on the channel before the bytes
/// arrive. Values from ArmActionCount() on are written into ChannelState as they are.
int ArmActionCount();
/// The first byte of the object-file entries: the number of chips it chooses from.
int ChipCount();
/// Index of a chip by name in that list (for seeds), -1 when not listed.
int ChipIndex(const std::string& name);

}  // namespace quilor::fuzz
