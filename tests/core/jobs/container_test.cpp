// Projects and packages: a saved job loads into a fresh bench as it was saved; the file layout
// read back by a restated reader (offsets, field keys, mask table, sections, running sum); every
// class of damaged file gives its code and message and changes nothing; packages carry their
// identity and are refused by the project load (and the other way round).
#include "core/jobs/container.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/settings/gather.h"
#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/link/commands.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::FileBytes;
using test::Fingerprint;
using test::JobFixture;
using test::Le16;
using test::Le32;

// The layout restated.
constexpr size_t kHeader = 354;
// The table length only moves what follows it. In both kinds of file the job header uses the first
// 2048 bytes of the table and the image sections repeat its first 1024.
constexpr size_t kProjectMask = 2049;
constexpr size_t kPackageMask = 2327;
// The name key masks the header's texts; the other three mask the three-letter tags in front of
// the sections.
constexpr uint8_t kNameKey = 0xF9, kCfgKey = 0xA6, kMfmKey = 0xB3, kEepKey = 0xC1;
constexpr uint8_t kVersionLow = 0x5E, kVersionHigh = 0x93;

// The control block as packed now, without its random bytes (4, 8, 9).
FileBytes PackedCb(Bench& b) {
    FileBytes p(128);
    PackControlBlock(b, p.data());
    p[4] = p[8] = p[9] = 0;
    return p;
}

// The end test looks at the raw byte before the key is applied, so the terminator is a plain zero
// in the file. With key 0 the same function reads unmasked text from a decoded job header.
std::string FieldText(const FileBytes& f, size_t at, size_t width, uint8_t key) {
    std::string s;
    for (size_t i = 0; i < width && f[at + i] != 0; ++i) s.push_back(static_cast<char>(f[at + i] ^ key));
    return s;
}

// The end is exclusive, so passing the offset of the stored sum gives the sum of everything before
// it, modulo 2^32.
uint32_t SumBytes(const FileBytes& f, size_t end) {
    uint32_t s = 0;
    for (size_t i = 0; i < end; ++i) s += f[i];
    return s;
}

// Decodes an image section restated: a random byte, data xor T[i mod 1024] xor b xor C, a new
// random byte after every 1024th data byte. Returns the offset behind the section.
size_t DecodeSection(const FileBytes& f, size_t at, const uint8_t* mask, uint8_t c, size_t n, FileBytes& out) {
    // A section takes 1 + n + n / 1024 bytes. For n = 16384 that is 1 + 16384 + 16.
    out.assign(n, 0);
    // Reads go through at(), so a section that runs past the file throws instead of reading
    // outside it.
    uint8_t b = f.at(at++);
    for (size_t i = 0; i < n; ++i) {
        out[i] = f.at(at++) ^ mask[i % 1024] ^ b ^ c;
        // The renewal also happens after the last byte when n is a multiple of 1024. Leaving that
        // byte out would shift everything behind the section by one.
        if ((i + 1) % 1024 == 0) b = f.at(at++);
    }
    return at;
}

// Keeps the saving bench alive next to the file path and its control block, so that a test can
// compare a loaded bench with the one that wrote the file.
struct Saved {
    JobFixture a;
    std::string file;
    FileBytes cb;

    // Chooses the chip, sets a spread of settings, loads `size` pattern bytes and saves a project.
    void Make(const std::string& chip, size_t size, bool withEep = false) {
        a.Choose(chip);
        OperatorSettings& s = a.b().settings;
        s.CheckBoxSN = true;
        s.SNEdit = "0x12345678";
        s.GainEdit = "0x02";
        s.SpinEditNum = 500;
        s.ChkBoxRun = true;
        s.ChkBoxUsdB = true;
        s.ComoBoxPTM = 4;
        s.SpinEditIn = 600;
        s.SpinEditOut = 900;
        s.ChkBoxAutoDet = true;
        s.CustIDEdit = "0x11223344";
        s.EditNewC = {"01", "02", "03", "04", "05", "06"};
        s.EditOldC = {"A1", "A2", "A3", "A4", "A5", "A6"};
        a.LoadBinary(test::PatternBytes(size, 3));
        // Set after the binary is loaded, so that nothing done by the load can change the choice
        // under test.
        s.CheckBoxEep = withEep;
        file = a.path("job.ptv");
        SaveProjectFile(a.b(), file);
        // Packed after saving, because the save gathers the settings first and the block must
        // include them.
        cb = PackedCb(a.b());
    }
};

// The size is the number of pattern bytes loaded, and eep is the state of the program-EEP box at
// the time of saving.
struct RoundTripCase {
    const char* chip;
    size_t size;
    bool eep;
};

// googletest finds this by its name and prints the chip in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.chip; }

class ProjectRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// One bench saves and a second one loads. Descriptor, buffers, checksums and control block are
// compared first, then the settings controls, since those are what the next operation gathers
// from.
TEST_P(ProjectRoundTrip, FreshBenchGetsTheSavedJob) {
    const RoundTripCase c = GetParam();
    Saved saved;
    saved.Make(c.chip, c.size, c.eep);
    Bench& a = saved.a.b();

    JobFixture fresh;
    Bench& b = fresh.b();
    // A failed load prints the last memo line, which helps to show why the file was refused.
    ASSERT_TRUE(LoadJobFile(b, saved.file, false)) << fresh.op.memo.back();
    EXPECT_TRUE(fresh.op.hasLineContaining("Project File Open Success!"));
    EXPECT_EQ(b.ChipName, c.chip);
    EXPECT_TRUE(b.ChipSelected);
    EXPECT_TRUE(b.ImageLoaded);
    EXPECT_FALSE(b.jobs.EncryptedJob);
    EXPECT_EQ(b.ObjectFileName, "code.bin");

    const ChipDescriptor& da = a.chip.d;
    const ChipDescriptor& db = b.chip.d;
    EXPECT_EQ(db.romSize, da.romSize);
    EXPECT_EQ(db.eepSize, da.eepSize);
    EXPECT_EQ(db.familyCode, da.familyCode);
    EXPECT_EQ(db.isArm, da.isArm);
    EXPECT_EQ(db.needsFlashDriver, da.needsFlashDriver);
    EXPECT_EQ(db.isOtp, da.isOtp);
    EXPECT_EQ(db.hasPasswordRows, da.hasPasswordRows);
    EXPECT_EQ(db.blankIsZero, da.blankIsZero);
    EXPECT_EQ(db.optionEditor, da.optionEditor);

    // Compared just over the chip's own ROM and EEP sizes, because the sections in the file hold
    // no more than that.
    EXPECT_TRUE(std::equal(a.img.MainBuffer.begin(), a.img.MainBuffer.begin() + da.romSize, b.img.MainBuffer.begin()));
    EXPECT_TRUE(std::equal(a.img.EepBuffer.begin(), a.img.EepBuffer.begin() + da.eepSize, b.img.EepBuffer.begin()));
    // All 1024 bytes are compared whatever the chip, since the stored job header has a fixed
    // 1024-byte place for them.
    EXPECT_TRUE(
        std::equal(a.img.CustomerBuffer.begin(), a.img.CustomerBuffer.begin() + 1024, b.img.CustomerBuffer.begin()));
    if (da.isArm) {
        EXPECT_TRUE(std::equal(a.img.OptionBlockBuffer.begin(), a.img.OptionBlockBuffer.begin() + 108,
                               b.img.OptionBlockBuffer.begin()));
    }
    EXPECT_EQ(b.img.ChipCrc16, a.img.ChipCrc16);
    EXPECT_EQ(b.img.ChipAcc16, a.img.ChipAcc16);
    EXPECT_EQ(b.img.EepCrc16, a.img.EepCrc16);
    EXPECT_EQ(b.img.EepAcc16, a.img.EepAcc16);
    EXPECT_EQ(b.img.ChipChecksum32, a.img.ChipChecksum32);
    EXPECT_EQ(b.img.FileChecksum, a.img.FileChecksum);
    EXPECT_EQ(b.img.ActualDataSize, a.img.ActualDataSize);
    EXPECT_EQ(b.img.DataSizeKiB, a.img.DataSizeKiB);
    EXPECT_EQ(b.WriteEep, c.eep) << "the unattended download sends the EEP image by the stored block";
    EXPECT_EQ(PackedCb(b), saved.cb) << "the control block the units get";

    // The settings controls show the stored settings: gathering them gives the same block again
    // (ARM-class chips also check the hidden customer-erase box, which sets one bit more).
    EXPECT_EQ(b.settings.SNEdit, "0x12345678");
    // Saved as "0x02" and shown again as "2": the control is filled from the stored number, not
    // from the typed text.
    EXPECT_EQ(b.settings.GainEdit, "2");
    EXPECT_EQ(b.settings.SpinEditNum, 500);
    EXPECT_EQ(b.settings.CheckBoxEep, c.eep);
    EXPECT_EQ(b.settings.ChkBoxErsCuB, da.isArm);
    // ARM-class chips are left out because the box checked by the load would set one more bit and
    // the blocks would differ.
    if (!da.isArm) {
        // Gathers again from the restored controls. A control that was filled wrongly would show
        // up here as a changed block, customer area or image.
        GatherSettings(b);
        EXPECT_EQ(PackedCb(b), saved.cb) << "the block after gathering the restored settings";
        EXPECT_TRUE(std::equal(a.img.CustomerBuffer.begin(), a.img.CustomerBuffer.begin() + 1024,
                               b.img.CustomerBuffer.begin()));
        EXPECT_TRUE(std::equal(a.img.MainBuffer.begin(), a.img.MainBuffer.begin() + da.romSize,
                               b.img.MainBuffer.begin()));
    }
}

// The chip name becomes the test name, so it must be unique and made of characters that googletest
// accepts in names.
INSTANTIATE_TEST_SUITE_P(Chips, ProjectRoundTrip,
                         ::testing::Values(RoundTripCase{"SH79F161", 0x2345, false},
                                           RoundTripCase{"SH79F3283", 0x8000 + 0x800, true},
                                           RoundTripCase{"SH77P1651", 0x1800, false},
                                           RoundTripCase{"SH30F9621Qxx", 0x3000, false}),
                         [](const auto& info) { return std::string(info.param.chip); });

