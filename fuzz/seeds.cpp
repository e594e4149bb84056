// Seeds of the fuzz targets, made from valid files written by the program's own writers and tools
// and from whole conversations with a simulated unit, so that every target starts deep inside
// its format.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/bench/bench.h"
#include "core/app/log_config.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/object_files.h"
#include "core/jobs/projects.h"
#include "core/jobs/records.h"
#include "core/link/port_list.h"
#include "core/app/receive.h"
#include "driver_file.h"
#include "firmware_file.h"
#include "fuzz/entries.h"
#include "fuzz/harness.h"
#include "sim/unit.h"

namespace quilor::fuzz {

namespace {

using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives an empty vector rather than an error; ContainerSeeds relies on
// this to drop a container that was not written.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Repeatable filler: a linear congruential generator modulo 2^32, so the same n and seed give the
// same bytes. The top byte is used because the low bits of such a generator repeat after short
// periods. With seed 0 the first x is 0x3C6EF35F, which gives the byte 0x3C.
Bytes Pattern(size_t n, uint32_t seed) {
    Bytes out(n);
    uint32_t x = seed;
    for (auto& b : out) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

Bytes Prefixed(uint8_t first, const Bytes& rest) {
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The first chip of a series, as the object-file entries number them.
uint8_t FirstChipOf(uint8_t series) {
    return static_cast<uint8_t>(ChipIndex(ChipNamesOfSeries(series).front()));
}

// An 8051-class flash chip, an OTP chip, an ARM-class chip and the catch-all series.
std::vector<uint8_t> SeedChips() { return {FirstChipOf(1), FirstChipOf(5), FirstChipOf(6), FirstChipOf(8), FirstChipOf(10)}; }

// Puts n patterned bytes at offset, has the program's own writer save that range, and returns the
// file's bytes. The last address passed is inclusive: n = 300 at 0x1F80 ends at 0x20AB. The part
// below offset is filled with 0xFF, so the buffer can be indexed by address. Each call reuses the
// same scratch file, so it has to be read back before the next call.
Bytes WrittenImage(ObjectFormat format, size_t n, size_t offset) {
    Bytes image(offset + n, 0xFF);
    const Bytes data = Pattern(n, static_cast<uint32_t>(n));
    std::copy(data.begin(), data.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    const std::string path = ScratchDir() + "seed";
    WriteImageFile(format, path, {image.data(), image.size()}, static_cast<int64_t>(offset),
                   static_cast<int64_t>(offset + n - 1));
    return ReadFile(path);
}

// Each chip gets an image at address 0, one that crosses 0x2000, and each hand-written text, all
// behind the chip byte. One text and five chips make 15 seeds.
std::vector<Bytes> ObjectSeeds(ObjectFormat format, const std::vector<std::string>& handWritten) {
    std::vector<Bytes> out;
    for (uint8_t chip : SeedChips()) {
        out.push_back(Prefixed(chip, WrittenImage(format, 600, 0)));
        out.push_back(Prefixed(chip, WrittenImage(format, 300, 0x1F80)));
        for (const std::string& text : handWritten) out.push_back(Prefixed(chip, Text(text)));
    }
    return out;
}

std::vector<Bytes> OpfSeeds() {
    std::vector<Bytes> out;
    // The short size stays plain pattern. The long one, 0x20230 bytes, passes the test below and
    // gets a chip name: its length, 9, at 0x20010 and its characters from 0x20020 to 0x20028. The
    // test also keeps these writes inside the buffer.
    for (size_t size : {size_t{1000}, size_t{0x20010 + 0x220}}) {
        Bytes f = Pattern(size, 11);
        if (size > 0x20200) {
            const std::string name = "SH79F1612";
            f[0x20010] = static_cast<uint8_t>(name.size());
            std::copy(name.begin(), name.end(), f.begin() + 0x20020);
        }
        for (uint8_t chip : SeedChips()) out.push_back(Prefixed(chip, f));
    }
    return out;
}

// The first list comes from the program's own writer. The other two vary what a hand-edited file
// may hold: mixed-case port names with CRLF ends, then bare LF ends, an entry ahead of the
// section, and a DEV10 without any TOTDEV.
std::vector<Bytes> PortListSeeds() {
    return {Text(PortListFileText({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}, ";bench of line 7")),
            Text("[Connection]\r\nTOTDEV=3\r\nDEV1=COM3\r\nDEV2=com12\r\nDEV3=/dev/quilor/unit-01\r\n"),
            Text("; no section\nDEV1=COM1\n[Connection]\nDEV10=COM10\n")};
}

std::vector<Bytes> LogConfigSeeds() {
    std::vector<Bytes> out;
    for (int creat = 0; creat < 2; ++creat)
        for (int mod = 0; mod < 3; ++mod) {
            Harness h;
            Bench& b = *h.bench;
            // The log box is cleared for mod 1 only, so both states of it are among the seeds.
            b.logConfig.CheckBoxLog = mod != 1;
            b.logConfig.RadioGrpCreat = creat;
            b.logConfig.RadioGrpMod = mod;
            b.logConfig.EditLogName = "line7-shift" + std::to_string(mod) + ".log";
            // Closing the form is what writes GenLogX.cfg from the fields set above, so it must
            // come after them and before the read.
            LogCfgFormClose(b);
            out.push_back(ReadFile(b.AppDir + "GenLogX.cfg"));
            // With creat 0 only mod 0 is written; creat 1 goes through all three modes. That makes
            // four seeds.
            if (creat == 0) break;
        }
    return out;
}

// Three files: two records from the program's own line writer, one hand-written record with LF
// ends and wider spacing, and a header with no records at all.
std::vector<Bytes> RecordSeeds() {
    std::string text = std::string(kRecordHeaderLine) + "\r\n";
    text += RecordLine({3, "Line-7", "Gang programmer of line 7"}) + "\r\n";
    text += RecordLine({12, "QA-2", "Quality lab"}) + "\r\n";
    const std::string hand = std::string(kRecordHeaderLine) + "\n\"1\"  \"plain\"  \"hand written\".\n";
    return {Text(text), Text(hand), Text(std::string(kRecordHeaderLine) + "\r\n")};
}

std::vector<Bytes> DriverSeeds() {
    std::vector<Bytes> out;
    std::array<uint8_t, 16> key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0x31 * i + 5);
    for (size_t bodySize : {size_t{512}, size_t{3000}}) {
        // Each pair is an offset and a length, and together they cover the body without a gap. For
        // 512 bytes, section 3 runs from 164 to 476 and section 4 takes the last 36. Section 1
        // stays zeroed, so an unused entry is present too. A new body size must stay above 200, or
        // the length of section 3 would wrap round.
        tools::SectionSpecs sections{};
        sections[0] = {0, 64};
        sections[2] = {64, 100};
        sections[3] = {164, static_cast<uint32_t>(bodySize - 200)};
        sections[4] = {static_cast<uint32_t>(bodySize - 36), 36};
        Bytes file;
        std::string error;
        // A body the builder refuses adds no seed, so the list can be shorter than the number of
        // sizes.
        if (tools::MakeDriverFile(Pattern(bodySize, 5), sections, key, file, error)) out.push_back(file);
    }
    return out;
}

std::vector<Bytes> FirmwareSeeds() {
    std::vector<Bytes> out;
    tools::FirmwareNoise noise;
    noise.key = 0x5AC3;
    // The table is filled by a fixed rule, reduced to a byte, so the noise handed to the builder
    // is the same on each run.
    for (size_t i = 0; i < noise.table.size(); ++i) noise.table[i] = static_cast<uint8_t>(i * 7 + 3);
    for (size_t blocks : {size_t{1}, size_t{3}}) {
        Bytes file;
        std::string error;
        if (tools::MakeFirmwareFile(tools::SimulatedUnitImage("Quilor200SH V2.10, Sim", blocks), "V2.10", noise, file,
                                    error))
            out.push_back(file);
    }
    return out;
}

// Builds a working bench for one chip of each series and saves it through the program's own code,
// as a package or as a project. The steps build on each other: drivers and chip first, then the
// image, then the save that gathers them.
std::vector<Bytes> ContainerSeeds(bool package) {
    std::vector<Bytes> out;
    for (uint8_t series : {uint8_t{1}, uint8_t{5}, uint8_t{8}}) {
        Harness h;
        Bench& b = *h.bench;
        std::string error;
        tools::WriteDemoDrivers(b.AppDir, error);
        const std::string chip = ChipNamesOfSeries(series).front();
        ApplyChip(b, series, chip);
        const Bytes image = Pattern(0x900, series);
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes code.bin before LoadMainObjectFile opens it by path.
        std::ofstream(b.AppDir + "code.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        LoadMainObjectFile(b, b.AppDir + "code.bin");
        const std::string path = b.AppDir + "job";
        if (package) {
            b.jobs.PackageVersion = 4;
            b.jobs.ProgrammerName = "Line-7";
            b.jobs.ProgrammerDescription = "Gang programmer of line 7";
            b.jobs.PackagePassword = "pw";
            CreatePackageFile(b, path);
        } else {
            SaveProjectFile(b, path);
        }
        Bytes file = ReadFile(path);
        if (!file.empty()) out.push_back(file);
    }
    return out;
}

// The entry's arm actions used below (see kArms in entries.cpp).
constexpr int kProgramAction = 7;
// The two reads are named because ReceiveSeeds has to program the unit before arming them. The
// numbers must follow the order of kArms.
constexpr int kReadMainAction = 12;
constexpr int kReadEepAction = 13;

// The receive seeds: for each command the entry can arm, the bytes a simulated unit answers over
// the whole command, after a download gave the unit a job (and, before a read, programmed it).
Bytes Converse(sim::Unit& unit, Harness& h, int ch, sim::SimTime& now, bool keep) {
    Bytes seed;
    // Both limits stop an exchange that would not end by itself. The size is tested before a
    // round, so the last reply may carry the seed past 48 KiB. When keep is false the seed stays
    // empty and only the 400 rounds count.
    for (int round = 0; round < 400 && seed.size() < 48 * 1024; ++round) {
        auto packets = std::move(h.ports.recorded);
        // The recorder must be empty before the bench gets the reply below, since what it sends in
        // response is the next round's input. The explicit clear is needed because a moved-from
        // container has no guaranteed content.
        h.ports.recorded.clear();
        if (packets.empty()) break;
        for (auto& [c, bytes] : packets)
            if (c == ch) unit.Receive(bytes.data(), bytes.size(), now);
        // The clock is the caller's, so it runs on through successive conversations with the same
        // unit instead of jumping back.
        now += 2'000'000;
        Bytes out;
        unit.Poll(now, out);
        if (out.empty()) break;
        if (keep) seed.insert(seed.end(), out.begin(), out.end());
        // Handing the reply to the bench makes it send its next packets, which drives the loop; a
        // round without packets or without an answer ends it.
        OnReceiveData(*h.bench, ch, out.data(), out.size());
    }
    return seed;
}

std::vector<Bytes> ReceiveSeeds() {
    std::vector<Bytes> out;
    const int ch = 2;
    for (uint8_t chip : {FirstChipOf(1), FirstChipOf(8)}) {
        for (int action = 0; action < ArmActionCount(); ++action) {
            // Each action gets a new unit, so its replies depend on its own preparation and not on
            // the actions tried before it.
            sim::Unit unit(sim::UnitConfig{});
            sim::SimTime now = 1000;
            const uint8_t flags = kImageLoaded | kAnswerYes | kWriteEep;
            // Action 0 is the identification itself, so it meets a unit that has not been spoken
            // to.
            if (action != 0) {
                // Identify the unit and give it the job, without keeping the bytes.
                Harness pre;
                // Recording must be on before PrepareReceive, or the first packets would be missed
                // and Converse would end at once.
                pre.ports.record = true;
                PrepareReceive(pre, {0, flags, chip, ch});
                Converse(unit, pre, ch, now, false);
                // Packets left from the identification are dropped, so that the next conversation
                // begins with those of the newly armed action.
                pre.ports.recorded.clear();
                PrepareReceive(pre, {1, flags, chip, ch});
                Converse(unit, pre, ch, now, false);
                if (action == kReadMainAction || action == kReadEepAction) {
                    // A programmed chip, so that what is read back is data, not blank bytes.
                    pre.ports.recorded.clear();
                    PrepareReceive(pre, {kProgramAction, flags, chip, ch});
                    Converse(unit, pre, ch, now, false);
                }
            }
            // The kept conversation runs on a second Harness, while the unit and its clock carry
            // over what the preparation did.
            Harness h;
            h.ports.record = true;
            const ReceiveSetup setup{static_cast<uint8_t>(action), flags, chip, ch};
            PrepareReceive(h, setup);
            const Bytes reply = Converse(unit, h, ch, now, true);
            // Four bytes come before the replies and repeat the setup used here, with the channel
            // in the high half of the last one: channel 2 gives 0x20. They must match that setup,
            // since the replies only make sense to a bench armed the same way.
            Bytes seed = {setup.action, setup.flags, setup.chip, static_cast<uint8_t>(ch << 4)};
            seed.insert(seed.end(), reply.begin(), reply.end());
            out.push_back(seed);
        }
    }
    // Stand-alone reports on an idle connected channel, framed by the entry: a stage report and
    // the two completions, each body's first eight bytes summing to zero.
    Bytes framed = {state::StateIdle, kConnected | kFramed, FirstChipOf(1), static_cast<uint8_t>(ch << 4)};
    for (auto [stage, result] : {std::pair{0x40, 0x00}, std::pair{0xF0, 0x06}, std::pair{0xF0, 0x31}}) {
        Bytes body = {0xFD, static_cast<uint8_t>(stage), static_cast<uint8_t>(result), 0x10, 0x00, 0x40, 0x00, 0};
        uint8_t sum = 0;
        for (int i = 0; i < 7; ++i) sum = static_cast<uint8_t>(sum + body[static_cast<size_t>(i)]);
        // The last byte brings the sum to zero modulo 256. For stage 0x40 and result 0x00 the
        // first seven add up to 0x18D, so the byte is 0x73.
        body[7] = static_cast<uint8_t>(-sum);
        // Each body follows its length as 8, 0, the same prefix form as the 9, 0 in the seed after
        // this one. All three reports share one seed of 34 bytes.
        framed.push_back(static_cast<uint8_t>(body.size()));
        framed.push_back(0);
        framed.insert(framed.end(), body.begin(), body.end());
    }
    out.push_back(framed);
    // A one-byte status reply to a blank check in the automatic sequence, framed by the entry.
    out.push_back({5, kFramed | kAutoRun | kImageLoaded | kAnswerYes, FirstChipOf(1), 0x31, 9, 0, 0x93, 0, 5, 0, 0,
                   0, 1, 0, 0});
    return out;
}

}  // namespace

// A name without a branch here gives an empty list, not an error, so a new target needs its own
// branch to get any seeds.
std::vector<std::vector<uint8_t>> Seeds(const std::string& target) {
    if (target == "receive") return ReceiveSeeds();
    // The adjacent literals join into one text. It uses both kinds of extended address: type 04
    // puts the first data at 0x10010, type 02 the second at 0x10000. Start records 03 and 05
    // follow, then the end record.
    if (target == "intel_hex")
        return ObjectSeeds(ObjectFormat::IntelHex,
                           {":020000040001F9\r\n:0400100001020304E2\r\n:020000021000EC\r\n:02000000AABB99\r\n"
                            ":0400000300001000E9\r\n:0400000500000000F7\r\n:00000001FF\r\n"});
    // Again one joined text, mixing address widths: S2 places data at 0x10000 with three address
    // bytes, S3 at 0x2000 with four.
    if (target == "srecord")
        return ObjectSeeds(ObjectFormat::SRecord,
                           {"S00600004844521B\r\nS2080100000102030AE6\r\nS30900002000A1B2C3D4EC\r\n"
                            "S5030001FB\r\nS804000000FB\r\n"});
    if (target == "binary") {
        std::vector<Bytes> out;
        for (uint8_t chip : SeedChips()) {
            out.push_back(Prefixed(chip, Pattern(700, chip)));
            // A wholly 0xFF image stands beside the patterned one, to cover a file that holds
            // nothing but blank bytes.
            out.push_back(Prefixed(chip, Bytes(64, 0xFF)));
        }
        return out;
    }
    if (target == "opf") return OpfSeeds();
    if (target == "port_list") return PortListSeeds();
    if (target == "log_config") return LogConfigSeeds();
    if (target == "flash_driver") return DriverSeeds();
    if (target == "project") return ContainerSeeds(false);
    if (target == "package") return ContainerSeeds(true);
    if (target == "records") return RecordSeeds();
    if (target == "firmware") return FirmwareSeeds();
    return {};
}

}  // namespace quilor::fuzz
