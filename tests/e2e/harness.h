// Harness of the end-to-end tests: the unit simulator and the program as child processes, a
// program folder per test, and small helpers to make object files.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quilor::e2e {

/// True when this machine can open pseudo-terminals (else the tests skip, saying why).
bool PtysAvailable();

/// The simulator, started with `--units N --dir <folder>` plus extra arguments; with `user`, as
/// that user (through runuser; the test runs as root).
class SimProcess {
public:
    ~SimProcess();
    bool start(int units, const QString& dir, const QStringList& extra = {}, const QString& user = {});
    /// A control line on the simulator's standard input ("hangup 2", "report ...").
    void control(const QString& line);
    /// The findings the simulated units have made so far (what a real unit would refuse or hold
    /// other than the job), taken: they no longer fail the test. Every finding not taken fails the
    /// test when the simulator goes.
    QStringList takeFindings();
    QStringList devices;
    /// The folder the simulator runs in (empty: the test's own), for a relative --dir.
    QString workingDirectory;

private:
    void collectFindings();
    QProcess process_;
    QStringList findings_;
    QByteArray errors_;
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

/// A unit the test plays itself on a pseudo-terminal: it sees every byte the program sends and
/// answers only when the test writes. The frames are restated here, not taken from the program.
class ManualUnit {
public:
    ~ManualUnit();
    bool open();
    /// The device path the program opens (the pseudo-terminal's slave).
    QString device() const { return device_; }
    /// The next frame the program sent (its body, unescaped); empty after timeoutMs.
    QByteArray readFrame(int timeoutMs = 20000);
    /// The reply to the identify probe, carrying `name`.
    void answerIdentify(const QString& name);
    /// A short reply to command `code`: length 1, the status byte.
    void answerStatus(uint8_t code, uint8_t status);

private:
    void writeFrame(const QByteArray& body);
    int master_ = -1;
    int slave_ = -1;
    QString device_;
    QByteArray received_;
};

/// Whether process `pid` holds `device` open (from /proc).
bool ProcessHasOpen(qint64 pid, const QString& device);
/// Polls `condition` every 20 ms until it holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
/// A port list naming `devices` as DEV1, DEV2, ... in this order.
void WritePortList(const QString& dir, const QStringList& devices);
/// The channel (1-based) the program gives `device` among `devices`: the text order of the paths.
int ChannelOf(const QString& device, const QStringList& devices);
/// The lines of the one closing log in <dir>/Log (empty when there is none or more than one).
QStringList ClosingLogLines(const QString& dir);

/// Runs `quilor200 --headless --app-dir <dir> <args>` to its end (or kills it after timeoutMs);
/// with `user`, as that user (through runuser; the test runs as root).
RunResult RunProgram(const QString& dir, const QStringList& args, int timeoutMs = 60000, const QString& user = {});

/// A program run that the test stops itself once it has seen what it waits for.
class RunningProgram {
public:
    ~RunningProgram();
    void start(const QString& dir, const QStringList& args);
    /// Waits until a printed line contains `text` (that line into `line` when given); false after
    /// timeoutMs.
    bool waitForLine(const QString& text, int timeoutMs = 20000, QString* line = nullptr);
    /// Ends the program with SIGTERM (orderly shut-down) and returns what it printed.
    RunResult stop();
    /// Waits for the program to end by itself and returns what it printed.
    RunResult wait(int timeoutMs = 60000);
    /// The whole lines printed so far.
    QStringList printed();
    qint64 pid() const { return process_.processId(); }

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
