// Device identification: the unit-name and version check, the device search over the port list
// with its probe schedule, and the handling of each identify reply.
#include "core/link/identify.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/text.h"
#include "core/app/sequencing.h"
#include "core/fakes.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::BenchFixture;
using test::Bytes;
using test::Frame;
using test::IdentifyBody;

// Exercises identification at two levels: the name and version checks are called directly on
// hand-built bodies, while reply handling and the device search run on a fake bench that records
// sent bytes, log lines and error boxes. Replies are framed and delivered as received bytes, so
// they pass through the receive path before the handler decides whether the channel becomes
// connected. Search tests call SearchDevices first and then step the timer, because the probes
// leave on timer ticks and not from the call itself. Fixtures are built inside the tests, so no
// channel state carries over.
struct NameCase {
    const char* what;
    Bytes body;
    const char* minimum;
    // 0 is a match; 3 means the family name matches but the version is below the minimum or cannot
    // be found; 15 means the header or the zero length rules the body out; 31 means the text does
    // not start with the family name.
    int result;
    const char* received;  // the name text handed back on a match
};

// Changes only the third byte and leaves a name that would otherwise match, so a result of 15 can
// only come from the header check.
Bytes ForeignHeader() {
    Bytes b = IdentifyBody("Quilor200SH V1.10");
    b[2] = 0x36;
    return b;
}

