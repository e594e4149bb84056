// The unit's side of the firmware upgrade: blocks built here from the wire layout, the unit's
// checks of each block, the restart with the new firmware's name, and the upgrade faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "firmware_file.h"
#include "sim/packets.h"
#include "sim/unit_config.h"

using namespace simtest;

namespace {

// A firmware block as the program sends it: B7, block × 4, key K, two bytes, L = 4128; 512 groups
// (image ^ K low, image ^ K high, image ^ K low, 0), filler groups (three bytes and 0) from data
// offset 2048, then every one of the first 2048 data bytes XOR the byte 2048 places on.
Bytes FirmwareBlock(const Bytes& image, size_t block, uint16_t key = 0x1234, uint8_t indexByte = 0xFF) {
    Bytes b(8, 0);
    b[0] = 0xB7;
    b[1] = indexByte != 0xFF ? indexByte : static_cast<uint8_t>(block * 4);
    Put16(b, 2, key);
    b[4] = 0x11;
    b[5] = 0x22;
    Put16(b, 6, 4128);
    Bytes d(4128, 0);
    const uint8_t lanes[3] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                              static_cast<uint8_t>(key)};
    for (size_t i = 0; i < 2048; i += 4)
        for (size_t q = 0; q < 3; ++q) d[i + q] = image[block * 2048 + i + q] ^ lanes[q];
    for (size_t i = 2048; i < 4128; i += 4)
        for (size_t q = 0; q < 3; ++q) d[i + q] = static_cast<uint8_t>(i * 5 + q * 77 + block);
    for (size_t i = 0; i < 2048; ++i) d[i] ^= d[2048 + i];
    b.insert(b.end(), d.begin(), d.end());
    const uint16_t c = Crc(b, 0, b.size() - 1);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
    return b;
}

// The end command: BD, five guard bytes, L = 2, two zero data bytes.
Bytes FirmwareEnd(Bytes guard = {'Q', 'F', 'W', 'E', 0x5A}) {
    Bytes b{0xBD};
    b.insert(b.end(), guard.begin(), guard.end());
    b.insert(b.end(), {2, 0, 0, 0});
    const uint16_t c = Crc(b, 0, b.size() - 1);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
    return b;
}

// Re-computes the checksum after a test changed a packet.
Bytes Resealed(Bytes b) {
    b.resize(b.size() - 2);
    const uint16_t c = Crc(b, 0, b.size() - 1);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
    return b;
}

std::string Announced(Harness& h) {
    const auto replies = h.SendRaw(kProbe);
    if (replies.size() != 1) return "<no reply>";
    std::string name;
    const Bytes& b = replies[0].body;
    for (size_t i = 28; i < b.size() && b[i] >= 0x20 && b[i] <= 0x7F; ++i)
        name.push_back(static_cast<char>(b[i]));
    return name;
}

quilor::sim::UnitConfig WithFaults(std::initializer_list<const char*> faults) {
    std::vector<quilor::sim::UnitConfig> units(1);
    std::string error;
    for (const char* f : faults) EXPECT_TRUE(quilor::sim::ApplyFaultOption(f, units, error)) << error;
    return units[0];
}

const Bytes kNewFirmware = quilor::tools::SimulatedUnitImage("Quilor200SH V1.30, Sim", 3);

}  // namespace

TEST(FirmwareUpgrade, UnitTakesTheBlocksAndRestartsWithTheNewFirmwaresName) {
    Harness h(WithFaults({"1:firmware=V1.00"}));
    EXPECT_EQ(Announced(h), "Quilor200SH V1.00, Sim");
    for (size_t a = 0; a < 3; ++a) {
        const Reply r = h.Ask(FirmwareBlock(kNewFirmware, a, static_cast<uint16_t>(0x4000 + 977 * a)));
        EXPECT_TRUE(r.checksumOk());
        EXPECT_EQ(r.code(), 0xB7);
        EXPECT_EQ(r.status(), 0) << "block " << a;
    }
    EXPECT_EQ(h.unit.firmwareImage(), kNewFirmware);
    EXPECT_TRUE(h.Send(FirmwareEnd()).empty()) << "the unit restarts without answering";
    EXPECT_EQ(Announced(h), "Quilor200SH V1.30, Sim");
}

