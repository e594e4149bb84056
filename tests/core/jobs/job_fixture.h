// Shared pieces of the job tests: a bench with a chosen chip and a loaded object file, raw file
// access, and a fingerprint of everything a load may change.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bench/bench.h"
#include "core/settings/gather.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/images/object_files.h"

namespace quilor::test {

using FileBytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector and no error. Binary mode and the stream
// buffer iterator keep each byte as stored, with no change of line ends and no skipped white
// space.
inline FileBytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier contents, which lets a test write a damaged copy over the original. The
// directory must exist. The stream closes on return, so the file can be loaded straight away; a
// failed write is not reported.
inline void WriteBytes(const std::filesystem::path& path, const FileBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Bytes that differ from block to block and are never all zero.
inline FileBytes PatternBytes(size_t n, uint8_t seed) {
    FileBytes b(n);
    // i * 7 alone repeats every 256 bytes; the term with i >> 8 shifts each block by 13 more, and
    // the final or keeps all bytes odd, hence not zero. With seed 11, byte 0 is 11, byte 1 is 18 |
    // 1 = 19 and byte 256 is 24 | 1 = 25.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + seed + (i >> 8) * 13) | 1);
    return b;
}

struct JobFixture : BenchFixture {
    // An ASSERT in a helper ends only the helper: for an unknown chip the test is marked as failed
    // but carries on without a chip.
    void Choose(const std::string& chip) {
        const auto series = FindSeriesOfChip(chip);
        ASSERT_TRUE(series) << chip;
        ApplyChip(b(), *series, chip);
    }
    /// Loads `data` as a binary object file named `name` through the main load routine.
    void LoadBinary(const FileBytes& data, const std::string& name = "code.bin") {
        WriteBytes(dir.file(name), data);
        LoadMainObjectFile(b(), dir.file(name).string());
    }
    // Only builds the name inside the fixture's directory and creates nothing, so it serves for
    // files still to be written and for files that must be missing.
    std::string path(const std::string& name) const { return dir.file(name).string(); }
};

/// Everything a project or package load may change, to compare before and after a failed one.
struct Fingerprint {
    // The fields are copies, so a fingerprint taken before a load keeps the old values while the
    // bench changes. A new field needs three entries: here, in the constructor and in ExpectSame;
    // if the last is left out, a change of it goes unnoticed.
    std::string chipName, objectFileName, mcuName;
    bool chipSelected = false, imageLoaded = false, encrypted = false;
    uint32_t romSize = 0, targetStart = 0, targetEnd = 0, actual = 0, sum32 = 0, fileChecksum = 0;
    uint16_t eepSize = 0, crc = 0, acc = 0, eepCrc = 0, eepAcc = 0, dataKiB = 0;
    uint8_t family = 0, classCode = 0;
    FileBytes main, eep, customer, option, header;
    std::string name, description;
    uint16_t version = 0;
    ControlBlockFields cb;

    // Keep the initialisers in the order of the declarations, because members are initialised in
    // that order whatever the list says.
    explicit Fingerprint(const Bench& b)
        : chipName(b.ChipName),
          objectFileName(b.ObjectFileName),
          mcuName(b.chipView.MCUNameEdit),
          chipSelected(b.ChipSelected),
          imageLoaded(b.ImageLoaded),
          encrypted(b.jobs.EncryptedJob),
          romSize(b.chip.d.romSize),
          targetStart(b.img.TargetStartAddress),
          targetEnd(b.img.TargetEndAddress),
          actual(b.img.ActualDataSize),
          sum32(b.img.ChipChecksum32),
          fileChecksum(b.img.FileChecksum),
          eepSize(b.chip.d.eepSize),
          crc(b.img.ChipCrc16),
          acc(b.img.ChipAcc16),
          eepCrc(b.img.EepCrc16),
          eepAcc(b.img.EepAcc16),
          dataKiB(b.img.DataSizeKiB),
          family(b.chip.d.familyCode),
          classCode(b.cb.ChipClassCode),
          main(b.img.MainBuffer),
          eep(b.img.EepBuffer.begin(), b.img.EepBuffer.end()),
          customer(b.img.CustomerBuffer.begin(), b.img.CustomerBuffer.end()),
          option(b.img.OptionBlockBuffer.begin(), b.img.OptionBlockBuffer.end()),
          header(b.jobs.StoredJobHeader.begin(), b.jobs.StoredJobHeader.end()),
          name(b.jobs.ProgrammerName),
          description(b.jobs.ProgrammerDescription),
          version(b.jobs.PackageVersion),
          cb(b.cb) {}

    // Uses EXPECT throughout, so one run reports all fields that differ and does not stop at the
    // first.
    void ExpectSame(const Fingerprint& o) const {
        EXPECT_EQ(chipName, o.chipName);
        EXPECT_EQ(objectFileName, o.objectFileName);
        EXPECT_EQ(mcuName, o.mcuName);
        EXPECT_EQ(chipSelected, o.chipSelected);
        EXPECT_EQ(imageLoaded, o.imageLoaded);
        EXPECT_EQ(encrypted, o.encrypted);
        EXPECT_EQ(romSize, o.romSize);
        EXPECT_EQ(targetStart, o.targetStart);
        EXPECT_EQ(targetEnd, o.targetEnd);
        EXPECT_EQ(actual, o.actual);
        EXPECT_EQ(sum32, o.sum32);
        EXPECT_EQ(fileChecksum, o.fileChecksum);
        EXPECT_EQ(eepSize, o.eepSize);
        EXPECT_EQ(crc, o.crc);
        EXPECT_EQ(acc, o.acc);
        EXPECT_EQ(eepCrc, o.eepCrc);
        EXPECT_EQ(eepAcc, o.eepAcc);
        EXPECT_EQ(dataKiB, o.dataKiB);
        EXPECT_EQ(family, o.family);
        EXPECT_EQ(classCode, o.classCode);
        // The buffers are compared inside EXPECT_TRUE so that a failure prints the short message
        // and not the contents of both vectors.
        EXPECT_TRUE(main == o.main) << "MainBuffer changed";
        EXPECT_TRUE(eep == o.eep) << "EepBuffer changed";
        EXPECT_TRUE(customer == o.customer) << "CustomerBuffer changed";
        EXPECT_TRUE(option == o.option) << "OptionBlockBuffer changed";
        EXPECT_TRUE(header == o.header) << "stored job header changed";
        EXPECT_EQ(name, o.name);
        EXPECT_EQ(description, o.description);
        EXPECT_EQ(version, o.version);
        // The control block is compared field by field, with ChipClassCode already covered by
        // classCode above. Another field of it that a load must preserve needs its own line here.
        EXPECT_EQ(cb.TargetFlags, o.cb.TargetFlags);
        EXPECT_EQ(cb.SerialIncrement, o.cb.SerialIncrement);
        EXPECT_EQ(cb.CountLimit, o.cb.CountLimit);
    }
};

}  // namespace quilor::test
