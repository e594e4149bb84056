// The project and package container: writer, reader, and the restore of the stored settings.
//
// The reader first checks the whole file without touching the program (magic, tags, sizes, byte
// sum) and only then takes it over, so a damaged or foreign file leaves every value and image as
// it was. Every length it meets (key block texts, section counts, ROM size) is checked against the
// file and the images before it is used.
#include "core/jobs/container.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_select_model.h"
#include "core/images/derived_bytes.h"
#include "core/jobs/file_io.h"
#include "core/jobs/records.h"
#include "core/wire/checksums.h"
#include "core/link/commands.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

using namespace containerformat;

constexpr size_t kSectionRun = 1024;        // a new random byte after every 1024 data bytes
constexpr size_t kNameTextMax = 31;         // key block text lengths: 5, 7 and 5 bits
constexpr size_t kDescriptionTextMax = 127;
constexpr size_t kPasswordTextMax = 31;
constexpr size_t kArmOptionExcerpt = 108;   // option block bytes the job header keeps (400..507)

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t SumOf(const std::vector<uint8_t>& bytes) { return SumBytes(bytes.data(), bytes.size()); }

// Bytes of a section of n data bytes: the leading random byte, the data, one random byte after
// every 1024th data byte.
uint64_t SectionLength(uint64_t n) { return 1 + n + n / kSectionRun; }

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void zeros(size_t n) { out_.insert(out_.end(), n, uint8_t{0}); }
    // A text field: its first min(length, width) characters xor the key, then plain zeros.
    void text(const std::string& s, size_t width, uint8_t key) {
        const size_t n = std::min(s.size(), width);
        for (size_t i = 0; i < n; ++i) u8(static_cast<uint8_t>(s[i]) ^ key);
        zeros(width - n);
    }
    void tag(const char* t, uint8_t key) {
        for (; *t; ++t) u8(static_cast<uint8_t>(*t) ^ key);
    }
    size_t size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

std::string Cut(const std::string& s, size_t n) { return s.substr(0, std::min(s.size(), n)); }

// One identity text of the key block: two mask bytes, the length and the characters, each xor
// both mask bytes.
void WriteIdentityText(Writer& w, Random& random, const std::string& text, bool replaceZero) {
    uint8_t k1 = random.byte();
    uint8_t k2 = random.byte();
    if (replaceZero) {
        if (k1 == 0) k1 = kTextMaskK1;
        if (k2 == 0) k2 = kTextMaskK2;
    }
    w.u8(k1);
    w.u8(k2);
    const auto mask = static_cast<uint8_t>(k1 ^ k2);
    w.u8(static_cast<uint8_t>(text.size()) ^ mask);
    for (char c : text) w.u8(static_cast<uint8_t>(c) ^ mask);
}

void WriteKeyBlock(Writer& w, Bench& bench, const std::string& name, const std::string& description,
                   const std::string& password) {
    Random& random = bench.random;
    const uint8_t r1 = random.byte();
    const uint8_t r2 = random.byte();
    w.u8(r1);
    w.u8(r2);
    const uint16_t version = bench.jobs.PackageVersion;
    w.u8(static_cast<uint8_t>(version) ^ r2 ^ kVersionKeyLow);
    w.u8(static_cast<uint8_t>(version >> 8) ^ r1 ^ kVersionKeyHigh);
    WriteIdentityText(w, random, name, true);
    WriteIdentityText(w, random, description, true);
    WriteIdentityText(w, random, password, false);
    const uint8_t r = random.byte();
    w.u8(r);
    const size_t n = name.size() + password.size() + r;
    for (size_t i = 0; i < n; ++i) w.u8(random.byte());
}

void WriteSection(Writer& w, Random& random, const uint8_t* data, size_t available, size_t n,
                  const std::vector<uint8_t>& mask, uint8_t check) {
    uint8_t b = random.byte();
    w.u8(b);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t value = i < available ? data[i] : 0;
        w.u8(value ^ mask[i % kSectionRun] ^ b ^ check);
        if ((i + 1) % kSectionRun == 0) {
            b = random.byte();
            w.u8(b);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

// Sequential reads over the file bytes with the running sum. Reading past the end yields zeros
// and marks the reader exhausted; nothing outside the file is ever touched.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& file) : f_(file) {}
    bool take(uint8_t* out, uint64_t n) {
        const size_t left = f_.size() - pos_;
        if (n > left) {
            if (left > 0) sum_ += SumBytes(&f_[pos_], left);
            pos_ = f_.size();
            if (out) std::memset(out, 0, static_cast<size_t>(n));
            exhausted_ = true;
            return false;
        }
        // Summed and copied in bulk: a section of a megabyte goes through here in one call.
        if (n > 0) {
            sum_ += SumBytes(&f_[pos_], static_cast<size_t>(n));
            if (out) std::memcpy(out, &f_[pos_], static_cast<size_t>(n));
        }
        pos_ += static_cast<size_t>(n);
        return true;
    }
    void skip(uint64_t n) { take(nullptr, n); }
    uint8_t u8() {
        uint8_t b = 0;
        take(&b, 1);
        return b;
    }
    uint16_t u16() {
        uint8_t b[2];
        take(b, 2);
        return Get16(b);
    }
    uint32_t u32() {
        uint8_t b[4];
        take(b, 4);
        return Get32(b);
    }
    // A text field: every non-zero byte xor the key; the text ends at the first zero byte, and
    // `clean` tells whether only zero bytes follow it (as the writer pads).
    std::string text(size_t width, uint8_t key, bool* clean = nullptr) {
        uint8_t buffer[64];
        take(buffer, width);
        std::string s;
        size_t i = 0;
        for (; i < width && buffer[i] != 0; ++i) s.push_back(static_cast<char>(buffer[i] ^ key));
        if (clean) *clean = std::all_of(buffer + i, buffer + width, [](uint8_t b) { return b == 0; });
        return s;
    }
    bool tag(const char* expected, uint8_t key) {
        uint8_t buffer[3];
        const bool complete = take(buffer, 3);
        for (size_t i = 0; i < 3; ++i) {
            const uint8_t b = buffer[i] != 0 ? static_cast<uint8_t>(buffer[i] ^ key) : 0;
            if (b != static_cast<uint8_t>(expected[i])) return false;
        }
        return complete;
    }
    size_t pos() const { return pos_; }
    uint32_t sum() const { return sum_; }
    bool exhausted() const { return exhausted_; }

private:
    const std::vector<uint8_t>& f_;
    size_t pos_ = 0;
    uint32_t sum_ = 0;
    bool exhausted_ = false;
};

std::string ReadIdentityText(Reader& r, uint8_t lengthMask) {
    const uint8_t k1 = r.u8();
    const uint8_t k2 = r.u8();
    const auto mask = static_cast<uint8_t>(k1 ^ k2);
    const size_t n = static_cast<uint8_t>(r.u8() ^ mask) & lengthMask;
    uint8_t buffer[128];
    r.take(buffer, n);
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(buffer[i] ^ mask));
    return s;
}

