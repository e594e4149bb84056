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
#include "core/jobs/container_codec.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/wire/checksums.h"

namespace quilor {
namespace {

using test::Container;
using test::FileBytes;
using test::Put16;
using test::Put32;
using test::Fingerprint;
using test::JobFixture;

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

// The chip name field of the header (20 bytes at 24, each character xor the field key 0xF9).
void SetChipName(Container& k, const std::string& name) {
    for (size_t i = 0; i < 20; ++i) k.head[24 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) ^ 0xF9 : 0;
}
void Put32At(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The customer block a job stores (the second KiB of its job header).
uint8_t* Customer(Container& k) { return k.jobHeader.data() + 1024; }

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
    // Chip values the catalogue fixes for the chip the job names: header fields ...
    {"EepStartAddressBeyondTheChip", "SH79F6442", false, [](Container& k) { Put32(k.head, 284, 0x100000); }, 10,
     "The job's eepStartAddress 0x100000 differs from 0x0 of chip SH79F6442."},
    {"CustomerBlockAddressBeyondTheChip", "SH79F161", false, [](Container& k) { Put32(k.head, 330, 0x100000); }, 10,
     "The job's customerBlockAddress 0x100000 differs from 0x800 of chip SH79F161."},
    {"ProductBlockAddress", "SH79F161", false, [](Container& k) { Put32(k.head, 334, 0xFFFE); }, 10,
     "The job's productBlockAddress 0xFFFE differs from 0xA00 of chip SH79F161."},
    {"CustomerTransferSize", "SH79F161", false, [](Container& k) { Put16(&k.head[264], 0xFFFE); }, 10,
     "The job's customerTransferSize 0xFFFE differs from 0x100 of chip SH79F161."},
    {"SerialNumberOffset", "SH79F161", false, [](Container& k) { Put16(&k.head[268], 0xFFFE); }, 10,
     "The job's serialNumberOffset 0xFFFE differs from 0x3C of chip SH79F161."},
    {"CustomerIdOffset", "SH79F161", false, [](Container& k) { Put16(&k.head[270], 0xFFFE); }, 10,
     "The job's customerIdOffset 0xFFFE differs from 0x0 of chip SH79F161."},
    {"FamilyOfNoChip", "SH79F1611", false, [](Container& k) { k.head[169] = 0xFE; }, 10,
     "The job's familyCode 0xFE differs from 0x10 of chip SH79F1611."},
    {"SubFamilyOfNoChip", "SH79F1611", false, [](Container& k) { k.head[170] = 0xFE; }, 10,
     "The job's subFamilyCode 0xFE differs from 0x0 of chip SH79F1611."},
    {"ChipClassCode", "SH79F1611", false, [](Container& k) { k.head[168] = 0xFE; }, 10,
     "The job's chip class code 0xFE differs from 0x33 of chip SH79F1611."},
    {"OtpBitOnAFlashChip", "SH79F1611", false, [](Container& k) { k.head[304] |= 0x10; }, 10,
     "The job's flag byte (without the serial number display bit) 0x50 differs from 0x40 of chip SH79F1611."},
    // ... the name that chooses the chip ...
    {"OtpJobNamedAsAFlashChip", "SH77P1651", false, [](Container& k) { SetChipName(k, "SH79F161"); }, 10,
     "The job's familyCode 0xE0 differs from 0x10 of chip SH79F161."},
    {"JobNamedAsAChipOfAnotherSeries", "SH79F1611", false, [](Container& k) { SetChipName(k, "SH68F83"); }, 10,
     "The job's familyCode 0x10 differs from 0x50 of chip SH68F83."},
    {"EmptyChipName", "SH79F1611", false, [](Container& k) { SetChipName(k, ""); }, 13,
     "The job's chip  (family code 0x10) is not in the catalogue: Please enter a chip name!"},
    {"ChipNameOf20", "SH79F1611", false, [](Container& k) { SetChipName(k, "SH79F1611ABCDEFGHIJK"); }, 13,
     "The chip name SH79F1611ABCDEFGHIJK is longer than 16 characters!"},
    {"LowerCaseChipName", "SH79F1611", false, [](Container& k) { SetChipName(k, "sh79f1611"); }, 13,
     "The chip name sh79f1611 may hold only A to Z, 0 to 9 and the placeholder x!"},
    {"ChipNameHoldingTheFieldKey", "SH79F1611", false, [](Container& k) { k.head[24 + 4] = 0; }, 13,
     "The job's chip name field holds bytes after the name SH79."},
    // ... and the stored settings the units receive.
    {"StoredEepStartAddress", "SH79F6442", false, [](Container& k) { Put32At(k.ControlBlock() + 24, 0x100000); }, 10,
     "The job's stored eepStartAddress 0x100000 differs from 0x0 of chip SH79F6442."},
    {"StoredOptionByteCount", "SH79F1611", false, [](Container& k) { k.ControlBlock()[6] = 8; }, 10,
     "The job's stored optionByteCount 0x8 differs from 0x4 of chip SH79F1611."},
    {"StoredModeFlagOfTheChip", "SH79F1611", false, [](Container& k) { k.ControlBlock()[11] ^= 0x10; }, 10,
     "The job's stored modeFlags (chip bits 1, 4, 5, 7) 0x30 differs from 0x20 of chip SH79F1611."},
    {"StoredSecureCodeOffset", "SH79F1611", false, [](Container& k) { Put16(k.ControlBlock() + 118, 0xFFFE); }, 10,
     "The job's stored secureCodeOffset 0xFFFE differs from 0x1B of chip SH79F1611."},
    {"StoredArmOptionBlockAddress", "SH32F205P", false,
     [](Container& k) { Put32At(k.ControlBlock() + 60, 0x0FFFE800); }, 10,
     "The job's stored optionBlockAddress 0xFFFE800 differs from 0xFFFE000 of chip SH32F205P."},
    // Bytes the program derives itself: what a load shows must be what a save writes and a
    // download sends.
    {"CustomerSumNotTheImageSum", "SH79F1611", false, [](Container& k) { Customer(k)[4] ^= 0x01; }, 10,
     "The job's customer byte 4 holds 0x"},
    {"ArmCustomerSumHighHalf", "SH32F205P", false, [](Container& k) { Customer(k)[6] ^= 0x01; }, 10,
     "The job's customer byte 6 holds 0x"},
    {"SecureCodeInCustomerNotInSettings", "SH79F1611", false, [](Container& k) { Customer(k)[27] = 0x5A; }, 10,
     "The job's customer byte 27 holds 0x5A where its settings and sums give 0x00."},
    {"SecureCodeFlagWithoutCode", "SH79F1611", false, [](Container& k) { k.ControlBlock()[28] |= 0x01; }, 10,
     "The job's secure-code write flag (operation flag bit 0) is 1 where its new secure code gives 0."},
    {"NewSecureCodeWithoutFlag", "SH79F1611", false,
     [](Container& k) {
         k.ControlBlock()[112 + 10] = 0x12;
         Customer(k)[27] = 0x12;
     },
     10, "The job's secure-code write flag (operation flag bit 0) is 0 where its new secure code gives 1."},
    // Package identity: a unit holds 16 bytes of name and 48 of description and counts versions.
    {"NameWithNul", "SH79F161", true, [](Container& k) { k.name = std::string("LINE\0" "7", 6); }, 10,
     "编程器名称和说明不能含有控制字符！"},
    {"NameWithDelete", "SH79F161", true, [](Container& k) { k.name = "LINE\x7F"; }, 10,
     "编程器名称和说明不能含有控制字符！"},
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

