// The fuzz entries: a Bench wired to quiet stand-ins, a scratch folder for the file readers, and
// one function per way outside bytes enter the program. Nothing here is lenient: every entry goes
// through the same functions the window and the console use.
#include "fuzz/entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/app/log_config.h"
#include "core/app/receive.h"
#include "core/app/sequencing.h"
#include "core/bench/bench.h"
#include "core/bench/channels.h"
#include "core/bench/errors.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_select_model.h"
#include "core/chips/chip_selection.h"
#include "core/images/views.h"
#include "core/images/object_files.h"
#include "core/jobs/container.h"
#include "core/jobs/encrypted_download.h"
#include "core/jobs/programmers.h"
#include "core/jobs/projects.h"
#include "core/jobs/records.h"
#include "core/link/commands.h"
#include "core/link/identify.h"
#include "core/link/port_list.h"
#include "core/maint/firmware.h"
#include "core/maint/flash_driver.h"
#include "core/wire/checksums.h"
#include "core/wire/frame_codec.h"
#include "driver_file.h"
#include "firmware_file.h"
#include "fuzz/harness.h"
#include "sim/firmware.h"

namespace quilor::fuzz {

// ---------------------------------------------------------------------------------------------
// Harness

bool QuietPorts::open(int ch, const std::string& name, std::string&) {
    if (transcript != nullptr) {
        transcript->add(20);
        transcript->add(static_cast<uint64_t>(ch));
        transcript->text(name);
    }
    if (ch < 0 || ch >= kChannels) return false;
    openFlags[static_cast<size_t>(ch)] = true;
    return true;
}

void QuietPorts::close(int ch) {
    if (transcript != nullptr) {
        transcript->add(21);
        transcript->add(static_cast<uint64_t>(ch));
    }
    if (ch >= 0 && ch < kChannels) openFlags[static_cast<size_t>(ch)] = false;
}

bool QuietPorts::send(int ch, const uint8_t* data, size_t n) {
    if (ch < 0 || ch >= kChannels || !openFlags[ch] || n == 0) return false;
    ++sendCount;
    if (transcript != nullptr) {
        transcript->add(22);
        transcript->add(static_cast<uint64_t>(ch));
        transcript->add(n);
        transcript->bytes(data, n);
    }
    if (record) recorded.emplace_back(ch, std::vector<uint8_t>(data, data + n));
    return true;
}

void Digest::bytes(const void* data, size_t n) {
    // FNV-1a over 8-byte words (then the tail byte by byte): fast enough for megabyte images.
    constexpr uint64_t kPrime = 0x100000001b3ull;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h_ = (h_ ^ w) * kPrime;
    }
    for (; i < n; ++i) h_ = (h_ ^ p[i]) * kPrime;
}

void Digest::add(uint64_t v) { bytes(&v, sizeof v); }

