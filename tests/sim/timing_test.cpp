// Status reports, stand-alone runs and wire pacing, on the unit's simulated clock (the clock is an
// argument, so nothing here depends on how fast the test runs).
#include <gtest/gtest.h>

#include <cstring>

#include "sim/packets.h"
#include "sim/unit_config.h"

using namespace simtest;
using quilor::sim::SimTime;
using quilor::sim::UnitConfig;

namespace {

constexpr SimTime kSecond = 1000000;

std::vector<Bytes> Drain(quilor::sim::Unit& unit, SimTime now) {
    Bytes out;
    unit.Poll(now, out);
    return Unframe(out);
}

// An 8-byte report: FD, stage, result, progress, total, check byte making the sum 0.
bool IsReport(const Bytes& b) {
    if (b.size() != 8 || b[0] != 0xFD) return false;
    uint8_t sum = 0;
    for (uint8_t x : b) sum = static_cast<uint8_t>(sum + x);
    return sum == 0;
}

struct Completions {
    int ok = 0;
    int failed = 0;
};
Completions CountCompletions(const std::vector<Bytes>& bodies) {
    Completions c;
    for (const Bytes& b : bodies)
        if (IsReport(b) && b[1] == 0xF0) (b[2] == 6 ? c.ok : c.failed)++;
    return c;
}

}  // namespace

TEST(StatusReports, ReportIsEightBytesSummingToZero) {
    Harness h;
    h.unit.SendStatusReport(0x40, 0, 3, 10, 0);
    const auto bodies = Drain(h.unit, 0);
    ASSERT_EQ(bodies.size(), 1u);
    const Bytes& b = bodies[0];
    ASSERT_TRUE(IsReport(b));
    EXPECT_EQ(b[1], 0x40);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(Word(b, 3), 3);
    EXPECT_EQ(Word(b, 5), 10);
}

TEST(StatusReports, StandaloneRunReportsItsStagesThenTheCompletion) {
    for (const bool ok : {true, false}) {
        Harness h;
        h.unit.RunStandalone(ok, 0);
        const auto first = Drain(h.unit, 0);
        ASSERT_EQ(first.size(), 1u);  // the reports are spread out in time
        EXPECT_EQ(first[0][1], 0x10);
        auto rest = Drain(h.unit, 60 * kSecond);
        ASSERT_FALSE(rest.empty());
        int programReports = 0;
        for (const Bytes& b : rest) {
            EXPECT_TRUE(IsReport(b));
            if (b[1] == 0x40) ++programReports;
        }
        EXPECT_EQ(programReports, 16);  // no job downloaded: a 64 KiB job
        const Bytes& last = rest.back();
        EXPECT_EQ(last[1], 0xF0);
        if (ok)
            EXPECT_EQ(last[2], 6);
        else
            EXPECT_EQ(last[2], 49) << "a failed cycle ends with the data-check error";
        EXPECT_FALSE(h.unit.NextDue().has_value());
    }
}

TEST(StatusReports, RunFollowsTheDownloadedJob) {
    Harness h;
    // A job of two blocks with EEPROM data: the run reports 2 blocks and the EEPROM stages.
    Bytes header(2048, 0);
    std::memcpy(header.data(), "HSZW", 4);
    const Bytes cb = WholeControlBlock(kSh79f1611);
    std::copy(cb.begin(), cb.end(), header.begin() + 4);
    Put16(header, 252, Crc(header, 0, 251));
    Put16(header, 254, Sum(header, 0, 253));
    Put16(header, 508, Crc(header, 0, 507));
    Put16(header, 510, Sum(header, 0, 509));
    std::copy(header.begin(), header.begin() + 512, header.begin() + 512);
    Bytes scrambled = header;
    for (size_t i = 0; i < 2048; i += 2) {
        scrambled[i] ^= 0x5C;
        scrambled[i + 1] ^= 0xA3;
    }
    ASSERT_EQ(h.Status(Packet(0x53, 0, 0x10, scrambled)), 0);
    ASSERT_EQ(h.Status(Packet(0x55, 0, 0x10, Pattern(4096, 1))), 0);
    ASSERT_EQ(h.Status(Packet(0x55, 4, 0x10, Pattern(4096, 2))), 0);
    ASSERT_EQ(h.Status(Packet(0x5A, 0, 0x10, Pattern(4096, 3))), 0);
    h.unit.RunStandalone(true, 0);
    const auto bodies = Drain(h.unit, 60 * kSecond);
    int program = 0;
    bool eepProgram = false;
    bool eepVerify = false;
    for (const Bytes& b : bodies) {
        if (b[1] == 0x40) {
            ++program;
            EXPECT_EQ(Word(b, 5), 2);
        }
        eepProgram |= b[1] == 0x50;
        eepVerify |= b[1] == 0x80;
    }
    EXPECT_EQ(program, 2);
    EXPECT_TRUE(eepProgram);
    EXPECT_TRUE(eepVerify);
}

TEST(StatusReports, ConfiguredCyclesStartOnceIdentified) {
    std::vector<UnitConfig> units(1);
    std::string error;
    ASSERT_TRUE(quilor::sim::ApplyStandaloneOption("1:3:1", units, error)) << error;
    Harness h(units[0]);
    EXPECT_TRUE(Drain(h.unit, 100 * kSecond).empty());  // nobody has asked for the unit yet
    const auto identify = h.SendRaw(kProbe, 100 * kSecond);
    ASSERT_EQ(identify.size(), 1u);
    EXPECT_EQ(identify[0].body[0], 0xA3);
    const auto reports = Drain(h.unit, 200 * kSecond);
    const Completions c = CountCompletions(reports);
    EXPECT_EQ(c.ok, 2);
    EXPECT_EQ(c.failed, 1);
}

