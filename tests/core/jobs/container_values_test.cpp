// Projects and packages whose values disagree: each file is one the program's writer made, taken
// apart, one value changed and put together again with its sections and running sum recomputed,
// so that only the check of that value can refuse it. A refused file names its reason in the memo
// and changes nothing; every file the writer makes (every catalogue chip, a typed chip name, the
// SH77P block layouts) still loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/jobs/container.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/wire/checksums.h"

namespace quilor {
namespace {

using test::FileBytes;
using test::Fingerprint;
using test::JobFixture;

constexpr size_t kHeader = 354;
constexpr uint8_t kCfgKey = 0xA6, kMfmKey = 0xB3, kEepKey = 0xC1;
constexpr uint8_t kVersionLow = 0x5E, kVersionHigh = 0x93;

uint32_t Get32(const FileBytes& f, size_t at) {
    return f.at(at) | (f.at(at + 1) << 8) | (f.at(at + 2) << 16) | (static_cast<uint32_t>(f.at(at + 3)) << 24);
}
void Put32(FileBytes& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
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

// A project or package of `chip` with 0x1800 pattern bytes (and EEP data where the chip has an
// EEPROM), as the program's writer makes it.
FileBytes WrittenJob(const std::string& chip, bool encrypted) {
    JobFixture a;
    a.Choose(chip);
    a.b().settings.SpinEditNum = 100;
    a.LoadBinary(test::PatternBytes(0x1800, 5));
    std::copy_n(test::PatternBytes(4096, 9).begin(), 4096, a.b().img.EepBuffer.begin());
    a.b().settings.CheckBoxEep = a.b().chip.d.eepSize > 0;
    const std::string path = a.path(encrypted ? "job.ecf" : "job.ptv");
    if (encrypted) {
        a.b().jobs.PackageVersion = 3;
        a.b().jobs.ProgrammerName = "LINE-7";
        a.b().jobs.ProgrammerDescription = "Bench 3";
        a.b().jobs.PackagePassword = "pw";
        CreatePackageFile(a.b(), path);
    } else {
        SaveProjectFile(a.b(), path);
    }
    return test::ReadBytes(path);
}

struct ValueCase {
    const char* name;
    const char* chip;
    bool encrypted;
    std::function<void(Container&)> change;
    int code;
    const char* reason;  // what the memo line that names it says
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

const ValueCase kValueCases[] = {
    // Main sizes: SH79F1611 has 16 KiB of ROM and 2 KiB of EEPROM.
    {"RomSizeZero", "SH79F1611", false, [](Container& k) { k.romSize = 0; }, 13,
     "The job's ROM size 0 differs from the 16384 bytes of chip SH79F1611."},
    {"RomSizeBeyondTheChip", "SH79F1611", false, [](Container& k) { k.romSize = 1049088; }, 13,
     "The job's ROM size 1049088 differs from the 16384 bytes of chip SH79F1611."},
    {"RomSizeNotWholeKiB", "SH79F1611", false, [](Container& k) { k.romSize = 16385; }, 13,
     "The job's ROM size 16385 differs from the 16384 bytes of chip SH79F1611."},
    {"StoredRomKiBDisagrees", "SH79F1611", false, [](Container& k) { Put16(k.ControlBlock() + 16, 15); }, 13,
     "The job's ROM size 16384 and the 15 KiB of its stored settings disagree."},
    {"ImageStartInsideTheImageOutsideTheChip", "SH79F1611", false, [](Container& k) { k.imageStart = 0x10000; },
     13, "The job's main image at offset 0x10000 lies outside the chip's ROM 0x0000..0x3FFF."},
    {"ImageStartAfterTheFirstBytes", "SH79F1611", false, [](Container& k) { k.imageStart = 0x100; }, 13,
     "The job's main image at offset 0x100 lies outside the chip's ROM 0x0000..0x3FFF."},
    {"Sh77pRomSizeOfAnotherLayout", "SH77P1651", false, [](Container& k) { k.romSize = 8192; }, 13,
     "The job's ROM size 8192 differs from the 16384 bytes of chip SH77P1651."},
    {"TypedChipOfNoSeries", "SH79F1611", false,
     [](Container& k) {
         k.head[24 + 8] = static_cast<uint8_t>('Z' ^ 0xF9);  // the name becomes SH79F161Z ...
         k.head[169] = 0x77;                                  // ... of a family no series has
     },
     13, "The job's chip SH79F161Z (family code 0x77) is not in the catalogue."},
    // EEP sizes.
    {"StoredEepSize65535", "SH79F1611", false, [](Container& k) { Put16(k.ControlBlock() + 22, 0xFFFF); }, 15,
     "The job's EEP sizes disagree: 2048 in its header, 65535 in its stored settings, 2048 bytes in its EEP "
     "section; chip SH79F1611 has 2048."},
    {"StoredEepSize4097", "SH79F1611", false, [](Container& k) { Put16(k.ControlBlock() + 22, 4097); }, 15,
     "4097 in its stored settings"},
    {"EepSizeWithoutEepSection", "SH79F1611", false, [](Container& k) { k.eepCount = 0; }, 15,
     "2048 in its header, 2048 in its stored settings, 0 bytes in its EEP section"},
    {"EepSectionOnAChipWithoutEep", "SH79F161", false,
     [](Container& k) {
         k.eepCount = 4096;
         k.eep = test::PatternBytes(4096, 1);
     },
     15, "0 in its header, 0 in its stored settings, 4096 bytes in its EEP section; chip SH79F161 has 0."},
    {"HeaderEepSizeDisagrees", "SH79F1611", false, [](Container& k) { k.SetHeaderEepSize(1024); }, 15,
     "1024 in its header, 2048 in its stored settings"},
    // Package identity: a unit holds 16 bytes of name and 48 of description and counts versions.
    {"EmptyName", "SH79F161", true, [](Container& k) { k.name.clear(); }, 10,
     "The package's programmer name or description cannot be matched by a unit: 请输入有效的编程器编号信息！"},
    {"NameOf17", "SH79F161", true, [](Container& k) { k.name = "ABCDEFGHIJKLMNOPQ"; }, 10,
     "编程器名称最多16个字符，说明最多48个字符！"},
    {"EmptyDescription", "SH79F161", true, [](Container& k) { k.description.clear(); }, 10,
     "请输入有效的编程器编号信息！"},
    {"DescriptionOf49", "SH79F161", true, [](Container& k) { k.description = std::string(49, 'd'); }, 10,
     "编程器名称最多16个字符，说明最多48个字符！"},
    {"Version65535", "SH79F161", true, [](Container& k) { k.version = 0xFFFF; }, 10,
     "The package's version 65535 cannot be counted by a unit."},
};

class DisagreeingJob : public ::testing::TestWithParam<ValueCase> {};

// Catches a loaded job that its own writer then saves as a file the load refuses, or an image,
// size or binding that is not what the file claims reaching the units.
TEST_P(DisagreeingJob, IsRefusedWithItsReasonAndChangesNothing) {
    const ValueCase& c = GetParam();
    Container k = Container::Split(WrittenJob(c.chip, c.encrypted), c.encrypted);
    ASSERT_EQ(ReadContainerBytes(JobFixture().b(), k.Join(), c.encrypted), 0) << "taken apart and joined unchanged";
    c.change(k);

    JobFixture other;
    other.Choose("SH79F3283");
    other.LoadBinary(test::PatternBytes(0x3000, 77), "other.bin");
    const std::string path = other.path(c.encrypted ? "changed.ecf" : "changed.ptv");
    test::WriteBytes(path, k.Join());
    const Fingerprint before(other.b());
    EXPECT_FALSE(LoadJobFile(other.b(), path, c.encrypted));
    EXPECT_TRUE(other.op.hasLineContaining("Project File Data Has Been Corrupted!"));
    Fingerprint(other.b()).ExpectSame(before);
    EXPECT_TRUE(other.op.hasLineContaining(c.reason)) << other.op.memo.back();
    EXPECT_EQ(ReadContainerBytes(other.b(), k.Join(), c.encrypted), c.code);
}

INSTANTIATE_TEST_SUITE_P(Values, DisagreeingJob, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches a check that refuses what the program's own writer makes: a chip of every size of
// every series, each SH77P block layout and typed chip names save and load again with the same
// ROM and EEP.
TEST(WrittenJobs, EveryChipSizeAndLayoutLoadsBack) {
    struct Job {
        uint8_t series;
        std::string chip;
        int otpLayout;  // -1: none
    };
    std::vector<Job> jobs;
    std::set<std::tuple<uint8_t, uint32_t, uint16_t>> sizes;
    for (uint8_t s = 0; s < kSeriesCount; ++s)
        for (const std::string& n : ChipNamesOfSeries(s)) {
            const ChipDescriptor d = LookupChip(s, n);
            if (sizes.insert({s, d.romSize, d.eepSize}).second) jobs.push_back({s, n, -1});
        }
    for (int layout = 1; layout < 4; ++layout) jobs.push_back({5, "SH77P1652", layout});
    jobs.push_back({1, "SH79F1699", -1});  // a name typed into the SH79F16xx series
    jobs.push_back({8, "SH32F2053", -1});  // and into the ARM-class series

    for (const Job& j : jobs) {
        SCOPED_TRACE(j.chip + " layout " + std::to_string(j.otpLayout));
        JobFixture a;
        ApplyChip(a.b(), j.series, j.chip);
        a.LoadBinary(test::PatternBytes(0x900, 3));
        if (j.otpLayout >= 0) a.b().settings.ComBoxOTPC = j.otpLayout;
        a.b().settings.CheckBoxEep = a.b().chip.d.eepSize > 0;
        SaveProjectFile(a.b(), a.path("job.ptv"));

        JobFixture fresh;
        ASSERT_TRUE(LoadJobFile(fresh.b(), a.path("job.ptv"), false)) << fresh.op.memo.back();
        EXPECT_EQ(fresh.b().chip.d.romSize, a.b().chip.d.romSize);
        EXPECT_EQ(fresh.b().chip.d.eepSize, a.b().chip.d.eepSize);
    }
}

}  // namespace
}  // namespace quilor

