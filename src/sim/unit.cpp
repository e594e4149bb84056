// The unit's protocol engine: frame intake with optional wire pacing, the packet checks, the
// command table and the replies.
#include "sim/unit.h"

#include <algorithm>
#include <cstring>

#include "core/wire/checksums.h"
#include "core/wire/frame_codec.h"
#include "sim/known_chips.h"

namespace quilor::sim {

namespace {

// "command 0x93", for findings.
std::string CommandText(uint8_t code) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string("command 0x") + kDigits[code >> 4] + kDigits[code & 0x0F];
}

// The largest decoded packet: the header, as much data as the 16-bit length field can state, and
// the two checksum bytes. The frame and receive buffers are sized from it.
constexpr size_t kMaxBody = kHeaderSize + 0xFFFF + 2;
constexpr size_t kFrameCapacity = MaxFramedSize(kMaxBody);
// Room for two frames of the largest size, so dropping the oldest bytes in Receive cannot cut into
// a largest frame that has just ended.
constexpr size_t kRxCapacity = 2 * kFrameCapacity;
// Compared with the raw frame, delimiters included, before any decoding. Its three inner bytes are
// fewer than a header and checksum, so the packet checks would refuse it.
constexpr std::array<uint8_t, 5> kProbeFrame = {0xC0, 0xA3, 0xA5, 0x35, 0xC0};

// Two-byte fields travel low byte first: the bytes 0x34, 0x12 read as 0x1234. PutWord is the
// inverse.
uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Long(const uint8_t* p) {
    // The bytes are widened to unsigned before the shift; a top byte of 0x80 or more shifted by 24
    // as an int would run into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void PutWord(std::vector<uint8_t>& v, size_t at, uint16_t value) {
    // The caller must have sized the vector to at least at + 2 bytes, since the indexing is
    // unchecked.
    v[at] = static_cast<uint8_t>(value & 0xFF);
    v[at + 1] = static_cast<uint8_t>(value >> 8);
}
bool AnyWritten(const uint8_t* bytes, size_t n) {
    // Zero is the blank value of this simulated memory, so a block of zeros counts as unwritten.
    // An area of zero bytes also counts as blank, which lets callers pass the EEPROM size of a
    // chip that has none.
    return std::any_of(bytes, bytes + n, [](uint8_t b) { return b != 0; });
}

}  // namespace

Unit::Unit(UnitConfig config)
    : config_(std::move(config)),
      programmerName_(config_.programmerName),
      programmerDescription_(config_.programmerDescription) {
    // Both buffers get their full size once, because the frame extractor and the decoder are
    // handed these sizes as the limit of what they may write.
    frame_.resize(kFrameCapacity);
    decoded_.resize(kMaxBody);
    // The factory content goes in first and the configured faults on top of it, so that a chip set
    // up as written or protected starts out that way.
    chip_.SetFactoryContent(config_.number);
    if (config_.faults.writtenChip) chip_.FillWritten();
    chip_.isProtected = config_.faults.protectedChip;
}

// ---------------------------------------------------------------------------------------------
// Intake and timing

void Unit::Receive(const uint8_t* bytes, size_t n, SimTime now) {
    // After a hang-up, input is dropped here until Replug clears the flag.
    if (hangupRequested_ || n == 0) return;
    // The moment the first byte of this chunk starts on the wire. With pacing, a chunk that
    // arrives while an earlier one is still travelling queues behind it.
    SimTime start = now;
    if (config_.pace) start = std::max(rxWireEnd_, now);
    if (n > kRxCapacity) {  // only the newest bytes can still matter
        // The skipped bytes still took their time on the paced wire, so the remaining ones start
        // that much later.
        start += (n - kRxCapacity) * (config_.pace ? kByteTimeUs : 0);
        bytes += n - kRxCapacity;
        n = kRxCapacity;
    }
    // Two chunks of 10 and 5 bytes handed over at time 0 occupy byte times 0 to 10 and 10 to 15,
    // just as one chunk of 15 would.
    if (config_.pace) rxWireEnd_ = start + n * kByteTimeUs;
    // Makes room by dropping the oldest bytes. As n is at most kRxCapacity here, the count to
    // erase cannot exceed what rx_ holds.
    if (rx_.size() + n > kRxCapacity) rx_.erase(rx_.begin(), rx_.begin() + (rx_.size() + n - kRxCapacity));
    // The index of the first new byte; bytes before it belong to earlier chunks and need no
    // further wire time.
    const size_t base = rx_.size();
    rx_.insert(rx_.end(), bytes, bytes + n);

    size_t scan = 0;
    size_t length = 0;
    while (ExtractFrameFrom(rx_.data(), rx_.size(), scan, frame_.data(), frame_.size(), length)) {
        // The closing delimiter (just before scan) arrived with this chunk; with pacing the packet
        // counts as received when that byte would have come off the wire.
        SimTime due = now;
        if (config_.pace) {
            // With 3 bytes left over and a new chunk of 4 that closes the frame at index 6, scan
            // is 7, last is 6 and k is 3, so the frame is due 4 byte times after start. The test
            // against base keeps the unsigned subtraction from wrapping.
            const size_t last = scan - 1;
            const size_t k = last >= base ? last - base : 0;
            due = start + (k + 1) * kByteTimeUs;
        }
        // The frame is copied out because frame_ is overwritten by the next extraction, while the
        // frame may wait in the inbox until a later Poll.
        inbox_.push_back({due, std::vector<uint8_t>(frame_.begin(), frame_.begin() + length)});
    }
    // What remains is the start of an unfinished frame, which the next chunk continues.
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(scan));
}

