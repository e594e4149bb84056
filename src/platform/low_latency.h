// Low receive latency for the units' USB serial adapters. An FTDI adapter holds what it received
// for up to its latency timer (16 ms by default) before it hands it to the computer, which adds
// that much to every reply. On Linux a port is asked for the serial driver's low-latency flag
// (TIOCGSERIAL/TIOCSSERIAL, ASYNC_LOW_LATENCY) and, where the adapter has one, for a latency
// timer of 1 ms (sysfs "latency_timer"). A pseudo-terminal has neither and is left as it is.
#pragma once

#include <optional>
#include <string>

namespace quilor {

/// What the system offers for low latency: the serial driver's flags of an open port and the
/// sysfs files of its tty. The kernel's are used by default; tests put a fake in their place.
class LatencyControls {
public:
    virtual ~LatencyControls() = default;
    /// The driver's flags of the open port `fd`; false with `error` (an errno value) when the
    /// driver has none (a pseudo-terminal: ENOTTY).
    virtual bool serialFlags(int fd, int& flags, int& error) = 0;
    /// Sets the driver's flags; false with `error` when refused.
    virtual bool setSerialFlags(int fd, int flags, int& error) = 0;
    /// The sysfs root, "/sys" on a real system.
    virtual std::string sysfsRoot() const = 0;
    /// Reads a file under the sysfs root (`path` relative to it); nullopt when it is missing.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    /// Writes a file under the sysfs root; false with `error` when refused.
    virtual bool writeFile(const std::string& path, const std::string& text, int& error) = 0;
};

/// The kernel's controls (ioctl and files under `root`); on other systems every request fails
/// as unsupported.
class SystemLatencyControls : public LatencyControls {
public:
    explicit SystemLatencyControls(std::string root = "/sys") : root_(std::move(root)) {}
    bool serialFlags(int fd, int& flags, int& error) override;
    bool setSerialFlags(int fd, int flags, int& error) override;
    std::string sysfsRoot() const override { return root_; }
    std::optional<std::string> readFile(const std::string& path) override;
    bool writeFile(const std::string& path, const std::string& text, int& error) override;

private:
    std::string root_;
};

/// The driver's low-latency flag (ASYNC_LOW_LATENCY of linux/serial.h).
inline constexpr int kLowLatencyFlag = 0x2000;
/// The latency timer asked for, in milliseconds.
inline constexpr int kLowLatencyTimerMs = 1;

/// What was found and done for one port.
struct LowLatencyResult {
    bool hasFlags = false;       // the driver has the flags (not a pseudo-terminal)
    bool flagSet = false;        // the low-latency flag is on now
    int flagError = 0;           // errno of a refused flag
    std::optional<int> timerMs;  // the adapter's latency timer now (FTDI), when it has one
    int timerError = 0;          // errno of a refused timer write
    std::string timerPath;       // the timer's sysfs file, as the operator would type it
    /// The memo line when low latency could not be had, with what to do; empty otherwise.
    std::string advice;
};

/// The kernel's name of the tty behind a port name ("/dev/serial/by-path/..." -> "ttyUSB0").
std::string TtyNameOfPort(const std::string& portName);

/// Asks for low latency on the open port `fd` named `portName` (as the port list names it).
LowLatencyResult RequestLowLatency(int fd, const std::string& portName, LatencyControls& controls);

}  // namespace quilor