TEST(StatusReports, BackToBackCyclesFollowEachOtherAsFastAsTheWireCarriesThem) {
    // 50 cycles of 22 reports (a 64 KiB job), 15 wire bytes a report at 11 us a byte: 0.18 s of
    // wire time after the 0.3 s start delay. Spread out in time they would take 20 seconds.
    std::vector<UnitConfig> units(1);
    std::string error;
    ASSERT_TRUE(quilor::sim::ApplyStandaloneOption("1:50:5:fast", units, error)) << error;
    EXPECT_TRUE(units[0].standalone.backToBack);
    units[0].pace = true;
    Harness h(units[0]);
    h.SendRaw(kProbe, 0);  // paced: the reply is still on the wire
    const Completions c = CountCompletions(Drain(h.unit, kSecond));
    EXPECT_EQ(c.ok, 45);
    EXPECT_EQ(c.failed, 5);
    EXPECT_FALSE(h.unit.NextDue().has_value()) << "no cycle beyond the 50";
}

// With pacing a packet counts as received when its last byte would have arrived (11 us a byte),
// and its reply leaves when its own last byte would have left.
TEST(Pacing, PacketAndReplyTakeTheirWireTime) {
    UnitConfig config;
    config.pace = true;
    Harness h(config);
    const Bytes wire = Frame(ChipOp(kSh79f161, 5));
    const SimTime t0 = 1000;
    h.unit.Receive(wire.data(), wire.size(), t0);
    // The closing delimiter is the 6th byte from the end (five 0xFF follow it).
    const SimTime received = t0 + (wire.size() - 5) * 11;
    Bytes replyBody = {0x93, 0, 0, 0, 0, 0, 1, 0, 0};
    const uint16_t crc = Crc(replyBody, 0, 8);
    replyBody.push_back(static_cast<uint8_t>(crc & 0xFF));
    replyBody.push_back(static_cast<uint8_t>(crc >> 8));
    const SimTime replyWire = Frame(replyBody).size();
    auto next = h.unit.NextDue();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, received);
    EXPECT_TRUE(Drain(h.unit, received - 1).empty());
    EXPECT_TRUE(Drain(h.unit, received).empty());  // handled, the reply is on the wire
    next = h.unit.NextDue();
    ASSERT_TRUE(next.has_value());
    const SimTime sent = received + replyWire * 11;
    EXPECT_EQ(*next, sent);
    EXPECT_TRUE(Drain(h.unit, sent - 1).empty());
    const auto bodies = Drain(h.unit, sent);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], replyBody);
}

TEST(Pacing, WithoutPacingTheReplyIsDueAtOnce) {
    Harness h;
    const Bytes wire = Frame(ChipOp(kSh79f161, 5));
    h.unit.Receive(wire.data(), wire.size(), 500);
    EXPECT_EQ(Drain(h.unit, 500).size(), 1u);
}

// Two reads of a paced unit sent back to back, and the times their replies came out, each
// checked to come out no earlier.
struct BackToBack {
    std::vector<SimTime> times;
    std::vector<Bytes> replies;
    SimTime firstReceived = 0;  // when the first read's last byte came off the wire
};
BackToBack TwoReadsBackToBack(UnitConfig config) {
    config.pace = true;
    Harness h(config);
    const Bytes first = Frame(ReadMain(kSh79f161, 0));
    const Bytes wire = Concat({first, Frame(ReadMain(kSh79f161, 4))});
    h.unit.Receive(wire.data(), wire.size(), 0);
    BackToBack r;
    r.firstReceived = (first.size() - 5) * 11;
    for (int guard = 0; guard < 10 && r.replies.size() < 2; ++guard) {
        const auto next = h.unit.NextDue();
        if (!next) break;
        EXPECT_TRUE(Drain(h.unit, *next - 1).empty());
        for (Bytes& body : Drain(h.unit, *next)) {
            r.times.push_back(*next);
            r.replies.push_back(std::move(body));
        }
    }
    return r;
}

TEST(Pacing, BackToBackRepliesQueueOnTheWire) {
    const BackToBack r = TwoReadsBackToBack({});
    ASSERT_EQ(r.replies.size(), 2u);
    // The second read arrives while the first reply is still on the wire, so it waits for it.
    EXPECT_EQ(r.times[0], r.firstReceived + Frame(r.replies[0]).size() * 11);
    EXPECT_EQ(r.times[1], r.times[0] + Frame(r.replies[1]).size() * 11);
}

// The adapter's receive latency delays what reaches the program, not the wire: back-to-back
// replies each arrive 16 ms after their last byte left, not 16 ms after the previous arrival.
TEST(Latency, EveryReplyArrivesTheLatencyAfterItsWireEnd) {
    constexpr SimTime kLatency = 16000;
    UnitConfig config;
    config.latencyUs = kLatency;
    const BackToBack r = TwoReadsBackToBack(config);
    ASSERT_EQ(r.replies.size(), 2u);
    const SimTime firstOnWire = r.firstReceived + Frame(r.replies[0]).size() * 11;
    EXPECT_EQ(r.times[0], firstOnWire + kLatency);
    EXPECT_EQ(r.times[1], firstOnWire + Frame(r.replies[1]).size() * 11 + kLatency);
}

TEST(Latency, AnUnpacedUnitAnswersAfterTheLatencyAlone) {
    UnitConfig config;
    config.latencyUs = 1000;
    Harness h(config);
    h.unit.Receive(kProbe.data(), kProbe.size(), 500);
    EXPECT_TRUE(Drain(h.unit, 1499).empty());
    EXPECT_EQ(Drain(h.unit, 1500).size(), 1u);
}