uint64_t Digest::value() const {
    uint64_t x = h_;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

namespace {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* stem) {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    /// Empties the folder, so that no file of one input is seen by the next. The folder is read
    /// with getdents64 into a buffer on the stack: a directory stream allocates 32 KiB on every
    /// call, which under AddressSanitizer costs more than all the rest of this.
    void clear() {
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        bool removed = true;
        for (int pass = 0; removed && pass < 4; ++pass) {  // again until a pass finds nothing
            removed = false;
            lseek(fd, 0, SEEK_SET);
            alignas(8) char buffer[4096];
            for (ssize_t n; (n = getdents64(fd, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
                    uint16_t length = 0;
                    std::memcpy(&length, buffer + at + 16, sizeof length);
                    if (length == 0) break;
                    const auto type = static_cast<unsigned char>(buffer[at + 18]);
                    const char* name = buffer + at + 19;
                    at += length;
                    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                    if (type == DT_DIR || unlinkat(fd, name, 0) != 0) {
                        std::error_code ec;
                        std::filesystem::remove_all(path_ / name, ec);
                    }
                    removed = true;
                }
            }
        }
        close(fd);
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

// Plain system calls: a file stream allocates an 8 KiB buffer, which under AddressSanitizer costs
// more than writing the input.
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
}

// The bytes of a file (empty when it cannot be read), by plain system calls as above.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fd);
    return bytes;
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

constexpr const char* kDemoImageName = "image.bin";

}  // namespace

std::string ScratchDir() {
    static ScratchFolder folder("quilor-fuzz");
    folder.clear();
    return folder.path();
}

std::string FixtureDir() {
    static const std::string path = [] {
        static const ScratchFolder folder("quilor-fuzz-data");
        std::string error;
        tools::WriteDemoDrivers(folder.path(), error);  // the ARM-class chips find their flash drivers
        const std::vector<uint8_t> image = DemoImage();
        WriteFile(folder.path() + kDemoImageName, image.data(), image.size());
        return folder.path();
    }();
    return path;
}

Harness::Harness() : owned_(std::make_unique<Bench>(ports, op, clock, random)), used_(false) {
    bench = owned_.get();
    bench->AppDir = ScratchDir();
}

Harness::~Harness() = default;

void Harness::reset() {
    ResetBench(*bench);
    ports = QuietPorts();
    op = QuietOperator();
    random = CountingRandom();
    used_ = false;
}

void Harness::begin() {
    if (used_) reset();
    used_ = true;
    ports.transcript = transcript;
    op.transcript = transcript;
    bench->AppDir = ScratchDir();
}

Harness& SharedHarness() {
    static Harness* shared = new Harness();  // never destroyed: the fuzzer ends with exit()
    return *shared;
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
// The search of a program that found its firmware file at start-up: the units' versions are
// checked against the file's, and a unit with older firmware is upgraded there and then.
void ArmIdentifyWithFirmware(Bench& b, int ch) {
    const auto& file = DemoFirmwareFile();
    const std::string path = b.AppDir + kFirmwareFileName;
    WriteFile(path, file.data(), file.size());
    LoadFirmwareFile(b, path);
    ArmIdentify(b, ch);
}
void ArmEncrypted(Bench& b, int ch) {
    b.jobs.EncryptedJob = true;
    b.jobs.ProgrammerName = "Line-7";
    b.jobs.ProgrammerDescription = "Fuzz bench";
    StartEncryptedDownload(b, ch);
}

constexpr std::array<Arm, 24> kArms = {
    ArmIdentify,    StartDownload,       StartDownloadMain,     StartDownloadEep,   StartFlashDriver,
    StartBlankCheck, StartErase,         StartProgram,          StartWriteEep,      StartWriteUserBlock,
    StartVerify,    StartVerifyEep,      StartReadMain,         StartReadEep,       StartReadCustomer,
    StartReadProduct, StartReadOption,   StartReadPasswordRows, ArmReadAddressRange, ArmEncrypted,
    ArmNameQuery,   ArmNameWrite,        ArmFirmware,           ArmIdentifyWithFirmware,
};

constexpr std::array<size_t, 16> kChunkSizes = {0, 1, 2, 3, 4, 5, 7, 8, 11, 16, 31, 64, 127, 256, 1000, 4096};
// The bytes arrive in at most this many calls: a smaller chunk size is raised to size / calls.
// Every call scans the frame begun so far again, so a 20 KB input fed a byte at a time would
// cost seconds where the same input in 256 pieces costs milliseconds; inputs up to 256 bytes
// keep their chunk size, so frames cut at every byte are still met.
constexpr size_t kMaxReceiveCalls = 256;

}  // namespace

int ArmActionCount() { return static_cast<int>(kArms.size()); }

void PrepareReceive(Harness& h, const ReceiveSetup& s) {
    Bench& b = *h.bench;
    h.op.answer = (s.flags & kAnswerYes) != 0;
    b.DataDir = FixtureDir();  // the ARM-class chips find their flash drivers there
    h.selectChip(s.chip);
    b.PortList.clear();
    for (int i = 0; i < kChannels; ++i) b.PortList.push_back("/dev/fuzz" + std::to_string(i));
    b.ChannelCount = kChannels;
    for (int i = 0; i < kChannels; ++i) h.ports.openFlags[static_cast<size_t>(i)] = true;
    if (s.flags & kImageLoaded) LoadMainObjectFile(b, FixtureDir() + kDemoImageName);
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

namespace {

bool Receive(Harness& h, const uint8_t* data, size_t size) {
    h.begin();
    if (size < 4) return false;
    ReceiveSetup s;
    s.action = data[0];
    s.flags = data[1];
    s.chip = data[2];
    s.channel = (data[3] >> 4) % kChannels;
    size_t chunk = kChunkSizes[data[3] & 15];
    data += 4;
    size -= 4;

    PrepareReceive(h, s);
    std::vector<uint8_t> framed;
    if (s.flags & kFramed) {
        framed = FrameBodies(data, size);
        data = framed.data();
        size = framed.size();
    }
    if (chunk != 0) chunk = std::max(chunk, (size + kMaxReceiveCalls - 1) / kMaxReceiveCalls);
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

// Loads the file as the main image and, where the format also serves EEP data, as EEP data.
bool LoadObject(Harness& h, const uint8_t* data, size_t size, const char* extension, bool alsoEep,
                bool alsoCustomer) {
    h.begin();
    if (size < 1) return false;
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

bool IntelHex(Harness& h, const uint8_t* data, size_t size) { return LoadObject(h, data, size, "hex", true, false); }
bool SRecord(Harness& h, const uint8_t* data, size_t size) { return LoadObject(h, data, size, "s19", true, false); }
bool Binary(Harness& h, const uint8_t* data, size_t size) { return LoadObject(h, data, size, "bin", true, true); }
bool Opf(Harness& h, const uint8_t* data, size_t size) { return LoadObject(h, data, size, "opf", false, false); }

// ---------------------------------------------------------------------------------------------
// Files of the program folder: an empty input stands for no file at all (the first start), which
// the program meets as often as a damaged one; an empty file reads as any file without content.

bool PortList(Harness& h, const uint8_t* data, size_t size) {
    h.begin();
    Bench& b = *h.bench;
    if (size > 0) WriteFile(b.AppDir + "ConfigQlg.ini", data, size);
    FillPortList(b);
    const bool listed = !b.PortList.empty();
    SearchDevices(b);
    for (int i = 0; i < 20; ++i) RunProbeSchedule(b);
    return listed;
}

bool LogConfig(Harness& h, const uint8_t* data, size_t size) {
    h.begin();
    Bench& b = *h.bench;
    if (size > 0) WriteFile(b.AppDir + "GenLogX.cfg", data, size);
    const size_t viewsBefore = h.op.viewChanges;
    ReadLogConfig(b);
    const bool taken = h.op.viewChanges != viewsBefore;
    // What was read is written back and read again, as the dialog's OK and the next start do.
    if (LogCfgOKClick(b)) LogCfgFormClose(b);
    ReadLogConfig(b);
    return taken;
}

bool Records(Harness& h, const uint8_t* data, size_t size) {
    h.begin();
    Bench& b = *h.bench;
    if (size > 0) WriteFile(b.AppDir + kRecordFileName, data, size);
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

bool FlashDriver(Harness& h, const uint8_t* data, size_t size) {
    h.begin();
    Bench& b = *h.bench;
    static const int armChip = [] {
        const auto& chips = Chips();
        for (size_t i = 0; i < chips.size(); ++i)
            if (!LookupChip(chips[i].series, chips[i].name).flashDriver.empty()) return static_cast<int>(i);
        return 0;
    }();
    const ChipRef& c = Chips()[static_cast<size_t>(armChip)];
    if (size > 0) WriteFile(b.AppDir + LookupChip(c.series, c.name).flashDriver, data, size);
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

[[noreturn]] void InvariantBroken(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// An accepted file's image reaches a unit exactly as the firmware tool allows: a simulated unit's
// loader takes every block the program sent and compares what it received with the image the tool
// reads back from the same file (no data in a fourth byte, 0xFF past the payload, no header byte).
bool Firmware(Harness& h, const uint8_t* data, size_t size) {
    h.begin();
    Bench& b = *h.bench;
    const std::string path = b.AppDir + kFirmwareFileName;
    if (size > 0) WriteFile(path, data, size);
    LoadFirmwareFile(b, path);
    if (!b.FirmwareValid) return false;
    h.ports.openFlags[0] = true;
    h.ports.record = true;
    b.ct.Connected[0] = 1;
    const int blocks = FirmwareBlockCount(b.firmware.ImageEnd);
    for (int block = 0; block < blocks; ++block) SendFirmwareBlock(b, block, 0);
    SendFirmwareEnd(b, 0);

    const std::optional<std::vector<uint8_t>> made = tools::ReadFirmwareImage(std::vector<uint8_t>(data, data + size));
    if (!made) InvariantBroken("an accepted firmware file is one the firmware tool cannot read back");
    sim::FirmwareLoader unit;
    std::vector<uint8_t> body(MaxFramedSize(kFirmwareBlockLength + 10));
    bool ended = false;
    for (const auto& [ch, frame] : h.ports.recorded) {
        size_t n = 0;
        if (DecodeFrame(frame.data(), frame.size() - kFrameTrailer, body.data(), body.size(), n) != kDecodeOk)
            InvariantBroken("the program sent a frame it cannot decode");
        if (body[0] == kCmdFirmwareBlock && unit.TakeBlock(body.data(), body.data() + 8) != 0)
            InvariantBroken("a simulated unit refused a firmware block the program sent");
        if (body[0] == kCmdFirmwareEnd) {
            unit.Finish(&*made);
            ended = true;
        }
    }
    h.ports.recorded.clear();
    if (!ended || unit.image().size() != size_t(blocks) * kFirmwareBlockBytes)
        InvariantBroken("a simulated unit did not receive the whole firmware");
    if (const std::vector<std::string> findings = unit.TakeFindings(); !findings.empty()) {
        std::fprintf(stderr, "%s\n", findings.front().c_str());
        InvariantBroken("a firmware image reached a unit other than the firmware tool writes it");
    }
    return true;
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
    return ReadFile(path);
}

// The catalogue's description of the chip a loaded job names, found afresh: the listed name's row,
// or the typed name's in the series of the job's family when the selection dialog takes it there.
std::optional<ChipDescriptor> CatalogueChip(const std::string& name, uint8_t family) {
    if (const auto series = FindSeriesOfChip(name)) return LookupChip(*series, name);
    for (uint8_t s = 0; s + 1 < kSeriesCount; ++s) {
        const ChipDescriptor d = LookupChip(s, name);
        if (d.familyCode == family && !CheckChipName(s, name)) return d;
    }
    return std::nullopt;
}

// A job the load takes is a job of its chip: every value the catalogue fixes is the catalogue's.
void CheckJobChip(const Bench& b) {
    const ChipDescriptor& d = b.chip.d;
    const std::optional<ChipDescriptor> c = CatalogueChip(b.ChipName, d.familyCode);
    if (!c) InvariantBroken("a job of a chip the catalogue does not have was taken");
    const bool same = d.familyCode == c->familyCode && d.subFamilyCode == c->subFamilyCode &&
                      d.eepSize == c->eepSize && d.customerBlockSize == c->customerBlockSize &&
                      d.customerTransferSize == c->customerTransferSize && d.sectorCount == c->sectorCount &&
                      d.optionByteCount == c->optionByteCount && d.serialNumberOffset == c->serialNumberOffset &&
                      d.customerIdOffset == c->customerIdOffset && d.eepStartAddress == c->eepStartAddress &&
                      d.protectionOffset == c->protectionOffset && d.optionOffset == c->optionOffset &&
                      d.customerBlockAddress == c->customerBlockAddress &&
                      d.productBlockAddress == c->productBlockAddress &&
                      d.optionBlockAddress == c->optionBlockAddress && d.fourthBlockAddress == c->fourthBlockAddress &&
                      d.secureCodeOffset == c->secureCodeOffset && d.constantWordA == c->constantWordA &&
                      d.constantWordB == c->constantWordB && d.isArm == c->isArm && d.isOtp == c->isOtp &&
                      d.hasPasswordRows == c->hasPasswordRows && b.cb.ChipClassCode == ControlBlockFields{}.ChipClassCode;
    if (!same) InvariantBroken("a job whose chip values are not its chip's was taken");
    const FixedFlagBits f = FixedFlags(*c);
    if ((d.modeFlags & f.modeMask) != f.mode || (d.operationFlags & f.operationMask) != f.operation ||
        (d.layoutFlags & f.layoutMask) != f.layout)
        InvariantBroken("a job whose chip flag bits are not its chip's was taken");
    const bool layoutRom = c->familyCode == 0xE0 && (d.romSize == 8192 || d.romSize == 4096);
    if (d.romSize != c->romSize && !layoutRom) InvariantBroken("a job whose ROM is not its chip's was taken");
}

// What a load shows (the sums it prints, the customer block, the secure-code flag).
struct ShownJob {
    uint16_t chipCrc = 0, allCrc = 0;
    uint32_t allAcc = 0;
    std::array<uint8_t, 1024> customer{};
    uint8_t secureCodeFlag = 0;
    explicit ShownJob(const Bench& b)
        : chipCrc(b.img.ChipCrc16), allCrc(b.img.AllDataCrc16), allAcc(b.img.AllDataAcc32),
          secureCodeFlag(b.chip.d.operationFlags & 0x01) {
        std::copy_n(b.img.CustomerBuffer.begin(), customer.size(), customer.begin());
    }
    bool operator==(const ShownJob& o) const {
        return chipCrc == o.chipCrc && allCrc == o.allCrc && allAcc == o.allAcc && customer == o.customer &&
               secureCodeFlag == o.secureCodeFlag;
    }
};

// Whatever the reader takes, its writer writes back into a file the reader takes with the same
// state: read, write, read, write, and the two written files are equal byte for byte. The second
// load runs on the harness put back (begin()), so that it starts from the state the first did.
// What the load shows is what the save (which gathers the settings, as a download does) writes.
bool LoadAndSaveTwice(Harness& h, const uint8_t* data, size_t size, bool encrypted) {
    h.begin();
    if (!LoadJob(h, data, size, encrypted)) return false;
    CheckJobChip(*h.bench);
    const ShownJob shown(*h.bench);
    const std::vector<uint8_t> first = SaveJob(h, encrypted);
    if (first.empty()) InvariantBroken("a loaded job cannot be saved");
    ComputeAllDataChecksums(*h.bench);
    if (!(ShownJob(*h.bench) == shown)) InvariantBroken("the job saved and sent is not the job the load showed");
    h.begin();
    if (!LoadJob(h, first.data(), first.size(), encrypted)) InvariantBroken("the saved copy of a job is refused");
    if (SaveJob(h, encrypted) != first) InvariantBroken("the saved copy of a job loads into another state");
    return true;
}

// The file as it is, and, when it is refused, once more with its running sum made right where a
// file of its length keeps it (before the 256 trailing bytes): most mutations break the sum, and
// values with a valid sum are what the checks of the reader and the invariant are about.
bool LoadContainer(Harness& h, const uint8_t* data, size_t size, bool encrypted) {
    if (LoadAndSaveTwice(h, data, size, encrypted)) return true;
    constexpr size_t kSumAndTrailer = 4 + containerformat::kTrailerSize;
    if (size < kSumAndTrailer) return false;
    std::vector<uint8_t> fixed(data, data + size);
    const size_t at = size - kSumAndTrailer;
    const uint32_t sum = SumBytes(fixed.data(), at);
    for (size_t i = 0; i < 4; ++i) fixed[at + i] = static_cast<uint8_t>(sum >> (8 * i));
    if (std::equal(fixed.begin(), fixed.end(), data)) return false;
    LoadAndSaveTwice(h, fixed.data(), fixed.size(), encrypted);
    return false;
}

bool Project(Harness& h, const uint8_t* data, size_t size) { return LoadContainer(h, data, size, false); }
bool Package(Harness& h, const uint8_t* data, size_t size) { return LoadContainer(h, data, size, true); }

}  // namespace

namespace {

// An entry on the shared harness, which is put back at once: what the input allocated is freed
// before it ends, as libFuzzer expects (an input that ends with more allocations than it freed
// is run again and checked for leaks).
bool OnSharedHarness(HarnessEntry run, const uint8_t* data, size_t size) {
    Harness& h = SharedHarness();
    const bool taken = run(h, data, size);
    h.reset();
    return taken;
}

}  // namespace

bool ReceiveEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Receive, data, size); }
bool IntelHexEntry(const uint8_t* data, size_t size) { return OnSharedHarness(IntelHex, data, size); }
bool SRecordEntry(const uint8_t* data, size_t size) { return OnSharedHarness(SRecord, data, size); }
bool BinaryEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Binary, data, size); }
bool OpfEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Opf, data, size); }
bool PortListEntry(const uint8_t* data, size_t size) { return OnSharedHarness(PortList, data, size); }
bool LogConfigEntry(const uint8_t* data, size_t size) { return OnSharedHarness(LogConfig, data, size); }
bool FlashDriverEntry(const uint8_t* data, size_t size) { return OnSharedHarness(FlashDriver, data, size); }
bool ProjectEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Project, data, size); }
bool PackageEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Package, data, size); }
bool RecordsEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Records, data, size); }
bool FirmwareEntry(const uint8_t* data, size_t size) { return OnSharedHarness(Firmware, data, size); }