void Unit::Poll(SimTime now, std::vector<uint8_t>& out) {
    // Merges two queues, received frames and scheduled reports, in order of due time, with a frame
    // going first on a tie. Work is done at its own due time rather than at now, so a late Poll
    // does not shift the simulated timing. The queues are looked at afresh on each pass, since
    // handling a frame can schedule reports or request a hang-up.
    for (;;) {
        // Frames and reports still waiting are lost with the connection, but the loop below still
        // hands over output that was due before the hang-up.
        if (hangupRequested_) {
            inbox_.clear();
            timedReports_.clear();
            break;
        }
        const bool frameDue = !inbox_.empty() && inbox_.front().due <= now;
        const bool reportDue = !timedReports_.empty() && timedReports_.begin()->first <= now;
        if (!frameDue && !reportDue) break;
        if (frameDue && (!reportDue || inbox_.front().due <= timedReports_.begin()->first)) {
            Pending pending = std::move(inbox_.front());
            inbox_.pop_front();
            HandleFrame(pending.frame, pending.due);
        } else {
            // The time and the report are copied before the erase, which invalidates the iterator.
            const auto it = timedReports_.begin();
            const SimTime due = it->first;
            const auto report = it->second;
            timedReports_.erase(it);
            // A silent unit still uses up its reports, so its run moves on although nothing is
            // sent.
            if (!config_.faults.silent && !silenced_) {
                // The buffer is grown to the worst case for the encoder, then cut to the length it
                // returns. Transmit copies it, so wire_ can be reused at once.
                wire_.resize(MaxFramedSize(report.size()));
                wire_.resize(EncodeFrame(report.data(), report.size(), wire_.data()));
                Transmit(wire_, due);
            }
            // Back to back, the next cycle starts once the wire has carried the last one; without
            // a paced wire, once the line has taken it (OutputTaken), since the unit would
            // otherwise make every cycle at once.
            if (timedReports_.empty() && config_.standalone.backToBack) {
                if (config_.pace)
                    ScheduleNextBackToBack(std::max(due, txWireEnd_));
                else
                    backToBackWaiting_ = true;
            }
        }
    }
    // Looking at the front is enough because Transmit keeps the due times in this queue from
    // decreasing.
    while (!outbox_.empty() && outbox_.front().due <= now) {
        out.insert(out.end(), outbox_.front().bytes.begin(), outbox_.front().bytes.end());
        outbox_.pop_front();
    }
}

void Unit::OutputTaken(SimTime now) {
    // The next back-to-back cycle waits until the reports of the last one have left the outbox.
    // The flag is cleared first, so one finished cycle starts at most one more.
    if (!backToBackWaiting_ || !outbox_.empty() || hangupRequested_) return;
    backToBackWaiting_ = false;
    ScheduleNextBackToBack(now);
}

void Unit::Replug(SimTime now) {
    // Half-received frames, unhandled packets and unsent replies belong to the old connection and
    // are dropped, and both wire clocks restart at now. The chip, the stored job and the fault
    // counters are left alone, so a hang-up or silence set for a certain count does not strike
    // again.
    hangupRequested_ = false;
    silenced_ = false;
    rx_.clear();
    inbox_.clear();
    outbox_.clear();
    rxWireEnd_ = now;
    txWireEnd_ = now;
    // Reports of a run that went on while the cable was out were sent into the void.
    timedReports_.erase(timedReports_.begin(), timedReports_.upper_bound(now));
}

std::optional<SimTime> Unit::NextDue() const {
    // Gives the earliest moment at which Poll has something to do, or nothing when the queues are
    // empty. Frames and reports are left out after a hang-up because Poll would discard them. A
    // back-to-back run waiting for the line has no time here: OutputTaken moves it on.
    std::optional<SimTime> next;
    auto consider = [&](SimTime t) {
        if (!next || t < *next) next = t;
    };
    if (!outbox_.empty()) consider(outbox_.front().due);
    if (!hangupRequested_) {
        if (!inbox_.empty()) consider(inbox_.front().due);
        if (!timedReports_.empty()) consider(timedReports_.begin()->first);
    }
    return next;
}

// Queues one encoded packet, with `ready` as the earliest moment it could start. If the wire is
// busy until 500 and the packet is ready at 300, a paced packet starts at 500 and ends after its
// own byte times; an unpaced one keeps 300. The latency is then added to the delivery time but not
// to txWireEnd_.
void Unit::Transmit(const std::vector<uint8_t>& wire, SimTime ready) {
    SimTime due = ready;
    if (config_.pace) {
        const SimTime start = std::max(txWireEnd_, ready);
        due = start + wire.size() * kByteTimeUs;
        txWireEnd_ = due;
    }
    // The adapter holds the tail of what it received until its latency timer runs out; the wire
    // itself is free again as soon as the last byte has left.
    due += config_.latencyUs;
    // A packet may not be due before the one ahead of it, or Poll, which releases from the front,
    // would hold it back anyway and NextDue would report a wrong order.
    if (!outbox_.empty()) due = std::max(due, outbox_.back().due);
    outbox_.push_back({due, wire});
}

// ---------------------------------------------------------------------------------------------
// Frames and packets

void Unit::HandleFrame(const std::vector<uint8_t>& frame, SimTime at) {
    // A silent unit hears nothing at all.
    if (config_.faults.silent || silenced_) return;
    // The probe is matched before the packet counter, so probes do not count towards hangupAfter,
    // whereas garbled frames do.
    if (frame.size() == kProbeFrame.size() && std::equal(frame.begin(), frame.end(), kProbeFrame.begin())) {
        HandleProbe(at);
        return;
    }
    ++packetsReceived_;
    // Once: a unit plugged in again after the hang-up goes on answering.
    if (config_.faults.hangupAfter && packetsReceived_ == *config_.faults.hangupAfter) {
        // The packet that triggers the hang-up is neither carried out nor answered. Poll sees the
        // flag on its next pass and stops.
        hangupRequested_ = true;
        // Whatever would still be on the wire after this moment never leaves.
        while (!outbox_.empty() && outbox_.back().due > at) outbox_.pop_back();
        return;
    }
    size_t n = 0;
    if (DecodeFrame(frame.data(), frame.size(), decoded_.data(), decoded_.size(), n) != kDecodeOk) {
        // Line noise or a packet shorter than a header: there is no command code to echo.
        if (firmware_.active()) firmware_.Spoil();
        Request garbled;
        garbled.time = at;
        Answer(garbled, result::kPacketError);
        return;
    }
    HandlePacket(decoded_.data(), n, at);
}

void Unit::HandleProbe(SimTime at) {
    const std::string& name = config_.name;
    // A name of 10 characters gives a length of 31. This is the value in the length field; the
    // header in front and the checksum behind are not part of it.
    const size_t length = 20 + name.size() + 1;  // 20 bytes, the name, the byte that ends it
    replyBody_.assign(kHeaderSize + length, 0);
    std::copy(kIdentifyTag.begin(), kIdentifyTag.end(), replyBody_.begin());
    PutWord(replyBody_, 6, static_cast<uint16_t>(length));
    replyBody_[8] = static_cast<uint8_t>(config_.number);
    std::copy(name.begin(), name.end(), replyBody_.begin() + kUnitNameOffset);
    // The byte after the name (0x00) is outside 0x20..0x7F and ends it.
    SendBody(replyBody_, at, true);
    // The first probe also starts the configured stand-alone run. cyclesScheduled_ lasts beyond a
    // hang-up, so later probes, including those after a replug, do not start the run again.
    identified_ = true;
    if (!cyclesScheduled_ && config_.standalone.count > 0) {
        cyclesScheduled_ = true;
        ScheduleConfiguredCycles(at);
    }
}