TEST(ProjectLoad, Sh77pBlockLayoutAppliedWhileSavingLoadsAndStaysInForce) {
    // The layout is applied by the gathering of the save itself, which sums the whole new block.
    Saved saved;
    // Chosen before Make, so the new layout is still pending when the save gathers the settings.
    saved.a.b().settings.ComBoxOTPC = 1;  // "0 1 : 8KB/2 Blocks"
    saved.Make("SH77P1651", 0x1800);
    // The rest of the test means something only if the save really switched to the 8 KiB layout.
    ASSERT_EQ(saved.a.b().chip.d.romSize, 8192u);

    JobFixture fresh;
    Bench& b = fresh.b();
    ASSERT_TRUE(LoadJobFile(b, saved.file, false)) << "a good project is not taken for a damaged one";
    EXPECT_EQ(b.chip.d.romSize, 8192u);
    EXPECT_EQ(b.settings.ComBoxOTPC, 1);
    EXPECT_EQ(b.img.ChipCrc16, saved.a.b().img.ChipCrc16);
    EXPECT_TRUE(std::equal(b.img.MainBuffer.begin(), b.img.MainBuffer.begin() + 8192,
                           saved.a.b().img.MainBuffer.begin()));
    // Cleared so that the check below sees only lines written by this gathering.
    fresh.op.memo.clear();
    GatherSettings(b);
    EXPECT_FALSE(fresh.op.hasLineContaining("Chip Block Configuration has been changed"))
        << "the next operation keeps the loaded layout";
}

// Walks the file from front to back with one running offset. Every section is decoded by hand, so
// a wrong length anywhere makes the next tag check fail.
TEST(ProjectLayout, FieldsMaskSectionsAndSumReadBackAsWritten) {
    Saved saved;
    saved.Make("SH79F1611", 0x4000);  // 16 KiB main flash with EEPROM
    Bench& a = saved.a.b();
    ASSERT_EQ(a.chip.d.romSize, 16384u);
    const FileBytes f = test::ReadBytes(saved.file);

    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "Tarvex");
    EXPECT_EQ(f[6], 2);
    EXPECT_EQ(f[7], 51);
    EXPECT_EQ(FieldText(f, 8, 16, kNameKey), "Quilor200SH");
    EXPECT_EQ(FieldText(f, 24, 20, kNameKey), "SH79F1611");
    EXPECT_EQ(FieldText(f, 44, 48, kNameKey), "code.bin");
    EXPECT_EQ(Le32(&f[124]), a.img.ChipChecksum32);
    EXPECT_EQ(Le32(&f[128]), a.img.FileChecksum);
    // The count limit that Make put into SpinEditNum.
    EXPECT_EQ(Le32(&f[156]), 500u);
    EXPECT_EQ(f[168], a.cb.ChipClassCode);
    EXPECT_EQ(f[169], a.chip.d.familyCode);
    EXPECT_EQ(Le16(&f[171]), a.img.DataSizeKiB);
    EXPECT_EQ(Le16(&f[173]), 2);  // serial-number increment
    EXPECT_EQ(Le32(&f[258]), 16384u);
    EXPECT_EQ(Le16(&f[262]), a.chip.d.eepSize);
    EXPECT_EQ(f[304], 0x40);  // blank is zero; no other flag
    // The 16-bit sum and CRC are stored in four-byte fields, so they are read as 32-bit values and
    // their upper halves must be zero.
    EXPECT_EQ(Le32(&f[306]), a.img.ChipAcc16);
    EXPECT_EQ(Le32(&f[310]), a.img.ChipCrc16);
    EXPECT_EQ(Le32(&f[338]), a.img.ChipChecksum32);

    // In a project the table follows the header at once, with no key block between them.
    const uint8_t* mask = &f[kHeader];
    size_t at = kHeader + kProjectMask;
    EXPECT_EQ(f[at] ^ kCfgKey, 'C');
    EXPECT_EQ(f[at + 1] ^ kCfgKey, 'F');
    EXPECT_EQ(f[at + 2] ^ kCfgKey, 'G');
    at += 3;
    // One random byte covers the whole job header. Unlike the image sections, it is not renewed
    // after 1024 bytes and the table index does not wrap.
    const uint8_t b = f[at++];
    FileBytes header(2048);
    for (size_t i = 0; i < 2048; ++i) header[i] = f[at + i] ^ mask[i] ^ b;
    at += 2048;
    EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "HSZW");
    EXPECT_EQ(FieldText(header, 256, 16, 0), "SH79F1611");
    // The second half of the job header, from 1024 to 2047, is the customer buffer.
    EXPECT_TRUE(std::equal(header.begin() + 1024, header.end(), a.img.CustomerBuffer.begin()));

    EXPECT_EQ(f[at] ^ kMfmKey, 'M');
    EXPECT_EQ(Le32(&f[at + 3]), 0u);  // image start offset
    // Three tag bytes and the four-byte start offset.
    at += 7;
    FileBytes main;
    // The check value is 0 because a project carries no identity to mix in.
    const size_t mainEnd = DecodeSection(f, at, mask, 0, 16384, main);
    // One leading random byte, the data, and one renewal for each of the 16 KiB.
    EXPECT_EQ(mainEnd - at, 1u + 16384u + 16u);
    EXPECT_TRUE(std::equal(main.begin(), main.end(), a.img.MainBuffer.begin()));
    at = mainEnd;

    EXPECT_EQ(f[at] ^ kEepKey, 'E');
    EXPECT_EQ(Le16(&f[at + 3]), a.chip.d.eepSize);
    // Three tag bytes and the two-byte count.
    at += 5;
    FileBytes eep;
    at = DecodeSection(f, at, mask, 0, a.chip.d.eepSize, eep);
    EXPECT_TRUE(std::equal(eep.begin(), eep.end(), a.img.EepBuffer.begin()));
    EXPECT_EQ(Le32(&f[at]), SumBytes(f, at)) << "running sum over every byte before it";
    // After the sum come 256 more bytes, which the sum does not cover.
    EXPECT_EQ(f.size(), at + 4 + 256);
}

