// The unit logic in-process: identify reply, packet checks, chip emulation and replies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/packets.h"

using namespace simtest;

namespace {

std::string NameOf(const Reply& r) {
    std::string name;
    for (size_t i = 28; i < r.body.size() && r.body[i] >= 0x20 && r.body[i] <= 0x7F; ++i)
        name.push_back(static_cast<char>(r.body[i]));
    return name;
}

}  // namespace

TEST(Identify, ReplyCarriesTagLengthAndNameAtOffset28) {
    Harness h;
    const auto replies = h.SendRaw(kProbe);
    ASSERT_EQ(replies.size(), 1u);
    const Bytes& b = replies[0].body;
    // Header, L = 20 bytes + the 22-character name + the byte that ends it, the checksum.
    ASSERT_EQ(b.size(), 8u + 43u + 2u);
    EXPECT_EQ(b[0], 0xA3);
    EXPECT_EQ(b[1], 0xA5);
    EXPECT_EQ(b[2], 0x35);
    EXPECT_EQ(Word(b, 6), 43);
    const std::string name = NameOf(replies[0]);
    EXPECT_EQ(name, "Quilor200SH V1.20, Sim");
    // A byte outside 0x20..0x7F ends the name, inside the body.
    EXPECT_EQ(b[28 + name.size()], 0x00);
    EXPECT_TRUE(replies[0].checksumOk());
    EXPECT_TRUE(h.unit.identified());
}

TEST(Identify, ProbeAmidNoiseAndSplitOverChunksIsAnswered) {
    Harness h;
    Bytes noisy = {0xFF, 0x12, 0xC0};  // noise and a stray delimiter before the probe
    noisy.insert(noisy.end(), kProbe.begin(), kProbe.end());
    const Bytes first(noisy.begin(), noisy.begin() + 5);
    const Bytes rest(noisy.begin() + 5, noisy.end());
    EXPECT_TRUE(h.SendRaw(first).empty());
    const auto replies = h.SendRaw(rest);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(NameOf(replies[0]), "Quilor200SH V1.20, Sim");
}

// Every malformed packet gets the result code a unit gives, echoing the command code.
TEST(PacketChecks, MalformedPacketsGetTheirResultCodes) {
    struct Case {
        const char* what;
        Bytes packet;
        uint8_t code;
        uint8_t expected;
    };
    Bytes badCrc = ChipOp(kSh79f161, 5);
    badCrc[20] ^= 0x01;  // data changed after the checksum was taken
    Bytes longer = ChipOp(kSh79f161, 5);
    longer.insert(longer.end() - 2, 0x00);  // one byte more than L says, checksum made to match
    {
        const uint16_t c = Crc(longer, 0, longer.size() - 3);
        longer[longer.size() - 2] = static_cast<uint8_t>(c & 0xFF);
        longer[longer.size() - 1] = static_cast<uint8_t>(c >> 8);
    }
    Bytes wrongChip = Packet(0x93, 5, 0x20, ControlBlock(kSh79f161));  // header family 0x20, block 0x10
    Chip noRom = kSh79f161;
    noRom.romKiB = 0;
    Chip hugeRom = kSh79f161;
    hugeRom.romKiB = 2048;
    const Case cases[] = {
        {"bad checksum", badCrc, 0x93, 35},
        {"body longer than L", longer, 0x93, 32},
        {"read block with L 95", Packet(0x9B, 0, 0x10, Bytes(95, 0)), 0x9B, 32},
        {"read block with a section", Packet(0x9B, 0, 0x10, Concat({ControlBlock(kSh79f161), Section(16)})),
         0x9B, 32},
        {"program block without its data", Packet(0x95, 0, 0x10, ControlBlock(kSh79f161)), 0x95, 32},
        {"download main with 4095 bytes", Packet(0x55, 0, 0x10, Bytes(4095, 0)), 0x55, 32},
        {"unknown command", Packet(0x42, 0, 0x10, Bytes(2, 0)), 0x42, 37},
        {"unknown sub-operation", ChipOp(kSh79f161, 77), 0x93, 37},
        {"header chip codes differ from the control block", wrongChip, 0x93, 54},
        {"ROM size 0", ChipOp(noRom, 5), 0x93, 81},
        {"ROM size beyond 1 MiB", ChipOp(hugeRom, 5), 0x93, 81},
    };
    for (const Case& c : cases) {
        Harness h;
        const Reply r = h.Ask(c.packet);
        EXPECT_TRUE(r.checksumOk()) << c.what;
        EXPECT_EQ(r.code(), c.code) << c.what;
        EXPECT_EQ(r.length(), 1) << c.what;
        EXPECT_EQ(r.status(), c.expected) << c.what;
    }
}

