// The Bench: the one state object of the program. Channel table, global flags, settings and
// control block, current chip, images, flash driver, status memo and gauges. Exactly one exists
// in the program; tests make as many as they like. Modules are free functions taking Bench&.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/chip_descriptor.h"
#include "core/bench/chip_view.h"
#include "core/bench/firmware_state.h"
#include "core/bench/flash_driver_state.h"
#include "core/bench/images.h"
#include "core/bench/interfaces.h"
#include "core/bench/job_state.h"
#include "core/bench/session_log.h"
#include "core/bench/settings.h"
#include "core/bench/texts.h"

namespace quilor {

inline constexpr int kChannels = 10;
// Buffer sizes: a packet body is at most 8192 bytes; its frame may need twice that plus seven
// bytes when every byte is escaped, so the frame and transmit buffers hold that worst case and
// the receive buffer holds more than one such frame.
inline constexpr size_t kPacketBufferSize = 8192;
inline constexpr size_t kFrameBufferSize = 2 * kPacketBufferSize + 16;
inline constexpr size_t kTxBufferSize = kFrameBufferSize;
inline constexpr size_t kRxBufferSize = 20480;

/// ChannelState values: a command number while a command runs, or one of the states.
namespace state {
inline constexpr uint8_t StateNone = 255;
inline constexpr uint8_t StateIdle = 80;
inline constexpr uint8_t StateFinished = 240;
inline constexpr uint8_t StateFirmware = 160;
inline constexpr uint8_t DownloadStart = 3;
inline constexpr uint8_t RecordDownloadStart = 4;
inline constexpr uint8_t DownloadMain = 5;
inline constexpr uint8_t DownloadEep = 6;
inline constexpr uint8_t RecordDownloadMain = 8;
inline constexpr uint8_t RecordDownloadEep = 10;
inline constexpr uint8_t FlashDriver = 15;
inline constexpr uint8_t BlankCheck = 16;
inline constexpr uint8_t Erase = 21;
inline constexpr uint8_t Program = 25;
inline constexpr uint8_t WriteEep = 26;
inline constexpr uint8_t WriteUserBlock = 31;
inline constexpr uint8_t Verify = 32;
inline constexpr uint8_t VerifyEep = 35;
inline constexpr uint8_t ReadMain = 37;
inline constexpr uint8_t ReadEep = 38;
inline constexpr uint8_t ReadCustomer = 41;
inline constexpr uint8_t ReadOption = 44;
inline constexpr uint8_t ReadProduct = 53;
inline constexpr uint8_t ReadPasswordRows = 57;
inline constexpr uint8_t WriteProgrammerInfo = 85;
inline constexpr uint8_t ReadProgrammerInfo = 89;
inline constexpr uint8_t ReadAddressRange = 90;
}  // namespace state

/// A progress bar: position clamped to 0..maximum, as the window's gauge behaves.
struct Gauge {
    int position = 0;
    int maximum = 100;
    GaugeColour colour = GaugeColour::Blue;
};

/// Per-channel arrays, indexed by channel 0..9.
struct ChannelTable {
    std::array<uint16_t, kChannels> RxCount{};  // bytes waiting in RxBuffer
    std::array<int16_t, kChannels> Watchdog{};
    std::array<uint8_t, kChannels> ChannelState{};
    std::array<uint16_t, kChannels> BlockTotal{};
    std::array<uint16_t, kChannels> BlockDone{};
    std::array<uint8_t, kChannels> FirmwareBusy{};
    std::array<uint8_t, kChannels> Connected{};
    std::array<uint8_t, kChannels> AutoRun{};
    std::array<uint8_t, kChannels> Busy{};
    std::array<uint8_t, kChannels> TimedGauge{};
    std::array<uint8_t, kChannels> RetryUsed{};
    std::array<int32_t, kChannels> NgCount{};
    std::array<int32_t, kChannels> OkCount{};