TEST(ProjectLayout, ChipWithoutEepromHasAnEmptyEepSectionAndLeavesTheEepImage) {
    Saved saved;
    saved.Make("SH79F082", 0x1000);
    ASSERT_EQ(saved.a.b().chip.d.eepSize, 0u);
    const FileBytes f = test::ReadBytes(saved.file);
    const size_t rom = saved.a.b().chip.d.romSize;
    // Adds up everything before the EEP tag: header, table, CFG tag, random byte, job header, MFM
    // tag, start offset and the main section with its renewal bytes.
    const size_t eepTag = kHeader + kProjectMask + 3 + 1 + 2048 + 3 + 4 + (1 + rom + rom / 1024);
    EXPECT_EQ(f[eepTag] ^ kEepKey, 'E');
    EXPECT_EQ(Le16(&f[eepTag + 3]), 0);
    EXPECT_EQ(Le32(&f[eepTag + 5]), SumBytes(f, eepTag + 5)) << "the sum follows the count at once";

    JobFixture fresh;
    // A marker pattern over the whole buffer: if the load cleared or wrote any EEP byte, the check
    // at the end would fail.
    fresh.b().img.EepBuffer.fill(0x5A);
    ASSERT_TRUE(LoadJobFile(fresh.b(), saved.file, false));
    EXPECT_TRUE(std::all_of(fresh.b().img.EepBuffer.begin(), fresh.b().img.EepBuffer.end(),
                            [](uint8_t v) { return v == 0x5A; }));
}

TEST(ProjectLayout, ImageEndingAt0x1234ReloadsAs0x1300WithTheSameChecksums) {
    Saved saved;
    // 0x1235 bytes put the last one at 0x1234, and rounding up to 256 gives 0x1300. The blank tail
    // belongs to the summed range, so the reload must find the same size to get the same
    // checksums.
    saved.Make("SH79F161", 0x1235);
    Bench& a = saved.a.b();
    ASSERT_EQ(a.img.ActualDataSize, 0x1300u);
    JobFixture fresh;
    ASSERT_TRUE(LoadJobFile(fresh.b(), saved.file, false));
    EXPECT_EQ(fresh.b().img.ActualDataSize, 0x1300u);
    EXPECT_EQ(fresh.b().img.ChipAcc16, a.img.ChipAcc16);
    EXPECT_EQ(fresh.b().img.ChipCrc16, a.img.ChipCrc16);
}

// The chip is checked before the image, so with both missing the message about the chip appears.
TEST(ProjectLoad, SaveAndLoadRefuseWithoutChipOrImageAndMissingFileDoesNothing) {
    JobFixture f;
    EXPECT_FALSE(SaveProjectCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes.back(), "未选择芯片型号！");
    f.Choose("SH79F161");
    EXPECT_FALSE(SaveProjectCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes.back(), "未加载目标文件！");
    f.LoadBinary(test::PatternBytes(0x100, 1));
    EXPECT_TRUE(SaveProjectCheck(f.b()));

    // A missing file must return false without adding a memo line, so the line count is kept to
    // compare.
    const size_t lines = f.op.memo.size();
    EXPECT_FALSE(LoadJobFile(f.b(), f.path("missing.ptv"), false));
    EXPECT_EQ(f.op.memo.size(), lines);
}

TEST(ProjectLoad, MemoLinesAndNoBoxDuringTheUnattendedDownload) {
    Saved saved;
    saved.Make("SH79F161", 0x800);
    JobFixture fresh;
    // With this flag the messages still go to the memo, but no box may open, since nobody is there
    // to close it.
    fresh.b().AutoJob = true;
    ASSERT_TRUE(LoadJobFile(fresh.b(), saved.file, false));
    EXPECT_TRUE(fresh.op.hasLineContaining("> 14:05:09 Load Tarvex Project file of \"" + saved.file + "\" at 2025/02/14"));
    EXPECT_TRUE(fresh.op.infoBoxes.empty());
    EXPECT_TRUE(fresh.op.hasLineContaining("Project File Open Success!"));
}