// ---------------------------------------------------------------------------------------------

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"receive", ReceiveEntry, Receive},
        {"intel_hex", IntelHexEntry, IntelHex},
        {"srecord", SRecordEntry, SRecord},
        {"binary", BinaryEntry, Binary},
        {"opf", OpfEntry, Opf},
        {"port_list", PortListEntry, PortList},
        {"log_config", LogConfigEntry, LogConfig},
        {"flash_driver", FlashDriverEntry, FlashDriver},
        {"project", ProjectEntry, Project},
        {"package", PackageEntry, Package},
        {"records", RecordsEntry, Records},
        {"firmware", FirmwareEntry, Firmware},
    };
    return targets;
}

const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

uint64_t ResultDigest(const Target& target, Harness& h, const uint8_t* data, size_t size) {
    Digest d;
    h.transcript = &d;
    bool answer = false;
    bool threw = false;
    try {
        answer = target.run(h, data, size);
    } catch (...) {
        threw = true;
    }
    h.transcript = nullptr;
    h.ports.transcript = nullptr;
    h.op.transcript = nullptr;
    d.add(answer);
    d.add(threw);
    const Bench& b = *h.bench;
    d.add(&b.ports == &h.ports && &b.op == &h.op && &b.clock == &h.clock && &b.random == &h.random);
    AddBenchState(d, b);
    AddFolder(d, h.bench->AppDir);
    return d.value();
}

}  // namespace quilor::fuzz
