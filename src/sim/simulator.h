// The simulated bench: up to ten units, each behind its own pseudo-terminal, served by one
// poll() loop. It runs on the caller's thread (the executable) or on a thread of its own
// (tests and benchmarks), and takes control commands from a descriptor of text lines or from
// Post(). Every unit's port is named by a link that stays the same when the unit's adapter is
// pulled and plugged in again (the unit then gets a new pseudo-terminal behind the same link),
// as /dev/serial/by-path names a real adapter by its hub socket.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/control.h"
#include "sim/pty.h"
#include "sim/unit.h"
#include "sim/unit_config.h"

namespace quilor::sim {

inline constexpr int kMaxUnits = 10;

class Simulator {
public:
    /// One unit per config, numbered as the configs say (1..N in order).
    explicit Simulator(std::vector<UnitConfig> units);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    /// The folder of the units' port links (before Open); without one, Open makes a private
    /// folder that goes with the simulator.
    void SetPortLinkDir(std::string dir) { linkDir_ = std::move(dir); }
    /// Opens one pseudo-terminal per unit and links FOLDER/unitNN to it. Returns false with
    /// `error` set on failure.
    bool Open(std::string& error);
    /// The units' port links, unit 1 first (valid after Open): FOLDER/unit01, FOLDER/unit02, ...,
    /// so that their text order is the units' order.
    const std::vector<std::string>& devicePaths() const { return paths_; }
    /// The pseudo-terminal behind unit `number` (1-based) now; empty while it is unplugged.
    std::string PtyPath(int number);
    int unitCount() const { return static_cast<int>(units_.size()); }

    /// Serves on the calling thread until a quit line, Stop() or RequestStop(). Control lines
    /// are read from `controlFd` when it is not -1 (its end of file only ends the reading).
    /// Returns 0.
    int Run(int controlFd = -1);
    /// Opens the ptys if not yet open and serves on a thread of its own.
    bool Start(std::string& error);
    /// Ends the loop and joins the thread Start() began; the ptys stay open until destruction.
    void Stop();
    /// Ends the loop from any thread or from a signal handler.
    void RequestStop();

    /// Queues a control command for the loop (any thread): Unplug closes the unit's terminal
    /// (the program's side sees the port fail) and removes its link; Plug opens a new terminal
    /// and points the link at it.
    void Post(const ControlCommand& command);
    /// Calls fn with the unit numbered `number` (1-based) under the loop's lock.
    void WithUnit(int number, const std::function<void(Unit&)>& fn);
    /// Whether the unit's pseudo-terminal is still open (it closes on a hang-up).
    bool IsOpen(int number);

    /// Every unit's findings so far (what a real unit would refuse or hold other than the job),
    /// each as "unit N: text".
    std::vector<std::string> Findings();
    /// Called on the serving thread with each new finding as it is made, as "unit N: text"
    /// (before Open or Start).
    void SetFindingSink(std::function<void(const std::string&)> sink) { findingSink_ = std::move(sink); }

private:
    struct Slot {
        std::unique_ptr<Unit> unit;
        PtyPair pty;
        std::vector<uint8_t> pending;  // bytes due on the wire not yet taken by the pty
        size_t findingsReported = 0;
    };

    SimTime Now() const;
    void Apply(const ControlCommand& command, SimTime now);
    void ReadControl(int fd, bool& open, std::string& buffer, SimTime now);
    void Service(Slot& slot, SimTime now);
    void Hangup(Slot& slot);
    void Unplug(Slot& slot, size_t index);
    void Plug(Slot& slot, size_t index, SimTime now);

    void ReportFindings(Slot& slot);

    std::vector<Slot> units_;
    std::function<void(const std::string&)> findingSink_;
    std::vector<std::string> paths_;
    std::string linkDir_;
    std::chrono::steady_clock::time_point origin_;

    std::mutex lock_;  // the units and their ptys
    std::mutex queueLock_;
    std::vector<ControlCommand> queue_;
    std::atomic<bool> stop_{false};
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace quilor::sim