// Everything a container holds, checked but not yet taken over.
struct Parsed {
    uint8_t productCode = 0;
    std::string chipName;
    bool chipNameClean = true;  // nothing but zeros after the name in its field
    std::string objectFileName;
    uint32_t chipChecksum32 = 0;
    uint32_t fileChecksum = 0;
    uint32_t eepFileChecksum = 0;
    uint32_t fileStart = 0;
    uint32_t fileEnd = 0;
    uint8_t chipClass = 0;
    uint8_t family = 0;
    uint8_t subFamily = 0;
    uint16_t dataSizeKiB = 0;
    uint16_t serialIncrement = 0;
    uint32_t romSize = 0;
    uint16_t eepSize = 0;
    uint16_t customerTransferSize = 0;
    uint16_t sectorCount = 0;
    uint16_t serialNumberOffset = 0;
    uint16_t customerIdOffset = 0;
    uint32_t targetStart = 0;
    uint32_t eepStart = 0;
    uint32_t protectionOffset = 0;
    uint32_t optionOffset = 0;
    uint8_t flags = 0;
    uint8_t otpSecurity = 0;
    uint16_t chipAcc16 = 0, chipCrc16 = 0, eepAcc16 = 0, eepCrc16 = 0;
    uint16_t accCopy = 0, crcCopy = 0;
    uint32_t customerBlockAddress = 0;
    uint32_t productBlockAddress = 0;
    uint32_t chipChecksumAgain = 0;

    uint16_t version = 0;
    std::string name, description, password;
    uint8_t check = 0;

    size_t maskOffset = 0;
    std::array<uint8_t, kJobHeaderBytes> jobHeader{};
    uint32_t imageStart = 0;
    size_t mainOffset = 0;
    size_t eepOffset = 0;
    uint16_t eepCount = 0;
    /// What made the file fail the checks of its values (not of its structure), for the memo.
    std::vector<std::string> why;
    /// The catalogue's description of the chip the job names (always present in a file that passed).
    std::optional<ChipDescriptor> chip;
};

// The catalogue's description of the chip a job names: the row of a listed name (what --chip
// takes), or for a name typed in the selection dialog the rules of the series whose family code
// the job carries, when that dialog would take the name for that series. Nothing, with the reason
// in `p.why`, for a name neither would give.
std::optional<ChipDescriptor> JobChip(Parsed& p) {
    // A name field with bytes after the name's end holds a name character equal to the field key,
    // which the field cannot carry: the name read is not the name written.
    if (!p.chipNameClean) {
        p.why.push_back(Format("The job's chip name field holds bytes after the name %s.",
                               PrintableText(p.chipName).c_str()));
        return std::nullopt;
    }
    if (const auto series = FindSeriesOfChip(p.chipName)) return LookupChip(*series, p.chipName);
    std::optional<std::string> refusal;
    for (uint8_t s = 0; s + 1 < kSeriesCount; ++s) {  // the last series takes no typed names
        const ChipDescriptor d = LookupChip(s, p.chipName);
        if (d.familyCode != p.family) continue;
        refusal = CheckChipName(s, p.chipName);
        if (!refusal) return d;
    }
    p.why.push_back(Format("The job's chip %s (family code 0x%.2x) is not in the catalogue%s", PrintableText(p.chipName).c_str(),
                           p.family, refusal ? (": " + *refusal).c_str() : "."));
    return std::nullopt;
}

// The ROM size of an SH77P job by the block layout its stored settings chose (Byte31 bits 0..1).
uint32_t Sh77pLayoutRomSize(uint8_t byte31) {
    const uint8_t layout = byte31 & 0x03;
    return layout == 0 ? 16384 : layout == 1 ? 8192 : 4096;
}

