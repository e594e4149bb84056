// The fuzz entries: a Bench wired to quiet stand-ins, a scratch folder for the file readers, and
// one function per way outside bytes enter the program. Nothing here is lenient: every entry goes
// through the same functions the window and the console use.
#include "fuzz/entries.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/errors.h"
#include "core/app/log_config.h"
#include "core/app/sequencing.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/images/object_files.h"
#include "core/jobs/container.h"
#include "core/jobs/encrypted_download.h"
#include "core/jobs/projects.h"
#include "core/jobs/programmers.h"
#include "core/jobs/records.h"
#include "core/wire/checksums.h"
#include "core/link/commands.h"
#include "core/wire/frame_codec.h"
#include "core/link/identify.h"
#include "core/link/port_list.h"
#include "core/app/receive.h"
#include "core/maint/firmware.h"
#include "core/maint/flash_driver.h"
#include "driver_file.h"
#include "firmware_file.h"
#include "fuzz/harness.h"

namespace quilor::fuzz {

// ---------------------------------------------------------------------------------------------
// Harness

bool QuietPorts::send(int ch, const uint8_t* data, size_t n) {
    if (ch < 0 || ch >= kChannels || !openFlags[ch] || n == 0) return false;
    ++sendCount;
    if (record) recorded.emplace_back(ch, std::vector<uint8_t>(data, data + n));
    return true;
}

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "quilor-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    /// Empties the folder, so that no file of one input is seen by the next.
    void clear() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(e.path(), ec);
    }
    std::string path() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

struct ChipRef {
    uint8_t series;
    std::string name;
};

const std::vector<ChipRef>& Chips() {
    static const std::vector<ChipRef> chips = [] {
        std::vector<ChipRef> out;
        for (uint8_t s = 0; s < kSeriesCount; ++s)
            for (const std::string& n : ChipNamesOfSeries(s)) out.push_back({s, n});
        return out;
    }();
    return chips;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A firmware file the units of the receive entry can be upgraded with.
const std::vector<uint8_t>& DemoFirmwareFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> f;
        std::string error;
        tools::FirmwareNoise noise;
        for (size_t i = 0; i < noise.table.size(); ++i) noise.table[i] = static_cast<uint8_t>(i * 7 + 3);
        tools::MakeFirmwareFile(tools::SimulatedUnitImage("Quilor200SH V9.99, Fuzz", 2), "V9.99", noise, f, error);
        return f;
    }();
    return file;
}

// A small main image the receive entry can load before arming a command.
std::vector<uint8_t> DemoImage() {
    std::vector<uint8_t> image(4096 + 300);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    return image;
}

}  // namespace

std::string ScratchDir() {
    static ScratchFolder folder;
    folder.clear();
    return folder.path();
}

namespace {

// Storage for the Bench of the harnesses; two may live at once (the seed maker's).
struct BenchStorage {
    alignas(Bench) unsigned char bytes[sizeof(Bench)];
    bool used = false;
};
std::array<BenchStorage, 2>& Storage() {
    static auto* storage = new std::array<BenchStorage, 2>();
    return *storage;
}

}  // namespace

Harness::Harness() {
    for (BenchStorage& s : Storage()) {
        if (s.used) continue;
        s.used = true;
        bench = new (s.bytes) Bench(ports, op, clock, random);
        break;
    }
    if (bench == nullptr) throw std::logic_error("more than two fuzz harnesses at once");
    bench->AppDir = ScratchDir();
}

Harness::~Harness() {
    for (BenchStorage& s : Storage())
        if (reinterpret_cast<Bench*>(s.bytes) == bench) {
            bench->~Bench();
            s.used = false;
        }
}

void Harness::selectChip(uint8_t index) {
    const auto& chips = Chips();
    const ChipRef& c = chips[index % chips.size()];
    ApplyChip(*bench, c.series, c.name);
}

int ChipCount() { return static_cast<int>(Chips().size()); }

