// Firmware files made in the tests, written out from the layout: "QuiFmWr" with every byte XOR
// 0xA5, the 8 version bytes, key word k, ImageEnd ^ k, two unused words ^ k, PayloadLength ^ k,
// the 3290-byte table, the payload scrambled in runs of 16 (bytes XOR table entries j, j+1, j,
// j+1, j advancing by 4 modulo 4096, entries from 3290 on reading 0), 876 trailer bytes and the
// 32-bit sum of everything before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/link/wire_helpers.h"

namespace quilor::test {

struct FirmwareLayout {
    std::string version = "V1.20";
    uint16_t key = 0x5A3C;
    uint16_t imageEnd = 0x13FF;
    std::vector<uint8_t> image;  // the plain image; PayloadLength is its size unless set
    int payloadLength = -1;
    int sumAdjust = 0;  // added to the stored sum
};

inline uint8_t TableEntry(size_t j) {
    return j < 3290 ? static_cast<uint8_t>(j * 13 + 7 + (j >> 8)) : 0;
}

/// An image whose program bytes (the first three of every 4-byte group) differ from place to place
/// and from block to block; the fourth byte of every group is 0, as a unit is never sent it.
inline Bytes FirmwareImagePattern(size_t n) {
    Bytes image(n);
    for (size_t i = 0; i < n; ++i) image[i] = i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 7 + (i >> 11) * 3 + 1);
    return image;
}

inline Bytes MakeFirmwareFile(const FirmwareLayout& l) {
    const size_t payload = l.payloadLength >= 0 ? size_t(l.payloadLength) : l.image.size();
    const size_t n = (payload + 15) / 16 * 16;
    Bytes f(3315 + n + 876 + 4, 0);
    const char* signature = "QuiFmWr";
    for (int i = 0; i < 7; ++i) f[i] = static_cast<uint8_t>(signature[i] ^ 0xA5);
    for (size_t i = 0; i < 8 && i < l.version.size(); ++i) f[7 + i] = static_cast<uint8_t>(l.version[i]);
    auto word = [&](size_t at, uint16_t v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    word(15, l.key);
    word(17, l.imageEnd ^ l.key);
    word(19, 0x1234 ^ l.key);
    word(21, 0x5678 ^ l.key);
    word(23, static_cast<uint16_t>(payload) ^ l.key);
    for (size_t j = 0; j < 3290; ++j) f[25 + j] = TableEntry(j);
    for (size_t o = 0; o < n; ++o) {
        const size_t group = o & ~size_t{3};
        const size_t j = group % 4096 + ((o & 1) ? 1 : 0);
        const uint8_t plain = o < l.image.size() ? l.image[o] : 0;
        f[3315 + o] = plain ^ TableEntry(j);
    }
    for (size_t i = 0; i < 876; ++i) f[3315 + n + i] = static_cast<uint8_t>(0xE1 ^ i);
    uint32_t sum = 0;
    for (size_t i = 0; i < 3315 + n + 876; ++i) sum += f[i];
    sum += static_cast<uint32_t>(l.sumAdjust);
    for (int i = 0; i < 4; ++i) f[3315 + n + 876 + i] = static_cast<uint8_t>(sum >> (8 * i));
    return f;
}

}  // namespace quilor::test
