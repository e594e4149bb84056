// The narrow interfaces through which the core reaches the world: serial ports, the operator
// (everything shown on screen), the result records, the clock and random numbers. The GUI, the
// headless front end and the tests each implement them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quilor {

/// Serial ports of the ten channels. send() copies the bytes and never blocks.
class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    /// Opens `name` for channel `ch`; on failure returns false and sets `error` to a message that
    /// names the port.
    virtual bool open(int ch, const std::string& name, std::string& error) = 0;
    virtual void close(int ch) = 0;
    virtual bool isOpen(int ch) const = 0;
    /// Queues `n` bytes for sending; false without sending when the port is closed or n is 0.
    virtual bool send(int ch, const uint8_t* data, size_t n) = 0;
};

/// Lists the port names of the free USB serial adapters of the supported adapter families, used
/// when no port list file exists.
class PortScanner {
public:
    virtual ~PortScanner() = default;
    virtual std::vector<std::string> ScanSerialPorts() = 0;
};

enum class GaugeColour : uint8_t { Blue, Red };

/// The parts of the window that the core refreshes by notification; the view reads the new
/// contents back from the Bench.
enum class View : uint8_t {
    MainGrid,      // "Main Flash"
    EepGrid,       // "EEP Data"
    CustomerGrid,  // "Customer Block"
    ReadGrid,      // "Read Data" (also makes the tab visible)
    Settings,      // OperatorSettings changed by the core
    ChipView,      // ChipViewState changed (after a chip change)
    EditFile,      // path of the loaded object file
    DataPage,      // bring the "Chip Setting" data page to the front
    LogConfig,     // the log configuration dialog's state changed
    ProgrammerSetup,  // the programmer set-up dialog's state changed (records, memo)
};

/// Everything the operator sees or answers. All calls happen on the one thread that drives the
/// core; the modal ones (the box calls) return the operator's answer.
class Operator {
public:
    virtual ~Operator() = default;
    /// A line was appended to the status memo (Bench::InfoMemo holds them all).
    virtual void memoLineAdded(const std::string& line) = 0;
    virtual void memoCleared() = 0;
    /// Gauge `ch` changed position, maximum or colour (Bench::gauges[ch] holds the new values).
    virtual void gaugeChanged(int ch) = 0;
    /// Message box with the information icon and an OK button.
    virtual void infoBox(const std::string& text) = 0;
    /// Error box with an OK button (file errors, conversion errors, port errors).
    virtual void errorBox(const std::string& text) = 0;
    /// Error box with the buttons Yes and Abort; true for Yes.
    virtual bool askYesAbort(const std::string& text) = 0;
    /// Error box with the buttons OK and Abort; true for OK.
    virtual bool askOkAbort(const std::string& text) = 0;
    /// Information box with the buttons Yes and No; true for Yes. Front ends without such a box
    /// answer as they answer Yes/Abort.
    virtual bool askYesNo(const std::string& text) { return askYesAbort(text); }
    /// Status-bar panel 0, 1 or 2 shows `text`.
    virtual void statusPanel(int panel, const std::string& text) = 0;
    /// The one-line InfoPanel above the memo shows `caption`.
    virtual void infoPanel(const std::string& caption) = 0;
    virtual void viewChanged(View view) = 0;
    /// The program asks its main window to close (unattended download finished).
    virtual void closeRequested() = 0;
};

/// One channel result as a row: what a factory asks of any chip (which job, bench, unit, serial
/// number, when, with what result).
struct ResultRecord {
    int64_t timeUtcMs = 0;   // end of the operation, milliseconds since 1970-01-01 00:00 UTC
    std::string station;     // the bench's name
    int channel = 0;         // 1..10
    std::string unitName;    // as the unit answered the identify probe; empty when not known
    std::string unitVersion;
    std::string chip;
    std::string job;         // object file name (a project's object file)
    uint16_t chipCrc16 = 0;
    uint16_t chipAcc16 = 0;
    uint32_t chipChecksum32 = 0;
    bool hasSerial = false;  // the serial-number feature was on for this chip
    uint32_t serial = 0;
    std::string operation;   // the command ("auto", "program", ...) or "stand-alone"
    int resultCode = 0;      // the unit's result code; kResultTimeout, kResultPortLost, kResultCutOff
    std::string resultText;
    bool ok = false;         // OK or NG
    int64_t durationMs = 0;  // from the command's start (or the unit's first stage report)
};

/// Result codes of records that no unit gave.
inline constexpr int kResultTimeout = -1;   // the unit did not answer in time
inline constexpr int kResultPortLost = -2;  // the port was lost while the command ran
inline constexpr int kResultCutOff = -3;    // a device search cut the command off

/// Receives every channel result as it ends. Stores are the platform's; tests record them.
class Recorder {
public:
    virtual ~Recorder() = default;
    virtual void resultRecorded(const ResultRecord& record) = 0;
};

/// The locale's long time and short date texts of "now".
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since 1970-01-01 00:00 UTC; clocks without a time say 0.
    virtual int64_t utcMilliseconds() { return 0; }
    virtual std::string longTime() = 0;
    virtual std::string shortDate() = 0;
    /// "yyyy_MM_dd_HH_mm_ss" of a file's last write time, for the name under which an earlier file
    /// is kept; empty when the file's time cannot be read. The platform's clock writes local time.
    virtual std::string fileStamp(const std::string& path) = 0;
};

/// Random numbers for the packet fields that must differ from packet to packet.
class Random {
public:
    virtual ~Random() = default;
    /// A value from 0 to `limit` - 1.
    virtual uint32_t below(uint32_t limit) = 0;
    uint8_t byte() { return static_cast<uint8_t>(below(255)); }      // 0..254
    uint16_t word() { return static_cast<uint16_t>(below(65535)); }  // 0..65534
};

}  // namespace quilor