void Unit::HandlePacket(const uint8_t* body, size_t n, SimTime at) {
    // The checks go from the outside in: size, checksum, stated length, known command, forced
    // result, and then the handler. The fields after the command code are read only once the
    // checksum holds. The request points into decoded_, which the next frame overwrites, so a
    // handler must copy what it wants to keep.
    Request r;
    r.body = body;
    r.code = body[0];
    r.time = at;
    // A packet lost to a bad checksum or length in mid-upgrade leaves a gap in the image.
    if (n < kHeaderSize + 2) {
        if (firmware_.active()) firmware_.Spoil();
        Answer(r, result::kPacketError);
        return;
    }
    // Crc16 takes the index of the last byte, not a count. A packet with one data byte has n = 11:
    // the checksum covers bytes 0 to 8 and is stored in bytes 9 and 10.
    const uint16_t computed = Crc16(body, 0, static_cast<uint32_t>(n - 3));
    if (computed != Word(body + n - 2)) {
        if (firmware_.active()) firmware_.Spoil();
        Answer(r, result::kChecksumError);
        return;
    }
    r.param = Word(body + 1);
    r.length = Word(body + 6);
    r.data = body + kHeaderSize;
    // The stated length must account for the whole packet: a length of 2 requires n to be 12, that
    // is 8 header bytes, 2 data bytes and 2 checksum bytes.
    if (static_cast<size_t>(r.length) + kHeaderSize + 2 != n) {
        if (firmware_.active()) firmware_.Spoil();
        Answer(r, result::kPacketError);
        return;
    }
    // An unknown code is refused before the forced results are looked at, so a result can be
    // forced only for a command in the table. The handler is then skipped, and the command changes
    // neither the chip nor the job.
    const Handler handler = HandlerFor(r.code);
    if (handler == nullptr) {
        Answer(r, result::kUnknownCommand);
        return;
    }
    if (const auto forced = ForcedResult(r.code)) {
        Answer(r, *forced);
        return;
    }
    (this->*handler)(r);
}

Unit::Handler Unit::HandlerFor(uint8_t code) const {
    // The command table.
    struct Row {
        uint8_t code;
        Handler handler;
    };
    // A new command needs a row here, or it is answered as unknown. Two encrypted data commands
    // share one handler, which tells them apart by the code in the request.
    static constexpr Row kCommands[] = {
        {cmd::kDownloadStart, &Unit::OnDownloadStart},
        {cmd::kDownloadMain, &Unit::OnDownloadMain},
        {cmd::kDownloadEep, &Unit::OnDownloadEep},
        {cmd::kDownloadDriver, &Unit::OnDownloadDriver},
        {cmd::kReset, &Unit::OnReset},
        {cmd::kChipOperation, &Unit::OnChipOperation},
        {cmd::kProgramBlock, &Unit::OnProgramBlock},
        {cmd::kWriteUserBlock, &Unit::OnWriteUserBlock},
        {cmd::kWriteEep, &Unit::OnWriteEep},
        {cmd::kReadMain, &Unit::OnReadMain},
        {cmd::kReadCustomer, &Unit::OnReadCustomer},
        {cmd::kReadEep, &Unit::OnReadEep},
        {cmd::kFirmwareBlock, &Unit::OnFirmwareBlock},
        {cmd::kFirmwareEnd, &Unit::OnFirmwareEnd},
        {cmd::kNameWrite, &Unit::OnNameWrite},
        {cmd::kNameQuery, &Unit::OnNameQuery},
        {cmd::kEncryptedHeader, &Unit::OnEncryptedHeader},
        {cmd::kEncryptedMain, &Unit::OnEncryptedData},
        {cmd::kEncryptedEep, &Unit::OnEncryptedData},
    };
    for (const Row& row : kCommands)
        if (row.code == code) return row.handler;
    return nullptr;
}

std::optional<uint8_t> Unit::ForcedResult(uint8_t code) const {
    // When a command is listed more than once, the first entry wins.
    for (const auto& forced : config_.faults.results)
        if (forced.command == code) return forced.code;
    return std::nullopt;
}

bool Unit::AcceptChipCommand(const Request& r, size_t own, bool takesSection) {
    // The common gate of the chip commands. `own` is the size of the command's data without a
    // driver section, and the control block stands at its start, so the length is checked before
    // the block is read. On refusal the answer has already been sent and the caller just returns;
    // on success geometry_ describes the chip for the handler.
    if (r.length < own || own < kShortControlBlockSize) {
        Answer(r, result::kPacketError);
        return false;
    }
    const uint8_t* block = r.data;
    const ChipGeometry g = ChipGeometry::FromControlBlock(block);
    if (takesSection && g.needsFlashDriver()) {
        // The chip is programmed through a driver: its section must follow the command's data.
        if (r.length == own) {
            Answer(r, result::kPacketError);
            return false;
        }
    } else if (r.length != own) {
        Answer(r, result::kPacketError);
        return false;
    }
    // Header bytes 3 to 5 must repeat bytes 1 to 3 of the control block, so a command whose two
    // statements of the chip disagree is refused.
    if (r.body[3] != block[1] || r.body[4] != block[2] || r.body[5] != block[3]) {
        Answer(r, result::kWrongChipType);
        return false;
    }
    // This limit is what lets the handlers use flashBytes() as a bound for chip_.flash without
    // checking the capacity again.
    if (g.romKiB == 0 || g.flashBytes() > ChipMemory::kFlashCapacity) {
        Answer(r, result::kFlashSizeMismatch);
        return false;
    }
    if (const std::string why = UnknownChipReason(block, ControlBlockForm::Short); !why.empty()) {
        AddFinding(CommandText(r.code) + " refused: " + why);
        Answer(r, result::kUnknownChip);
        return false;
    }
    // Stored only after the last check, so a refused command leaves the geometry of the previous
    // one in place.
    geometry_ = g;
    return true;
}

void Unit::AddFinding(std::string text) { findings_.push_back(std::move(text)); }

void Unit::CountSeriesBlock() {
    // Callers count a block after answering it, so with silentAfter at 3 the third block still
    // gets its reply and the unit goes deaf from then on. Replug ends the silence, and as the
    // count has passed the limit by the next block, it does not return.
    if (!config_.faults.silentAfter) return;
    ++seriesBlocks_;
    if (seriesBlocks_ == *config_.faults.silentAfter) silenced_ = true;  // once, as the hang-up
}

// ---------------------------------------------------------------------------------------------
// Stand-alone download

