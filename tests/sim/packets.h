// Packets as the program sends them, built byte by byte from the wire layout (not from the
// simulator's constants), and a harness that feeds them to one unit and takes its replies apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/unit.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

// Crc16: one shift per byte, feedback 0x4A12, start 0.
inline uint16_t Crc(const Bytes& b, size_t first, size_t last) {
    uint16_t v = 0;
    for (size_t i = first; i <= last; ++i)
        v = static_cast<uint16_t>((v >> 1) ^ b[i] ^ ((v & 1) ? 0x4A12 : 0));
    return v;
}
inline uint16_t Sum(const Bytes& b, size_t first, size_t last) {
    uint32_t s = 0;
    for (size_t i = first; i <= last; ++i) s += b[i];
    return static_cast<uint16_t>(s);
}
inline uint16_t Word(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// C0, body with C0 -> DB DC and DB -> DB DD, C0, five FF.
inline Bytes Frame(const Bytes& body) {
    Bytes f{0xC0};
    for (uint8_t b : body) {
        if (b == 0xC0) {
            f.push_back(0xDB);
            f.push_back(0xDC);
        } else if (b == 0xDB) {
            f.push_back(0xDB);
            f.push_back(0xDD);
        } else {
            f.push_back(b);
        }
    }
    f.push_back(0xC0);
    for (int i = 0; i < 5; ++i) f.push_back(0xFF);
    return f;
}

// Splits the bytes a unit sent into frame bodies.
inline std::vector<Bytes> Unframe(const Bytes& wire) {
    std::vector<Bytes> bodies;
    size_t i = 0;
    while (i < wire.size()) {
        while (i < wire.size() && wire[i] != 0xC0) ++i;
        while (i + 1 < wire.size() && wire[i + 1] == 0xC0) ++i;
        if (i >= wire.size()) break;
        Bytes body;
        bool escape = false;
        size_t j = i + 1;
        for (; j < wire.size() && wire[j] != 0xC0; ++j) {
            if (escape) {
                body.push_back(wire[j] == 0xDC ? 0xC0 : 0xDB);
                escape = false;
            } else if (wire[j] == 0xDB) {
                escape = true;
            } else {
                body.push_back(wire[j]);
            }
        }
        if (j >= wire.size()) break;
        bodies.push_back(body);
        i = j + 1;
    }
    return bodies;
}

// Header (code, P, chip class 0x33, family, sub-family, L), data, Crc16 over 0..7+L.
inline Bytes Packet(uint8_t code, uint16_t p, uint8_t family, const Bytes& data, uint8_t sub = 0) {
    Bytes b(8, 0);
    b[0] = code;
    Put16(b, 1, p);
    b[3] = 0x33;
    b[4] = family;
    b[5] = sub;
    Put16(b, 6, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    const uint16_t c = Crc(b, 0, b.size() - 1);
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
    return b;
}

// A chip as the catalogue describes it to a unit (restated here for the four chips the tests use):
// a unit refuses a control block whose values are those of no chip it knows.
struct Chip {
    uint8_t family = 0x10;
    uint16_t romKiB = 16;
    uint16_t customerSize = 256;
    uint16_t eepSize = 0;
    bool needsDriver = false;
    uint8_t optionByteCount = 4;
    uint8_t sectorCount = 4;
    uint8_t modeFlags = 0x20;       // the chip's own bits (1, 4, 5; 7 for a driver)
    uint8_t operationFlags = 0x03;  // the chip's own bits are 5..7 (4..7 ARM-class)
    uint32_t customerBlockAddress = 0x0800;
    uint32_t productBlockAddress = 0x0A00;
    uint32_t optionBlockAddress = 0;
    uint32_t fourthBlockAddress = 0;
    uint32_t eepStart = 0;
    uint16_t serialNumberOffset = 60;
    uint16_t constantWord = 0;  // both constant words
    uint8_t layoutFlags = 0;    // the chip's own bits are 0..5
};
// 16 KiB, no EEPROM.
inline const Chip kSh79f161{0x10, 16, 256, 0, false, 4, 4, 0x20, 0x03, 0x0800, 0x0A00};
// 16 KiB, 2 KiB EEPROM.
inline const Chip kSh79f1611{0x10, 16, 256, 2048, false, 4, 2, 0x20, 0x00, 0x1000, 0x1200};
// ARM class, needs a driver.
inline const Chip kSh32f2601{0xA0,       64,         1024,       4096,       true, 8, 1, 0x84, 0x40,
                             0x0FFFE800, 0x0FFFF000, 0x0FFFE000, 0x0FFFF800, 0x0FFF0000};
// 8128 bytes of ROM (a ROM size of 7 KiB), the customer block at the end of the flash.
inline const Chip kSh79f082{0x00, 7, 64, 0, false, 4, 16, 0x04, 0x00, 0x1F80, 0, 0, 0, 0, 60, 0, 0x01};
// OTP: the customer block is the top 32 bytes of the ROM.
inline const Chip kSh77p1651{0xE0, 16, 32, 0, false, 4, 1, 0x10, 0x00, 0x3FE0, 0, 0, 0, 0, 28};

// The 96-byte short control block: the block's first 80 bytes (class 0x33 at 1, family 2,
// sub-family 3, option byte count 6, sector count 7, modeFlags 11 (bit 7: flash driver), ROM KiB
// 16..17, customer size 20..21, EEP size 22..23, EEP start 24..27, operationFlags 28 (bit 2: EEP),
// block addresses 40/58, 42/52, 60, 76), then its 16-byte secure-code area.
inline Bytes ControlBlock(const Chip& chip) {
    Bytes cb(96, 0);
    cb[1] = 0x33;
    cb[2] = chip.family;
    cb[6] = chip.optionByteCount;
    cb[7] = chip.sectorCount;
    cb[11] = static_cast<uint8_t>(chip.modeFlags | 0x40);  // bit 6: a setting
    Put16(cb, 16, chip.romKiB);
    Put16(cb, 20, chip.customerSize);
    Put16(cb, 22, chip.eepSize);
    Put32(cb, 24, chip.eepStart);
    cb[28] = static_cast<uint8_t>((chip.operationFlags & (chip.needsDriver ? 0xF0 : 0xE0)) | (chip.eepSize ? 0x04 : 0x00));
    cb[29] = chip.layoutFlags;
    Put16(cb, 40, chip.customerBlockAddress & 0xFFFF);
    Put16(cb, 58, chip.customerBlockAddress >> 16);
    Put16(cb, 42, chip.productBlockAddress & 0xFFFF);
    Put16(cb, 52, chip.productBlockAddress >> 16);
    Put32(cb, 60, chip.optionBlockAddress);
    Put32(cb, 76, chip.fourthBlockAddress);
    return cb;
}

// The whole 128-byte control block a job header carries: the first 80 bytes as above, the serial
// number's offset 84..87, the constant words 104..107, the secure-code area 112..127 (its offset
// 27 at 118..119).
inline Bytes WholeControlBlock(const Chip& chip) {
    Bytes cb = ControlBlock(chip);
    cb.resize(80);
    cb.resize(128, 0);
    Put32(cb, 84, chip.serialNumberOffset);
    Put16(cb, 104, chip.constantWord);
    Put16(cb, 106, chip.constantWord);
    Put16(cb, 118, 27);
    return cb;
}

inline Bytes Section(size_t n) {
    Bytes s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(0xA0 + i);
    return s;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes Pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 3 + (i >> 8));
    return b;
}

// Command packets of the program.
inline Bytes ChipOp(const Chip& chip, uint16_t sub, const Bytes& section = {}) {
    return Packet(0x93, sub, chip.family, Concat({ControlBlock(chip), section}));
}
inline Bytes ProgramBlock(const Chip& chip, uint16_t kib, const Bytes& block, const Bytes& section = {}) {
    return Packet(0x95, kib, chip.family, Concat({ControlBlock(chip), block, section}));
}
inline Bytes WriteEep(const Chip& chip, const Bytes& eep, const Bytes& section = {}) {
    return Packet(0x99, 0, chip.family, Concat({ControlBlock(chip), eep, section}));
}
inline Bytes WriteUserBlock(const Chip& chip, const Bytes& customer2048, const Bytes& option2048,
                            const Bytes& section = {}) {
    return Packet(0x96, 0, chip.family, Concat({ControlBlock(chip), customer2048, option2048, section}));
}
inline Bytes ReadMain(const Chip& chip, uint16_t kib) {
    return Packet(0x9B, kib, chip.family, ControlBlock(chip));
}
inline Bytes ReadCustomer(const Chip& chip) {
    return Packet(0x9C, 0, chip.family, ControlBlock(chip));
}
inline Bytes ReadEep(const Chip& chip) {
    return Packet(0x9D, 0, chip.family, ControlBlock(chip));
}
inline Bytes ReadAddress(const Chip& chip, uint32_t address, uint16_t length) {
    Bytes cb = ControlBlock(chip);
    Put32(cb, 32, address);
    Put16(cb, 36, length);
    return Packet(0x93, 121, chip.family, cb);
}

// The identify probe as the program sends it.
inline const Bytes kProbe = {0xC0, 0xA3, 0xA5, 0x35, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A reply as the program reads it.
struct Reply {
    Bytes body;
    bool checksumOk() const {
        return body.size() >= 10 && Crc(body, 0, body.size() - 3) == Word(body, body.size() - 2);
    }
    uint8_t code() const { return body.at(0); }
    uint16_t length() const { return Word(body, 6); }
    uint8_t status() const { return body.at(8); }
    Bytes data() const { return Bytes(body.begin() + 8, body.begin() + 8 + length()); }
};

// One unit at simulated time 0 (no pacing unless asked), fed whole frames.
class Harness {
public:
    explicit Harness(quilor::sim::UnitConfig config = {}) : unit(std::move(config)) {}

    std::vector<Reply> SendRaw(const Bytes& wire, quilor::sim::SimTime now = 0) {
        unit.Receive(wire.data(), wire.size(), now);
        Bytes out;
        unit.Poll(now, out);
        std::vector<Reply> replies;
        for (Bytes& body : Unframe(out)) replies.push_back({std::move(body)});
        return replies;
    }
    std::vector<Reply> Send(const Bytes& packet) { return SendRaw(Frame(packet)); }
    // Exactly one reply expected.
    Reply Ask(const Bytes& packet) {
        auto replies = Send(packet);
        if (replies.size() != 1) return Reply{Bytes(10, 0xEE)};
        return replies[0];
    }
    uint8_t Status(const Bytes& packet) { return Ask(packet).status(); }

    quilor::sim::Unit unit;
};

}  // namespace simtest
