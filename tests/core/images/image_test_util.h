// Small helpers of the image tests: files in and out, a chip set up field by field, and the
// outside converter srec_cat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bench/bench.h"
#include "core/images/object_files.h"

namespace quilor::test {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string DataFile(const std::string& name) { return std::string(QUILOR_TEST_DATA_DIR) + "/images/" + name; }

inline ImageRef Ref(std::vector<uint8_t>& v) { return {v.data(), v.size()}; }

/// Deterministic pseudo-random bytes (a 32-bit LCG), so that failures reproduce.
inline std::vector<uint8_t> PatternBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> out(n);
    uint32_t x = seed;
    for (auto& b : out) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

inline uint32_t ByteSum(const std::vector<uint8_t>& v, size_t first, size_t last) {
    uint32_t s = 0;
    for (size_t i = first; i <= last && i < v.size(); ++i) s += v[i];
    return s;
}

/// An 8051-class flash chip with 16 KiB ROM, no EEP and a 256-byte customer block at 0x0800.
inline ChipDescriptor Plain8051Chip() {
    ChipDescriptor d;
    d.name = "SH79F1616";
    d.familyCode = 0x10;
    d.romSize = 16384;
    d.eepSize = 0;
    d.customerBlockSize = 256;
    d.customerTransferSize = 256;
    d.customerBlockAddress = 0x0800;
    d.optionByteCount = 4;
    d.optionOffset = 6;
    d.protectionOffset = 10;
    d.secureCodeOffset = 27;
    d.serialNumberOffset = 60;
    d.blankIsZero = true;
    return d;
}

/// Makes `d` the current chip as chip selection would: target range 0 .. romSize - 1.
inline void SelectChip(Bench& bench, const ChipDescriptor& d) {
    bench.chip.d = d;
    bench.chip.catalogue = d;
    bench.chip.RomSizeKiB = static_cast<uint16_t>(d.romSize / 1024);
    bench.img.TargetStartAddress = 0;
    bench.img.TargetEndAddress = d.romSize - 1;
    bench.ChipSelected = true;
    bench.ImageLoaded = false;
}

inline bool SrecCatAvailable() { return std::system("srec_cat -VERSion > /dev/null 2>&1") == 0; }

/// Runs srec_cat with `arguments`; true when it succeeded.
inline bool RunSrecCat(const std::string& arguments) {
    return std::system(("srec_cat " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace quilor::test
