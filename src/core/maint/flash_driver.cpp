// Flash-driver files: the current chip's, descrambled, checked and served by section.
#include "core/maint/flash_driver.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/program_files.h"
#include "core/wire/checksums.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

// Reads the chip's driver file into a buffer in the bench, undoes its scrambling in place, and
// accepts it only when signature, checksum, length and section table agree. DriverFileName picks
// the path, LoadFlashDriver fills and checks the buffer, and DriverSection later copies one
// section out of it for a given operation state. Both work on bench.driver, so a load has to
// succeed before DriverSection returns anything but 0.
constexpr const char* kCheckError = TrNoop("core/maint", "Driver Data Check Error, File may be corrupted!");
constexpr size_t kSectionTable = 32;
constexpr size_t kBodyOffset = 64;
constexpr size_t kFileOverhead = 104;  // header before the body and the unused bytes after it

// The section table entry of a state: 16 blank check, 21 erase, 25 program, 26 and 31 write.
int SectionEntry(uint8_t state) {
    switch (state) {
        case state::BlankCheck:
            return 0;
        case state::Erase:
            return 2;
        case state::Program:
            return 3;
        case state::WriteEep:
        case state::WriteUserBlock:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

std::string DriverFileName(Bench& bench) {
    const std::string& base = bench.chip.d.flashDriver;
    if (base.empty()) {
        bench.op.infoBox(bench.Tr("core/maint", "Error Chip or Driver not exists!"));
        return {};
    }
    return FindProgramFile(bench, base);
}

void LoadFlashDriver(Bench& bench) {
    FlashDriverState& drv = bench.driver;
    // Cleared first and set again only at the very end, so each early return below leaves
    // DriverSection with nothing to serve.
    drv.DriverLoaded = false;
    drv.FlashDriver.fill(0xFF);
    const std::string path = DriverFileName(bench);
    if (path.empty()) {
        bench.op.infoBox(bench.Tr("core/maint", "No Driver Has been Founded, Please Check!"));
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        bench.op.infoBox(bench.Tr("core/maint", "File \"") + path + "\" is not exists, please check it!");
        return;
    }
    std::ifstream in;
    in.rdbuf()->pubsetbuf(nullptr, 0);  // read in one piece: no stream buffer is allocated
    in.open(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(drv.FlashDriver.data()), static_cast<std::streamsize>(drv.FlashDriver.size()));
    const size_t read = static_cast<size_t>(in.gcount());
    const auto fileSize = std::filesystem::file_size(path, ec);
    // A read stops at the buffer's end and could not reveal a longer file, so the size comes from
    // the file system; the byte count serves only when that query fails.
    const size_t length = ec ? read : static_cast<size_t>(fileSize);
    drv.DriverLength = static_cast<uint16_t>(length);
    uint8_t* d = drv.FlashDriver.data();
    if (length < kBodyOffset || length > drv.FlashDriver.size()) {
        bench.op.infoBox(bench.Tr("core/maint", kCheckError));
        return;
    }
    // Everything from offset 32 is scrambled by rows of 16 bytes with the mask, the row number
    // and the key at 16..31.
    const size_t m = length - 1;
    // The key at 16..31 lies before the first scrambled byte and stays intact during the loop.
    // Byte 50 is row 1, column 2, so it is XORed with 0x6B ^ 0x01 = 0x6A and with d[18].
    for (size_t r = 0; r <= m / 16; ++r) {
        for (size_t i = 0; i < 16; ++i) {
            const size_t at = 32 + 16 * r + i;
            if (at >= drv.FlashDriver.size()) break;
            d[at] = static_cast<uint8_t>(d[at] ^ kDriverMask ^ static_cast<uint8_t>(r) ^ d[16 + i]);
        }
    }
    if (std::memcmp(d, "TVFLSDRV", 8) != 0) {
        bench.op.infoBox(bench.Tr("core/maint", kCheckError));
        return;
    }
    const size_t n = Get16(d + 12);
    // The bound is tested first so that Crc16 does not run past the file; its last argument is the
    // index of the final body byte. A body of 1000 bytes needs a file of exactly 1104.
    if (kBodyOffset + n > length || Crc16(d, kBodyOffset, static_cast<uint32_t>(kBodyOffset + n - 1)) != Get16(d + 10) ||
        n + kFileOverhead != length) {
        bench.op.infoBox(bench.Tr("core/maint", kCheckError));
        return;
    }
    // Every section must lie inside the file and fit in a command packet.
    for (int e = 0; e < 5; ++e) {
        const size_t offset = Get16(d + kSectionTable + 4 * e);
        const size_t len = Get16(d + kSectionTable + 4 * e + 2);
        if (len == 0) continue;
        if (offset + len > length || len > kMaxDriverSection) {
            bench.op.infoBox(bench.Tr("core/maint", kCheckError));
            return;
        }
    }
    drv.DriverLoaded = true;
}

size_t DriverSection(const Bench& bench, uint8_t stateValue, uint8_t* destination, size_t capacity) {
    const FlashDriverState& drv = bench.driver;
    const int entry = SectionEntry(stateValue);
    if (!drv.DriverLoaded || entry < 0) return 0;
    const uint8_t* d = drv.FlashDriver.data();
    const size_t offset = Get16(d + kSectionTable + 4 * entry);
    const size_t len = Get16(d + kSectionTable + 4 * entry + 2);
    // A section is copied whole or not at all: one longer than the caller's room gives 0, just as
    // an empty table entry does.
    if (len == 0 || len > capacity || offset + len > drv.FlashDriver.size()) return 0;
    std::memcpy(destination, d + offset, len);
    return len;
}

}  // namespace quilor