// A damaged file: the mutation and the code it must give.
struct DamageCase {
    const char* name;
    void (*damage)(FileBytes&);
    int code;
};

// Holds for projects only, because it assumes the project's table length and no key block.
size_t CfgTag() { return kHeader + kProjectMask; }
// Skips the CFG tag, one random byte and the 2048 bytes of the job header.
size_t MfmTag() { return CfgTag() + 3 + 1 + 2048; }
// Run it last, after the other changes. It finds the sum by counting 260 bytes back from the end,
// so the file must still be complete.
void FixSum(FileBytes& f) {
    const size_t s = f.size() - 256 - 4;
    const uint32_t sum = SumBytes(f, s);
    for (int i = 0; i < 4; ++i) f[s + i] = static_cast<uint8_t>(sum >> (8 * i));
}

// Rows that leave the structure readable but change a summed byte end in 16. Rows that call FixSum
// have a matching sum again, so just the range check of the changed value can refuse them. The EEP
// tag is found from the end: 256 trailing bytes, 4 of sum, 513 of section, 2 of count and 3 of
// tag. A 512-byte section has no renewal byte.
const DamageCase kDamage[] = {
    {"WrongMagic", [](FileBytes& f) { f[0] = 'X'; }, 5},
    {"EmptyFile", [](FileBytes& f) { f.clear(); }, 5},
    {"NotAContainer", [](FileBytes& f) { f.assign({':', '1', '0', '0', '0', '0', '0', '0', '0', '0'}); }, 5},
    {"ConfigTag", [](FileBytes& f) { f[CfgTag() + 1] ^= 0x01; }, 10},
    {"MainTag", [](FileBytes& f) { f[MfmTag()] ^= 0x20; }, 13},
    {"EepTag", [](FileBytes& f) { f[f.size() - 256 - 4 - 2 - (1 + 512) - 3] ^= 0x04; }, 15},
    {"HeaderField", [](FileBytes& f) { f[200] ^= 0x01; }, 16},
    {"StoredJobHeader", [](FileBytes& f) { f[CfgTag() + 100] ^= 0x80; }, 16},
    {"MainData", [](FileBytes& f) { f[MfmTag() + 7 + 500] ^= 0x10; }, 16},
    {"RunningSum", [](FileBytes& f) { f[f.size() - 256 - 1] ^= 0x01; }, 16},
    {"CutBeforeTheSum", [](FileBytes& f) { f.resize(f.size() - 258); }, 16},
    {"CutInTheMainSection", [](FileBytes& f) { f.resize(MfmTag() + 3000); }, 15},
    {"CutInTheHeader", [](FileBytes& f) { f.resize(100); }, 15},
    {"ImageStartBeyondTheImage",
     [](FileBytes& f) {
         // Past the three tag bytes this is the highest byte of the little-endian start offset.
         f[MfmTag() + 3 + 3] = 0xFF;  // start offset 0xFF000000
         FixSum(f);
     },
     13},
    {"RomSizeBeyondTheImage",
     [](FileBytes& f) {
         // Offset 258 holds the ROM size, low byte first, so this changes its highest byte.
         f[258 + 3] = 0x7F;  // romSize far beyond the main image and the file
         FixSum(f);
     },
     15},
    {"EepCountBeyondTheImage",
     [](FileBytes& f) {
         // Counted from the end: 256 trailing bytes, 4 of sum, the 513-byte section, then the two
         // count bytes themselves.
         const size_t count = f.size() - 256 - 4 - (1 + 512) - 2;
         f[count] = 0xFF;
         f[count + 1] = 0xFF;
         FixSum(f);
     },
     15},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedProject : public ::testing::TestWithParam<DamageCase> {};

// Each damaged file goes through both entry points: LoadJobFile gives the message,
// ReadContainerBytes the code. The fingerprint is compared after both, so neither may leave a
// trace.
TEST_P(DamagedProject, GivesItsCodeAndMessageAndChangesNothing) {
    // A 512-byte EEPROM chip, so the EEP section has a known length.
    Saved saved;
    saved.a.Choose("SH79F1612");
    saved.a.LoadBinary(test::PatternBytes(0x1800, 9));
    saved.file = saved.a.path("job.ptv");
    SaveProjectFile(saved.a.b(), saved.file);
    FileBytes f = test::ReadBytes(saved.file);
    GetParam().damage(f);

    // The loading bench holds another job, which must survive the failed load.
    JobFixture other;
    // Chip, image and file name all differ from the saved job, so even a partly applied load would
    // change the fingerprint.
    other.Choose("SH79F3283");
    other.LoadBinary(test::PatternBytes(0x3000, 77), "other.bin");
    const std::string path = other.path("damaged.ptv");
    test::WriteBytes(path, f);
    const Fingerprint before(other.b());
    // Emptied so that the message checked below can come only from the damaged file.
    other.op.infoBoxes.clear();

    EXPECT_FALSE(LoadJobFile(other.b(), path, false));
    const int code = ReadContainerBytes(other.b(), f, false);
    EXPECT_EQ(code, GetParam().code);
    // Code 5 means the file is not a project at all; each other code in the table counts as
    // damage.
    const char* message =
        GetParam().code == 5 ? "Not Valid Tarvex Project File!" : "Project File Data Has Been Corrupted!";
    ASSERT_FALSE(other.op.infoBoxes.empty());
    EXPECT_EQ(other.op.infoBoxes.back(), message);
    EXPECT_TRUE(other.op.hasLineContaining(message));
    Fingerprint(other.b()).ExpectSame(before);
}

INSTANTIATE_TEST_SUITE_P(Classes, DamagedProject, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedProject, EveryByteFlippedBeforeTheSumIsRefused) {
    Saved saved;
    saved.Make("SH79F161", 0x400);
    const FileBytes good = test::ReadBytes(saved.file);
    const size_t sumAt = good.size() - 256 - 4;
    JobFixture other;
    // Every 7th byte (and the first ones) keeps the test quick while touching every field.
    for (size_t i = 0; i < sumAt + 4; i += (i < 400 ? 1 : 7)) {
        FileBytes f = good;
        // XOR with a non-zero value always changes the byte, and a change of less than 256 in one
        // byte can never leave the 32-bit sum the same.
        f[i] ^= 0x41;
        const int code = ReadContainerBytes(other.b(), f, false);
        // The first six bytes are the magic, which is judged before anything else.
        if (i < 6)
            EXPECT_EQ(code, 5) << "byte " << i;
        else
            EXPECT_NE(code, 0) << "byte " << i;
    }
    // One bench took every file in turn, so these checks show that no refused file left a chip or
    // an image behind.
    EXPECT_FALSE(other.b().ImageLoaded);
    EXPECT_TRUE(other.b().ChipName.empty());
}

// A file whose sum was fixed after its header or stored job header was changed passes the sum
// check: whatever values it then brings, each one is either refused with nothing changed, or loaded
// with every size and address inside the images, and using the job (gathering, saving, the
// download header) stays inside them too.
TEST(DamagedProject, AnyHeaderValueWithAMatchingSumIsLoadedAndUsedSafely) {
    Saved saved;
    saved.Make("SH79F3283", 0x8000 + 0x100, true);
    const FileBytes good = test::ReadBytes(saved.file);
    // A constant seed makes every run try the same files, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The upper half is used because the low bits of this kind of generator repeat after short
        // periods.
        return seed >> 16;
    };
    // Behind the three tag bytes and the random byte.
    const size_t jobHeader = CfgTag() + 4;
    // One bench takes every file in turn, as a bench that keeps loading projects would.
    JobFixture b;
    test::ConnectChannels(b, {0}, 1);
    for (int round = 0; round < 200; ++round) {
        FileBytes f = good;
        for (int k = 0; k < 4; ++k) {
            // Even rounds change the plain header from byte 6 to 353, leaving the magic alone. Odd
            // rounds change the first 512 bytes of the stored job header, which lie before the
            // customer data.
            const size_t at = (round % 2 == 0) ? 6 + next() % (kHeader - 6) : jobHeader + next() % 512;
            f[at] = static_cast<uint8_t>(next());
        }
        FixSum(f);
        b.op.memo.clear();
        test::WriteBytes(b.path("fuzz.ptv"), f);
        // Taken in every round, because the bench may still hold a job loaded in an earlier one.
        const Fingerprint before(b.b());
        const bool loaded = LoadJobFile(b.b(), b.path("fuzz.ptv"), false);
        SCOPED_TRACE("round " + std::to_string(round));
        const Bench& bench = b.b();
        // The success line decides here, not the return value: a file can be accepted and still
        // return false when it brings no loaded image.
        if (!b.op.hasLineContaining("Project File Open Success!")) {
            EXPECT_FALSE(loaded);
            Fingerprint(bench).ExpectSame(before);
            continue;
        }
        const Images& img = bench.img;
        const ChipDescriptor& d = bench.chip.d;
        EXPECT_EQ(loaded, bench.ImageLoaded);
        // Added in 64 bits, since a large start address plus the ROM size could wrap in 32 bits
        // and seem to fit.
        EXPECT_LE(uint64_t{img.TargetStartAddress} + d.romSize, img.MainBuffer.size());
        EXPECT_LE(img.TargetStartAddress, img.TargetEndAddress);
        // The end address is inclusive, so it must be strictly below the buffer size.
        EXPECT_LT(img.TargetEndAddress, img.MainBuffer.size());
        EXPECT_LE(d.eepSize, img.EepBuffer.size());
        EXPECT_LE(img.ActualDataSize, img.MainBuffer.size());
        EXPECT_LE(size_t{img.DataSizeKiB} * 1024, img.MainBuffer.size());
        if (!bench.ChipSelected) continue;
        // Set by hand so that saving and the download are tried even for a file that loaded
        // without an image.
        b.b().ImageLoaded = true;
        // A CoreError is an accepted way to refuse odd values; any other exception makes the test
        // fail.
        try {
            GatherSettings(b.b());
            SaveProjectFile(b.b(), b.path("again.ptv"));
        } catch (const CoreError&) {
        }
        // Checked again because gathering and saving may compute the size anew.
        EXPECT_LE(size_t{img.DataSizeKiB} * 1024, img.MainBuffer.size());
        // Emptied so that the count below covers this download alone.
        b.ports.sent.clear();
        StartDownload(b.b(), 0);
        ASSERT_EQ(b.ports.sent.size(), 1u) << "one download header";
        EXPECT_EQ(test::LastSent(b.ports, 0).command(), 0x53);
    }
}