// The main image of a job: its ROM size must be the chip's (an SH77P's that of its block
// layout), agree with the KiB of the stored settings, and the section must start at 0, the one
// offset that keeps it inside the chip. False with the reason in `p.why`.
bool MainSizesAgree(Parsed& p, const std::optional<ChipDescriptor>& chip, bool haveSettings) {
    const uint8_t* cb = p.jobHeader.data() + 4;
    if (!chip) return false;  // JobChip has said why
    uint32_t rom = chip->romSize;
    if (chip->familyCode == 0xE0) {
        // An SH77P job's ROM is that of the block layout its stored settings chose; without
        // them (a damaged settings section, refused anyway) it cannot be told.
        rom = haveSettings ? std::min(rom, Sh77pLayoutRomSize(cb[31])) : p.romSize;
    }
    if (p.romSize != rom) {
        p.why.push_back(Format("The job's ROM size %u differs from the %u bytes of chip %s.", p.romSize, rom,
                               p.chipName.c_str()));
        return false;
    }
    if (haveSettings && Get16(cb + 16) != p.romSize / 1024) {
        p.why.push_back(Format("The job's ROM size %u and the %u KiB of its stored settings disagree.",
                               p.romSize, static_cast<unsigned>(Get16(cb + 16))));
        return false;
    }
    if (p.imageStart != 0) {
        p.why.push_back(
            Format("The job's main image at offset 0x%x lies outside the chip's ROM 0x0000..0x%x.",
                   p.imageStart, p.romSize - 1));
        return false;
    }
    return true;
}

// The EEP image of a job: the header, the stored settings and the section count all give the
// chip's EEP size. False with the reason in `p.why`.
bool EepSizesAgree(Parsed& p, const std::optional<ChipDescriptor>& chip, bool haveSettings) {
    if (!chip) return true;  // the main check has named the chip already
    const uint16_t stored = haveSettings ? Get16(p.jobHeader.data() + 4 + 22) : p.eepSize;
    if (p.eepSize == chip->eepSize && stored == chip->eepSize && p.eepCount == chip->eepSize) return true;
    p.why.push_back(Format(
        "The job's EEP sizes disagree: %u in its header, %u in its stored settings, %u bytes in its EEP "
        "section; chip %s has %u.",
        static_cast<unsigned>(p.eepSize), static_cast<unsigned>(stored), static_cast<unsigned>(p.eepCount),
        p.chipName.c_str(), static_cast<unsigned>(chip->eepSize)));
    return false;
}

// Every value of a job that the catalogue fixes for its chip, in the header and in the stored
// settings (the control block the units receive), must be the catalogue's: a unit programs by
// these values, and a job whose values disagree with its own chip name is not the job the window
// shows. Bits of the flag bytes that the operator's settings set are free. False with a line per
// value that disagrees in `p.why`.
bool ChipFieldsAgree(Parsed& p, const ChipDescriptor& chip, bool haveSettings, bool encrypted) {
    const size_t before = p.why.size();
    const std::string name = PrintableText(p.chipName);
    auto field = [&](const char* what, uint32_t file, uint32_t catalogue) {
        if (file != catalogue)
            p.why.push_back(Format("The job's %s 0x%x differs from 0x%x of chip %s.", what, file, catalogue, name.c_str()));
    };
    const uint8_t chipClass = ControlBlockFields{}.ChipClassCode;
    field("chip class code", p.chipClass, chipClass);
    field("familyCode", p.family, chip.familyCode);
    field("subFamilyCode", p.subFamily, chip.subFamilyCode);
    field("customerTransferSize", p.customerTransferSize, chip.customerTransferSize);
    field("sectorCount", p.sectorCount, chip.sectorCount);
    field("serialNumberOffset", p.serialNumberOffset, chip.serialNumberOffset);
    field("customerIdOffset", p.customerIdOffset, chip.customerIdOffset);
    field("eepStartAddress", p.eepStart, chip.eepStartAddress);
    field("protectionOffset", p.protectionOffset, chip.protectionOffset);
    field("optionOffset", p.optionOffset, chip.optionOffset);
    field("customerBlockAddress", p.customerBlockAddress, chip.customerBlockAddress);
    field("productBlockAddress", p.productBlockAddress, chip.productBlockAddress);
    // The flag byte: the chip's class bits and the kind of container; only the serial number's
    // decimal display is the operator's.
    uint8_t flags = 0;
    if (chip.isOtp) flags |= kFlagOtp;
    if (chip.hasPasswordRows) flags |= kFlagPasswordRows;
    if (chip.blankIsZero) flags |= kFlagBlankIsZero;
    if (encrypted) flags |= kFlagEncrypted;
    field("flag byte (without the serial number display bit)", p.flags & ~kFlagSerialDecimal, flags);

    if (haveSettings) {
        const uint8_t* cb = p.jobHeader.data() + 4;
        field("stored chip class code", cb[1], chipClass);
        field("stored familyCode", cb[2], chip.familyCode);
        field("stored subFamilyCode", cb[3], chip.subFamilyCode);
        field("stored optionByteCount", cb[6], chip.optionByteCount);
        field("stored sectorCount", cb[7], chip.sectorCount);
        field("stored customerBlockSize", Get16(cb + 20), chip.customerBlockSize);
        field("stored eepStartAddress", Get32(cb + 24), chip.eepStartAddress);
        field("stored customerBlockAddress", Get16(cb + 40) | (uint32_t{Get16(cb + 58)} << 16),
              chip.customerBlockAddress);
        field("stored productBlockAddress", Get16(cb + 42) | (uint32_t{Get16(cb + 52)} << 16),
              chip.productBlockAddress);
        field("stored optionBlockAddress", Get32(cb + 60), chip.optionBlockAddress);
        field("stored fourthBlockAddress", Get32(cb + 76), chip.fourthBlockAddress);
        field("stored serialNumberOffset", Get32(cb + 84), chip.serialNumberOffset);
        field("stored constantWordA", Get16(cb + 104), chip.constantWordA);
        field("stored constantWordB", Get16(cb + 106), chip.constantWordB);
        field("stored secureCodeOffset", Get16(cb + 118), chip.secureCodeOffset);
        const FixedFlagBits fixed = FixedFlags(chip);
        field("stored modeFlags (chip bits 1, 4, 5, 7)", cb[11] & fixed.modeMask, fixed.mode);
        field(chip.isArm ? "stored operationFlags (chip bits 4 to 7)" : "stored operationFlags (chip bits 5 to 7)",
              cb[28] & fixed.operationMask, fixed.operation);
        field("stored layoutFlags (chip bits 0 to 5)", cb[29] & fixed.layoutMask, fixed.layout);
    }
    return p.why.size() == before;
}

