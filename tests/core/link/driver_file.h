// Flash-driver files made in the tests, in the layout the driver tool writes: "TVFLSDRV", two
// unused bytes, Crc16 of the body, body length n, two unused bytes, the 16-byte key, five section
// entries (16-bit offset, 16-bit length: blank check, unused, erase, program, write), twelve unused
// bytes, the body, forty unused bytes; everything from offset 32 scrambled by rows of 16 with the
// mask 0x6B, the row number and the key.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/link/wire_helpers.h"

namespace quilor::test {

struct DriverLayout {
    uint16_t bodyLength = 500;
    // offset, length of the five entries
    std::array<std::pair<uint16_t, uint16_t>, 5> sections{
        {{64, 100}, {0, 0}, {164, 200}, {364, 50}, {414, 30}}};
};

/// The plain (descrambled) file.
inline Bytes PlainDriver(const DriverLayout& layout) {
    const size_t n = layout.bodyLength;
    Bytes f(n + 104, 0);
    const char* tag = "TVFLSDRV";
    for (int i = 0; i < 8; ++i) f[i] = static_cast<uint8_t>(tag[i]);
    f[8] = 0x01;
    f[9] = 0x02;
    for (size_t i = 0; i < n; ++i) f[64 + i] = static_cast<uint8_t>(i * 7 + 3);
    const uint16_t crc = WireCrc16(f.data() + 64, n);
    f[10] = static_cast<uint8_t>(crc);
    f[11] = static_cast<uint8_t>(crc >> 8);
    f[12] = static_cast<uint8_t>(n);
    f[13] = static_cast<uint8_t>(n >> 8);
    for (int i = 0; i < 16; ++i) f[16 + i] = static_cast<uint8_t>(0x30 + 11 * i);
    for (int e = 0; e < 5; ++e) {
        f[32 + 4 * e] = static_cast<uint8_t>(layout.sections[e].first);
        f[33 + 4 * e] = static_cast<uint8_t>(layout.sections[e].first >> 8);
        f[34 + 4 * e] = static_cast<uint8_t>(layout.sections[e].second);
        f[35 + 4 * e] = static_cast<uint8_t>(layout.sections[e].second >> 8);
    }
    return f;
}

/// The file as stored: bytes from 32 on XOR 0x6B XOR row XOR key byte.
inline Bytes ScrambleDriver(const Bytes& plain) {
    Bytes f = plain;
    for (size_t pos = 32; pos < f.size(); ++pos) {
        const size_t row = (pos - 32) / 16, i = (pos - 32) % 16;
        f[pos] = static_cast<uint8_t>(f[pos] ^ 0x6B ^ static_cast<uint8_t>(row) ^ plain[16 + i]);
    }
    return f;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quilor::test