// ---------------------------------------------------------------------------------------------
// Packages

struct PackageFixture {
    JobFixture a;
    std::string file;
    void Make(const std::string& chip, uint16_t version, const std::string& name, const std::string& description,
              const std::string& password) {
        a.Choose(chip);
        // Creating a package needs a count limit, and the check refuses while it is missing.
        a.b().settings.SpinEditNum = 1000;
        a.LoadBinary(test::PatternBytes(0x1400, 21));
        // The identity must be in place before CreatePackageFile, which writes it into the key
        // block and the job header.
        a.b().jobs.PackageVersion = version;
        a.b().jobs.ProgrammerName = name;
        a.b().jobs.ProgrammerDescription = description;
        a.b().jobs.PackagePassword = password;
        file = a.path("job.ecf");
        CreatePackageFile(a.b(), file);
    }
};

// Works from the highest bit down. The value shifts left and takes 0x07 when its top bit was set;
// then, if the data's top bit is set, the whole shifted data byte is mixed in. For data 0x01 and
// value 0 nothing happens until the eighth step, where the data has become 0x80 and the result is
// 0x80.
uint8_t Crc8Restated(uint8_t data, uint8_t value) {
    for (int i = 0; i < 8; ++i) {
        value = (value & 0x80) ? static_cast<uint8_t>((value << 1) ^ 0x07) : static_cast<uint8_t>(value << 1);
        if (data & 0x80) value ^= data;
        data = static_cast<uint8_t>(data << 1);
    }
    return value;
}