uint8_t Unit::CheckJobHeader(const Request& r, const std::array<uint8_t, kJobHeaderSize>& h, ChipGeometry& g) {
    // Each half of the header carries two nested checks. In the first, a CRC over bytes 0 to 251
    // is stored at 252, and a sum over bytes 0 to 253, which takes in that CRC, at 254. The second
    // pair does the same for bytes 0 to 507 and 0 to 509. The second 512 bytes must then equal the
    // first. The result is returned, not sent, so that both header commands can answer for
    // themselves.
    const bool good = std::equal(kJobTag.begin(), kJobTag.end(), h.begin()) &&
                      Crc16(h.data(), 0, 251) == Word(&h[252]) && Sum16(h.data(), 0, 253) == Word(&h[254]) &&
                      Crc16(h.data(), 0, 507) == Word(&h[508]) && Sum16(h.data(), 0, 509) == Word(&h[510]) &&
                      std::equal(h.begin(), h.begin() + 512, h.begin() + 512);
    if (!good) return result::kChecksumError;
    const uint8_t* block = &h[4];
    if (r.body[3] != block[1] || r.body[4] != block[2] || r.body[5] != block[3]) return result::kWrongChipType;
    g = ChipGeometry::FromControlBlock(block);
    if (g.romKiB == 0 || g.flashBytes() > ChipMemory::kFlashCapacity) return result::kFlashSizeMismatch;
    if (const std::string why = UnknownChipReason(block, ControlBlockForm::Whole); !why.empty()) {
        AddFinding(CommandText(r.code) + " refused: " + why);
        return result::kUnknownChip;
    }
    return result::kOk;
}

void Unit::OnDownloadStart(const Request& r) {
    if (r.length != kJobHeaderSize) return Answer(r, result::kPacketError);
    // The header is unmasked into a local copy and checked there, so a refused header leaves the
    // job already stored untouched. Even bytes are masked with the low byte of the parameter and
    // the first mask byte, odd bytes with the high byte and the second.
    std::array<uint8_t, kJobHeaderSize> h;
    const auto rLow = static_cast<uint8_t>(r.param & 0xFF);
    const auto rHigh = static_cast<uint8_t>(r.param >> 8);
    for (size_t i = 0; i < kJobHeaderSize; i += 2) {
        h[i] = r.data[i] ^ rLow ^ kDownloadMask[0];
        h[i + 1] = r.data[i + 1] ^ rHigh ^ kDownloadMask[1];
    }
    ChipGeometry g;
    if (const uint8_t fault = CheckJobHeader(r, h, g); fault != result::kOk) return Answer(r, fault);

    // Starting from an empty job clears the block counts, the EEPROM and driver marks and the
    // closed mark of the previous one. The main image is sized to the chip's flash and filled with
    // zeros, the blank value.
    job_ = StoredJob{};
    job_.present = true;
    job_.header = h;
    job_.geometry = g;
    job_.main.assign(g.flashBytes(), 0);
    Answer(r, result::kOk);
}

void Unit::OnDownloadMain(const Request& r) {
    if (r.length != kBlockSize) return Answer(r, result::kPacketError);
    if (!job_.present || job_.encrypted) return Answer(r, result::kExecutionError);
    // The parameter counts in KiB. For a 62 KiB flash, parameter 60 gives start 61440, and only
    // the first 2048 bytes of the block are kept.
    const size_t start = static_cast<size_t>(r.param) * 1024;
    if (start >= job_.main.size()) return Answer(r, result::kAddressOutOfRange);
    const size_t n = std::min(kBlockSize, job_.main.size() - start);
    std::memcpy(job_.main.data() + start, r.data, n);
    ++job_.mainBlocks;
    // Keeps the highest end reached, not the number of packets, so a repeated block does not
    // lengthen the job's progress count. Parameter 60 gives an end of 64 KiB.
    job_.mainKiBEnd = std::max<uint32_t>(job_.mainKiBEnd, r.param + 4u);
    Answer(r, result::kOk);
    CountSeriesBlock();
}

void Unit::OnDownloadEep(const Request& r) {
    if (r.length != kBlockSize) return Answer(r, result::kPacketError);
    if (!job_.present || job_.encrypted) return Answer(r, result::kExecutionError);
    std::memcpy(job_.eep.data(), r.data, kBlockSize);
    job_.eepReceived = true;
    Answer(r, result::kOk);
}

void Unit::OnDownloadDriver(const Request& r) {
    // Unlike the main and EEPROM blocks, the driver head is accepted for a plain and an encrypted
    // job alike.
    if (r.length != kDriverHeadSize) return Answer(r, result::kPacketError);
    if (!job_.present) return Answer(r, result::kExecutionError);
    const uint8_t* d = r.data;
    const uint16_t bodyLength = Word(d + 12);
    // The head is the descrambled file: its tag, the file length n + 104 in P, and the body's
    // Crc16 when the whole body lies inside the head.
    bool good = std::equal(kDriverTag.begin(), kDriverTag.end(), d) &&
                r.param == static_cast<uint16_t>(bodyLength + 104);
    // A body of 200 bytes needs a parameter of 304, and its checksum covers bytes 64 to 263. When
    // the body runs past the head, its checksum cannot be worked out from what is here and is not
    // tested.
    if (good && bodyLength > 0 && 64u + bodyLength <= kDriverHeadSize)
        good = Crc16(d, 64, 63u + bodyLength) == Word(d + 10);
    if (!good) return Answer(r, result::kChecksumError);
    std::memcpy(job_.driverHead.data(), d, kDriverHeadSize);
    job_.driverLength = r.param;
    job_.driverReceived = true;
    Answer(r, result::kOk);
}

void Unit::OnReset(const Request& r) {
    if (r.length != 2) return Answer(r, result::kPacketError);
    if (!std::equal(kResetGuard.begin(), kResetGuard.end(), r.body + 1))
        return Answer(r, result::kPacketError);
    Answer(r, result::kOk);
    // Closes a job only if there is one; a reset without a job is still answered with success.
    job_.closed = job_.present;
}

// ---------------------------------------------------------------------------------------------
// Programmer name and the encrypted download

void Unit::OnNameWrite(const Request& r) {
    if (r.length != kNameWriteSize || !std::equal(kNameGuard.begin(), kNameGuard.end(), r.body + 1))
        return Answer(r, result::kPacketError);
    // Reads a fixed-width field up to its first zero byte. A text that fills the whole field has
    // no ending zero, so the width must bound the loop as well.
    auto text = [&](size_t from, size_t width) {
        std::string t;
        for (size_t i = 0; i < width && r.data[from + i] != 0; ++i) t.push_back(static_cast<char>(r.data[from + i]));
        return t;
    };
    programmerName_ = text(0, kProgrammerNameSize);
    programmerDescription_ = text(kProgrammerNameSize, kProgrammerDescriptionSize);
    Answer(r, result::kOk);
}