// The bytes the program derives itself (derived_bytes.h) must be what the file holds: a load shows
// the file's customer bytes and sums, a save and a download send the derived ones. Derived here
// from the file's own values, as the load's settings would give them. False with the first
// disagreement in `p.why`.
bool DerivedBytesAgree(Parsed& p, const ChipDescriptor& chip) {
    const uint8_t* cb = p.jobHeader.data() + 4;
    std::array<uint8_t, kCustomerImageSize> derived{};
    std::memcpy(derived.data(), p.jobHeader.data() + 1024, 1024);
    JobBytesInputs in;
    in.isArm = chip.isArm;
    in.isOtp = chip.isOtp;
    in.hasPasswordRows = chip.hasPasswordRows;
    in.secureCodeOffset = chip.secureCodeOffset;
    in.customerId = Get32(derived.data());
    in.operationNumber = static_cast<uint32_t>(derived[4] << 8 | derived[5]);
    in.otpSecurity = derived[10];
    std::memcpy(in.newSecureCode.data(), cb + 122, in.newSecureCode.size());
    in.chipAcc16 = Get16(cb + 34);
    in.chipChecksum32 = p.chipChecksum32;
    uint8_t flags = cb[28];
    DeriveJobBytes(in, derived, flags);
    for (size_t i = 0; i < 1024; ++i) {
        const uint8_t stored = p.jobHeader[1024 + i];
        if (derived[i] == stored) continue;
        p.why.push_back(Format("The job's customer byte %u holds 0x%.2x where its settings and sums give 0x%.2x.",
                               static_cast<unsigned>(i), stored, derived[i]));
        return false;
    }
    if ((flags ^ cb[28]) & 0x01) {
        p.why.push_back(Format("The job's secure-code write flag (operation flag bit 0) is %u where its new secure "
                               "code gives %u.",
                               cb[28] & 0x01u, flags & 0x01u));
        return false;
    }
    return true;
}

// A package is bound to a unit by texts the unit holds (the name in 16 bytes, the description in
// 48) and by a version it counts; what a unit could never match is refused, by the same rule as
// a programmer record.
bool IdentityIsUsable(Parsed& p) {
    if (const auto refusal = CheckProgrammerIdentity(p.name, p.description)) {
        p.why.push_back("The package's programmer name or description cannot be matched by a unit: " +
                        *refusal);
        return false;
    }
    if (p.version == 0xFFFF) {
        p.why.push_back("The package's version 65535 cannot be counted by a unit.");
        return false;
    }
    return true;
}

