// Harness of the end-to-end tests: the unit simulator and the program as child processes, a
// program folder per test, and small helpers to make object files.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace quilor::e2e {

/// True when this machine can open pseudo-terminals (else the tests skip, saying why).
bool PtysAvailable();

/// The simulator, started with `--units N --dir <folder>` plus extra arguments.
class SimProcess {
public:
    ~SimProcess();
    bool start(int units, const QString& dir, const QStringList& extra = {});
    /// A control line on the simulator's standard input ("hangup 2", "report ...").
    void control(const QString& line);
    QStringList devices;

private:
    QProcess process_;
};

/// What a finished program run printed and returned.
struct RunResult {
    int exitCode = -1;
    bool finished = false;
    QStringList lines;
    bool has(const QString& text) const;
    int count(const QString& text) const;
    std::string dump() const { return lines.join('\n').toStdString(); }
};

/// Runs `quilor200 --headless --app-dir <dir> <args>` to its end (or kills it after timeoutMs).
RunResult RunProgram(const QString& dir, const QStringList& args, int timeoutMs = 60000);

/// A program run that the test stops itself once it has seen what it waits for.
class RunningProgram {
public:
    ~RunningProgram();
    void start(const QString& dir, const QStringList& args);
    /// Waits until a printed line contains `text`; false after timeoutMs.
    bool waitForLine(const QString& text, int timeoutMs = 20000);
    /// Ends the program with SIGTERM (orderly shut-down) and returns what it printed.
    RunResult stop();
    /// Waits for the program to end by itself and returns what it printed.
    RunResult wait(int timeoutMs = 60000);

private:
    QProcess process_;
    QStringList lines_;
    QByteArray partial_;
    void collect();
};

/// Writes an Intel HEX file of `data` placed at `address` (16-byte records).
void WriteIntelHex(const QString& path, uint32_t address, const std::vector<uint8_t>& data);
/// Bytes that differ from block to block and from 0x00 (the blank value of the chips).
std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 1);
/// Reads a whole file.
std::vector<uint8_t> ReadAll(const QString& path);
/// Writes the demo flash drivers into `dir`.
bool MakeDrivers(const QString& dir);
/// Writes the simulated units' firmware file QLorSHX.FWR with `version` into `dir`.
bool MakeFirmware(const QString& dir, const QString& version);

}  // namespace quilor::e2e