// The number before the dot is compared by value, so V10.0 passes V9.0 although '1' sorts before
// '9'. The rest is compared only over the characters the unit supplies: V1.0 passes V1.05, while
// V1.05 fails V1.1 because '0' is below '1'.
TEST(CheckUnitName, Table) {
    const std::string longName = "Quilor200SH " + std::string(300, 'x');
    const NameCase cases[] = {
        {"good name, no minimum", IdentifyBody("Quilor200SH V1.10"), "", 0, "Quilor200SH V1.10"},
        {"longer family name matches", IdentifyBody("Quilor200SHX V1.10"), "", 0, "Quilor200SHX V1.10"},
        {"case counts", IdentifyBody("quilor200SH V1.10"), "", 31, ""},
        {"shorter than the family name", IdentifyBody("Quilor200S"), "", 31, ""},
        {"foreign header", ForeignHeader(), "", 15, ""},
        {"empty length", IdentifyBody("Quilor200SH V1.10", 0), "", 15, ""},
        {"V1.10 against V1.05", IdentifyBody("Quilor200SH V1.10"), "V1.05", 0, "Quilor200SH V1.10"},
        {"V10.0 against V9.0 (numbers, not text order)", IdentifyBody("Quilor200SH V10.0"), "V9.0", 0,
         "Quilor200SH V10.0"},
        {"V1.0 against V1.05 (after the 1, the unit's \".0\" equals \".05\" over its two characters)",
         IdentifyBody("Quilor200SH V1.0"), "V1.05", 0, "Quilor200SH V1.0"},
        {"V1.05 against V1.1", IdentifyBody("Quilor200SH V1.05"), "V1.1", 3, "Quilor200SH V1.05"},
        {"older version", IdentifyBody("Quilor200SH V1.04 rev B"), "V1.05", 3, "Quilor200SH V1.04 rev B"},
        {"comma ends the version", IdentifyBody("Quilor200SH V1.04,V9"), "V1.05", 3, "Quilor200SH V1.04,V9"},
        {"no version word, minimum known", IdentifyBody("Quilor200SH"), "V1.05", 3, "Quilor200SH"},
        {"V not after a space is no version word", IdentifyBody("Quilor200SHV9.9"), "V1.05", 3,
         "Quilor200SHV9.9"},
        {"no version word, no minimum", IdentifyBody("Quilor200SH"), "", 0, "Quilor200SH"},
        {"name limited to L + 1 bytes", IdentifyBody("Quilor200SH V1.10", 11), "V1.05", 3, "Quilor200SH "},
        {"control byte ends the name", IdentifyBody("Quilor200SH V1.10", 0xFFFF, {0x7F, 0x80, 'V'}), "", 0,
         "Quilor200SH V1.10\x7F"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts non-empty so that a result of 0 or 3 which forgot to write the name would show up
        // as "stale".
        std::string received = "stale";
        EXPECT_EQ(CheckUnitName(c.body.data(), c.body.size(), "Quilor200SH", 28, c.minimum, received),
                  c.result);
        // The name is handed back for a match and for a version that is too old. For 15 and 31 its
        // content is not pinned, so callers should not rely on it there.
        if (c.result == 0 || c.result == 3) {
            EXPECT_EQ(received, c.received);
        }
    }
    // At most 255 characters are taken.
    const Bytes body = IdentifyBody(longName, 400);
    std::string received;
    EXPECT_EQ(CheckUnitName(body.data(), body.size(), "Quilor200SH", 28, "", received), 0);
    // The full name has 12 + 300 = 312 characters and the length field allows 401, so the cut at
    // 255 (the 12 leading characters and 243 of the x's) comes from the cap alone.
    EXPECT_EQ(received, longName.substr(0, 255));
}

// A version word ends at a blank, at a comma or after eight characters counting the V, so
// V123456789 becomes V1234567. A name without such a word gives empty text.
TEST(CheckUnitName, VersionWords) {
    EXPECT_EQ(VersionOfUnitName("Quilor200SH V1.10 build 7"), "V1.10");
    EXPECT_EQ(VersionOfUnitName("Quilor200SH V1.10,rev"), "V1.10");
    EXPECT_EQ(VersionOfUnitName("Quilor200SH V123456789"), "V1234567");
    EXPECT_EQ(VersionOfUnitName("Quilor200SH"), "");
}

// The name ends with the decoded body even when the length field promises more: the bytes after
// it in the buffer are left over from an earlier packet.
TEST(CheckUnitName, NameEndsWithTheBody) {
    // The length field says 200 but the name has only 17 characters, so the length alone would let
    // the reader run on into the Z's.
    const Bytes body = IdentifyBody("Quilor200SH V1.20", 200, {});
    std::vector<uint8_t> buffer(512, 'Z');
    std::copy(body.begin(), body.end(), buffer.begin());
    std::string received;
    // Passes the size of the body and not that of the 512-byte buffer: this argument is what stops
    // the name after V1.20.
    EXPECT_EQ(CheckUnitName(buffer.data(), body.size(), "Quilor200SH", 28, "", received), 0);
    EXPECT_EQ(received, "Quilor200SH V1.20");

    BenchFixture f;
    // Repeats the check through the receive path, with the channel's packet buffer already full of
    // letters that would be appended to the caption and the log line if the body size were lost on
    // the way.
    f.b().ct.PacketBuffer[0].fill('Z');
    test::Deliver(f.b(), 0, Frame(body));
    EXPECT_EQ(f.op.infoPanelCaption, "Quilor200SH V1.20");
    EXPECT_TRUE(f.op.hasLineContaining("找到设备：Quilor200SH V1.20!"));
}

// This check takes no minimum, so a name without a version word matches. The second unit shares
// the first nine characters, "Quilor200", and is still refused with 31: the whole expected name
// has to be present.
TEST(MatchUnitName, UpgradeOnlyName) {
    std::string received;
    const Bytes good = IdentifyBody("Quilor200XXX-XX boot");
    EXPECT_EQ(MatchUnitName(good.data(), good.size(), "Quilor200XXX-XX", 28, received), 0);
    EXPECT_EQ(received, "Quilor200XXX-XX boot");
    const Bytes other = IdentifyBody("Quilor200SH V1.10");
    EXPECT_EQ(MatchUnitName(other.data(), other.size(), "Quilor200XXX-XX", 28, received), 31);
    const Bytes foreign = ForeignHeader();
    EXPECT_EQ(MatchUnitName(foreign.data(), foreign.size(), "Quilor200XXX-XX", 28, received), 15);
}

// Channels start unconnected here, which is what sends their frames to identification. Reply
// frames the body first, so each case also covers the decoding.
struct IdentifyFixture : BenchFixture {
    IdentifyFixture() { b().ChannelCount = 3; }
    void Reply(int ch, const Bytes& body) { test::Deliver(b(), ch, Frame(body)); }
};

TEST(HandleIdentifyReply, FoundUnitIsConnected) {
    IdentifyFixture f;
    // Almost run out, and different from the 500 expected below, so the test shows that a found
    // unit gets a fresh watchdog.
    f.b().ct.Watchdog[0] = 3;
    f.Reply(0, IdentifyBody("Quilor200SH V1.10"));
    EXPECT_EQ(f.b().ct.Connected[0], 1);
    EXPECT_EQ(f.b().FoundCount, 1);
    EXPECT_EQ(f.b().ct.ChannelState[0], state::StateIdle);
    EXPECT_EQ(f.b().ct.Watchdog[0], 500);
    EXPECT_EQ(f.op.infoPanelCaption, "Quilor200SH V1.10");
    EXPECT_EQ(f.b().InfoPanelCaption, "Quilor200SH V1.10");
    ASSERT_FALSE(f.op.memo.empty());
    // Log lines number channels from 1, so index 0 appears as C1.
    EXPECT_EQ(f.op.memo.back(), "> 14:05:09 C1 找到设备：Quilor200SH V1.10!");
}

// The expected family name stays "Quilor200SH" for every channel: a check that replaced it with
// the first unit's longer name would refuse the second unit.
TEST(HandleIdentifyReply, TwoUnitsWithDifferentNamesBothFound) {
    IdentifyFixture f;
    // Both units are above this minimum, so a refusal of either one could only come from the name
    // comparison.
    f.b().MinimumFirmwareVersion = "V1.05";
    f.Reply(0, IdentifyBody("Quilor200SHX V2.00"));
    f.Reply(1, IdentifyBody("Quilor200SH V1.10"));
    EXPECT_EQ(f.b().FoundCount, 2);
    EXPECT_EQ(f.b().ct.Connected[0], 1);
    EXPECT_EQ(f.b().ct.Connected[1], 1);
    EXPECT_TRUE(f.op.hasLineContaining(" C1 找到设备：Quilor200SHX V2.00!"));
    EXPECT_TRUE(f.op.hasLineContaining(" C2 找到设备：Quilor200SH V1.10!"));
}

TEST(HandleIdentifyReply, OlderFirmwareIsConnectedWithoutTheFoundLine) {
    IdentifyFixture f;
    f.b().MinimumFirmwareVersion = "V1.05";
    f.Reply(2, IdentifyBody("Quilor200SH V1.01"));
    EXPECT_EQ(f.b().ct.Connected[2], 1);
    EXPECT_EQ(f.b().FoundCount, 1);
    // The refusal text is this text with one more character in front, so this check already
    // excludes both kinds of line.
    EXPECT_FALSE(f.op.hasLineContaining("找到设备"));
    EXPECT_FALSE(f.op.hasLineContaining("未找到设备"));
}

TEST(HandleIdentifyReply, WrongNamesLeaveTheChannelUnconnected) {
    // One body for each way to be refused: wrong letter case, foreign header, zero length and
    // another name. The first three give 31, 15 and 15 in the table above, yet the operator sees
    // the same message for all.
    const Bytes bodies[] = {IdentifyBody("quilor200SH V1.10"), ForeignHeader(),
                            IdentifyBody("Quilor200SH", 0), IdentifyBody("Other unit")};
    for (const Bytes& body : bodies) {
        IdentifyFixture f;
        // Connects channel 0 first, so that the refusal on channel 1 has a count, a caption and a
        // neighbour's state it could damage.
        f.Reply(0, IdentifyBody("Quilor200SH V1.10"));
        f.Reply(1, body);
        EXPECT_EQ(f.b().ct.Connected[1], 0);
        EXPECT_EQ(f.b().FoundCount, 1);
        EXPECT_EQ(f.op.infoPanelCaption, "未找到设备！");
        ASSERT_FALSE(f.op.memo.empty());
        // The log line ends in an ASCII exclamation mark and the caption in a full-width one; the
        // two texts are not interchangeable.
        EXPECT_EQ(f.op.memo.back(), "> 14:05:09 C2 未找到设备!");
        // The other channel keeps its state.
        EXPECT_EQ(f.b().ct.Connected[0], 1);
        EXPECT_EQ(f.b().ct.ChannelState[0], state::StateIdle);
    }
}

// A unit with the upgrade-only name must not count as found, but it is a known name, so the
// operator must not be told that no device was found either.
TEST(HandleIdentifyReply, UpgradeOnlyUnitIsNeitherFoundNorRefused) {
    IdentifyFixture f;
    f.Reply(0, IdentifyBody("Quilor200XXX-XX"));
    EXPECT_EQ(f.b().ct.Connected[0], 0);
    EXPECT_EQ(f.b().FoundCount, 0);
    EXPECT_FALSE(f.op.hasLineContaining("未找到设备"));
}

// Units can send status reports before they are identified. Such a frame moves the gauge and
// prints its line, but neither connects the channel nor counts as a refusal. C2 appears twice
// because the log prefix and the report text both carry the channel.
TEST(HandleIdentifyReply, StatusReportDuringSearchIsOnlyShown) {
    IdentifyFixture f;
    f.Reply(1, test::StatusReportBody(0x10, 0));
    EXPECT_TRUE(f.op.hasLineContaining(" C2 C2 : Initial Programming Interface ...."));
    EXPECT_EQ(f.b().gauges[1].position, 5);
    EXPECT_EQ(f.b().ct.Connected[1], 0);
    EXPECT_EQ(f.b().FoundCount, 0);
    EXPECT_EQ(f.op.infoPanelCaption, "");
}

// Only the first byte differs from a reply that would be accepted, so the silence here is due to
// the frame type and not to the name.
TEST(HandleIdentifyReply, FaFrameIsIgnored) {
    IdentifyFixture f;
    Bytes body = IdentifyBody("Quilor200SH V1.10");
    body[0] = 0xFA;
    f.Reply(0, body);
    EXPECT_EQ(f.b().ct.Connected[0], 0);
    EXPECT_TRUE(f.op.memo.empty());
    EXPECT_EQ(f.op.infoPanelCaption, "");
}

// --- Device search -------------------------------------------------------------------------

const Bytes kProbe = {0xC0, 0xA3, 0xA5, 0x35, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct SearchFixture : BenchFixture {
    // The channel count is separate from the list so that tests can make them disagree. Within
    // this constructor the parameter hides the fixture's own ports member, which Tick reads.
    SearchFixture(std::vector<std::string> ports, int channels) {
        b().PortList = std::move(ports);
        b().ChannelCount = static_cast<uint8_t>(channels);
    }
    // Ticks of 10 ms until `ticks` have passed; returns, per tick, the channels probed on it.
    std::vector<std::vector<int>> Tick(int ticks) {
        std::vector<std::vector<int>> perTick;
        for (int t = 0; t < ticks; ++t) {
            // Everything recorded past this index was sent by the one timer call that follows. A
            // send that is not exactly the probe fails the test.
            const size_t before = ports.sent.size();
            Timer1Timer(b());
            std::vector<int> probed;
            for (size_t i = before; i < ports.sent.size(); ++i) {
                EXPECT_EQ(ports.sent[i].bytes, kProbe);
                probed.push_back(ports.sent[i].ch);
            }
            // Pushed for silent ticks too, so an index in the result is the tick number counted
            // from 0.
            perTick.push_back(probed);
        }
        return perTick;
    }
};

TEST(SearchDevices, OpensEveryListedPortThenProbesOneChannelPerTick) {
    SearchFixture f({"COM10", "COM2", "COM3"}, 3);
    // Leftovers of an earlier search, each on a different field, to prove that a new search clears
    // them.
    f.b().FoundCount = 7;
    f.b().ct.Connected[1] = 1;
    f.b().ct.RetryUsed[2] = 1;
    SearchDevices(f.b());
    // Has to be an ASSERT, since the loop below indexes the recorded calls.
    ASSERT_EQ(f.ports.openCalls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.ports.openCalls[i].first, i);
        EXPECT_EQ(f.ports.openCalls[i].second, f.b().PortList[i]);
        EXPECT_EQ(f.b().ct.Watchdog[i], 300);
        EXPECT_EQ(f.b().ct.Connected[i], 0);
        EXPECT_EQ(f.b().ct.RetryUsed[i], 0);
        EXPECT_EQ(f.b().gauges[i].position, 0);
    }
    EXPECT_EQ(f.b().FoundCount, 0);
    EXPECT_EQ(f.op.infoPanelCaption, "Searching Devices............");
    ASSERT_EQ(f.op.memo.size(), 3u);
    EXPECT_EQ(f.op.memo[0], "> 14:05:09 Checking Device 1 In COM10............");
    EXPECT_EQ(f.op.memo[2], "> 14:05:09 Checking Device 3 In COM3............");
    EXPECT_TRUE(f.ports.sent.empty()) << "the probes wait for the ports to settle";

    const auto perTick = f.Tick(30);
    std::vector<int> order;
    int first = -1;
    for (int t = 0; t < static_cast<int>(perTick.size()); ++t) {
        EXPECT_LE(perTick[t].size(), 1u) << "one channel per tick";
        for (int ch : perTick[t]) {
            if (first < 0) first = t;
            // The order list still lacks this channel when it is checked: with the first probe on
            // tick 5, the three channels must fall on 5 + 0, 5 + 1 and 5 + 2.
            EXPECT_EQ(t, first + static_cast<int>(order.size())) << "probes on consecutive ticks";
            order.push_back(ch);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Index 5 is the sixth tick: five ticks of 10 ms for the ports to settle and one more before
    // the probe goes out.
    EXPECT_EQ(first, 5) << "50 ms after the ports were opened, then 10 ms before the first probe";
}

// A port that cannot be opened (missing, held by another program, or refusing 1,000,000 baud 8N2)
// is reported and leaves its channel unused; the ports after it are still opened and probed.
TEST(SearchDevices, OpenFailureIsReportedAndTheOtherPortsAreSearched) {
    SearchFixture f({"COM1", "COM2", "COM3"}, 3);
    f.ports.failing["COM2"] = true;
    SearchDevices(f.b());
    ASSERT_EQ(f.op.errorBoxes.size(), 1u);
    EXPECT_EQ(f.op.errorBoxes[0], "Cannot open port COM2");
    EXPECT_TRUE(f.op.hasLineContaining(" C2 Cannot open port COM2"));
    EXPECT_EQ(f.ports.openCalls.size(), 3u) << "COM3 is tried too";
    EXPECT_TRUE(f.ports.isOpen(0));
    EXPECT_FALSE(f.ports.isOpen(1));
    EXPECT_TRUE(f.ports.isOpen(2));
    f.Tick(30);
    ASSERT_EQ(f.ports.sent.size(), 2u);
    EXPECT_EQ(f.ports.sent[0].ch, 0);
    // The second probe goes to channel 2: the failed port is skipped and the later channel keeps
    // its number.
    EXPECT_EQ(f.ports.sent[1].ch, 2);

    test::Deliver(f.b(), 2, test::Frame(test::IdentifyBody("Quilor200SH V2.00")));
    EXPECT_EQ(f.b().FoundCount, 1);
    EXPECT_EQ(f.b().ct.Connected[1], 0);
    EXPECT_EQ(f.b().ct.Connected[2], 1);

    // Two failures: one box naming both.
    SearchFixture two({"COM1", "COM2", "COM3"}, 3);
    two.ports.failing["COM1"] = true;
    two.ports.failing["COM3"] = true;
    SearchDevices(two.b());
    EXPECT_EQ(two.op.errorBoxes, std::vector<std::string>{"Cannot open port COM1\nCannot open port COM3"});
}

// The count is raised from 0 to 1 even though no port exists, so code after a search must not take
// the count as proof that a port is open.
TEST(SearchDevices, NoPortsOpensNothingAndCountsOneChannel) {
    SearchFixture f({}, 0);
    SearchDevices(f.b());
    EXPECT_EQ(f.b().ChannelCount, 1);
    EXPECT_TRUE(f.ports.openCalls.empty());
    // Well past tick 5, where the first probe would have gone out.
    f.Tick(20);
    EXPECT_TRUE(f.ports.sent.empty());
}

TEST(SearchDevices, OnlyChannelCountPortsAreOpened) {
    SearchFixture f({"COM1", "COM2", "COM3"}, 2);
    SearchDevices(f.b());
    EXPECT_EQ(f.ports.openCalls.size(), 2u);
    // Long enough for a third probe to show if the port beyond the count were searched.
    f.Tick(30);
    EXPECT_EQ(f.ports.sent.size(), 2u);
}

// Catches a window whose search never gives up: once its wait has passed, a configured channel
// whose unit stays silent ends red and named, as on the console; a unit of another name and a
// found unit keep their own lines, and a front end that gives up itself (-1) is left alone.
TEST(SearchDevices, SilentChannelsAreMarkedOnceTheWaitHasPassed) {
    for (const int wait : {500, -1}) {
        SCOPED_TRACE(wait);
        SearchFixture f({"COM1", "COM2", "COM3"}, 3);
        f.b().SearchGiveUpTicks = wait;
        SearchDevices(f.b());
        // By now the probes of ticks 5 to 7 are out, so the two replies arrive as answers to them.
        f.Tick(10);
        test::Deliver(f.b(), 0, test::Frame(test::IdentifyBody("Quilor200SH V2.00")));
        test::Deliver(f.b(), 2, test::Frame(test::IdentifyBody("quilor200SH V2.00")));  // another name
        // 10 + 480 = 490 ticks, just short of the 500 allowed; the 20 ticks after the check bring
        // the total to 510.
        f.Tick(480);
        EXPECT_FALSE(f.op.hasLineContaining("No unit answered")) << "not before the wait has passed";
        f.Tick(20);
        EXPECT_EQ(f.op.hasLineContaining(" C2 No unit answered on port COM2!"), wait > 0);
        EXPECT_FALSE(f.op.hasLineContaining(" C3 No unit answered"));
        EXPECT_EQ(f.b().gauges[1].colour, wait > 0 ? GaugeColour::Red : GaugeColour::Blue);
        // The unit with the wrong name also turns red when the wait ends, but gets no "No unit
        // answered" line, because it did answer.
        EXPECT_EQ(f.b().gauges[2].colour, wait > 0 ? GaugeColour::Red : GaugeColour::Blue);
        EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Blue);
        auto lines = [&] {
            int n = 0;
            for (const std::string& line : f.op.memo) n += line.find("No unit answered") != std::string::npos;
            return n;
        };
        f.Tick(600);
        EXPECT_EQ(lines(), wait > 0 ? 1 : 0);
        // A front end that ends its own wait later (or first) marks nothing twice.
        MarkChannelsWithoutUnit(f.b());
        // With a wait of 500 the line was already printed by the timer; with -1 the first call
        // prints it. Either way the second call must add nothing, which gives one line in both
        // rounds.
        MarkChannelsWithoutUnit(f.b());
        EXPECT_EQ(lines(), 1) << "said once a search";
        EXPECT_EQ(f.b().gauges[1].colour, GaugeColour::Red);
    }
}

TEST(BitBtnFindDev, ResetsEveryChannelAndSearchesAgain) {
    BenchFixture f;
    test::ConnectChannels(f, {0, 1}, 2);
    f.b().ct.Busy[1] = 1;
    // Channel 1 is in the middle of a command, while channel 0 is idle with an old failure on its
    // gauge; the colours expected at the end tell the two apart.
    f.b().ct.ChannelState[1] = state::Program;
    f.b().gauges[0] = Gauge{64, 64, GaugeColour::Red};  // an earlier command failed
    f.b().gauges[1] = Gauge{30, 64, GaugeColour::Blue};
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the click reads it.
    std::ofstream(f.dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=COM5\nDEV2=COM6\n";
    BitBtnFindDevClick(f.b());
    // Runs over all channels and not only the two in use, so the reset must not stop at the
    // channel count.
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(f.b().ct.ChannelState[ch], state::StateIdle);
        EXPECT_EQ(f.b().ct.Connected[ch], 0);
        EXPECT_EQ(f.b().ct.Busy[ch], 0);
    }
    for (int ch : {0, 1}) {
        EXPECT_EQ(f.b().gauges[ch].position, 0);
        EXPECT_EQ(f.b().gauges[ch].maximum, 100);
    }
    EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Blue);
    EXPECT_EQ(f.b().gauges[1].colour, GaugeColour::Red) << "the command the search cut off failed";
    // These names come from the file just written, which shows that the click rebuilds the port
    // list before it opens anything.
    EXPECT_EQ(f.ports.names[0], "COM5");
    EXPECT_EQ(f.ports.names[1], "COM6");
    EXPECT_TRUE(f.ports.isOpen(1));
}

}  // namespace
}  // namespace quilor