int Parse(const std::vector<uint8_t>& file, bool encrypted, size_t mainImageSize, size_t eepImageSize, Parsed& p) {
    Reader r(file);
    const char* magic = encrypted ? kPackageMagic : kProjectMagic;
    uint8_t m[6];
    if (!r.take(m, 6) || std::memcmp(m, magic, 6) != 0) return containercode::kWrongMagic;

    r.u8();  // format byte, not checked
    p.productCode = r.u8();
    r.text(16, kNameFieldKey);  // product name, not interpreted
    p.chipName = r.text(20, kNameFieldKey, &p.chipNameClean);
    p.objectFileName = r.text(48, kNameFieldKey);
    r.skip(32);
    p.chipChecksum32 = r.u32();
    p.fileChecksum = r.u32();
    p.eepFileChecksum = r.u32();
    r.skip(20);
    r.u32();  // count limit: the stored settings hold it
    p.fileStart = r.u32();
    p.fileEnd = r.u32();
    p.chipClass = r.u8();
    p.family = r.u8();
    p.subFamily = r.u8();
    p.dataSizeKiB = r.u16();
    p.serialIncrement = r.u16();
    r.skip(81);
    r.skip(2);  // random bytes
    p.romSize = r.u32();
    p.eepSize = r.u16();
    p.customerTransferSize = r.u16();
    p.sectorCount = r.u16();
    p.serialNumberOffset = r.u16();
    p.customerIdOffset = r.u16();
    r.skip(8);
    p.targetStart = r.u32();
    p.eepStart = r.u32();
    p.protectionOffset = r.u32();
    p.optionOffset = r.u32();
    r.skip(8);
    p.flags = r.u8();
    p.otpSecurity = r.u8();
    p.chipAcc16 = static_cast<uint16_t>(r.u32());
    p.chipCrc16 = static_cast<uint16_t>(r.u32());
    p.eepAcc16 = static_cast<uint16_t>(r.u32());
    p.eepCrc16 = static_cast<uint16_t>(r.u32());
    p.accCopy = static_cast<uint16_t>(r.u32());
    p.crcCopy = static_cast<uint16_t>(r.u32());
    p.customerBlockAddress = r.u32();
    p.productBlockAddress = r.u32();
    p.chipChecksumAgain = r.u32();
    r.skip(12);

    if (encrypted) {
        const uint8_t r1 = r.u8();
        const uint8_t r2 = r.u8();
        const uint8_t lo = r.u8() ^ r2 ^ kVersionKeyLow;
        const uint8_t hi = r.u8() ^ r1 ^ kVersionKeyHigh;
        p.version = static_cast<uint16_t>(lo | (hi << 8));
        p.name = ReadIdentityText(r, 0x1F);
        p.description = ReadIdentityText(r, 0x7F);
        p.password = ReadIdentityText(r, 0x1F);
        p.check = IdentityCheck(p.name, p.description, p.password);
        const uint8_t extra = r.u8();
        r.skip(uint64_t{p.name.size()} + p.password.size() + extra);
    }

    // A wrong tag fails its section, which is then stepped over unread, so that the following
    // sections are still found where they lie; the last failing check gives the result. Values
    // that disagree fail the section they describe: the package binding the stored settings (10),
    // the main sizes the main section (13), the EEP sizes the EEP section (15).
    int result = containercode::kOk;
    if (encrypted && !IdentityIsUsable(p)) result = containercode::kBadConfigTag;

    p.maskOffset = r.pos();
    r.skip(encrypted ? kPackageMaskSize : kProjectMaskSize);

    bool haveSettings = false;
    if (r.tag("CFG", kConfigTagKey)) {
        const uint8_t b = r.u8();
        const size_t at = r.pos();
        r.skip(kJobHeaderBytes);
        if (!r.exhausted()) {
            const uint8_t* mask = file.data() + p.maskOffset;
            for (size_t i = 0; i < kJobHeaderBytes; ++i) p.jobHeader[i] = file[at + i] ^ mask[i] ^ b;
            haveSettings = true;
        }
    } else {
        result = containercode::kBadConfigTag;
        r.skip(1 + kJobHeaderBytes);
    }

    const bool mainTag = r.tag("MFM", kMainTagKey);
    p.imageStart = r.u32();
    p.mainOffset = r.pos();
    r.skip(SectionLength(p.romSize));
    if (!mainTag || uint64_t{p.imageStart} + p.romSize > mainImageSize) result = containercode::kBadMainTag;
    p.chip = JobChip(p);
    const std::optional<ChipDescriptor>& chip = p.chip;
    if (!chip || !ChipFieldsAgree(p, *chip, haveSettings, encrypted) || (haveSettings && !DerivedBytesAgree(p, *chip)))
        result = containercode::kBadConfigTag;
    if (mainTag && !MainSizesAgree(p, chip, haveSettings)) result = containercode::kBadMainTag;

    if (r.tag("EEP", kEepTagKey)) {
        p.eepCount = r.u16();
        p.eepOffset = r.pos();
        if (p.eepCount > 0) r.skip(SectionLength(p.eepCount));
        if (p.eepCount > eepImageSize) result = containercode::kBadEepTag;
        if (!EepSizesAgree(p, chip, haveSettings)) result = containercode::kBadEepTag;
    } else {
        result = containercode::kBadEepTag;
    }

    const uint32_t sum = r.sum();
    const uint32_t stored = r.u32();
    if (result == containercode::kOk && (r.exhausted() || stored != sum)) result = containercode::kBadSum;
    return result;
}

void DecodeSection(const std::vector<uint8_t>& file, size_t at, const uint8_t* mask, uint8_t check, uint8_t* out,
                   size_t n) {
    uint8_t b = file[at++];
    // Run by run: a whole run of kSectionRun bytes is followed by the next random byte.
    for (size_t i = 0; i < n;) {
        const size_t run = std::min(kSectionRun, n - i);
        const auto key = static_cast<uint8_t>(b ^ check);
        const uint8_t* from = file.data() + at;
        // Eight bytes a step (xor works on every byte of a word alike), then the tail.
        const uint64_t keys = uint64_t{key} * 0x0101010101010101ull;
        size_t j = 0;
        for (; j + 8 <= run; j += 8) {
            uint64_t data, masks;
            std::memcpy(&data, from + j, sizeof data);
            std::memcpy(&masks, mask + j, sizeof masks);
            data ^= masks ^ keys;
            std::memcpy(out + i + j, &data, sizeof data);
        }
        for (; j < run; ++j) out[i + j] = from[j] ^ mask[j] ^ key;
        at += run;
        i += run;
        if (run == kSectionRun) b = file[at++];
    }
}

