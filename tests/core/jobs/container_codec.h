// The project and package container restated for the tests (not taken from the program): a file
// taken apart into the values a test changes, and put together again as the writer lays it out
// (section random bytes and key-block masks fixed) with the running sum recomputed, so that a test
// can change one value and only the check of that value can refuse the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/checksums.h"

namespace quilor::test {

using FileBytes = std::vector<uint8_t>;

constexpr size_t kHeader = 354;
constexpr uint8_t kCfgKey = 0xA6, kMfmKey = 0xB3, kEepKey = 0xC1;
constexpr uint8_t kVersionLow = 0x5E, kVersionHigh = 0x93;

inline uint32_t Get32(const FileBytes& f, size_t at) {
    return f.at(at) | (f.at(at + 1) << 8) | (f.at(at + 2) << 16) | (static_cast<uint32_t>(f.at(at + 3)) << 24);
}
inline void Put32(FileBytes& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A container taken apart into the values a test changes; Join writes it again as the writer
// lays it out (section random bytes and key-block masks fixed) with the running sum recomputed.
struct Container {
    bool encrypted = false;
    FileBytes head;  // the 354 header bytes
    uint16_t version = 0;
    std::string name, description, password;
    FileBytes mask;
    FileBytes jobHeader;  // the 2048 decoded bytes; its control block starts at 4
    uint32_t imageStart = 0;
    uint32_t romSize = 0;  // also the header's field; the main section holds this many bytes
    FileBytes main;
    uint16_t eepCount = 0;  // the EEP section's count
    FileBytes eep;

    uint16_t HeaderEepSize() const { return static_cast<uint16_t>(head[262] | (head[263] << 8)); }
    void SetHeaderEepSize(uint16_t v) { Put16(&head[262], v); }
    uint8_t* ControlBlock() { return jobHeader.data() + 4; }

    uint8_t Check() const {
        uint8_t c = 0;
        for (const std::string* t : {&name, &description, &password})
            for (char ch : *t) c = Crc8(static_cast<uint8_t>(ch), c);
        return encrypted ? c : 0;
    }

    static size_t Section(const FileBytes& f, size_t at, const FileBytes& mask, uint8_t c, size_t n,
                          FileBytes& out) {
        out.assign(n, 0);
        uint8_t b = f.at(at++);
        for (size_t i = 0; i < n; ++i) {
            out[i] = f.at(at++) ^ mask[i % 1024] ^ b ^ c;
            if ((i + 1) % 1024 == 0) b = f.at(at++);
        }
        return at;
    }
    void PutSection(FileBytes& out, const FileBytes& data, size_t n) const {
        const uint8_t b = 0x11, c = Check();
        out.push_back(b);
        for (size_t i = 0; i < n; ++i) {
            out.push_back((i < data.size() ? data[i] : 0) ^ mask[i % 1024] ^ b ^ c);
            if ((i + 1) % 1024 == 0) out.push_back(b);
        }
    }

    static Container Split(const FileBytes& f, bool encrypted) {
        Container k;
        k.encrypted = encrypted;
        k.head.assign(f.begin(), f.begin() + kHeader);
        size_t at = kHeader;
        if (encrypted) {
            const uint8_t r1 = f[at], r2 = f[at + 1];
            k.version = static_cast<uint16_t>((f[at + 2] ^ r2 ^ kVersionLow) | ((f[at + 3] ^ r1 ^ kVersionHigh) << 8));
            at += 4;
            for (std::string* t : {&k.name, &k.description, &k.password}) {
                const uint8_t m = f[at] ^ f[at + 1];
                const size_t n = f[at + 2] ^ m;
                for (size_t i = 0; i < n; ++i) t->push_back(static_cast<char>(f[at + 3 + i] ^ m));
                at += 3 + n;
            }
            at += 1 + k.name.size() + k.password.size() + f[at];
        }
        const size_t maskSize = encrypted ? 2327 : 2049;
        k.mask.assign(f.begin() + static_cast<std::ptrdiff_t>(at), f.begin() + static_cast<std::ptrdiff_t>(at + maskSize));
        at += maskSize + 3;
        const uint8_t b = f[at++];
        k.jobHeader.resize(2048);
        for (size_t i = 0; i < 2048; ++i) k.jobHeader[i] = f[at + i] ^ k.mask[i] ^ b;
        at += 2048 + 3;
        k.imageStart = Get32(f, at);
        k.romSize = Get32(f, 258);
        at = Section(f, at + 4, k.mask, k.Check(), k.romSize, k.main) + 3;
        k.eepCount = static_cast<uint16_t>(f[at] | (f[at + 1] << 8));
        if (k.eepCount > 0) Section(f, at + 2, k.mask, k.Check(), k.eepCount, k.eep);
        return k;
    }

    FileBytes Join() const {
        FileBytes out = head;
        Put32(out, 258, romSize);
        if (encrypted) {
            const uint8_t r1 = 0x05, r2 = 0x09;
            out.insert(out.end(), {r1, r2, static_cast<uint8_t>(version ^ r2 ^ kVersionLow),
                                   static_cast<uint8_t>((version >> 8) ^ r1 ^ kVersionHigh)});
            for (const std::string* t : {&name, &description, &password}) {
                const uint8_t k1 = 0x21, k2 = 0x42, m = k1 ^ k2;
                out.insert(out.end(), {k1, k2, static_cast<uint8_t>(t->size() ^ m)});
                for (char ch : *t) out.push_back(static_cast<uint8_t>(ch) ^ m);
            }
            out.push_back(0);  // r
            out.insert(out.end(), name.size() + password.size(), 0x33);
        }
        out.insert(out.end(), mask.begin(), mask.end());
        for (char ch : std::string("CFG")) out.push_back(static_cast<uint8_t>(ch) ^ kCfgKey);
        out.push_back(0x11);
        for (size_t i = 0; i < 2048; ++i) out.push_back(jobHeader[i] ^ mask[i] ^ 0x11);
        for (char ch : std::string("MFM")) out.push_back(static_cast<uint8_t>(ch) ^ kMfmKey);
        out.resize(out.size() + 4);
        Put32(out, out.size() - 4, imageStart);
        PutSection(out, main, romSize);
        for (char ch : std::string("EEP")) out.push_back(static_cast<uint8_t>(ch) ^ kEepKey);
        out.insert(out.end(), {static_cast<uint8_t>(eepCount), static_cast<uint8_t>(eepCount >> 8)});
        if (eepCount > 0) PutSection(out, eep, eepCount);
        uint32_t sum = 0;
        for (uint8_t v : out) sum += v;
        out.resize(out.size() + 4);
        Put32(out, out.size() - 4, sum);
        out.insert(out.end(), 256, 0x5A);
        return out;
    }
};

}  // namespace quilor::test
