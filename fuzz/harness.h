// The Bench the fuzz entries and the seed maker run on: quiet stand-ins for the serial ports, the
// operator, the clock and the random source, and a scratch folder as the program folder. The
// entries keep one harness for the whole process and bring it back to the same starting state
// before every input (ResetBench, fresh stand-ins, an empty scratch folder), so an input costs
// what its own work costs and meets exactly the state a newly made harness has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bench/bench.h"

namespace quilor::fuzz {

/// A 64-bit digest of what an input did (not cryptographic; equal inputs give equal digests).
class Digest {
public:
    void bytes(const void* data, size_t n);
    void add(uint64_t v);
    void text(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const;

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

class QuietPorts : public SerialPorts {
public:
    bool open(int ch, const std::string& name, std::string&) override;
    void close(int ch) override;
    bool isOpen(int ch) const override { return ch >= 0 && ch < kChannels && openFlags[static_cast<size_t>(ch)]; }
    bool send(int ch, const uint8_t* data, size_t n) override;

    std::array<bool, kChannels> openFlags{};
    size_t sendCount = 0;
    bool record = false;  // keep what is sent (the seed maker feeds it to a simulated unit)
    std::vector<std::pair<int, std::vector<uint8_t>>> recorded;
    Digest* transcript = nullptr;  // when set, every call is added to it
};

class QuietOperator : public Operator {
public:
    void memoLineAdded(const std::string& line) override { note(1, line); }
    void memoCleared() override { note(2, {}); }
    void gaugeChanged(int ch) override { note(3, {}, ch); }
    void infoBox(const std::string& text) override { note(4, text); }
    void errorBox(const std::string& text) override { note(5, text); }
    bool askYesAbort(const std::string& text) override { return note(6, text, answer), answer; }
    bool askOkAbort(const std::string& text) override { return note(7, text, answer), answer; }
    bool askYesNo(const std::string& text) override { return note(8, text, answer), answer; }
    void statusPanel(int panel, const std::string& text) override { note(9, text, panel); }
    void infoPanel(const std::string& caption) override { note(10, caption); }
    void viewChanged(View view) override {
        ++viewChanges;
        note(11, {}, static_cast<int>(view));
    }
    void closeRequested() override { note(12, {}); }

    bool answer = true;  // Yes / OK
    size_t viewChanges = 0;
    Digest* transcript = nullptr;  // when set, every call is added to it

private:
    void note(int call, const std::string& text, int value = 0) {
        if (transcript == nullptr) return;
        transcript->add(static_cast<uint64_t>(call));
        transcript->add(static_cast<uint64_t>(value));
        transcript->text(text);
    }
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

/// The program folder of the entries: emptied on every call.
std::string ScratchDir();
/// A folder of fixed files the receive entry reads and nothing writes (the demo flash drivers,
/// a small main image), made once per process; ends with a separator.
std::string FixtureDir();

struct Harness {
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Called by every entry before it touches anything: the state every input starts from. A
    /// harness that has run an input before is put back: the Bench as made (ResetBench keeps
    /// the images' storage), the stand-ins as made; in every case the scratch folder is emptied
    /// and made the program folder.
    void begin();
    /// Puts the Bench and the stand-ins back now (the next begin() empties the scratch folder).
    void reset();
    /// Chooses chip `index` (modulo the number of catalogue chips).
    void selectChip(uint8_t index);

    QuietPorts ports;
    QuietOperator op;
    FixedClock clock;
    CountingRandom random;
    Bench* bench = nullptr;
    /// When set, the stand-ins of every input from the next begin() on add their calls to it.
    Digest* transcript = nullptr;

private:
    std::unique_ptr<Bench> owned_;
    bool used_ = false;
};

/// The harness of the entries' plain form (Target::entry), which puts it back after every
/// input: one per process.
Harness& SharedHarness();

/// Adds the Bench's whole state (every field of every part) to `d`.
void AddBenchState(Digest& d, const Bench& bench);
/// Adds the names and contents of the files below `folder` to `d`, in name order.
void AddFolder(Digest& d, const std::string& folder);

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
