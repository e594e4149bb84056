// Each fault a unit can be told to show, set up from its command-line option.
#include <gtest/gtest.h>

#include "sim/packets.h"
#include "sim/unit_config.h"

using namespace simtest;
using quilor::sim::ApplyFaultOption;
using quilor::sim::UnitConfig;

namespace {

// The vector holds a single unit, so options must address unit 1. A refused option is recorded
// with EXPECT because ASSERT cannot be used in a function that returns a value; the test then goes
// on with whatever the unit holds.
UnitConfig WithFault(const std::string& option) {
    std::vector<UnitConfig> units(1);
    std::string error;
    EXPECT_TRUE(ApplyFaultOption(option, units, error)) << option << ": " << error;
    return units[0];
}

// The name starts at body byte 28 and ends at the first byte outside 0x20 to 0x7F or at the end of
// the body. A body of 28 bytes or fewer gives an empty name.
std::string NameOf(const Reply& r) {
    std::string name;
    for (size_t i = 28; i < r.body.size() && r.body[i] >= 0x20 && r.body[i] <= 0x7F; ++i)
        name.push_back(static_cast<char>(r.body[i]));
    return name;
}

}  // namespace

TEST(Faults, SilentUnitAnswersNothing) {
    Harness h(WithFault("1:silent"));
    EXPECT_TRUE(h.SendRaw(kProbe).empty());
    EXPECT_TRUE(h.Send(ChipOp(kSh79f161, 5)).empty());
    // Nothing is scheduled for later either, so the silence is not just a delayed reply.
    EXPECT_FALSE(h.unit.NextDue().has_value());
}

TEST(Faults, WrongNameIsSentInTheIdentifyReply) {
    Harness h(WithFault("1:name=Quilor200XXX-XX"));
    const auto replies = h.SendRaw(kProbe);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(NameOf(replies[0]), "Quilor200XXX-XX");
}

TEST(Faults, BadChecksumCorruptsOnlyTheChecksum) {
    Harness h(WithFault("1:bad-checksum"));
    // Code and status must still be right, which shows that the operation ran normally and only
    // the checksum bytes were spoiled.
    const Reply r = h.Ask(ChipOp(kSh79f161, 5));
    EXPECT_FALSE(r.checksumOk());
    EXPECT_EQ(r.code(), 0x93);
    EXPECT_EQ(r.status(), 0);
}

TEST(Faults, HangupAfterClosesOnThatPacketWithoutAnswer) {
    Harness h(WithFault("1:hangup-after=2"));
    EXPECT_EQ(h.SendRaw(kProbe).size(), 1u);  // the probe is no packet
    EXPECT_EQ(h.Send(ChipOp(kSh79f161, 5)).size(), 1u);
    EXPECT_FALSE(h.unit.HangupRequested());
    EXPECT_TRUE(h.Send(ChipOp(kSh79f161, 5)).empty());
    EXPECT_TRUE(h.unit.HangupRequested());
}

// Plugged in again, the unit answers with its chip as it was: the hang-up fault is spent and a
// half packet from before the hang-up does not spoil the first new one.
TEST(Faults, ReplugAfterTheHangupAnswersAgainWithTheChipKept) {
    Harness h(WithFault("1:hangup-after=2"));
    // This is packet 1, so the limit of 2 is not reached until the Send that follows the half
    // packet.
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 7))), 0);
    const Bytes half = Frame(ChipOp(kSh79f161, 5));
    h.unit.Receive(half.data(), half.size() / 2, 0);
    EXPECT_TRUE(h.Send(ChipOp(kSh79f161, 5)).empty());
    ASSERT_TRUE(h.unit.HangupRequested());
    h.unit.Replug(0);
    EXPECT_FALSE(h.unit.HangupRequested());
    EXPECT_EQ(h.SendRaw(kProbe).size(), 1u);
    // Reading back the full block and then getting 21 from the blank check show separately that
    // Replug left the flash contents alone.
    EXPECT_EQ(h.Ask(ReadMain(kSh79f161, 0)).data(), Pattern(4096, 7));
    EXPECT_EQ(h.Status(ChipOp(kSh79f161, 5)), 21) << "not blank: the chip kept its data";
}

TEST(Faults, ReplugEndsASilence) {
    Harness h(WithFault("1:silent-after=1"));
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 7))), 0);
    // Block 4 goes unanswered because the one allowed block has been used up. After Replug the
    // same block is accepted, and block 8 shows that the count does not start over.
    EXPECT_TRUE(h.Send(ProgramBlock(kSh79f161, 4, Pattern(4096, 8))).empty());
    h.unit.Replug(0);
    EXPECT_EQ(h.Status(ProgramBlock(kSh79f161, 4, Pattern(4096, 8))), 0);
    EXPECT_EQ(h.Status(ProgramBlock(kSh79f161, 8, Pattern(4096, 9))), 0) << "the fault struck once";
}