    std::array<std::array<uint8_t, kRxBufferSize>, kChannels> RxBuffer{};
    std::array<std::array<uint8_t, kFrameBufferSize>, kChannels> FrameBuffer{};
    std::array<std::array<uint8_t, kPacketBufferSize>, kChannels> PacketBuffer{};
    std::array<std::array<uint8_t, kTxBufferSize>, kChannels> TxBuffer{};
    /// Decoded length of the last frame in PacketBuffer.
    std::array<uint16_t, kChannels> PacketLength{};
    /// Receive-path bookkeeping: a frame is being handled on the channel; its buffer was cleared
    /// meanwhile.
    std::array<uint8_t, kChannels> InFrameLoop{};
    std::array<uint8_t, kChannels> RxReset{};
    /// The receive buffer filled up inside one frame: the bytes up to that frame's closing
    /// delimiter are dropped as they arrive.
    std::array<uint8_t, kChannels> RxDiscarding{};
};

/// The current chip: the descriptor in force (its flag bytes rewritten by GatherSettings), the
/// catalogue's own copy of it, and the values chip selection derives.
struct CurrentChip {
    ChipDescriptor d;
    ChipDescriptor catalogue;
    uint16_t RomSizeKiB = 8;
    bool OptionEdited = false;
    std::array<uint8_t, 8> referenceOptionBytes{};
};

/// The log configuration dialog's controls and the enabled states its handlers set.
struct LogConfig {
    bool CheckBoxLog = true;
    int RadioGrpCreat = 0;  // 0 system-generated name, 1 operator-given file
    int RadioGrpMod = 0;    // 0 new file, 1 replace, 2 append
    std::string EditLogName = "ZavEVi2021.log";
    bool RadioGrpCreatEnabled = true;
    bool RadioGrpModEnabled = false;
    bool SpeedButtonOPEnabled = false;
    bool EditLogNameEnabled = false;
};

/// The result of the last command started on a channel, as its record gave it. Front ends decide
/// a command's outcome by it, never by the colour of a bar.
enum class ChannelOutcome : uint8_t { None, Running, Ok, Failed };

/// What the result records follow on one channel: the command running, when it started and the
/// serial number its chip was given; the unit's name; the job a download left on the unit.
struct ChannelRecordState {
    bool active = false;       // a command runs whose result is not recorded yet
    ChannelOutcome outcome = ChannelOutcome::None;  // of the last command started
    std::string operation;
    int64_t startMs = 0;
    bool hasSerial = false;
    uint32_t serial = 0;
    uint8_t lastStatus = 0;    // status byte of the last reply
    std::string unitName;
    int64_t standAloneStartMs = -1;  // first stage report of the unit's own run; -1 none
    bool hasDownloadedJob = false;   // the job a download of this program left on the unit
    std::string jobChip, jobName;
    uint16_t jobCrc16 = 0, jobAcc16 = 0;
    uint32_t jobChecksum32 = 0;
};

class FilePlacer;

struct Bench {
    Bench(SerialPorts& ports, Operator& op, Clock& clock, Random& random);
    /// As above, taking over the storage of `mainImage` and `readImage` as the main and read
    /// images (sized and zeroed): a Bench made again in place allocates no megabytes (ResetBench).
    Bench(SerialPorts& ports, Operator& op, Clock& clock, Random& random, std::vector<uint8_t>&& mainImage,
          std::vector<uint8_t>&& readImage);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    SerialPorts& ports;
    Operator& op;
    Clock& clock;
    Random& random;
    PortScanner* portScanner = nullptr;  // no scanner: no ports without a port list file
    Recorder* recorder = nullptr;        // no recorder: results are shown, not recorded
    FilePlacer* filePlacer = nullptr;    // no placer: logs are put in place at once
    const TextCatalogue* texts = nullptr;  // no catalogue: the design's texts
    NotedTexts* notedTexts = nullptr;      // while set, every text Tr looks up is noted in it

    /// The text a person reads for `source` (a text of `context`, see texts.h) in the chosen
    /// language; the source itself without a catalogue or a translation. A format keeps its
    /// conversions, so the compiler checks the arguments against the source.
    const char* Tr(const char* context, const char* source) const __attribute__((format_arg(3)));
    std::string Tr(const char* context, const std::string& source) const;

    // Channel table and the channels' progress bars.
    ChannelTable ct;
    std::array<Gauge, kChannels> gauges{};

