// What a unit puts on the wire and what it receives, written out again in the tests: the frame
// (0xC0, stuffed body, 0xC0, five 0xFF), the packet (8-byte header, data, Crc16 of bytes 0..7+L
// little-endian), identify replies and status reports. Nothing here calls the program's own
// builders, so a change to the program's layout shows up as a failing test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/bench/bench.h"
#include "core/fakes.h"
#include "core/app/receive.h"

namespace quilor::test {

using Bytes = std::vector<uint8_t>;

/// Crc16 restated: start 0, one shift per byte, constant 0x4A12.
inline uint16_t WireCrc16(const uint8_t* p, size_t n) {
    uint16_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool low = (v & 1) != 0;
        v = static_cast<uint16_t>((v >> 1) ^ p[i] ^ (low ? 0x4A12 : 0));
    }
    return v;
}
inline uint16_t WireCrc16(const Bytes& b) {
    return WireCrc16(b.data(), b.size());
}

inline uint16_t WireSum16(const uint8_t* p, size_t n) {
    uint16_t v = 0;
    for (size_t i = 0; i < n; ++i) v = static_cast<uint16_t>(v + p[i]);
    return v;
}

inline uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}

/// 0xC0, the body with 0xC0 as DB DC and 0xDB as DB DD, 0xC0, five 0xFF.
inline Bytes Frame(const Bytes& body) {
    Bytes out{0xC0};
    for (uint8_t b : body) {
        if (b == 0xC0) {
            out.push_back(0xDB);
            out.push_back(0xDC);
        } else if (b == 0xDB) {
            out.push_back(0xDB);
            out.push_back(0xDD);
        } else {
            out.push_back(b);
        }
    }
    out.push_back(0xC0);
    out.insert(out.end(), 5, 0xFF);
    return out;
}

/// The body of one framed transmission; fails the test when the framing is not exact.
inline Bytes Unframe(const Bytes& wire) {
    Bytes body;
    EXPECT_GE(wire.size(), 8u);
    if (wire.size() < 8) return body;
    EXPECT_EQ(wire.front(), 0xC0);
    size_t i = 1;
    for (; i < wire.size() && wire[i] != 0xC0; ++i) {
        if (wire[i] == 0xDB) {
            ++i;
            EXPECT_TRUE(i < wire.size() && (wire[i] == 0xDC || wire[i] == 0xDD));
            if (i >= wire.size()) break;
            body.push_back(wire[i] == 0xDC ? 0xC0 : 0xDB);
        } else {
            body.push_back(wire[i]);
        }
    }
    EXPECT_EQ(wire.size(), i + 1 + 5) << "closing delimiter and five 0xFF end the transmission";
    for (size_t k = i + 1; k < wire.size(); ++k) EXPECT_EQ(wire[k], 0xFF);
    return body;
}

/// A packet body: command, five parameter bytes, the length field, data, Crc16 over all before it.
inline Bytes PacketBody(uint8_t command, uint16_t lengthField, const Bytes& data, uint8_t p1 = 0,
                        uint8_t p2 = 0) {
    Bytes b;
    b.reserve(8 + data.size() + 2);
    b.assign({command, p1, p2, 0, 0, 0, static_cast<uint8_t>(lengthField), static_cast<uint8_t>(lengthField >> 8)});
    b.insert(b.end(), data.begin(), data.end());
    const uint16_t crc = WireCrc16(b);
    b.push_back(static_cast<uint8_t>(crc));
    b.push_back(static_cast<uint8_t>(crc >> 8));
    return b;
}

/// A short reply: length 1, the status byte.
inline Bytes StatusReply(uint8_t status) {
    return Frame(PacketBody(0x00, 1, {status}));
}
/// A data reply: its data and the matching length.
inline Bytes DataReply(const Bytes& data) {
    return Frame(PacketBody(0x00, static_cast<uint16_t>(data.size()), data));
}

/// A unit's status report: FD, stage, result, progress, total, check byte (8-bit sum of all is 0).
inline Bytes StatusReportBody(uint8_t stage, uint8_t result, uint16_t progress = 0, uint16_t total = 0,
                              uint8_t first = 0xFD) {
    Bytes b{first,
            stage,
            result,
            static_cast<uint8_t>(progress),
            static_cast<uint8_t>(progress >> 8),
            static_cast<uint8_t>(total),
            static_cast<uint8_t>(total >> 8),
            0};
    uint8_t sum = 0;
    for (int i = 0; i < 7; ++i) sum = static_cast<uint8_t>(sum + b[i]);
    b[7] = static_cast<uint8_t>(0x100 - sum);
    return b;
}

/// The decoded body of an identify reply: A3 A5 35, three bytes, length L, twenty bytes, the name
/// at offset 28, then `tail` (a zero ends the name as a unit sends it).
inline Bytes IdentifyBody(const std::string& name, uint16_t L = 0xFFFF, Bytes tail = {0x00, 0x12, 0x34}) {
    if (L == 0xFFFF) L = static_cast<uint16_t>(20 + name.size() + tail.size());
    Bytes b{0xA3, 0xA5, 0x35, 1, 2, 3, static_cast<uint8_t>(L), static_cast<uint8_t>(L >> 8)};
    b.insert(b.end(), 20, 0x01);
    b.insert(b.end(), name.begin(), name.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

inline void Deliver(Bench& bench, int ch, const Bytes& wire) {
    OnReceiveData(bench, ch, wire.data(), wire.size());
}

/// One sent packet, taken apart by the restated layout.
struct Sent {
    Bytes body;
    uint8_t command() const { return body.at(0); }
    uint16_t P() const { return Le16(&body.at(1)); }
    uint16_t L() const { return Le16(&body.at(6)); }
    const uint8_t* data() const { return body.data() + 8; }
    Bytes dataBytes() const { return Bytes(body.begin() + 8, body.begin() + 8 + L()); }
    /// True when the packet is L + 10 bytes long and its checksum covers bytes 0..7+L.
    bool wellFormed() const {
        if (body.size() < 10 || body.size() != size_t{L()} + 10) return false;
        return WireCrc16(body.data(), body.size() - 2) == Le16(&body[body.size() - 2]);
    }
};

inline std::vector<Sent> SentPackets(const FakePorts& ports, int ch) {
    std::vector<Sent> out;
    for (const auto& p : ports.sentOn(ch)) out.push_back(Sent{Unframe(p.bytes)});
    return out;
}

inline Sent LastSent(const FakePorts& ports, int ch) {
    const auto all = SentPackets(ports, ch);
    EXPECT_FALSE(all.empty()) << "nothing was sent on channel " << ch;
    return all.empty() ? Sent{} : all.back();
}

/// Marks channels as holding an identified unit on an open port.
inline void ConnectChannels(BenchFixture& f, std::initializer_list<int> channels, int channelCount = 10) {
    f.b().ChannelCount = static_cast<uint8_t>(channelCount);
    for (int ch : channels) {
        std::string error;
        f.ports.open(ch, "PORT" + std::to_string(ch), error);
        f.b().ct.Connected[ch] = 1;
        f.b().ct.ChannelState[ch] = state::StateIdle;
        ++f.b().FoundCount;
    }
}

}  // namespace quilor::test