TEST(FirmwareUpgrade, UnitRefusesBadBlocksAndThenStaysInItsLoader) {
    Bytes wrongFiller = FirmwareBlock(kNewFirmware, 1);
    wrongFiller[8 + 2048 + 7] = 0x01;  // the fourth byte of a filler group
    wrongFiller = Resealed(wrongFiller);
    Bytes wrongGroup = FirmwareBlock(kNewFirmware, 1);
    wrongGroup[8 + 3] ^= 0x40;  // the fourth byte of the first group, after the XOR
    wrongGroup = Resealed(wrongGroup);
    Bytes badChecksum = FirmwareBlock(kNewFirmware, 1);
    badChecksum.back() ^= 0x01;
    Bytes shortBlock = FirmwareBlock(kNewFirmware, 1);
    shortBlock.erase(shortBlock.end() - 3);
    Put16(shortBlock, 6, 4127);
    shortBlock = Resealed(shortBlock);
    struct Case {
        const char* what;
        Bytes second;  // what follows a good block 0
        uint8_t status;
    };
    const Case cases[] = {
        {"block 2 after block 0", FirmwareBlock(kNewFirmware, 2), 32},
        {"second block carrying the index of block 2", FirmwareBlock(kNewFirmware, 1, 0x1234, 8), 32},
        {"filler group not ending in 0", wrongFiller, 32},
        {"image group not ending in 0", wrongGroup, 32},
        {"bad checksum", badChecksum, 35},
        {"4127 data bytes", shortBlock, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 0)), 0);
        EXPECT_EQ(h.Status(c.second), c.status);
        // The transfer is spoiled: the end leaves the unit in its loader.
        EXPECT_TRUE(h.Send(FirmwareEnd()).empty());
        EXPECT_EQ(Announced(h), "Quilor200XXX-XX");
    }
}

TEST(FirmwareUpgrade, EndCommandChecks) {
    Harness h;
    EXPECT_EQ(h.Status(FirmwareEnd()), 69) << "no transfer to end";
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 0)), 0);
    EXPECT_EQ(h.Status(FirmwareEnd({'Q', 'F', 'W', 'E', 0x5B})), 32) << "wrong guard";
    EXPECT_EQ(Announced(h), "Quilor200SH V1.20, Sim") << "a refused end changes nothing";
    // An image that names nothing is no firmware the unit can run.
    Harness blank;
    EXPECT_EQ(blank.Status(FirmwareBlock(Bytes(2048, 0), 0)), 0);
    EXPECT_TRUE(blank.Send(FirmwareEnd()).empty());
    EXPECT_EQ(Announced(blank), "Quilor200XXX-XX");
}

// Block 0 starts the transfer anew, so the program's restart after a time-out succeeds.
TEST(FirmwareUpgrade, SilentBlockOnceThenARestartFromBlockZeroSucceeds) {
    Harness h(WithFaults({"1:firmware-silent=2"}));
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 0)), 0);
    EXPECT_TRUE(h.Send(FirmwareBlock(kNewFirmware, 1)).empty());
    for (size_t a = 0; a < 3; ++a) EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, a)), 0) << a;
    EXPECT_TRUE(h.Send(FirmwareEnd()).empty());
    EXPECT_EQ(Announced(h), "Quilor200SH V1.30, Sim");
}

TEST(FirmwareUpgrade, FlashErrorToOneBlockSpoilsTheUpgrade) {
    Harness h(WithFaults({"1:firmware-fail=2"}));
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 0)), 0);
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 1)), 0x2C);
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 2)), 0);
    EXPECT_TRUE(h.Send(FirmwareEnd()).empty());
    EXPECT_EQ(Announced(h), "Quilor200XXX-XX");
}