    // Global state.
    uint8_t ChannelCount = 10;
    uint8_t FoundCount = 0;
    uint8_t DownloadDoneCount = 0;
    int32_t TotalOk = 0;
    int32_t TotalNg = 0;
    uint32_t ResultsSinceSave = 0;
    std::string AppDir;      // ends with a path separator
    std::string AppDirNote;  // why AppDir is not the program's own folder (empty when it is)
    std::string DataDir;     // installed data folder (drivers, firmware not in AppDir); empty or ends with a separator
    bool AutoJob = false;
    std::string AutoJobPath;
    bool AutoClose = false;
    bool SearchPending = false;
    bool ResearchPending = false;
    bool FirmwareValid = false;
    bool ChipSelected = false;
    bool ImageLoaded = false;
    std::string ChipName;
    std::string ObjectFileName;
    std::string ObjectFilePath;  // EditFile and status panel 2
    bool Timer2Enabled = false;
    bool Closed = false;  // the closing log has been written

    // Port list (ComboBoxCOM): items kept sorted as text; channel i uses item i.
    std::vector<std::string> PortList;
    // What DEV lines of the port list file gave where they name no port (a relative path, no
    // COMn): the search names them when no unit answers.
    std::vector<std::string> PortListNotTaken;
    std::string PortListText = TrNoop("core/bench", "请选择通讯口......");
    std::string InfoPanelCaption = TrNoop("core/bench", "Device = ??????");
    std::array<std::string, 3> StatusPanels{TrNoop("core/bench", "文件校验和："), TrNoop("core/bench", "芯片校验和："), ""};

    // Identification.
    std::string MinimumFirmwareVersion;  // empty without a valid firmware file

    // Settings and control block.
    OperatorSettings settings;
    SettingsLimits limits;
    ControlBlockFields cb;
    bool WriteEep = false;

    // Current chip and what chip selection shows.
    CurrentChip chip;
    ChipViewState chipView;

    // Memory images, flash driver.
    Images img;
    FlashDriverState driver;

    // Projects, packages, programmer records.
    JobState jobs;
    // Firmware file and the upgrades of the channels.
    FirmwareFile firmware;
    std::array<FirmwareChannel, kChannels> upgrade{};

    // Address-range read.
    uint32_t ReadAddress = 0;
    uint16_t ReadLength = 0;

    // Result records.
    std::string StationName;
    std::array<ChannelRecordState, kChannels> records{};
    uint32_t SerialBase = 0;        // the start value the serial numbers below count from
    uint16_t SerialStep = 0;
    uint32_t SerialsIssued = 0;     // chips given a serial number since the start value was set

    // Status memo (its latest kMemoKeptLines lines) and logs.
    std::deque<std::string> InfoMemo;
    SessionLogState sessionLog;
    LogConfig logConfig;

    // Work the 10 ms tick does later where the program waits (no core function sleeps).
    struct ProbeSchedule {
        int delayTicks = -1;  // ticks until the next probe; -1 when none is pending
        int nextChannel = 0;
    } probeSchedule;
    /// Channels on which something decodable came back since the search probed them (a unit of
    /// any name): a channel without it heard nothing at all.
    std::array<uint8_t, kChannels> IdentifyAnswered{};
    int researchDelayTicks = -1;  // ticks until the re-search after firmware upgrades
    /// Ticks a device search waits for the units before it gives up on the channels still without
    /// one (red bar, "No unit answered on port PORT!"); -1: never (a front end that gives up at a
    /// moment of its own).
    int SearchGiveUpTicks = 500;
    int searchGiveUpLeft = -1;  // ticks left of the current search's wait; -1 when none runs
    bool silentChannelsMarked = false;  // the channels without a unit are marked for this search
    /// Modal boxes open that hold every channel (verification mismatches): the timers change
    /// nothing meanwhile, so no time-out runs behind the box.
    int ChannelsHeld = 0;
    /// The channels (bit ch) a command started by the operator's buttons may start on: all of
    /// them, but while a caller that chose some channels (the service) starts a command.
    uint16_t OfferedChannels = 0x3FF;
};

/// Puts the Bench back exactly as its constructor leaves it (same stand-ins; no port scanner or
/// recorder), keeping the storage of its two 1 MiB images, so that a harness can run many inputs
/// on one Bench without allocating and faulting in the images for each.
void ResetBench(Bench& bench) noexcept;

}  // namespace quilor
