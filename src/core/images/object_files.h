// Object files: the binary, Intel HEX and Motorola S-record readers and writers, the choice of
// reader or writer, and the main-window commands that move the images to and from files.
//
// Every reader stores only inside its target image: data addressed outside it, bytes a line does
// not hold and file bytes beyond the image are dropped (and not added to the checksum). The
// writers clip the requested range to the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quilor {

struct Bench;
class Operator;

/// A byte image that a reader stores into or a writer reads from.
struct ImageRef {
    uint8_t* data = nullptr;
    size_t size = 0;
};

/// Line result codes of the text readers, shown in "Line %d Data Error : %d.".
namespace linecode {
inline constexpr int kAccepted = 0;
inline constexpr int kNoStartMark = 1;         // no ":" / "S" at the start
inline constexpr int kBadRecordType = 2;       // S-record type character
inline constexpr int kBadExtendedAddress = 3;  // Intel HEX type 02/04 with an address other than 0000
inline constexpr int kChecksum = 4;            // checksum mismatch, or a line shorter than its record
inline constexpr int kUnknownRecordType = 5;   // Intel HEX type above 05
}  // namespace linecode

/// What a text reader carries from line to line: the Intel HEX address bases and the lowest and
/// highest address of the data records met so far.
struct TextReadState {
    uint32_t segmentBase = 0;
    uint32_t linearBase = 0;
    uint32_t lowest = 0xFFFFFFFF;
    uint32_t highest = 0;
};

/// What a text read met: the lines reported with an error (each answered OK, or the last one
/// answered Abort), and whether the operator stopped the read with Abort and at which line.
struct ReadOutcome {
    int errorLines = 0;
    bool aborted = false;
    int abortLine = 0;
};

/// Parses one Intel HEX line, storing its data into `image` and adding each stored byte to
/// `checksum`; returns the line result code.
int ParseIntelHexLine(std::string_view line, TextReadState& state, ImageRef image, uint32_t& checksum);
/// Parses one S-record line, likewise.
int ParseSRecordLine(std::string_view line, TextReadState& state, ImageRef image, uint32_t& checksum);

/// Reads min(file length, 0x100000, image size) bytes into the image from offset 0, adding each
/// to `checksum`; lastOffset := bytes read - 1 (0xFFFFFFFF when nothing was read). A file that
/// cannot be opened stores nothing and raises no error.
void ReadBinaryFile(const std::string& name, ImageRef image, uint32_t& lastOffset, uint32_t& checksum);
/// As ReadBinaryFile without a checksum, reading at most `limit` bytes (0 means 0x100000);
/// on return limit := bytes read - 1.
void ReadBinaryFileLimited(const std::string& name, ImageRef image, uint32_t& limit);
/// Reads an Intel HEX file line by line; a bad line asks "Line %d Data Error : %d." with OK
/// (go on) and Abort (stop). Throws CoreError when the file cannot be opened.
ReadOutcome ReadIntelHexFile(Operator& op, const std::string& name, ImageRef image, uint32_t& checksum,
                             uint32_t& highest, uint32_t& lowest);
/// Reads an S-record file as ReadIntelHexFile does.
ReadOutcome ReadSRecordFile(Operator& op, const std::string& name, ImageRef image, uint32_t& checksum,
                            uint32_t& highest, uint32_t& lowest);

/// Writers of image bytes first..last (clipped to the image; an empty range gives an empty file,
/// or only the end record). Throw CoreError when the file cannot be created or written.
void WriteBinaryFile(const std::string& name, ImageRef image, int64_t first, int64_t last);
void WriteIntelHexFile(const std::string& name, ImageRef image, int64_t first, int64_t last);
void WriteSRecordFile(const std::string& name, ImageRef image, int64_t first, int64_t last);

enum class ObjectFormat : uint8_t { Binary, IntelHex, SRecord, Opf, Invalid };