// Takes a checked container over into the program.
void Commit(Bench& bench, const std::vector<uint8_t>& file, const Parsed& p, bool encrypted) {
    Images& img = bench.img;
    ControlBlockFields& cb = bench.cb;

    // The container carries the chip's values but not its class, driver and editor: those come
    // from the catalogue's description of the stored name, whose fixed values the file agrees with.
    ChipDescriptor d = *p.chip;
    bench.chip.catalogue = d;
    d.name = p.chipName;
    d.familyCode = p.family;
    d.subFamilyCode = p.subFamily;
    d.romSize = p.romSize;
    d.eepSize = p.eepSize;
    d.customerTransferSize = p.customerTransferSize;
    d.sectorCount = static_cast<uint8_t>(p.sectorCount);
    d.serialNumberOffset = p.serialNumberOffset;
    d.customerIdOffset = p.customerIdOffset;
    d.eepStartAddress = p.eepStart;
    d.protectionOffset = static_cast<uint16_t>(p.protectionOffset);
    d.optionOffset = static_cast<uint16_t>(p.optionOffset);
    d.customerBlockAddress = p.customerBlockAddress;
    d.productBlockAddress = p.productBlockAddress;
    d.eepEndAddress = p.eepStart + p.eepSize - 1;
    bench.chip.d = d;
    bench.chip.RomSizeKiB = static_cast<uint16_t>(p.romSize / 1024);

    bench.ChipName = p.chipName;
    bench.ObjectFileName = p.objectFileName;
    img.FileChecksum = p.fileChecksum;
    img.EepFileChecksum = p.eepFileChecksum;
    img.FileStartAddress = p.fileStart;
    img.FileEndAddress = p.fileEnd;
    cb.ChipClassCode = p.chipClass;
    img.DataSizeKiB = p.dataSizeKiB;
    cb.SerialIncrement = p.serialIncrement;
    img.TargetStartAddress = p.targetStart;
    img.TargetEndAddress = p.targetStart + p.romSize - 1;
    bench.jobs.ContainerFlags = p.flags;
    bench.settings.OtpSecurity = p.otpSecurity;
    img.ChipAcc16 = p.chipAcc16;
    img.ChipCrc16 = p.chipCrc16;
    img.EepAcc16 = p.eepAcc16;
    img.EepCrc16 = p.eepCrc16;
    img.ChipAcc16Copy = p.accCopy;
    img.ChipCrc16Copy = p.crcCopy;
    img.ChipChecksum32 = p.chipChecksumAgain & 0xFFFF;  // recomputed once the images are in

    bench.jobs.EncryptedJob = encrypted;
    if (encrypted) {
        bench.jobs.PackageVersion = p.version;
        bench.jobs.ProgrammerName = p.name;
        bench.jobs.ProgrammerDescription = p.description;
        bench.jobs.PackagePassword = p.password;
    }
    bench.jobs.StoredJobHeader = p.jobHeader;

    const uint8_t* mask = file.data() + p.maskOffset;
    const uint8_t check = encrypted ? p.check : 0;
    DecodeSection(file, p.mainOffset, mask, check, img.MainBuffer.data() + p.imageStart, p.romSize);
    if (p.eepCount > 0) DecodeSection(file, p.eepOffset, mask, check, img.EepBuffer.data(), p.eepCount);
}

}  // namespace

uint8_t IdentityCheck(const std::string& name, const std::string& description, const std::string& password) {
    uint8_t c = 0;
    for (const std::string* text : {&name, &description, &password})
        for (char ch : *text) c = Crc8(static_cast<uint8_t>(ch), c);
    return c;
}