TEST(Faults, ForcedResultAnswersTheCodeAndLeavesTheChip) {
    // The option reads command:code, so command 0x95, the block programming, answers 0x2C. Reading
    // back zeros shows that nothing was written, and the blank check answering 0 shows that other
    // commands are not affected.
    Harness h(WithFault("1:result=0x95:0x2C"));
    EXPECT_EQ(h.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 1))), 0x2C);
    EXPECT_EQ(h.Ask(ReadMain(kSh79f161, 0)).data(), Bytes(4096, 0));
    EXPECT_EQ(h.Status(ChipOp(kSh79f161, 5)), 0);
}

TEST(Faults, FlipVerifyInvertsOneReadBackByte) {
    // Block numbers count in steps of 1024 bytes: block 4 starts at 0x1000, so address 0x1005 is
    // byte 5 of the block programmed here.
    Harness h(WithFault("1:flip-verify=0x1005"));
    const Bytes block = Pattern(4096, 0x10);
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 4, block)), 0);
    Bytes expected = block;
    expected[5] ^= 0xFF;
    EXPECT_EQ(h.Ask(ReadMain(kSh79f161, 4)).data(), expected);
    // Reading by address must show the same inverted byte as reading by block; 16 bytes from
    // 0x1000 include offset 5.
    const Reply range = h.Ask(ReadAddress(kSh79f161, 0x1000, 16));
    EXPECT_EQ(range.data(), Bytes(expected.begin(), expected.begin() + 16));
    // The chip itself holds the right byte: a later blank check still sees it written.
    EXPECT_EQ(h.unit.chip().flash[0x1005], block[5]);
}

TEST(Faults, SilentAfterStopsAnsweringAfterThatManyBlocks) {
    Harness h(WithFault("1:silent-after=2"));
    // Were this operation counted, the second program block below would already go unanswered. Two
    // blocks are answered, the third is not, and from then on even the probe gets no reply.
    EXPECT_EQ(h.Status(ChipOp(kSh79f161, 5)), 0);  // not a series block
    EXPECT_EQ(h.Send(ProgramBlock(kSh79f161, 0, Pattern(4096, 1))).size(), 1u);
    EXPECT_EQ(h.Send(ProgramBlock(kSh79f161, 4, Pattern(4096, 2))).size(), 1u);
    EXPECT_TRUE(h.Send(ProgramBlock(kSh79f161, 8, Pattern(4096, 3))).empty());
    EXPECT_TRUE(h.SendRaw(kProbe).empty());
}

TEST(Faults, ProtectedChipRefusesUntilErased) {
    Harness h(WithFault("1:protected"));
    // While protected, the blank check and programming answer 16 but reading answers 19. Operation
    // 3, the erase, is still accepted and lifts the protection, after which the chip counts as
    // blank.
    EXPECT_EQ(h.Status(ChipOp(kSh79f161, 5)), 16);
    EXPECT_EQ(h.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 1))), 16);
    EXPECT_EQ(h.Status(ReadMain(kSh79f161, 0)), 19);
    EXPECT_EQ(h.Status(ChipOp(kSh79f161, 3)), 0);
    EXPECT_EQ(h.Status(ChipOp(kSh79f161, 5)), 0);
}

TEST(Faults, WrittenChipIsNotBlankInEveryAreaItHas) {
    // The same fault is tried on two chip types. Both give status 21 (not blank), but body byte 9
    // reports a second area: 21 where the chip has one, 3 where it does not.
    Harness withEep(WithFault("1:written"));
    Reply r = withEep.Ask(ChipOp(kSh79f1611, 5));
    EXPECT_EQ(r.status(), 21);
    EXPECT_EQ(r.body[9], 21);
    Harness mainOnly(WithFault("1:written"));
    r = mainOnly.Ask(ChipOp(kSh79f161, 5));
    EXPECT_EQ(r.status(), 21);
    EXPECT_EQ(r.body[9], 3);
    // Programming a chip that is not blank is refused with the same 21 as the blank check.
    EXPECT_EQ(mainOnly.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 1))), 21);
}

TEST(FaultSpecs, BadSpecsAreRefused) {
    const char* bad[] = {
        "silent",            // no unit
        "2:silent",          // only one unit
        "0:silent",          // units count from 1
        "1:silent=3",        // takes no argument
        "1:hangup-after=0",  // at least 1
        "1:hangup-after=x",
        "1:result=0x95",     // CMD:CODE
        "1:result=0x195:1",  // not a byte
        "1:name=",           // empty name
        "1:melt",            // no such fault
    };
    for (const char* option : bad) {
        // Units and error are made anew for each option, so neither a setting nor a message
        // carries over from the one before.
        std::vector<UnitConfig> units(1);
        std::string error;
        EXPECT_FALSE(ApplyFaultOption(option, units, error)) << option;
        EXPECT_FALSE(error.empty()) << option;
    }
}