void Unit::OnNameQuery(const Request& r) {
    if (r.length != kNameQuerySize || !std::equal(kNameGuard.begin(), kNameGuard.end(), r.body + 1))
        return Answer(r, result::kPacketError);
    // The query's value, then the name and the description, zero-filled.
    std::array<uint8_t, 2 + kProgrammerNameSize + kProgrammerDescriptionSize> data{};
    data[0] = r.data[0];
    data[1] = r.data[1];
    std::copy_n(programmerName_.begin(), std::min(programmerName_.size(), kProgrammerNameSize), data.begin() + 2);
    std::copy_n(programmerDescription_.begin(), std::min(programmerDescription_.size(), kProgrammerDescriptionSize),
                data.begin() + 2 + kProgrammerNameSize);
    AnswerData(r, data.data(), data.size());
}

uint16_t Unit::DownloadKey() const {
    // The name and the description are laid side by side at fixed widths, padded with zeros, so a
    // change in either changes the input. The key is worked out anew for each data piece; a name
    // written in the middle of a download therefore changes how the remaining pieces are decoded.
    std::array<uint8_t, 64> area{};
    std::copy_n(programmerName_.begin(), std::min(programmerName_.size(), kProgrammerNameSize), area.begin());
    std::copy_n(programmerDescription_.begin(), std::min(programmerDescription_.size(), kProgrammerDescriptionSize),
                area.begin() + kProgrammerNameSize);
    return Crc16(area.data(), 0, 63);
}

void Unit::OnEncryptedHeader(const Request& r) {
    if (r.length != kEncryptedHeaderSize) return Answer(r, result::kPacketError);
    const auto rLow = static_cast<uint8_t>(r.param & 0xFF);
    const auto rHigh = static_cast<uint8_t>(r.param >> 8);
    std::array<uint8_t, kJobHeaderSize> h;
    for (size_t i = 0; i < kJobHeaderSize; ++i) {
        // The first half of the data is random filler and the second half is the header XORed with
        // it, both masked with the parameter bytes. With rLow 0x12, r.data[0] 0x34 and r.data[j]
        // 0x74, random is 0x26 and h[0] is 0x66 ^ 0x26 = 0x40.
        const size_t j = kJobHeaderSize + i;
        const uint8_t random = r.data[i] ^ (i % 2 == 0 ? rLow : rHigh);
        h[i] = r.data[j] ^ (j % 2 == 0 ? rLow : rHigh) ^ random;
    }
    ChipGeometry g;
    if (const uint8_t fault = CheckJobHeader(r, h, g); fault != result::kOk) return Answer(r, fault);
    // The job is bound to a unit by name: a unit without a name, or with another one, refuses it.
    std::array<uint8_t, kProgrammerNameSize> own{};
    // The comparison covers the full zero-padded field, so a name that is only the beginning of
    // the other does not match.
    std::copy_n(programmerName_.begin(), std::min(programmerName_.size(), kProgrammerNameSize), own.begin());
    if (programmerName_.empty() || !std::equal(own.begin(), own.end(), h.begin() + 320))
        return Answer(r, result::kWrongProgrammer);

    job_ = StoredJob{};
    job_.present = true;
    job_.encrypted = true;
    job_.packageVersion = Word(&h[338]);
    job_.header = h;
    job_.geometry = g;
    job_.main.assign(g.flashBytes(), 0);
    Answer(r, result::kOk);
}

void Unit::OnEncryptedData(const Request& r) {
    if (r.length != kEncryptedDataSize) return Answer(r, result::kPacketError);
    if (!job_.present || !job_.encrypted) return Answer(r, result::kExecutionError);
    // Undo the pad (four runs of 1024 bytes, each from a start the leading random bytes choose),
    // then the key of this unit's own name and description.
    std::array<uint8_t, kBlockSize> piece;
    // The data is laid out as 512 leading bytes, one scrambled block, and the pad. The copy is
    // decoded in place, leaving the request as it was.
    std::copy_n(r.data + 512, kBlockSize, piece.begin());
    const uint8_t* pad = r.data + 512 + kBlockSize;
    // With r.data[0] at 130, s0 is 2 and the four run starts are taken from bytes 2 to 5. If byte
    // 3 is 10, the second run begins with piece[1024] ^= pad[10].
    const size_t s0 = r.data[0] % 64;
    for (size_t j = 0; j < 4; ++j) {
        const size_t s = r.data[s0 + j];
        // Refuses a run that would reach past the end of the pad.
        if (s + 1024 > kEncryptedDataSize - 512 - kBlockSize) return Answer(r, result::kPacketError);
        for (size_t k = 0; k < 1024; ++k) piece[1024 * j + k] ^= pad[s + k];
    }
    const uint16_t key = DownloadKey();
    for (size_t i = 0; i < kBlockSize; ++i) piece[i] ^= (i % 2 == 0) ? static_cast<uint8_t>(key) : key >> 8;

    // An EEPROM piece ignores the parameter and is stored without the data checksum test that ends
    // the main image.
    if (r.code == cmd::kEncryptedEep) {
        std::copy(piece.begin(), piece.end(), job_.eep.begin());
        job_.eepReceived = true;
        return Answer(r, result::kOk);
    }
    const size_t start = static_cast<size_t>(r.param) * 1024;
    if (start >= job_.main.size()) return Answer(r, result::kAddressOutOfRange);
    std::memcpy(job_.main.data() + start, piece.data(), std::min(kBlockSize, job_.main.size() - start));
    ++job_.mainBlocks;
    job_.mainKiBEnd = std::max<uint32_t>(job_.mainKiBEnd, r.param + 4u);
    // With the last piece the data must sum to the header's checksum; data unscrambled with
    // another key does not, and the job is dropped.
    const uint32_t dataKiB = (job_.geometry.actualDataSize + 1023) / 1024;
    // For 10000 bytes of data dataKiB is 10: the piece at parameter 4 ends at 8 and is just
    // stored, while the piece at 8 ends at 12 and triggers the test. The test reads the image as
    // received so far, so the piece that reaches the end has to come last.
    if (r.param + 4u >= dataKiB && !MainDataMatchesHeader()) {
        job_ = StoredJob{};
        return Answer(r, result::kChipChecksum);
    }
    Answer(r, result::kOk);
    CountSeriesBlock();
}

