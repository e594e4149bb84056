// The area byte of a "not blank" blank-check reply: only a reply that carries it (status byte,
// area byte, then the checksum) names the area. In a plain status reply offset 9 is the low byte
// of the checksum, which must not decide the message.
#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/commands.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::Bytes;

// A plain status reply (length 1, status 21) whose checksum's low byte is `crcLow`, found by
// trying the two parameter bytes.
Bytes PlainNotBlankReply(uint8_t crcLow) {
    for (int p = 0; p < 65536; ++p) {
        const Bytes body =
            test::PacketBody(0x93, 1, {21}, static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8));
        if (body.size() == 11 && body[9] == crcLow) return body;
    }
    ADD_FAILURE() << "no parameter byte gives the checksum byte " << int{crcLow};
    return {};
}

TEST(BlankCheckArea, PlainStatusReplyNamesNoArea) {
    for (uint8_t crcLow : {21, 3, 5}) {
        SCOPED_TRACE(int{crcLow});
        test::BenchFixture f;
        ApplyChip(f.b(), *FindSeriesOfChip("SH79F161"), "SH79F161");
        test::ConnectChannels(f, {0}, 1);
        StartBlankCheck(f.b(), 0);
        test::Deliver(f.b(), 0, test::Frame(PlainNotBlankReply(crcLow)));
        EXPECT_TRUE(f.op.hasLineContaining(" C1 Chip is not blank!"));
        EXPECT_FALSE(f.op.hasLineContaining("Mian Flash"));
        EXPECT_EQ(f.b().gauges[0].colour, GaugeColour::Red);
        EXPECT_EQ(f.b().ct.ChannelState[0], state::StateFinished);
    }
}

TEST(BlankCheckArea, ReplyCarryingTheAreaByteNamesIt) {
    test::BenchFixture f;
    ApplyChip(f.b(), *FindSeriesOfChip("SH79F161"), "SH79F161");
    test::ConnectChannels(f, {0}, 1);
    StartBlankCheck(f.b(), 0);
    test::Deliver(f.b(), 0, test::Frame(test::PacketBody(0x93, 1, {21, 5})));
    EXPECT_TRUE(f.op.hasLineContaining(" C1  Mian Flash is Blank, Data EEP is not blank!"));
}

}  // namespace
}  // namespace quilor