// The unit as the tests' witness: a control block whose chip values are those of no chip it knows
// is refused with 56 and recorded as a finding; the catalogue's values pass without one.
TEST(PacketChecks, ControlBlockOfNoKnownChipIsRefusedAndFound) {
    struct Case {
        const char* what;
        std::function<void(Chip&)> change;
        const char* found;
    };
    const Case cases[] = {
        {"the catalogue's values", [](Chip&) {}, nullptr},
        {"EEP start beyond the chip", [](Chip& c) { c.eepStart = 0x100000; }, "eepStartAddress 0x100000 (chip 0x0)"},
        {"customer block elsewhere", [](Chip& c) { c.customerBlockAddress = 0x100000; },
         "customerBlockAddress 0x100000 (chip 0x800)"},
        {"product block elsewhere", [](Chip& c) { c.productBlockAddress = 0xFFFE; }, "productBlockAddress 0xFFFE"},
        {"eight option bytes", [](Chip& c) { c.optionByteCount = 8; }, "optionByteCount 0x8 (chip 0x4)"},
        {"a family no chip has", [](Chip& c) { c.family = 0xFE; }, "no chip has family code 0xFE"},
        {"a chip bit of the mode flags", [](Chip& c) { c.modeFlags = 0x30; }, "modeFlags chip bits 0x30 (chip 0x20)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chip chip = kSh79f161;
        c.change(chip);
        Harness h;
        EXPECT_EQ(h.Status(ChipOp(chip, 5)), c.found ? 56 : 0);
        if (!c.found) {
            EXPECT_TRUE(h.unit.findings().empty());
            continue;
        }
        ASSERT_EQ(h.unit.findings().size(), 1u);
        EXPECT_NE(h.unit.findings()[0].find(c.found), std::string::npos) << h.unit.findings()[0];
    }
    // The whole block of a job header: the secure-code offset and the constant words count too.
    Harness h;
    Bytes cb = WholeControlBlock(kSh79f161);
    Put16(cb, 118, 0xFFFE);
    Bytes header(2048, 0);
    header[0] = 'H', header[1] = 'S', header[2] = 'Z', header[3] = 'W';
    std::copy(cb.begin(), cb.end(), header.begin() + 4);
    Put16(header, 252, Crc(header, 0, 251));
    Put16(header, 254, Sum(header, 0, 253));
    Put16(header, 508, Crc(header, 0, 507));
    Put16(header, 510, Sum(header, 0, 509));
    std::copy(header.begin(), header.begin() + 512, header.begin() + 512);
    for (size_t i = 0; i < header.size(); i += 2) {  // the download start's scramble with R = 0
        header[i] ^= 0x5C;
        header[i + 1] ^= 0xA3;
    }
    EXPECT_EQ(h.Status(Packet(0x53, 0, 0x10, header)), 56);
    ASSERT_EQ(h.unit.findings().size(), 1u);
    EXPECT_NE(h.unit.findings()[0].find("secureCodeOffset 0xFFFE (chip 0x1B)"), std::string::npos);
}

TEST(PacketChecks, UndecodableFrameIsAPacketError) {
    Harness h;
    // 0xDB followed by a byte that is no escape, and a frame too short for a header.
    for (const Bytes& wire : {Bytes{0xC0, 0x93, 0xDB, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0},
                              Bytes{0xC0, 0x93, 0x05, 0x00, 0xC0}}) {
        const auto replies = h.SendRaw(wire);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status(), 32);
    }
}

TEST(PacketChecks, TwoPacketsInOneChunkAreBothAnswered) {
    Harness h;
    const Bytes wire = Concat({Frame(ChipOp(kSh79f161, 5)), Frame(ReadCustomer(kSh79f161))});
    const auto replies = h.SendRaw(wire);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].code(), 0x93);
    EXPECT_EQ(replies[1].code(), 0x9C);
}