TEST(Package, KeyBlockCarriesVersionAndIdentityAndTheImageIsMixedWithItsCheck) {
    PackageFixture p;
    p.Make("SH79F161", 0x1234, "LINE-7", "Second floor, bench 3", "s3cret");
    Bench& a = p.a.b();
    EXPECT_TRUE(p.a.op.hasLineContaining("Created Encrypted File : " + p.file));
    const FileBytes f = test::ReadBytes(p.file);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "ROVEDU");
    EXPECT_EQ(f[304] & 0x80, 0x80);

    size_t at = kHeader;
    // The two random bytes are used crosswise: the second masks the low byte of the version, the
    // first masks the high byte.
    const uint8_t r1 = f[at], r2 = f[at + 1];
    const uint16_t version =
        static_cast<uint16_t>((f[at + 2] ^ r2 ^ kVersionLow) | ((f[at + 3] ^ r1 ^ kVersionHigh) << 8));
    EXPECT_EQ(version, 0x1234);
    at += 4;
    std::string texts[3];
    for (std::string& t : texts) {
        // Each text has its own two random bytes, and their XOR masks both the length and the
        // characters.
        const uint8_t k = f[at] ^ f[at + 1];
        const size_t n = f[at + 2] ^ k;
        for (size_t i = 0; i < n; ++i) t.push_back(static_cast<char>(f[at + 3 + i] ^ k));
        at += 3 + n;
    }
    EXPECT_EQ(texts[0], "LINE-7");
    EXPECT_EQ(texts[1], "Second floor, bench 3");
    EXPECT_EQ(texts[2], "s3cret");
    // The value runs on through name, description and password in that order, so a change to any
    // of them gives other section bytes.
    uint8_t check = 0;
    for (const std::string& t : texts)
        for (char c : t) check = Crc8Restated(static_cast<uint8_t>(c), check);
    // Skips the filler in front of the table: a count byte, as many bytes as that count says, and
    // one for each character of the name and the password. Here that is 1 + 6 + 6 plus the count.
    at += 1 + texts[0].size() + texts[2].size() + f[at];

    const uint8_t* mask = &f[at];
    at += kPackageMask;
    EXPECT_EQ(f[at] ^ kCfgKey, 'C');
    const uint8_t b = f[at + 3];
    FileBytes header(2048);
    // The job header uses the table and its random byte only; the identity check is mixed into the
    // image sections.
    for (size_t i = 0; i < 2048; ++i) header[i] = f[at + 4 + i] ^ mask[i] ^ b;
    EXPECT_EQ(FieldText(header, 320, 16, 0), "LINE-7") << "the job header is bound to the programmer";
    EXPECT_EQ(Le16(&header[338]), 0x1234);
    at += 4 + 2048;
    EXPECT_EQ(f[at] ^ kMfmKey, 'M');
    FileBytes main;
    // Skips the MFM tag and the start offset. Passing 0 as in a project would not give the image
    // back unless the check happened to be 0.
    DecodeSection(f, at + 7, mask, check, a.chip.d.romSize, main);
    EXPECT_TRUE(std::equal(main.begin(), main.end(), a.img.MainBuffer.begin()));
}