bool Unit::MainDataMatchesHeader() const {
    const uint8_t* block = &job_.header[4];
    const uint16_t expected = Word(block + 32);
    const uint32_t actual = Long(block + 48);
    const uint32_t targetStart = Long(block + 44);
    const uint32_t romBytes = static_cast<uint32_t>(Word(block + 16)) * 1024;
    // Rounds up to whole KiB, so 10000 bytes become 10240. The arithmetic is 64-bit because sizes
    // taken from the header could overflow 32 bits.
    const uint64_t dataBytes = (uint64_t{actual} + 1023) / 1024 * 1024;
    // The program sums the used size, the used KiB from the target start (fill data), or the
    // whole block of an SH77P layout.
    const struct {
        uint64_t first, end;
    } ranges[] = {{0, actual}, {targetStart, targetStart + dataBytes}, {0, romBytes}};
    for (const auto& range : ranges) {
        // The sizes come from the job header, so a range that runs past the stored image is
        // skipped rather than read. An empty range counts as checksum 0, which also keeps end - 1
        // from wrapping. One matching range is enough.
        if (range.end > job_.main.size()) continue;
        const uint16_t crc = range.end > range.first
                                 ? Crc16(job_.main.data(), static_cast<uint32_t>(range.first),
                                         static_cast<uint32_t>(range.end - 1))
                                 : 0;
        if (crc == expected) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Chip commands

void Unit::OnChipOperation(const Request& r) {
    // The parameter selects the operation. Erase and blank check need the driver section on chips
    // programmed through a driver; for the reads such a section makes the length wrong and is
    // refused.
    switch (r.param) {
        case subop::kErase:
            if (AcceptChipCommand(r, kShortControlBlockSize, true)) Erase(r);
            return;
        case subop::kBlankCheck:
            if (AcceptChipCommand(r, kShortControlBlockSize, true)) BlankCheck(r);
            return;
        case subop::kReadProduct:
            if (AcceptChipCommand(r, kShortControlBlockSize, false)) ReadProduct(r);
            return;
        case subop::kReadOption:
            if (AcceptChipCommand(r, kShortControlBlockSize, false)) ReadOption(r);
            return;
        case subop::kReadPasswordRows:
            if (AcceptChipCommand(r, kShortControlBlockSize, false)) ReadPasswordRows(r);
            return;
        case subop::kReadAddressRange:
            if (AcceptChipCommand(r, kShortControlBlockSize, false)) ReadAddressRange(r);
            return;
        default:
            Answer(r, result::kUnknownCommand);
    }
}

void Unit::Erase(const Request& r) {
    if (geometry_.isOtp()) {
        // One-time programmable: nothing to erase; a written chip stays written.
        const bool written = AnyWritten(chip_.flash.data(), geometry_.flashBytes()) ||
                             AnyWritten(chip_.eep.data(), geometry_.eepBytes());
        return Answer(r, written ? result::kNotErased : result::kOk);
    }
    chip_.Erase();
    Answer(r, result::kOk);
}

void Unit::BlankCheck(const Request& r) {
    if (chip_.isProtected) return Answer(r, result::kWriteProtected);
    // Both areas are examined before answering, because the reply names the area that is written:
    // main flash, EEPROM or both.
    const bool mainWritten = AnyWritten(chip_.flash.data(), geometry_.flashBytes());
    const bool eepWritten = AnyWritten(chip_.eep.data(), geometry_.eepBytes());
    if (mainWritten && eepWritten) return AnswerNotBlank(r, area::kBoth);
    if (mainWritten) return AnswerNotBlank(r, area::kMainOnly);
    if (eepWritten) return AnswerNotBlank(r, area::kEepOnly);
    Answer(r, result::kOk);
}

void Unit::ReadProduct(const Request& r) {
    if (geometry_.isArm()) {
        // The product block, and the option block from data offset 2048.
        std::array<uint8_t, 2048 + 256> data{};
        std::copy(chip_.product.begin(), chip_.product.end(), data.begin());
        std::copy_n(chip_.optionBlock.begin(), 256, data.begin() + 2048);
        return AnswerData(r, data.data(), data.size());
    }
    std::array<uint8_t, 512> data{};
    std::copy(chip_.product.begin(), chip_.product.end(), data.begin());
    AnswerData(r, data.data(), data.size());
}

void Unit::ReadOption(const Request& r) {
    if (geometry_.isArm()) return AnswerData(r, chip_.optionBlock.data(), 64);
    // The option bytes sit in the customer block: bytes 0..3 at the family's option offset, then
    // bytes 256..259.
    const size_t offset = geometry_.family == 0xE2 ? 0 : 6;
    std::array<uint8_t, 8> data{};
    std::copy_n(chip_.customer.begin() + static_cast<std::ptrdiff_t>(offset), 4, data.begin());
    std::copy_n(chip_.customer.begin() + 256, 4, data.begin() + 4);
    AnswerData(r, data.data(), data.size());
}

void Unit::ReadPasswordRows(const Request& r) {
    AnswerData(r, chip_.passwordRows.data(), chip_.passwordRows.size());
}

void Unit::ReadAddressRange(const Request& r) {
    if (chip_.isProtected) return Answer(r, result::kReadProtected);
    const uint32_t address = Long(r.data + 32);
    const uint16_t asked = Word(r.data + 36);
    // Below 16 bytes the program shows 16 rows; one reply carries at most one 4 KiB block.
    const size_t n = std::min<size_t>(asked >= 16 ? asked : 256, kBlockSize);
    const size_t size = geometry_.flashBytes();
    if (address >= size) return Answer(r, result::kAddressOutOfRange);
    std::vector<uint8_t> data(n, 0);
    // The reply keeps its full length and is filled with zeros past the end of the flash: from
    // address 65500 of a 65536-byte flash, 36 bytes come from the chip. The range check above
    // keeps this subtraction from wrapping.
    const size_t inside = std::min(n, size - address);
    std::memcpy(data.data(), chip_.flash.data() + address, inside);
    // The fault falsifies the reply, not the chip, so the same byte reads wrong each time. The
    // test that the address is not below the start must come before the subtraction, which is
    // unsigned.
    if (const auto flip = config_.faults.flipVerify; flip && *flip >= address && *flip - address < inside)
        data[*flip - address] ^= 0xFF;
    AnswerData(r, data.data(), data.size());
}

void Unit::OnProgramBlock(const Request& r) {
    if (!AcceptChipCommand(r, kDataCommandSize, true)) return;
    if (chip_.isProtected) return Answer(r, result::kWriteProtected);
    const size_t start = static_cast<size_t>(r.param) * 1024;
    const size_t size = geometry_.flashBytes();
    if (start >= size) return Answer(r, result::kAddressOutOfRange);
    const size_t n = std::min(kBlockSize, size - start);
    // Flash accepts a block only where it is still blank, so sending the same block twice is
    // refused unless its data is all zeros. The check covers just the part of the block that lies
    // inside the flash.
    if (AnyWritten(chip_.flash.data() + start, n)) return Answer(r, result::kNotErased);
    std::memcpy(chip_.flash.data() + start, r.data + kShortControlBlockSize, n);
    Answer(r, result::kOk);
    CountSeriesBlock();
}

void Unit::OnWriteUserBlock(const Request& r) {
    if (!AcceptChipCommand(r, kDataCommandSize, true)) return;
    if (chip_.isProtected) return Answer(r, result::kWriteProtected);
    // One data block fills two areas: the customer block from its start and the option block from
    // offset 2048. Neither has to be blank first.
    const uint8_t* customer = r.data + kShortControlBlockSize;
    std::memcpy(chip_.customer.data(), customer, ChipMemory::kCustomerCapacity);
    std::memcpy(chip_.optionBlock.data(), customer + 2048, ChipMemory::kOptionBlockCapacity);
    Answer(r, result::kOk);
}

void Unit::OnWriteEep(const Request& r) {
    if (!AcceptChipCommand(r, kDataCommandSize, true)) return;
    if (chip_.isProtected) return Answer(r, result::kWriteProtected);
    // The parameter is not used: the EEPROM is written as a whole from its start.
    const size_t n = geometry_.eepBytes();
    // EEPROM is rewritten byte by byte; OTP data can be written only once.
    if (geometry_.isOtp() && AnyWritten(chip_.eep.data(), n)) return Answer(r, result::kNotErased);
    std::memcpy(chip_.eep.data(), r.data + kShortControlBlockSize, n);
    Answer(r, result::kOk);
}

void Unit::OnReadMain(const Request& r) {
    if (!AcceptChipCommand(r, kShortControlBlockSize, false)) return;
    if (chip_.isProtected) return Answer(r, result::kReadProtected);
    const size_t start = static_cast<size_t>(r.param) * 1024;
    const size_t size = geometry_.flashBytes();
    if (start >= size) return Answer(r, result::kAddressOutOfRange);
    // The reply is a full block even at the end of the flash, where the rest stays zero.
    std::array<uint8_t, kBlockSize> data{};
    const size_t inside = std::min(kBlockSize, size - start);
    std::memcpy(data.data(), chip_.flash.data() + start, inside);
    if (const auto flip = config_.faults.flipVerify; flip && *flip >= start && *flip - start < inside)
        data[*flip - start] ^= 0xFF;
    AnswerData(r, data.data(), data.size());
    CountSeriesBlock();
}

void Unit::OnReadCustomer(const Request& r) {
    if (!AcceptChipCommand(r, kShortControlBlockSize, false)) return;
    if (chip_.isProtected) return Answer(r, result::kReadProtected);
    // 1024 bytes cover the transfer size of every chip.
    AnswerData(r, chip_.customer.data(), 1024);
}

void Unit::OnReadEep(const Request& r) {
    if (!AcceptChipCommand(r, kShortControlBlockSize, false)) return;
    if (chip_.isProtected) return Answer(r, result::kReadProtected);
    const size_t start = static_cast<size_t>(r.param) * 1024;
    if (start >= ChipMemory::kEepCapacity) return Answer(r, result::kAddressOutOfRange);
    std::array<uint8_t, kBlockSize> data{};
    const size_t present = geometry_.eepBytes();
    // The range check above uses the capacity of the model, not the size of this chip's EEPROM. A
    // block within the capacity but beyond the chip's own bytes is therefore answered with zeros:
    // with 2048 bytes present, parameter 0 returns those and 2048 zeros.
    for (size_t i = 0; i < kBlockSize && start + i < present; ++i) data[i] = chip_.eep[start + i];
    AnswerData(r, data.data(), data.size());
}

// ---------------------------------------------------------------------------------------------
// Firmware upgrade

void Unit::OnFirmwareBlock(const Request& r) {
    if (r.length != kFirmwareBlockSize) {
        if (firmware_.active()) firmware_.Spoil();
        return Answer(r, result::kPacketError);
    }
    // Blocks of the right size are counted across transfers, with no return to zero between them,
    // so each firmware fault strikes once and a repeated upgrade can get through.
    ++firmwareBlocks_;
    if (config_.faults.firmwareSilent && firmwareBlocks_ == *config_.faults.firmwareSilent) {
        // The loader hangs on this block and restarts: no answer, and the next transfer begins
        // with block 0.
        firmware_.Reset();
        return;
    }
    // A new transfer is compared with the firmware file as it is now.
    if (r.body[1] == 0)
        firmwareFileImage_ = config_.firmwareFileImage ? config_.firmwareFileImage() : std::nullopt;
    uint8_t status = firmware_.TakeBlock(r.body, r.data);
    for (std::string& f : firmware_.TakeFindings()) AddFinding(std::move(f));
    // The configured failure applies only to a block that was otherwise accepted, so it does not
    // hide a genuine error. Spoiling the transfer makes the failure last until its end.
    if (status == result::kOk && config_.faults.firmwareFail && firmwareBlocks_ == *config_.faults.firmwareFail) {
        firmware_.Spoil();
        status = result::kFlashError;
    }
    Answer(r, status);
    CountSeriesBlock();
}

void Unit::OnFirmwareEnd(const Request& r) {
    if (r.length != 2 || !std::equal(kFirmwareEndGuard.begin(), kFirmwareEndGuard.end(), r.body + 1))
        return Answer(r, result::kPacketError);
    if (!firmware_.active()) return Answer(r, result::kExecutionError);
    // The unit restarts without answering: with the new firmware when the whole image arrived
    // and names itself, else in its loader, waiting for firmware.
    const std::optional<std::string> name = firmware_.Finish(firmwareFileImage_ ? &*firmwareFileImage_ : nullptr);
    for (std::string& f : firmware_.TakeFindings()) AddFinding(std::move(f));
    // The new name shows in the answer to the next probe.
    config_.name = name ? *name : kUpgradeOnlyName;
}


// ---------------------------------------------------------------------------------------------
// Replies

void Unit::Answer(const Request& r, uint8_t status) {
    // replyBody_ is shared by the replies and rebuilt for each one. The request's data lies in
    // decoded_, so it stays intact while the reply is put together.
    replyBody_.assign(kHeaderSize + 1, 0);
    replyBody_[0] = r.code;
    PutWord(replyBody_, 6, 1);
    replyBody_[8] = status;
    SendBody(replyBody_, r.time, true);
}

void Unit::AnswerNotBlank(const Request& r, uint8_t area) {
    // L stays 1: the status is the data byte, the area byte follows it inside the checksum.
    replyBody_.assign(kHeaderSize + 2, 0);
    replyBody_[0] = r.code;
    PutWord(replyBody_, 6, 1);
    replyBody_[8] = result::kNotErased;
    replyBody_[9] = area;
    SendBody(replyBody_, r.time, true);
}

void Unit::AnswerData(const Request& r, const uint8_t* data, size_t n) {
    // The data must not lie in replyBody_, which is overwritten before the copy, and n must fit
    // the 16-bit length field.
    replyBody_.assign(kHeaderSize + n, 0);
    replyBody_[0] = r.code;
    PutWord(replyBody_, 6, static_cast<uint16_t>(n));
    std::memcpy(replyBody_.data() + kHeaderSize, data, n);
    SendBody(replyBody_, r.time, true);
}

void Unit::SendBody(std::vector<uint8_t>& body, SimTime ready, bool isReply) {
    // Adds the checksum to the caller's buffer, low byte first as HandlePacket reads it, so a body
    // has to be built anew before it is sent again. Flipping all 16 bits for the fault guarantees
    // a mismatch. Status reports do not pass through here and keep their own check byte.
    uint16_t crc = Crc16(body.data(), 0, static_cast<uint32_t>(body.size() - 1));
    if (isReply && config_.faults.badChecksum) crc ^= 0xFFFF;
    body.push_back(static_cast<uint8_t>(crc & 0xFF));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    wire_.resize(MaxFramedSize(body.size()));
    wire_.resize(EncodeFrame(body.data(), body.size(), wire_.data()));
    Transmit(wire_, ready);
}

// ---------------------------------------------------------------------------------------------
// Status reports and stand-alone runs

std::array<uint8_t, 8> Unit::StatusReport(uint8_t stage, uint8_t result, uint16_t progress, uint16_t total) {
    std::array<uint8_t, 8> r = {cmd::kStatusReport,
                                stage,
                                result,
                                static_cast<uint8_t>(progress & 0xFF),
                                static_cast<uint8_t>(progress >> 8),
                                static_cast<uint8_t>(total & 0xFF),
                                static_cast<uint8_t>(total >> 8),
                                0};
    uint8_t sum = 0;
    for (size_t i = 0; i < 7; ++i) sum = static_cast<uint8_t>(sum + r[i]);
    // If the first seven bytes sum to 0x9B, the last is 0x65. For a sum of 0 the cast turns 0x100
    // into 0.
    r[7] = static_cast<uint8_t>(0x100 - sum);  // the eight bytes sum to 0
    return r;
}

void Unit::SendStatusReport(uint8_t stage, uint8_t result, uint16_t progress, uint16_t total, SimTime now) {
    timedReports_.emplace(now, StatusReport(stage, result, progress, total));
}

SimTime Unit::LastScheduled(SimTime now) const {
    if (timedReports_.empty()) return now;
    // Leaves 300000 microseconds after the last report still waiting, so runs queue one behind
    // another instead of mixing their stages.
    return std::max(now, std::prev(timedReports_.end())->first + 300000);
}

void Unit::RunStandalone(bool ok, SimTime now) {
    ScheduleCycle(ok, LastScheduled(now));
}

void Unit::ScheduleCycle(bool ok, SimTime start, bool fast) {
    // Lays out the whole cycle in advance as timed reports, which Poll sends when they fall due. A
    // fast cycle gives all its reports the same time, so their sequence depends on timedReports_
    // keeping equal times in the order they were added.
    const SimTime kStep = fast ? 0 : 20000;      // between stages
    const SimTime kBlockStep = fast ? 0 : 4000;  // between main-flash block reports
    uint32_t blocks = 16;                 // a 64 KiB job when none was downloaded
    bool eep = false;
    if (job_.present) {
        // The length follows the data received, or the size in the header if no main block came.
        // An end of 62 KiB gives 16 blocks, and 10000 bytes without blocks give 3.
        if (job_.mainBlocks > 0)
            blocks = (job_.mainKiBEnd + 3) / 4;
        else
            blocks = std::max<uint32_t>(1, (job_.geometry.actualDataSize + 4095) / 4096);
        eep = job_.geometry.writesEep() && job_.eepReceived;
    }
    blocks = std::min<uint32_t>(blocks, 0xFFFF);
    const auto total = static_cast<uint16_t>(blocks);
    SimTime t = start;
    auto add = [&](uint8_t stage, uint8_t result, uint16_t progress, uint16_t count, SimTime step) {
        // The step is the pause after a report. A good 16-block cycle without EEPROM, started at
        // 0, begins programming at 40000, verifies at 104000 and completes at 144000.
        timedReports_.emplace(t, StatusReport(stage, result, progress, count));
        t += step;
    };
    add(stage::kInitInterface, 0, 0, 0, kStep);
    add(stage::kBlankCheck, 0, 0, 0, kStep);
    for (uint32_t p = 0; p < blocks; ++p)
        add(stage::kMainProgram, 0, static_cast<uint16_t>(p), total, kBlockStep);
    if (eep) add(stage::kEepProgram, 0, 0, 1, kStep);
    add(stage::kMainVerify, 0, 0, total, kStep);
    // A failing cycle ends at the main verify: it skips the EEPROM verify and the option stage and
    // completes with an error and a progress of 0.
    if (!ok) {
        add(stage::kCompletion, result::kVerifyError, 0, total, 0);
        return;
    }
    if (eep) add(stage::kEepVerify, 0, 0, 1, kStep);
    add(stage::kOptionProgram, 0, 0, 0, kStep);
    add(stage::kCompletion, result::kDone, total, total, 0);
}

void Unit::ScheduleNextBackToBack(SimTime start) {
    const uint32_t count = config_.standalone.count;
    const uint32_t failing = config_.standalone.failing;
    // Ends the run, and also covers a count of 0 before the divisions below.
    if (backToBackDone_ >= count) return;
    const uint64_t i = backToBackDone_++;
    // Spreads the failures by counting where the running quotient steps up. With 3 failing out of
    // 10, i = 3, 6 and 9 fail, which are the 4th, 7th and 10th cycles.
    const bool fails = ((i + 1) * failing) / count > (i * failing) / count;
    ScheduleCycle(!fails, start, true);
}

void Unit::ScheduleConfiguredCycles(SimTime after) {
    const uint32_t count = config_.standalone.count;
    const uint32_t failing = config_.standalone.failing;
    SimTime start = after + 300000;
    if (config_.standalone.backToBack) {
        // Only the first cycle is laid out here; each later one is added when the one before has
        // been sent, through Poll or OutputTaken.
        backToBackDone_ = 0;
        ScheduleNextBackToBack(start);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Spread the failing cycles evenly over the run.
        const bool fails =
            (static_cast<uint64_t>(i + 1) * failing) / count > (static_cast<uint64_t>(i) * failing) / count;
        ScheduleCycle(!fails, start);
        // The next cycle starts 300000 after the last report just queued, so the whole run is
        // scheduled at once.
        start = LastScheduled(start);
    }
}

}  // namespace quilor::sim