TEST(ResetGuard, OnlyTheGuardBytesReset) {
    struct Case {
        Bytes guard;
        uint16_t length;
        uint8_t expected;
    };
    const Case cases[] = {
        {{'Q', 'R', 'S', 'T', 0xA5}, 2, 0},
        {{'Q', 'R', 'S', 'T', 0xA4}, 2, 32},
        {{'q', 'R', 'S', 'T', 0xA5}, 2, 32},
        {{'Q', 'R', 'S', 'T', 0xA5}, 3, 32},
    };
    for (const Case& c : cases) {
        Bytes b = {0x8A, c.guard[0], c.guard[1], c.guard[2], c.guard[3], c.guard[4], 0, 0};
        Put16(b, 6, c.length);
        b.insert(b.end(), c.length, 0);
        const uint16_t crc = Crc(b, 0, b.size() - 1);
        b.push_back(static_cast<uint8_t>(crc & 0xFF));
        b.push_back(static_cast<uint8_t>(crc >> 8));
        Harness h;
        const Reply r = h.Ask(b);
        EXPECT_EQ(r.code(), 0x8A);
        EXPECT_EQ(r.status(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(BlankCheck, AnswersByChipState) {
    Harness h;
    EXPECT_EQ(h.Status(ChipOp(kSh79f1611, 5)), 0);  // fresh chip: blank

    // EEPROM written only: 21 with area 5.
    ASSERT_EQ(h.Status(WriteEep(kSh79f1611, Pattern(4096, 1))), 0);
    Reply r = h.Ask(ChipOp(kSh79f1611, 5));
    EXPECT_EQ(r.length(), 1);
    EXPECT_EQ(r.body.size(), 12u);
    EXPECT_EQ(r.status(), 21);
    EXPECT_EQ(r.body[9], 5);
    EXPECT_TRUE(r.checksumOk());  // over everything before the last two bytes, area byte included

    // Main flash too: area 21.
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f1611, 0, Pattern(4096, 2))), 0);
    r = h.Ask(ChipOp(kSh79f1611, 5));
    EXPECT_EQ(r.status(), 21);
    EXPECT_EQ(r.body[9], 21);

    // Erase makes it blank again.
    EXPECT_EQ(h.Status(ChipOp(kSh79f1611, 3)), 0);
    EXPECT_EQ(h.Status(ChipOp(kSh79f1611, 5)), 0);

    // Main flash only, on a chip without EEPROM: area 3.
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 4, Pattern(4096, 3))), 0);
    r = h.Ask(ChipOp(kSh79f161, 5));
    EXPECT_EQ(r.status(), 21);
    EXPECT_EQ(r.body[9], 3);
}

TEST(ChipData, ProgramThenReadReturnsTheProgrammedBytes) {
    Harness h;
    const Bytes block0 = Pattern(4096, 0x11);
    const Bytes block4 = Pattern(4096, 0x77);
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 0, block0)), 0);
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 4, block4)), 0);
    const Reply r0 = h.Ask(ReadMain(kSh79f161, 0));
    const Reply r4 = h.Ask(ReadMain(kSh79f161, 4));
    EXPECT_TRUE(r0.checksumOk());
    EXPECT_EQ(r0.code(), 0x9B);
    EXPECT_EQ(r0.length(), 4096);
    EXPECT_EQ(r0.data(), block0);
    EXPECT_EQ(r4.data(), block4);
    // The rest of the chip is blank.
    EXPECT_EQ(h.Ask(ReadMain(kSh79f161, 8)).data(), Bytes(4096, 0));
    // An address-range read sees the same bytes.
    const Reply range = h.Ask(ReadAddress(kSh79f161, 0x1000, 64));
    EXPECT_EQ(range.length(), 64);
    EXPECT_EQ(range.data(), Bytes(block4.begin(), block4.begin() + 64));
}

TEST(ChipData, WrittenAreaOrOutOfRangeBlockIsRefused) {
    Harness h;
    ASSERT_EQ(h.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 1))), 0);
    EXPECT_EQ(h.Status(ProgramBlock(kSh79f161, 0, Pattern(4096, 1))), 21);   // not erased
    EXPECT_EQ(h.Status(ProgramBlock(kSh79f161, 16, Pattern(4096, 1))), 85);  // 16 KiB chip
    EXPECT_EQ(h.Status(ReadMain(kSh79f161, 16)), 85);
    EXPECT_EQ(h.Status(ReadAddress(kSh79f161, 0x4000, 16)), 85);
}

// A chip of 8128 bytes has a ROM size of 7 KiB; its second 4 KiB block is still programmed whole.
TEST(ChipData, LastBlockOfAChipWithAnOddKiBCountIsKeptWhole) {
    const Chip& odd = kSh79f082;
    Harness h;
    const Bytes block = Pattern(4096, 0x40);
    ASSERT_EQ(h.Status(ProgramBlock(odd, 4, block)), 0);
    EXPECT_EQ(h.Ask(ReadMain(odd, 4)).data(), block);
}

TEST(ChipData, AddressRangeBelow16BytesAnswersSixteenRows) {
    Harness h;
    EXPECT_EQ(h.Ask(ReadAddress(kSh79f161, 0, 0)).length(), 256);
    EXPECT_EQ(h.Ask(ReadAddress(kSh79f161, 0, 16)).length(), 16);
}

