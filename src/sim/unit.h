// One simulated programmer unit: the units' side of the serial protocol with no I/O of its own.
// Received bytes go in with the time they arrived; the bytes to send come out when they are due.
// Every packet is checked as a unit checks it, then run against the simulated chip by the handler
// of its command code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/chip.h"
#include "sim/firmware.h"
#include "sim/job.h"
#include "sim/unit_config.h"
#include "sim/wire.h"

namespace quilor::sim {

class Unit {
public:
    explicit Unit(UnitConfig config);

    /// Bytes read from the line at `now`. Complete packets are taken in at once and handled when
    /// due (with pacing: when their last byte would have arrived on the wire).
    void Receive(const uint8_t* bytes, size_t n, SimTime now);
    /// Handles everything due by `now` and appends the bytes due on the wire to `out`.
    void Poll(SimTime now, std::vector<uint8_t>& out);
    /// The earliest time something waits for (a packet, a reply, a timed report).
    std::optional<SimTime> NextDue() const;
    /// True once the unit has closed its side (hangup-after fault).
    bool HangupRequested() const { return hangupRequested_; }
    /// The line has taken everything the unit sent (the terminal had room for it) at `now`.
    /// Without pacing, back-to-back cycles follow one another only then, so that every cycle
    /// reaches the program however fast the unit makes them.
    void OutputTaken(SimTime now);
    /// The unit's cable is plugged in again at `now` and the unit starts afresh: whatever was on
    /// the line or on its way is gone, what it keeps in flash (chip, stored job, firmware image)
    /// is as it was, and a hang-up or silence fault that has struck is spent.
    void Replug(SimTime now);

    /// Sends one status report of the unit's own run, as soon as the line is free.
    void SendStatusReport(uint8_t stage, uint8_t result, uint16_t progress, uint16_t total, SimTime now);
    /// Runs a whole stand-alone job after whatever is already scheduled: the stage reports, then a
    /// completion with result 6 (ok) or a verification error.
    void RunStandalone(bool ok, SimTime now);

    const UnitConfig& config() const { return config_; }
    ChipMemory& chip() { return chip_; }
    const ChipMemory& chip() const { return chip_; }
    const StoredJob& job() const { return job_; }
    const ChipGeometry& geometry() const { return geometry_; }
    /// The firmware image received by the last (or the running) upgrade.
    const std::vector<uint8_t>& firmwareImage() const { return firmware_.image(); }
    uint32_t packetsReceived() const { return packetsReceived_; }
    const std::string& programmerName() const { return programmerName_; }
    const std::string& programmerDescription() const { return programmerDescription_; }
    /// The key of the encrypted data pieces: Crc16 of the name (bytes 0..15) and the description
    /// (16..63) the unit holds.
    uint16_t DownloadKey() const;
    bool identified() const { return identified_; }

    /// Records what a real unit would refuse, or hold other than the job (a finding: a control
    /// block of no chip it knows, a firmware block the firmware tool would not write, an image
    /// that is not the firmware file's): a test that causes one fails.
    void AddFinding(std::string text);
    /// Everything found so far, oldest first.
    const std::vector<std::string>& findings() const { return findings_; }

private:
    // A decoded command packet.
    struct Request {
        const uint8_t* body = nullptr;
        uint8_t code = 0;
        uint16_t param = 0;
        uint16_t length = 0;
        const uint8_t* data = nullptr;
        SimTime time = 0;
    };
    using Handler = void (Unit::*)(const Request&);

    void HandleFrame(const std::vector<uint8_t>& frame, SimTime at);
    void HandleProbe(SimTime at);
    void HandlePacket(const uint8_t* body, size_t n, SimTime at);
    Handler HandlerFor(uint8_t code) const;
    std::optional<uint8_t> ForcedResult(uint8_t code) const;