// The unit as the tests' witness of the firmware it receives: what the firmware tool never writes
// is a finding. The image of the firmware file it compares with is what the tool reads back.
TEST(FirmwareWitness, WhatTheToolNeverWritesIsAFinding) {
    // A 2100-byte payload: the tool pads it with 0xFF to two blocks.
    const Bytes payload(kNewFirmware.begin(), kNewFirmware.begin() + 2100);
    Bytes padded = payload;
    padded.resize(4096, 0xFF);
    Bytes withData = kNewFirmware;
    withData[0x803] = 0x40;  // data in a fourth byte: never sent
    Bytes erasedEnd = kNewFirmware;
    std::fill(erasedEnd.end() - 64, erasedEnd.end(), 0xFF);
    Bytes fileTail = padded;
    fileTail[2100] = 0x9C;  // past the payload, a byte that is not the padding
    Bytes otherByte = kNewFirmware;
    otherByte[0x1001] ^= 0x01;
    struct Case {
        const char* what;
        std::optional<Bytes> file;  // the firmware file's image; nothing when there is no file
        Bytes sent;                 // the image the blocks carry (its fourth bytes are never sent)
        size_t blocks;
        const char* finding;  // nullptr: none
    };
    const Case cases[] = {
        {"the file's image", kNewFirmware, kNewFirmware, 3, nullptr},
        {"a short payload, padded with 0xFF", payload, padded, 2, nullptr},
        {"0xFF ends the image, fourth bytes too", erasedEnd, erasedEnd, 3, nullptr},
        {"past the payload, not the padding", payload, fileTail, 2,
         "firmware image offset 0x834: received 0x9C, the firmware file's image holds 0xFF (past its payload"},
        {"another program byte", kNewFirmware, otherByte, 3,
         "firmware image offset 0x1001: received 0x"},
        {"data in a fourth byte of the file's image", withData, kNewFirmware, 3,
         "firmware image offset 0x803: the firmware file's image holds 0x40 in the fourth byte of a group, which the "
         "unit never receives (1 such bytes)"},
        {"a block too few", kNewFirmware, kNewFirmware, 2,
         "firmware upgrade: 2 blocks received, the firmware file's image fills 3"},
        {"no file to compare with", std::nullopt, otherByte, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quilor::sim::UnitConfig config;
        config.firmwareFileImage = [file = c.file] { return file; };
        Harness h(std::move(config));
        for (size_t a = 0; a < c.blocks; ++a) EXPECT_EQ(h.Status(FirmwareBlock(c.sent, a)), 0) << a;
        EXPECT_TRUE(h.unit.findings().empty()) << "before the end command";
        EXPECT_TRUE(h.Send(FirmwareEnd()).empty());
        if (c.finding == nullptr) {
            EXPECT_TRUE(h.unit.findings().empty()) << h.unit.findings().front();
        } else {
            ASSERT_EQ(h.unit.findings().size(), 1u);
            EXPECT_NE(h.unit.findings()[0].find(c.finding), std::string::npos) << h.unit.findings()[0];
        }
    }
}

// A block whose groups do not end in 0 is refused, as the unit's loader does, and is a finding:
// the program never sends one. A transfer the unit refused is not compared with the file.
TEST(FirmwareWitness, BlockWithDataInAFourthByteIsAFindingAndASpoiledTransferIsNotCompared) {
    quilor::sim::UnitConfig config = WithFaults({"1:firmware-fail=2"});
    Bytes other = kNewFirmware;
    other[0x1001] ^= 0x01;
    config.firmwareFileImage = [other] { return std::optional<Bytes>(other); };
    Harness h(std::move(config));
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 0)), 0);
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 1)), 0x2C);
    EXPECT_EQ(h.Status(FirmwareBlock(kNewFirmware, 2)), 0);
    EXPECT_TRUE(h.Send(FirmwareEnd()).empty());
    EXPECT_TRUE(h.unit.findings().empty()) << h.unit.findings().front();

    Bytes wrongGroup = FirmwareBlock(kNewFirmware, 0);
    wrongGroup[8 + 4 * 5 + 3] ^= 0x40;
    EXPECT_EQ(h.Status(Resealed(wrongGroup)), 32);
    ASSERT_EQ(h.unit.findings().size(), 1u);
    EXPECT_EQ(h.unit.findings()[0], "firmware block 0: the fourth byte of the image group at data offset 20 is 0x40, not 0");
}

// The image the simulator compares with is the one the tool put in the file: read back from a file
// the tool made, it is the image the tool was given.
TEST(FirmwareWitness, ToolReadsBackTheImageItMade) {
    for (size_t size : {size_t{1}, size_t{2100}, kNewFirmware.size()}) {
        SCOPED_TRACE(size);
        const Bytes image(kNewFirmware.begin(), kNewFirmware.begin() + static_cast<long>(size));
        Bytes file;
        std::string error;
        ASSERT_TRUE(quilor::tools::MakeFirmwareFile(image, "V1.30", quilor::tools::RandomFirmwareNoise(), file, error))
            << error;
        Bytes padded = image;
        padded.resize((size + 2047) / 2048 * 2048, 0xFF);
        EXPECT_EQ(quilor::tools::ReadFirmwareImage(file), padded);
        file[3315 + 5] ^= 0x01;  // the sum no longer matches
        EXPECT_EQ(quilor::tools::ReadFirmwareImage(file), std::nullopt);
    }
}

TEST(FirmwareFaults, OptionsAndTheirNames) {
    struct Case {
        const char* option;
        const char* name;  // the announced name, or nullptr when the option is refused
    };
    const Case cases[] = {
        {"1:firmware=V1.00", "Quilor200SH V1.00, Sim"},
        {"1:firmware=V2", "Quilor200SH V2, Sim"},
        {"1:upgrade-only", "Quilor200XXX-XX"},
        {"1:firmware=1.00", nullptr},
        {"1:firmware=V1 00", nullptr},
        {"1:firmware=V1.000000", nullptr},
        {"1:upgrade-only=1", nullptr},
        {"1:firmware-silent=0", nullptr},
        {"1:firmware-fail=x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::vector<quilor::sim::UnitConfig> units(1);
        std::string error;
        const bool ok = quilor::sim::ApplyFaultOption(c.option, units, error);
        EXPECT_EQ(ok, c.name != nullptr) << error;
        if (ok) {
            EXPECT_EQ(units[0].name, c.name);
        }
    }
    std::vector<quilor::sim::UnitConfig> units(1);
    units[0].name = "Quilor200SH";
    std::string error;
    ASSERT_TRUE(quilor::sim::ApplyFaultOption("1:firmware=V0.9", units, error));
    EXPECT_EQ(units[0].name, "Quilor200SH V0.9") << "a name without a version word gets one";
}