TEST(ChipData, EepromCustomerAndOptionBytesComeBack) {
    Harness h;
    const Bytes eep = Pattern(4096, 0x21);
    ASSERT_EQ(h.Status(WriteEep(kSh79f1611, eep)), 0);
    const Bytes e = h.Ask(ReadEep(kSh79f1611)).data();
    ASSERT_EQ(e.size(), 4096u);
    // 2 KiB exist on the chip; the rest of the block reads blank.
    EXPECT_EQ(Bytes(e.begin(), e.begin() + 2048), Bytes(eep.begin(), eep.begin() + 2048));
    EXPECT_EQ(Bytes(e.begin() + 2048, e.end()), Bytes(2048, 0));

    Bytes customer = Pattern(2048, 0x33);
    ASSERT_EQ(h.Status(WriteUserBlock(kSh79f1611, customer, Bytes(2048, 0))), 0);
    const Bytes c = h.Ask(ReadCustomer(kSh79f1611)).data();
    ASSERT_EQ(c.size(), 1024u);  // the transfer size of every chip
    EXPECT_EQ(Bytes(c.begin(), c.begin() + 256), Bytes(customer.begin(), customer.begin() + 256));

    // Option bytes of an 8051-class chip: customer bytes 6..9 and 256..259.
    const Reply o = h.Ask(ChipOp(kSh79f1611, 83));
    ASSERT_EQ(o.length(), 8);
    const Bytes expected = {customer[6],   customer[7],   customer[8],   customer[9],
                            customer[256], customer[257], customer[258], customer[259]};
    EXPECT_EQ(o.data(), expected);
}

TEST(ChipData, ReadReplySizesFollowTheChipClass) {
    Harness h;
    const Bytes section = Section(32);
    const Bytes option = Pattern(2048, 0x5A);
    ASSERT_EQ(h.Status(WriteUserBlock(kSh32f2601, Bytes(2048, 1), option, section)), 0);
    const Bytes product = h.Ask(ChipOp(kSh32f2601, 55)).data();
    ASSERT_EQ(product.size(), 2048u + 256u);
    // The option block follows from data offset 2048.
    EXPECT_EQ(Bytes(product.begin() + 2048, product.end()), Bytes(option.begin(), option.begin() + 256));
    const Reply armOption = h.Ask(ChipOp(kSh32f2601, 83));
    EXPECT_EQ(armOption.data(), Bytes(option.begin(), option.begin() + 64));
    EXPECT_EQ(h.Ask(ChipOp(kSh79f161, 83)).length(), 8);
    EXPECT_EQ(h.Ask(ChipOp(kSh79f161, 85)).length(), 34);
    EXPECT_EQ(h.Ask(ChipOp(kSh79f161, 55)).length(), 512);
    EXPECT_EQ(h.Ask(ReadCustomer(kSh32f2601)).length(), 1024);
}

TEST(ChipData, OtpChipCannotBeErasedOnceWritten) {
    Harness h;
    EXPECT_EQ(h.Status(ChipOp(kSh77p1651, 3)), 0);  // nothing to erase
    ASSERT_EQ(h.Status(ProgramBlock(kSh77p1651, 0, Pattern(4096, 9))), 0);
    EXPECT_EQ(h.Status(ChipOp(kSh77p1651, 3)), 21);
    EXPECT_EQ(h.Ask(ChipOp(kSh77p1651, 5)).body[9], 3);
}

// A chip that needs a flash driver takes a section after the data of blank check, erase,
// program, EEPROM and user-block commands; other chips and the reads take none.
TEST(DriverSections, LengthMustMatchTheCommandAndTheChip) {
    struct Case {
        const char* what;
        Bytes packet;
        uint8_t expected;
    };
    const Bytes s = Section(600);
    const Case cases[] = {
        {"erase with section", ChipOp(kSh32f2601, 3, s), 0},
        {"erase without section", ChipOp(kSh32f2601, 3), 32},
        {"blank check with section", ChipOp(kSh32f2601, 5, s), 0},
        {"blank check without section", ChipOp(kSh32f2601, 5), 32},
        {"program with section", ProgramBlock(kSh32f2601, 0, Pattern(4096, 1), s), 0},
        {"program without section", ProgramBlock(kSh32f2601, 0, Pattern(4096, 1)), 32},
        {"EEPROM write with section", WriteEep(kSh32f2601, Pattern(4096, 1), s), 0},
        {"user block with section", WriteUserBlock(kSh32f2601, Bytes(2048), Bytes(2048), s), 0},
        {"user block without section", WriteUserBlock(kSh32f2601, Bytes(2048), Bytes(2048)), 32},
        {"read main never carries one", Packet(0x9B, 0, 0xA0, Concat({ControlBlock(kSh32f2601), s})), 32},
        {"8051 erase with a section", ChipOp(kSh79f161, 3, s), 32},
        {"8051 program with a section", ProgramBlock(kSh79f161, 0, Pattern(4096, 1), s), 32},
    };
    for (const Case& c : cases) {
        Harness h;
        const Reply r = h.Ask(c.packet);
        EXPECT_EQ(r.length(), 1) << c.what;
        EXPECT_EQ(r.status(), c.expected) << c.what;
    }
    Harness h;
    EXPECT_EQ(h.Ask(ReadMain(kSh32f2601, 0)).length(), 4096);
}