int ChipIndex(const std::string& name) {
    const auto& chips = Chips();
    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Receive path

namespace {

using Arm = void (*)(Bench&, int ch);

void ArmIdentify(Bench& b, int ch) {
    b.ct.Connected[ch] = 0;
    SendIdentifyProbe(b, ch);
}
void ArmReadAddressRange(Bench& b, int ch) {
    b.ReadAddress = 0x100;
    b.ReadLength = 256;
    b.ct.ChannelState[ch] = state::ReadAddressRange;
    StartChannelOperation(b, b.chip.RomSizeKiB, false, ch);
    SendReadAddressRange(b, ch);
}
void ArmNameQuery(Bench& b, int ch) {
    b.ct.ChannelState[ch] = state::ReadProgrammerInfo;
    StartChannelOperation(b, 500, true, ch);
    SendNameQuery(b, 0x1234, ch);
}
void ArmNameWrite(Bench& b, int ch) {
    b.ct.ChannelState[ch] = state::WriteProgrammerInfo;
    StartChannelOperation(b, 500, true, ch);
    SendNameWrite(b, "Line-7", "Fuzz bench", ch);
}
void ArmFirmware(Bench& b, int ch) {
    const auto& file = DemoFirmwareFile();
    const std::string path = b.AppDir + kFirmwareFileName;
    WriteFile(path, file.data(), file.size());
    LoadFirmwareFile(b, path);
    StartFirmwareUpgrade(b, ch);
}
void ArmEncrypted(Bench& b, int ch) {
    b.jobs.EncryptedJob = true;
    b.jobs.ProgrammerName = "Line-7";
    b.jobs.ProgrammerDescription = "Fuzz bench";
    StartEncryptedDownload(b, ch);
}

constexpr std::array<Arm, 23> kArms = {
    ArmIdentify,    StartDownload,       StartDownloadMain,     StartDownloadEep,   StartFlashDriver,
    StartBlankCheck, StartErase,         StartProgram,          StartWriteEep,      StartWriteUserBlock,
    StartVerify,    StartVerifyEep,      StartReadMain,         StartReadEep,       StartReadCustomer,
    StartReadProduct, StartReadOption,   StartReadPasswordRows, ArmReadAddressRange, ArmEncrypted,
    ArmNameQuery,   ArmNameWrite,        ArmFirmware,
};

constexpr std::array<size_t, 16> kChunkSizes = {0, 1, 2, 3, 4, 5, 7, 8, 11, 16, 31, 64, 127, 256, 1000, 4096};

}  // namespace

int ArmActionCount() { return static_cast<int>(kArms.size()); }

void PrepareReceive(Harness& h, const ReceiveSetup& s) {
    Bench& b = *h.bench;
    h.op.answer = (s.flags & kAnswerYes) != 0;
    std::string error;
    tools::WriteDemoDrivers(b.AppDir, error);  // the ARM-class chips find their flash drivers
    h.selectChip(s.chip);
    b.PortList.clear();
    for (int i = 0; i < kChannels; ++i) b.PortList.push_back("/dev/fuzz" + std::to_string(i));
    b.ChannelCount = kChannels;
    for (int i = 0; i < kChannels; ++i) h.ports.openFlags[static_cast<size_t>(i)] = true;
    if (s.flags & kImageLoaded) {
        const std::vector<uint8_t> image = DemoImage();
        const std::string path = b.AppDir + "image.bin";
        WriteFile(path, image.data(), image.size());
        LoadMainObjectFile(b, path);
    }
    b.WriteEep = (s.flags & kWriteEep) != 0;
    const int ch = s.channel;
    b.ct.Connected[ch] = 1;
    if (s.action < kArms.size()) {
        kArms[s.action](b, ch);
    } else {
        b.ct.ChannelState[ch] = s.action;
        b.ct.Connected[ch] = (s.flags & kConnected) ? 1 : 0;
        b.ct.Busy[ch] = (s.flags & kBusy) ? 1 : 0;
    }
    if (s.flags & kAutoRun) b.ct.AutoRun[ch] = 1;
}

std::vector<uint8_t> FrameBodies(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> body;
    size_t at = 0;
    while (at + 2 <= size) {
        size_t n = data[at] | (size_t{data[at + 1]} << 8);
        at += 2;
        n = std::min({n, size - at, kPacketBufferSize - 2});
        body.assign(data + at, data + at + n);
        at += n;
        const uint16_t crc = n == 0 ? 0 : Crc16(body.data(), 0, static_cast<uint32_t>(n - 1));
        body.push_back(static_cast<uint8_t>(crc & 0xFF));
        body.push_back(static_cast<uint8_t>(crc >> 8));
        const size_t start = out.size();
        out.resize(start + MaxFramedSize(body.size()));
        out.resize(start + EncodeFrame(body.data(), body.size(), out.data() + start));
    }
    return out;
}

bool ReceiveEntry(const uint8_t* data, size_t size) {
    if (size < 4) return false;
    ReceiveSetup s;
    s.action = data[0];
    s.flags = data[1];
    s.chip = data[2];
    s.channel = (data[3] >> 4) % kChannels;
    const size_t chunk = kChunkSizes[data[3] & 15];
    data += 4;
    size -= 4;

    Harness h;
    PrepareReceive(h, s);
    std::vector<uint8_t> framed;
    if (s.flags & kFramed) {
        framed = FrameBodies(data, size);
        data = framed.data();
        size = framed.size();
    }
    Bench& b = *h.bench;
    const size_t memoBefore = b.InfoMemo.size();
    const size_t sentBefore = h.ports.sendCount;
    while (size > 0) {
        const size_t n = chunk == 0 ? size : std::min(chunk, size);
        OnReceiveData(b, s.channel, data, n);
        data += n;
        size -= n;
    }
    const bool reacted = b.InfoMemo.size() != memoBefore || h.ports.sendCount != sentBefore;
    if (s.flags & kHangup) OnHangup(b, s.channel);
    return reacted;
}

// ---------------------------------------------------------------------------------------------
// Object files

namespace {

// Loads the file as the main image and, where the format also serves EEP data, as EEP data.
bool LoadObject(const uint8_t* data, size_t size, const char* extension, bool alsoEep, bool alsoCustomer) {
    if (size < 1) return false;
    Harness h;
    h.selectChip(data[0]);
    Bench& b = *h.bench;
    const std::string path = b.AppDir + "input." + extension;
    WriteFile(path, data + 1, size - 1);
    bool clean = true;
    try {
        const ReadOutcome r = LoadMainObjectFile(b, path);
        clean = r.errorLines == 0;
        if (alsoEep) clean = LoadEepFile(b, path).errorLines == 0 && clean;
        if (alsoCustomer) LoadDataFromFile1Click(b, ViewPage::CustomerBlock, path);
    } catch (const CoreError&) {
        return false;
    }
    return clean;
}

}  // namespace

bool IntelHexEntry(const uint8_t* data, size_t size) { return LoadObject(data, size, "hex", true, false); }
bool SRecordEntry(const uint8_t* data, size_t size) { return LoadObject(data, size, "s19", true, false); }
bool BinaryEntry(const uint8_t* data, size_t size) { return LoadObject(data, size, "bin", true, true); }
bool OpfEntry(const uint8_t* data, size_t size) { return LoadObject(data, size, "opf", false, false); }

// ---------------------------------------------------------------------------------------------
// Files of the program folder

bool PortListEntry(const uint8_t* data, size_t size) {
    Harness h;
    Bench& b = *h.bench;
    WriteFile(b.AppDir + "ConfigQlg.ini", data, size);
    FillPortList(b);
    const bool listed = !b.PortList.empty();
    SearchDevices(b);
    for (int i = 0; i < 20; ++i) RunProbeSchedule(b);
    return listed;
}

bool LogConfigEntry(const uint8_t* data, size_t size) {
    Harness h;
    Bench& b = *h.bench;
    WriteFile(b.AppDir + "GenLogX.cfg", data, size);
    const size_t viewsBefore = h.op.viewChanges;
    ReadLogConfig(b);
    const bool taken = h.op.viewChanges != viewsBefore;
    // What was read is written back and read again, as the dialog's OK and the next start do.
    if (LogCfgOKClick(b)) LogCfgFormClose(b);
    ReadLogConfig(b);
    return taken;
}

bool RecordsEntry(const uint8_t* data, size_t size) {
    Harness h;
    Bench& b = *h.bench;
    WriteFile(b.AppDir + kRecordFileName, data, size);
    std::vector<ProgrammerRecord> records;
    if (!LoadProgrammerRecords(b, records)) return false;
    try {
        SaveProgrammerRecords(b, records);
    } catch (const CoreError&) {
        return false;
    }
    std::vector<ProgrammerRecord> again;
    LoadProgrammerRecords(b, again);
    return true;
}

bool FlashDriverEntry(const uint8_t* data, size_t size) {
    Harness h;
    Bench& b = *h.bench;
    static const int armChip = [] {
        const auto& chips = Chips();
        for (size_t i = 0; i < chips.size(); ++i)
            if (!DriverFileBaseName(chips[i].name).empty()) return static_cast<int>(i);
        return 0;
    }();
    const ChipRef& c = Chips()[static_cast<size_t>(armChip)];
    WriteFile(b.AppDir + DriverFileBaseName(c.name), data, size);
    ApplyChip(b, c.series, c.name);  // loads the driver of the chosen chip
    if (!b.driver.DriverLoaded) return false;
    std::vector<uint8_t> section(kMaxDriverSection);
    for (uint8_t st : {state::BlankCheck, state::Erase, state::Program, state::WriteEep, state::WriteUserBlock})
        DriverSection(b, st, section.data(), section.size());
    h.ports.openFlags[0] = true;
    b.ct.Connected[0] = 1;
    StartFlashDriver(b, 0);
    return true;
}

bool FirmwareEntry(const uint8_t* data, size_t size) {
    Harness h;
    Bench& b = *h.bench;
    const std::string path = b.AppDir + kFirmwareFileName;
    WriteFile(path, data, size);
    LoadFirmwareFile(b, path);
    if (!b.FirmwareValid) return false;
    h.ports.openFlags[0] = true;
    b.ct.Connected[0] = 1;
    const int blocks = FirmwareBlockCount(b.firmware.ImageEnd);
    for (int block = 0; block < blocks; ++block) SendFirmwareBlock(b, block, 0);
    SendFirmwareEnd(b, 0);
    return true;
}

namespace {

[[noreturn]] void InvariantBroken(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// Loads a project or package as the load commands do; true when the job was taken.
bool LoadJob(Harness& h, const uint8_t* data, size_t size, bool encrypted) {
    Bench& b = *h.bench;
    b.AutoJob = true;  // no message box
    const std::string path = b.AppDir + (encrypted ? "input.ecf" : "input.ptv");
    WriteFile(path, data, size);
    try {
        return LoadJobFile(b, path, encrypted);
    } catch (const CoreError&) {
        return false;
    }
}

// Saves the loaded job again as its own kind, the random source started afresh, and returns the
// file's bytes; empty when the save failed.
std::vector<uint8_t> SaveJob(Harness& h, bool encrypted) {
    Bench& b = *h.bench;
    const std::string path = b.AppDir + (encrypted ? "again.ecf" : "again.ptv");
    h.random.next = 1;
    try {
        if (encrypted)
            CreatePackageFile(b, path);
        else
            SaveProjectFile(b, path);
    } catch (const CoreError&) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whatever the reader takes, its writer writes back into a file the reader takes with the same
// state: read, write, read, write, and the two written files are equal byte for byte.
bool LoadAndSaveTwice(const uint8_t* data, size_t size, bool encrypted) {
    std::vector<uint8_t> first;
    {
        Harness h;
        if (!LoadJob(h, data, size, encrypted)) return false;
        first = SaveJob(h, encrypted);
    }
    if (first.empty()) InvariantBroken("a loaded job cannot be saved");
    Harness h;
    if (!LoadJob(h, first.data(), first.size(), encrypted)) InvariantBroken("the saved copy of a job is refused");
    if (SaveJob(h, encrypted) != first) InvariantBroken("the saved copy of a job loads into another state");
    return true;
}

// The file as it is, and, when it is refused, once more with its running sum made right where a
// file of its length keeps it (before the 256 trailing bytes): most mutations break the sum, and
// values with a valid sum are what the checks of the reader and the invariant are about.
bool LoadContainer(const uint8_t* data, size_t size, bool encrypted) {
    if (LoadAndSaveTwice(data, size, encrypted)) return true;
    constexpr size_t kSumAndTrailer = 4 + containerformat::kTrailerSize;
    if (size < kSumAndTrailer) return false;
    std::vector<uint8_t> fixed(data, data + size);
    const size_t at = size - kSumAndTrailer;
    uint32_t sum = 0;
    for (size_t i = 0; i < at; ++i) sum += fixed[i];
    for (size_t i = 0; i < 4; ++i) fixed[at + i] = static_cast<uint8_t>(sum >> (8 * i));
    if (std::equal(fixed.begin(), fixed.end(), data)) return false;
    LoadAndSaveTwice(fixed.data(), fixed.size(), encrypted);
    return false;
}

}  // namespace

bool ProjectEntry(const uint8_t* data, size_t size) { return LoadContainer(data, size, false); }
bool PackageEntry(const uint8_t* data, size_t size) { return LoadContainer(data, size, true); }

// ---------------------------------------------------------------------------------------------

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"receive", ReceiveEntry},         {"intel_hex", IntelHexEntry},   {"srecord", SRecordEntry},
        {"binary", BinaryEntry},           {"opf", OpfEntry},              {"port_list", PortListEntry},
        {"log_config", LogConfigEntry},    {"flash_driver", FlashDriverEntry}, {"project", ProjectEntry},
        {"package", PackageEntry},         {"records", RecordsEntry},      {"firmware", FirmwareEntry},
    };
    return targets;
}

const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace quilor::fuzz