/// Reader of a main object file by its extension, upper-cased: "HEX", "BIN", "OPF" (first three
/// characters after the dot); S-records for "S1" + digit (first three characters) and for the
/// extensions "S28", "S37", "SREC" and "MOT"; anything else (and no extension) binary.
ObjectFormat MainReaderForPath(const std::string& path);
/// Reader of an EEP data file: as above without OPF; no extension binary; any other Invalid.
ObjectFormat EepReaderForPath(const std::string& path);
/// Writer chosen by the save dialog's filter position: 1 binary, 2 Intel HEX, 3 S-record, other binary.
ObjectFormat WriterForFilter(int filterIndex);
/// Writer chosen by a file name's extension (command line): ".hex" Intel HEX; ".s19", ".s28",
/// ".s37", ".srec", ".mot" S-records; anything else binary (either case).
ObjectFormat WriterForExtension(const std::string& path);
/// Writes first..last of an image with the given writer (Opf and Invalid write binary).
void WriteImageFile(ObjectFormat format, const std::string& name, ImageRef image, int64_t first, int64_t last);

/// File dialogs of the main window. The S-record filters also list the other S-record extensions
/// the readers take (their texts stay as they are).
inline constexpr const char* kOpenDialogFilter =
    "All Files (*.*)|*.*|All Binary Files (*.Bin,*.opf)|*.Bin;*.opf|All Intel Hex Files (*.Hex)|*.Hex|"
    "All Motorola Hex Files(*.S19,*.Sxx)|*.S19;*.Sx;*.S28;*.S37;*.srec;*.mot|"
    "All Hex/Binary Files (*.Hex,*.S1*,*.Bin,*.opf)|*.Hex;*.S1*;*.S28;*.S37;*.srec;*.mot;*.Bin;*.opf";
/// The save dialog offers the S-record writer as its third type (filter position 3).
inline constexpr const char* kSaveDialogFilter =
    "All Binary Files(*.BIN)|*.BIN|All Hexdecial Files(*.HEX)|*.HEX|"
    "All Motorola Hex Files(*.S19,*.S28,*.S37)|*.S19;*.S28;*.S37";

/// Pages of ViewPageCtrl, in tab order.
enum class ViewPage : int { ChipSetting = 0, MainFlash = 1, EepData = 2, CustomerBlock = 3, ReadData = 4 };

/// Toolbar "&加载" / File "&Load Mian Data Form File", before the open dialog: false after the
/// refusal "请选择并确认芯片型号！" when no chip is chosen.
bool SpdBtnOpenCheck(Bench& bench);
/// The open dialog's filter position for a main load: 2 for chips with password rows, else 5.
int OpenDialogFilterIndex(const Bench& bench);
/// Throws CoreError ("Cannot open file ...") when `path` is no file that can be opened for reading.
void CheckFileReadable(const std::string& path);

/// The main load routine: blank images, read the file by its extension, extract the customer
/// block or the EEP data where the chip keeps them in the main flash, size, checksums and views.
/// Throws CoreError, before anything changes, when the file cannot be opened. Returns what the
/// text readers met (line errors, Abort); the window keeps the image read up to an Abort.
ReadOutcome LoadMainObjectFile(Bench& bench, const std::string& path);

/// File menu "Load EEP Data From File" / "Save EEP Data to File" and "&Save Main Flash to File"
/// act only when an image is loaded; the GUI asks before showing its dialog.
bool ImageLoadedCheck(const Bench& bench);
/// Loads an EEP data file over EepBuffer (not cleared first) and refreshes the EEP view. Throws
/// CoreError, before anything changes, when a file of a known format cannot be opened.
ReadOutcome LoadEepFile(Bench& bench, const std::string& path);

/// Save commands: memo line first, then the file with the writer of the filter position.
void SaveMainImage(Bench& bench, const std::string& path, int filterIndex);
void SaveEepImage(Bench& bench, const std::string& path, int filterIndex);
void SaveReadImage(Bench& bench, const std::string& path, int filterIndex);

/// Bytes of the customer block that the grid pop-up loads and saves: 1024 for ARM-class chips,
/// else 512.
size_t CustomerFileBytes(const Bench& bench);
/// Grid pop-up "Load Data From File" on the active page (after its open dialog).
void LoadDataFromFile1Click(Bench& bench, ViewPage activePage, const std::string& path);
/// Grid pop-up "Save Data To File" on the active page (after its save dialog); the customer block
/// is written whole with the writer of the chosen filter.
void SaveDataToFile1Click(Bench& bench, ViewPage activePage, const std::string& path, int filterIndex);

}  // namespace quilor