    // Command handlers, one per command code.
    void OnDownloadStart(const Request& r);
    void OnDownloadMain(const Request& r);
    void OnDownloadEep(const Request& r);
    void OnDownloadDriver(const Request& r);
    void OnReset(const Request& r);
    void OnChipOperation(const Request& r);
    void OnProgramBlock(const Request& r);
    void OnWriteUserBlock(const Request& r);
    void OnWriteEep(const Request& r);
    void OnReadMain(const Request& r);
    void OnReadCustomer(const Request& r);
    void OnReadEep(const Request& r);
    void OnFirmwareBlock(const Request& r);
    void OnFirmwareEnd(const Request& r);
    void OnNameWrite(const Request& r);
    void OnNameQuery(const Request& r);
    void OnEncryptedHeader(const Request& r);
    void OnEncryptedData(const Request& r);

    /// Checks a descrambled job header (tag, checksums, copy, chip codes, ROM size) against the
    /// packet that carried it; the result code to answer, with `g` set from its control block.
    uint8_t CheckJobHeader(const Request& r, const std::array<uint8_t, kJobHeaderSize>& h, ChipGeometry& g);
    /// Whether the main data of an encrypted job sums to the checksum of its header.
    bool MainDataMatchesHeader() const;

    // Sub-operations of the chip-operation command.
    void Erase(const Request& r);
    void BlankCheck(const Request& r);
    void ReadProduct(const Request& r);
    void ReadOption(const Request& r);
    void ReadPasswordRows(const Request& r);
    void ReadAddressRange(const Request& r);

    /// Checks L against a command carrying a control block and `own` data bytes, plus a
    /// flash-driver section when `takesSection` and the chip needs a driver; then the chip codes
    /// of the header against the control block and the ROM size. Answers and returns false on a
    /// fault; on success sets geometry_ from the block.
    bool AcceptChipCommand(const Request& r, size_t own, bool takesSection);
    /// Counts a block of a data series for the silent-after fault.
    void CountSeriesBlock();

    // Replies: header echoing the command code, L, data, Crc16.
    void Answer(const Request& r, uint8_t status);
    void AnswerNotBlank(const Request& r, uint8_t area);
    void AnswerData(const Request& r, const uint8_t* data, size_t n);
    void SendBody(std::vector<uint8_t>& body, SimTime ready, bool isReply);
    void Transmit(const std::vector<uint8_t>& wire, SimTime ready);

    void ScheduleCycle(bool ok, SimTime start, bool fast = false);
    // The next of the back-to-back cycles, once the reports of the last one have left.
    void ScheduleNextBackToBack(SimTime start);
    void ScheduleConfiguredCycles(SimTime after);
    SimTime LastScheduled(SimTime now) const;
    static std::array<uint8_t, 8> StatusReport(uint8_t stage, uint8_t result, uint16_t progress,
                                               uint16_t total);

    UnitConfig config_;
    ChipMemory chip_;
    StoredJob job_;
    ChipGeometry geometry_;

    std::vector<uint8_t> rx_;
    std::vector<uint8_t> frame_;
    SimTime rxWireEnd_ = 0;
    SimTime txWireEnd_ = 0;
    struct Pending {
        SimTime due;
        std::vector<uint8_t> frame;
    };
    std::deque<Pending> inbox_;
    struct Outgoing {
        SimTime due;
        std::vector<uint8_t> bytes;
    };
    std::deque<Outgoing> outbox_;
    std::multimap<SimTime, std::array<uint8_t, 8>> timedReports_;

    std::vector<uint8_t> decoded_;
    std::vector<uint8_t> replyBody_;
    std::vector<uint8_t> wire_;

    std::string programmerName_;
    std::string programmerDescription_;

    uint32_t packetsReceived_ = 0;
    uint32_t seriesBlocks_ = 0;
    FirmwareLoader firmware_;
    uint32_t firmwareBlocks_ = 0;  // firmware blocks received, for the firmware faults
    std::optional<std::vector<uint8_t>> firmwareFileImage_;  // asked for at block 0
    std::vector<std::string> findings_;
    bool silenced_ = false;
    bool hangupRequested_ = false;
    bool identified_ = false;
    bool cyclesScheduled_ = false;
    uint32_t backToBackDone_ = 0;  // back-to-back cycles scheduled so far
    bool backToBackWaiting_ = false;  // unpaced: the next cycle waits for the line to take the last one
};

}  // namespace quilor::sim