std::vector<uint8_t> BuildContainer(Bench& bench, uint8_t productCode, uint8_t flags) {
    const ChipDescriptor& d = bench.chip.d;
    const Images& img = bench.img;
    const ControlBlockFields& cb = bench.cb;
    const bool encrypted = bench.jobs.EncryptedJob;
    Random& random = bench.random;

    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + kPackageMaskSize + 3 * kJobHeaderBytes + SectionLength(d.romSize) +
                SectionLength(d.eepSize) + kTrailerSize + 512);
    Writer w(out);
    w.tag(encrypted ? kPackageMagic : kProjectMagic, 0);
    w.u8(kFormatByte);
    w.u8(productCode);
    w.text(productCode == kProductCode ? kProductName : "", 16, kNameFieldKey);
    w.text(bench.ChipName, 20, kNameFieldKey);
    w.text(bench.ObjectFileName, 48, kNameFieldKey);
    w.zeros(32);
    w.u32(img.ChipChecksum32);
    w.u32(img.FileChecksum);
    w.u32(img.EepFileChecksum);
    w.zeros(20);
    w.u32(cb.CountLimit);
    w.u32(img.FileStartAddress);
    w.u32(img.FileEndAddress);
    w.u8(cb.ChipClassCode);
    w.u8(d.familyCode);
    w.u8(d.subFamilyCode);
    w.u16(img.DataSizeKiB);
    w.u16(cb.SerialIncrement);
    w.zeros(81);
    w.u8(random.byte());
    w.u8(random.byte());
    w.u32(d.romSize);
    w.u16(d.eepSize);
    w.u16(d.customerTransferSize);
    w.u16(d.sectorCount);
    w.u16(d.serialNumberOffset);
    w.u16(d.customerIdOffset);
    w.zeros(8);
    w.u32(img.TargetStartAddress);
    w.u32(d.eepStartAddress);
    w.u32(d.protectionOffset);
    w.u32(d.optionOffset);
    w.zeros(8);
    w.u8(flags);
    w.u8(bench.settings.OtpSecurity);
    w.u32(img.ChipAcc16);
    w.u32(img.ChipCrc16);
    w.u32(img.EepAcc16);
    w.u32(img.EepCrc16);
    w.u32(img.ChipAcc16Copy);
    w.u32(img.ChipCrc16Copy);
    w.u32(d.customerBlockAddress);
    w.u32(d.productBlockAddress);
    w.u32(img.ChipChecksum32);
    w.zeros(12);

    uint8_t check = 0;
    if (encrypted) {
        const JobState& j = bench.jobs;
        const std::string name = Cut(j.ProgrammerName, kNameTextMax);
        const std::string description = Cut(j.ProgrammerDescription, kDescriptionTextMax);
        const std::string password = Cut(j.PackagePassword, kPasswordTextMax);
        WriteKeyBlock(w, bench, name, description, password);
        check = IdentityCheck(name, description, password);
    }

    std::vector<uint8_t> mask(encrypted ? kPackageMaskSize : kProjectMaskSize);
    for (uint8_t& t : mask) {
        t = random.byte();
        w.u8(t);
    }

    w.tag("CFG", kConfigTagKey);
    std::array<uint8_t, kJobHeaderBytes> header{};
    BuildDownloadHeader(bench, header.data());
    const uint8_t b = random.byte();
    w.u8(b);
    for (size_t i = 0; i < kJobHeaderBytes; ++i) w.u8(b ^ mask[i] ^ header[i]);

    w.tag("MFM", kMainTagKey);
    w.u32(0);
    WriteSection(w, random, img.MainBuffer.data(), img.MainBuffer.size(), d.romSize, mask, check);

    w.tag("EEP", kEepTagKey);
    w.u16(d.eepSize);
    if (d.eepSize > 0) WriteSection(w, random, img.EepBuffer.data(), img.EepBuffer.size(), d.eepSize, mask, check);

    w.u32(SumOf(out));
    for (size_t i = 0; i < kTrailerSize; ++i) w.u8(random.byte());
    return out;
}

void WriteContainer(Bench& bench, const std::string& path, uint8_t productCode, uint8_t flags) {
    // A package holds its password in a form anyone can undo: only its owner may read it.
    WriteFileReplacing(path, BuildContainer(bench, productCode, flags),
                       (flags & containerformat::kFlagEncrypted) != 0 ? FileAccess::OwnerOnly : FileAccess::Shared);
}

int ReadContainerBytes(Bench& bench, const std::vector<uint8_t>& file, bool encrypted,
                       std::vector<std::string>* why) {
    Parsed parsed;
    const int result = Parse(file, encrypted, bench.img.MainBuffer.size(), bench.img.EepBuffer.size(), parsed);
    if (why) *why = parsed.why;
    if (result == containercode::kOk) Commit(bench, file, parsed, encrypted);
    return result;
}

int ReadContainer(Bench& bench, const std::string& path, bool encrypted) {
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file, kMaxContainerSize)) throw CoreError("Cannot open file \"" + path + "\".");
    std::vector<std::string> why;
    const int result = ReadContainerBytes(bench, file, encrypted, &why);
    for (const std::string& line : why) AddInfoLine(bench, line);
    const char* message = result == containercode::kOk           ? kContainerOpenSuccess
                          : result == containercode::kWrongMagic ? kContainerWrongMagic
                                                                 : kContainerCorrupted;
    AddInfoLine(bench, bench.Tr("core/jobs", message));
    if (!bench.AutoJob) bench.op.infoBox(bench.Tr("core/jobs", message));
    return result;
}