TEST(Package, LoadsWithItsIdentityIntoAFreshBench) {
    PackageFixture p;
    // The name has exactly 16 characters, as wide as its field in the job header, so there it
    // leaves no room for a terminating zero.
    p.Make("SH79F3283", 7, "UNIT-0123456789A", "d", "pw");
    JobFixture fresh;
    ASSERT_TRUE(LoadJobFile(fresh.b(), p.file, true));
    const JobState& j = fresh.b().jobs;
    EXPECT_TRUE(j.EncryptedJob);
    EXPECT_EQ(j.PackageVersion, 7);
    EXPECT_EQ(j.ProgrammerName, "UNIT-0123456789A");
    EXPECT_EQ(j.ProgrammerDescription, "d");
    EXPECT_EQ(j.PackagePassword, "pw");
    EXPECT_TRUE(fresh.op.hasLineContaining("Load Tarvex ECF file of \"" + p.file + "\" at "));
    EXPECT_TRUE(std::equal(p.a.b().img.MainBuffer.begin(), p.a.b().img.MainBuffer.begin() + 0x8000,
                           fresh.b().img.MainBuffer.begin()));
    // The password must not appear in any memo line.
    EXPECT_FALSE(fresh.op.hasLineContaining("pw"));
}

// Both directions give the same message, and the fingerprint is compared after both, so neither
// refusal changes the bench.
TEST(Package, CrossLoadsAreRefusedAsNotValid) {
    PackageFixture p;
    p.Make("SH79F161", 1, "A", "B", "C");
    Saved project;
    project.Make("SH79F161", 0x800);

    JobFixture other;
    const Fingerprint before(other.b());
    EXPECT_FALSE(LoadJobFile(other.b(), p.file, false));
    EXPECT_EQ(other.op.infoBoxes.back(), "Not Valid Tarvex Project File!");
    EXPECT_FALSE(LoadJobFile(other.b(), project.file, true));
    EXPECT_EQ(other.op.infoBoxes.back(), "Not Valid Tarvex Project File!");
    Fingerprint(other.b()).ExpectSame(before);
}

// The conditions are tested in the order chip, image, count limit, and each step here removes just
// the first obstacle left.
TEST(Package, CreateRefusesWithoutChipImageOrCountLimit) {
    JobFixture f;
    EXPECT_FALSE(CreatePackageCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes.back(), "请选择并确认芯片型号！");
    f.Choose("SH79F161");
    EXPECT_FALSE(CreatePackageCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes.back(), "请加载目标文件！");
    f.LoadBinary(test::PatternBytes(0x100, 1));
    EXPECT_FALSE(CreatePackageCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes.back(), "请设置最大烧写数量！");
    f.b().settings.SpinEditNum = 1;
    EXPECT_TRUE(CreatePackageCheck(f.b()));
}

TEST(Package, SavingAProjectDropsThePackageIdentity) {
    PackageFixture p;
    p.Make("SH79F161", 3, "N", "D", "P");
    // Makes sure that the flag is set beforehand, so that the later check shows the save clearing
    // it.
    ASSERT_TRUE(p.a.b().jobs.EncryptedJob);
    SaveProjectFile(p.a.b(), p.a.path("plain.ptv"));
    EXPECT_FALSE(p.a.b().jobs.EncryptedJob);
    const FileBytes f = test::ReadBytes(p.a.path("plain.ptv"));
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "Tarvex");
}

TEST(ContainerFiles, AFailedWriteLeavesTheOldFile) {
    Saved saved;
    saved.Make("SH79F161", 0x800);
    const FileBytes before = test::ReadBytes(saved.file);
    // A disk that fills up in mid-file (writes beyond 4 KiB fail) makes the write fail.
    saved.a.b().img.MainBuffer[0] ^= 0xFF;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t unlimited = limit.rlim_cur;
    // A write past the size limit raises SIGXFSZ, which by default ends the process. When the
    // signal is ignored, the write returns an error and the program can report it.
    auto* const handler = signal(SIGXFSZ, SIG_IGN);
    // Smaller than any project file: header, table and job header alone take 354 + 2049 + 2048 =
    // 4451 bytes. Only the soft limit is lowered, so it can be raised again afterwards.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_THROW(SaveProjectFile(saved.a.b(), saved.file), CoreError);
    // The limit and the signal handler belong to the whole process, so they are restored before
    // anything else runs; later tests write files too.
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, handler);
    // One image byte was changed before the failed save, so a replaced or half-written file would
    // differ from the bytes read at the start.
    EXPECT_EQ(test::ReadBytes(saved.file), before);
}

}  // namespace
}  // namespace quilor
