// The Bench the fuzz entries and the seed maker run on: quiet stand-ins for the serial ports, the
// operator, the clock and the random source, and a scratch folder as the program folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bench/bench.h"

namespace quilor::fuzz {

class QuietPorts : public SerialPorts {
public:
    bool open(int ch, const std::string&, std::string&) override {
        if (ch < 0 || ch >= kChannels) return false;
        openFlags[static_cast<size_t>(ch)] = true;
        return true;
    }
    void close(int ch) override {
        if (ch >= 0 && ch < kChannels) openFlags[static_cast<size_t>(ch)] = false;
    }
    bool isOpen(int ch) const override { return ch >= 0 && ch < kChannels && openFlags[static_cast<size_t>(ch)]; }
    bool send(int ch, const uint8_t* data, size_t n) override;

    std::array<bool, kChannels> openFlags{};
    size_t sendCount = 0;
    bool record = false;  // keep what is sent (the seed maker feeds it to a simulated unit)
    std::vector<std::pair<int, std::vector<uint8_t>>> recorded;
};

class QuietOperator : public Operator {
public:
    void memoLineAdded(const std::string&) override {}
    void memoCleared() override {}
    void gaugeChanged(int) override {}
    void infoBox(const std::string&) override {}
    void errorBox(const std::string&) override {}
    bool askYesAbort(const std::string&) override { return answer; }
    bool askOkAbort(const std::string&) override { return answer; }
    void statusPanel(int, const std::string&) override {}
    void infoPanel(const std::string&) override {}
    void viewChanged(View) override { ++viewChanges; }
    void closeRequested() override {}

    bool answer = true;  // Yes / OK
    size_t viewChanges = 0;
};

class FixedClock : public Clock {
public:
    std::string longTime() override { return "08:00:00"; }
    std::string shortDate() override { return "2025/01/01"; }
    std::string fileStamp(const std::string&) override { return "2025_01_01_08_00_00"; }
};

/// Counts up, so that a replayed input meets the same "random" bytes as when it was found.
class CountingRandom : public Random {
public:
    uint32_t below(uint32_t limit) override { return limit ? (next++ % limit) : 0; }
    uint32_t next = 1;
};

/// The program folder of the entries: emptied for every input.
std::string ScratchDir();

/// One at a time per process (the Bench is built afresh for every input, in storage kept from one
/// input to the next so that its megabytes are not mapped and faulted in again each time).
struct Harness {
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    /// Chooses chip `index` (modulo the number of catalogue chips).
    void selectChip(uint8_t index);

    QuietPorts ports;
    QuietOperator op;
    FixedClock clock;
    CountingRandom random;
    Bench* bench = nullptr;
};

/// The receive entry's set-up bytes.
enum ReceiveFlags : uint8_t {
    kConnected = 0x01,    // states written as they are: the channel counts as connected
    kBusy = 0x02,         // ... and a command runs on it
    kAutoRun = 0x04,      // the channel runs the automatic sequence
    kWriteEep = 0x08,     // EEP data go with the job
    kImageLoaded = 0x10,  // a small main image is loaded first
    kAnswerYes = 0x20,    // boxes are answered Yes / OK
    kFramed = 0x40,       // the rest is bodies (2-byte length, bytes) framed with their checksum
    kHangup = 0x80,       // the port hangs up after the bytes
};

struct ReceiveSetup {
    uint8_t action = 0;  // below ArmActionCount(): a command armed; else ChannelState itself
    uint8_t flags = 0;
    uint8_t chip = 0;
    int channel = 0;
};

/// Sets up the bench as the receive entry does before the bytes arrive.
void PrepareReceive(Harness& h, const ReceiveSetup& setup);
/// Frames bodies given as (2-byte little-endian length, bytes) with their checksum.
std::vector<uint8_t> FrameBodies(const uint8_t* data, size_t size);

}  // namespace quilor::fuzz