void RestoreSettings(Bench& bench) {
    const uint8_t* h = bench.jobs.StoredJobHeader.data();
    const uint8_t* p = h + 4;  // the control block
    ChipDescriptor& d = bench.chip.d;
    ControlBlockFields& cb = bench.cb;
    Images& img = bench.img;

    cb.ChipClassCode = p[1];
    d.familyCode = p[2];
    d.subFamilyCode = p[3];
    cb.AutoDetectCode = p[5];
    d.optionByteCount = p[6];
    d.sectorCount = p[7];
    cb.TargetFlags = p[10];
    d.modeFlags = p[11];
    cb.StartDelay = p[12];
    cb.RemoveDelay = p[13];
    cb.PowerDelayCoarse = p[14];
    cb.Byte15 = p[15];
    bench.chip.RomSizeKiB = Get16(p + 16);
    d.customerBlockSize = Get16(p + 20);
    d.eepSize = Get16(p + 22);
    d.operationFlags = p[28];
    d.layoutFlags = p[29];
    cb.SpareByte30 = p[30];
    cb.Byte31 = p[31];
    img.ChipCrc16 = Get16(p + 32);
    img.ChipAcc16 = Get16(p + 34);
    img.EepCrc16 = Get16(p + 36);
    img.EepAcc16 = Get16(p + 38);
    img.ActualDataSize = Get32(p + 48);
    cb.TckSpeed = p[54];
    cb.WriteWaitCode = p[55];
    d.powerOnDelay = Get16(p + 56);
    d.optionBlockAddress = Get32(p + 60);
    std::memcpy(bench.chip.referenceOptionBytes.data(), p + 64, 8);
    std::memcpy(cb.Bytes72.data(), p + 72, 4);
    d.fourthBlockAddress = Get32(p + 76);
    cb.SerialFlags = p[80];
    cb.Byte81 = p[81];
    cb.SerialNumberOffset = Get32(p + 84);
    cb.SerialStart = Get32(p + 88);
    cb.CustomerCrc16 = Get16(p + 92);
    cb.OptionCrc16 = Get16(p + 94);
    cb.CountLimit = Get32(p + 96);
    img.ChipCrc16Copy = Get16(p + 100);
    img.ChipAcc16Copy = Get16(p + 102);
    d.constantWordA = Get16(p + 104);
    d.constantWordB = Get16(p + 106);
    // The secure-code area: old code, two spare and two zero bytes (which the packing overwrites
    // with the secure-code offset and zeros), new code.
    std::memcpy(cb.SecureCodeArea.data(), p + 112, 6);
    std::fill(cb.SecureCodeArea.begin() + 6, cb.SecureCodeArea.begin() + 10, uint8_t{0});
    std::memcpy(cb.SecureCodeArea.data() + 10, p + 122, 6);
    d.secureCodeOffset = Get16(p + 118);
    bench.chip.OptionEdited = (d.operationFlags & 0x08) != 0;
    // The EEP program flag of the stored block: the unattended download sends the EEP image by
    // it, without gathering the settings first.
    bench.WriteEep = (d.operationFlags & 0x04) != 0 && d.eepSize != 0;

    std::memcpy(img.CustomerBuffer.data(), h + 1024, 1024);
    // ARM-class chips: the job header keeps the head of the option block; without it the block
    // would be sent as the last chip selection left it.
    if (d.isArm) {
        std::memcpy(img.OptionBlockBuffer.data(), h + 400, kArmOptionExcerpt);
        std::fill(img.OptionBlockBuffer.begin() + kArmOptionExcerpt, img.OptionBlockBuffer.end(), uint8_t{0});
    }
}

void ShowSettings(Bench& bench) {
    OperatorSettings& s = bench.settings;
    const ChipDescriptor& d = bench.chip.d;
    const ControlBlockFields& cb = bench.cb;
    const auto& customer = bench.img.CustomerBuffer;

    s.RadioGpVolt = (cb.TargetFlags & 0x10) ? 1 : 0;
    s.ChkBoxSpd = (cb.TargetFlags & 0x08) != 0;
    s.ChkBoxRun = (cb.TargetFlags & 0x40) != 0;
    s.ChkBoxPow = (cb.TargetFlags & 0x80) != 0;
    s.ChkBoxRstHI = (d.modeFlags & 0x08) != 0;
    s.ComBoxPIF = d.modeFlags & 0x01;
    s.ChkBoxErsCP = (d.modeFlags & 0x40) == 0;
    s.CheckBoxEep = (d.operationFlags & 0x04) != 0;
    s.ChkBoxUsdB = (d.layoutFlags & 0x80) != 0;
    s.ChkBoxReEnt = (d.layoutFlags & 0x40) != 0;
    s.ChkBoxAutoDet = cb.AutoDetectCode != 0;
    s.GainEdit = Format("%d", static_cast<int>(cb.SerialIncrement));
    s.SNEdit = s.ChkBoxSNDP ? Format("%d", static_cast<int32_t>(cb.SerialStart)) : Format("0x%.8x", cb.SerialStart);
    s.SpinEditNum = static_cast<int>(std::min<uint32_t>(cb.CountLimit, 999999999));
    s.SpinEditTCK = cb.TckSpeed;
    s.ComoBoxPTM = cb.WriteWaitCode == 15 ? 5 : cb.WriteWaitCode == 7 ? 4 : (cb.WriteWaitCode & 3);
    s.CheckBoxSN = (cb.SerialFlags & 0x01) != 0;
    s.SpinEditIn = cb.StartDelay * 30;
    s.SpinEditOut = cb.RemoveDelay * 30;
    s.SpinEditPow = d.powerOnDelay / 100;
    if (!(d.isOtp && d.hasPasswordRows))
        s.CustIDEdit = Format("0x%.2x%.2x%.2x%.2x", customer[3], customer[2], customer[1], customer[0]);
    if (d.isOtp) {
        s.OtpSecurity = customer[10];
        // The operation number and the block layout go back too, or the next gathering would
        // write the operator's previous ones over the loaded job.
        if (!d.hasPasswordRows) {
            s.EditOpNum = Format("0x%.4x", customer[4] * 256 + customer[5]);
            s.ComBoxOTPC = cb.Byte31 & 0x03;
        }
    }
    s.ChkBoxErsCuB = d.isArm;
    bench.chipView.ChkBoxErsCuBVisible = false;
    // The secure codes go back also where their page is hidden: the next gathering writes the new
    // code into the customer block whatever the page shows, so it must be the job's.
    for (size_t i = 0; i < 6; ++i) {
        s.EditOldC[i] = Format("%.2x", cb.SecureCodeArea[i]);
        s.EditNewC[i] = Format("%.2x", cb.SecureCodeArea[10 + i]);
    }
    bench.limits.SNEditEnabled = s.CheckBoxSN;
    bench.limits.GainEditEnabled = s.CheckBoxSN;
    bench.limits.SpinEditInEnabled = s.ChkBoxAutoDet;
    bench.limits.SpinEditOutEnabled = s.ChkBoxAutoDet;
    bench.op.viewChanged(View::Settings);
}

}  // namespace quilor
