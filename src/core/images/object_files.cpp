// Choice of reader and writer, and the main-window commands that load and save the images.
#include "core/images/object_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/images/opf.h"
#include "core/images/views.h"

namespace quilor {

namespace {

constexpr size_t kArmCustomerFileBytes = 1024;
constexpr size_t kCustomerFileBytes = 512;

// A view that owns nothing: it is valid only while the vector lives and is not resized, so it is
// built afresh for each call.
ImageRef Ref(std::vector<uint8_t>& v) { return {v.data(), v.size()}; }
template <size_t N>
ImageRef Ref(std::array<uint8_t, N>& a) {
    return {a.data(), N};
}

// Accepts both separators whatever the platform; "C:\a\b.hex" gives 5, and a path without a
// separator gives 0.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The extension without its dot (empty when there is none), as the file-name functions of the
// design's platform see it: the text after the last dot of the file name.
std::string Extension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A dot in a directory name does not count: "dir.v1/image" has no extension.
    if (dot == std::string::npos || dot < NameStart(path)) return {};
    return path.substr(dot + 1);
}

// The first three characters of the extension, upper-cased.
std::string ExtensionKey(const std::string& path) { return UpperAscii(Extension(path).substr(0, 3)); }

// S-records: "S1" + digit in the first three characters of the extension (".S19", ".s1x"...),
// and the usual names of the 24- and 32-bit forms and of the generic S-record file.
bool IsSRecordPath(const std::string& path) {
    // The S1x test looks at three characters, so "s19x" passes while "s1" is too short. The other
    // names must match the whole extension.
    const std::string key = ExtensionKey(path);
    if (key.size() >= 3 && key[0] == 'S' && key[1] == '1' && key[2] >= '0' && key[2] <= '9') return true;
    const std::string ext = UpperAscii(Extension(path));
    return ext == "S28" || ext == "S37" || ext == "SREC" || ext == "MOT";
}

// Keeps the stored panel text and the displayed one in step, so panel changes should go through
// here.
void SetPanel(Bench& bench, int panel, const std::string& text) {
    bench.StatusPanels[static_cast<size_t>(panel)] = text;
    bench.op.statusPanel(panel, text);
}

// The writers take an inclusive last offset, hence the - 1: the range is 0..511, or 0..1023 for
// ARM chips. Unlike the other save helpers it adds no line to the log.
void SaveCustomerBlock(Bench& bench, const std::string& path, int filterIndex) {
    WriteImageFile(WriterForFilter(filterIndex), path, Ref(bench.img.CustomerBuffer), 0,
                   static_cast<int64_t>(CustomerFileBytes(bench)) - 1);
}

}  // namespace

// Compares the three-character key, so ".hexa" is read as Intel HEX. Unknown extensions fall
// through to binary and never give Invalid.
ObjectFormat MainReaderForPath(const std::string& path) {
    const std::string key = ExtensionKey(path);
    if (key == "HEX") return ObjectFormat::IntelHex;
    if (key == "OPF") return ObjectFormat::Opf;
    if (IsSRecordPath(path)) return ObjectFormat::SRecord;
    return ObjectFormat::Binary;
}

// Stricter than the main reader's choice: an unknown extension, and "OPF" as well, gives Invalid,
// which LoadEepFile turns into a message instead of a read.
ObjectFormat EepReaderForPath(const std::string& path) {
    const std::string key = ExtensionKey(path);
    if (key.empty() || key == "BIN") return ObjectFormat::Binary;
    if (key == "HEX") return ObjectFormat::IntelHex;
    if (IsSRecordPath(path)) return ObjectFormat::SRecord;
    return ObjectFormat::Invalid;
}

ObjectFormat WriterForFilter(int filterIndex) {
    switch (filterIndex) {
        case 2: return ObjectFormat::IntelHex;
        case 3: return ObjectFormat::SRecord;
        default: return ObjectFormat::Binary;
    }
}

// Compares the whole extension, not the three-character key of the readers: ".hexa" and ".s1x" are
// written as binary.
ObjectFormat WriterForExtension(const std::string& path) {
    const std::string ext = UpperAscii(Extension(path));
    if (ext == "HEX") return ObjectFormat::IntelHex;
    if (ext == "S19" || ext == "S28" || ext == "S37" || ext == "SREC" || ext == "MOT")
        return ObjectFormat::SRecord;
    return ObjectFormat::Binary;
}

void WriteImageFile(ObjectFormat format, const std::string& name, ImageRef image, int64_t first, int64_t last) {
    switch (format) {
        case ObjectFormat::IntelHex: WriteIntelHexFile(name, image, first, last); return;
        case ObjectFormat::SRecord: WriteSRecordFile(name, image, first, last); return;
        default: WriteBinaryFile(name, image, first, last); return;
    }
}

bool SpdBtnOpenCheck(Bench& bench) {
    if (bench.ChipSelected) return true;
    bench.op.infoBox(bench.Tr("core/images", "请选择并确认芯片型号！"));
    return false;
}

// Filter positions count from 1 in kOpenDialogFilter: 2 is the binary and OPF entry, 5 the
// combined list.
int OpenDialogFilterIndex(const Bench& bench) { return bench.chip.d.hasPasswordRows ? 2 : 5; }

void CheckFileReadable(const std::string& path) {
    std::error_code ec;
    std::ifstream probe;
    probe.rdbuf()->pubsetbuf(nullptr, 0);  // only opened: no read buffer is allocated
    // Opening a directory for reading can succeed on some platforms, so it is ruled out first; the
    // probe then stays closed and the throw below covers both cases. The error_code overload keeps
    // is_directory itself from throwing on a missing path.
    if (!std::filesystem::is_directory(path, ec)) probe.open(path, std::ios::binary);
    if (!probe.is_open()) throw CoreError("Cannot open file \"" + path + "\".");
}

ReadOutcome LoadMainObjectFile(Bench& bench, const std::string& path) {
    Images& img = bench.img;
    const ChipDescriptor& d = bench.chip.d;
    // A file that cannot be read leaves the images, ImageLoaded and the file name as they were.
    CheckFileReadable(path);

    // The readers add to the checksum they are given, so it has to start from zero for each load.
    img.FileChecksum = 0;
    img.ChipChecksum32 = 0;
    img.EepFileChecksum = 0;
    const uint8_t blank = d.blankIsZero ? 0x00 : 0xFF;
    // Bytes the file does not supply must read as erased flash, not as leftovers of the previous
    // file. The EEP image is blanked too, so EEP data loaded separately has to be loaded again
    // after a main load.
    std::fill(img.MainBuffer.begin(), img.MainBuffer.end(), blank);
    img.EepBuffer.fill(blank);
    AddInfoLine(bench, Format(bench.Tr("core/images", "Object File of %s is loaded."), path.c_str()));

    // Binary and OPF reads do not set a start address, so this zero is what they report; the text
    // readers get the field by reference.
    img.FileStartAddress = 0;
    bench.ImageLoaded = true;
    bench.ObjectFilePath = path;
    bench.op.viewChanged(View::EditFile);
    SetPanel(bench, 2, path);
    bench.ObjectFileName = path.substr(NameStart(path));

    // Stays at its defaults for binary and OPF files, which have no lines to report.
    ReadOutcome outcome;
    switch (MainReaderForPath(path)) {
        case ObjectFormat::IntelHex:
            outcome = ReadIntelHexFile(bench.op, path, Ref(img.MainBuffer), img.FileChecksum,
                                       img.FileEndAddress, img.FileStartAddress);
            break;
        case ObjectFormat::SRecord:
            outcome = ReadSRecordFile(bench.op, path, Ref(img.MainBuffer), img.FileChecksum,
                                      img.FileEndAddress, img.FileStartAddress);
            break;
        case ObjectFormat::Opf:
            // Sets FileChecksum and FileEndAddress itself, and can fill EepBuffer and
            // CustomerBuffer as well as the main image.
            ReadOpfFile(bench, path);
            break;
        default:
            ReadBinaryFile(path, Ref(img.MainBuffer), img.FileEndAddress, img.FileChecksum);
            break;
    }

    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/images", "目标文件首地址 = 0x%.4x."), img.FileStartAddress));
    AddInfoLine(bench, Format(bench.Tr("core/images", "目标文件尾地址 = 0x%.4x."), img.FileEndAddress));

    // This and the EEP copy below take their data from MainBuffer, so they must come after the
    // read and before the views are refreshed.
    if (d.customerInMainFlash()) ExtractCustomerFromMain(bench);
    if (d.eepAfterRom()) {
        // The EEP data follows the ROM data in the object file, whatever the last load's size was.
        const size_t from = d.romSize;
        // The copy is bounded by the chip's EEP size, by EepBuffer and by what MainBuffer holds
        // behind the ROM. The comparison prevents an unsigned underflow: with romSize 0x10000 and
        // a buffer of 0x10200 bytes at most 0x200 are copied, and with a buffer no larger than the
        // ROM none.
        const size_t n = std::min<size_t>({d.eepSize, img.EepBuffer.size(),
                                           from < img.MainBuffer.size() ? img.MainBuffer.size() - from : 0});
        std::copy_n(img.MainBuffer.begin() + static_cast<std::ptrdiff_t>(from), n, img.EepBuffer.begin());
    }

    ComputeActualDataSize(bench);
    // Needs the size computed just above. The range end is inclusive: size 0x200 gives 0..0x1FF,
    // while size 0 has no last byte and is passed as the reversed range 1..0.
    if (img.ActualDataSize > 0)
        ComputeMainChecksums(bench, 0, img.ActualDataSize - 1);
    else
        ComputeMainChecksums(bench, 1, 0);  // empty range: zero sums
    ShowCustomerView(bench);
    ShowMainView(bench, img.TargetStartAddress, img.TargetEndAddress);
    if (d.eepSize != 0) ShowEepView(bench);
    ComputeAllDataChecksums(bench);
    return outcome;
}

bool ImageLoadedCheck(const Bench& bench) { return bench.ImageLoaded; }

ReadOutcome LoadEepFile(Bench& bench, const std::string& path) {
    Images& img = bench.img;
    const ObjectFormat format = EepReaderForPath(path);
    // An Invalid format skips the check, so the operator sees the format message below even if the
    // file could not be opened.
    if (format != ObjectFormat::Invalid) CheckFileReadable(path);
    if (!bench.chip.d.isArm) bench.chip.d.eepStartAddress = 0;
    // Set before the read and for every format, so it stays on even when the format turns out to
    // be Invalid.
    bench.settings.CheckBoxEep = true;
    bench.op.viewChanged(View::Settings);

    // Local on purpose of the call: the address bounds of an EEP file are dropped, and
    // FileStartAddress and FileEndAddress keep describing the main file. Record addresses are
    // offsets into EepBuffer, so address 0 is its first byte.
    uint32_t highest = 0, lowest = 0;
    ReadOutcome outcome;
    switch (format) {
        case ObjectFormat::IntelHex:
            outcome =
                ReadIntelHexFile(bench.op, path, Ref(img.EepBuffer), img.EepFileChecksum, highest, lowest);
            break;
        case ObjectFormat::SRecord:
            outcome =
                ReadSRecordFile(bench.op, path, Ref(img.EepBuffer), img.EepFileChecksum, highest, lowest);
            break;
        case ObjectFormat::Binary:
            ReadBinaryFile(path, Ref(img.EepBuffer), highest, img.EepFileChecksum);
            break;
        // Nothing is read here: EepBuffer keeps its contents and the returned outcome shows no
        // errors.
        default:
            AddPlainLine(bench, bench.Tr("core/images", "无效的文件格式!"));
            break;
    }
    ShowEepView(bench);
    return outcome;
}

void SaveMainImage(Bench& bench, const std::string& path, int filterIndex) {
    AddInfoLine(bench, Format(bench.Tr("core/images", "Main Buffer has save to File of %s."), path.c_str()));
    WriteImageFile(WriterForFilter(filterIndex), path, Ref(bench.img.MainBuffer), bench.img.TargetStartAddress,
                   bench.img.TargetEndAddress);
}

void SaveEepImage(Bench& bench, const std::string& path, int filterIndex) {
    AddInfoLine(bench, Format(bench.Tr("core/images", "EEP Buffer has save to File of %s."), path.c_str()));
    // The subtraction is done in 64 bits, so a chip with eepSize 0 gives last = -1, an empty
    // range, and not a huge unsigned number.
    WriteImageFile(WriterForFilter(filterIndex), path, Ref(bench.img.EepBuffer), 0,
                   int64_t{bench.chip.d.eepSize} - 1);
}

void SaveReadImage(Bench& bench, const std::string& path, int filterIndex) {
    AddInfoLine(bench, Format(bench.Tr("core/images", "Read Buffer has save to File of %s."), path.c_str()));
    // Uses the same target range as SaveMainImage, so files saved from the two buffers cover the
    // same addresses and can be compared.
    WriteImageFile(WriterForFilter(filterIndex), path, Ref(bench.img.ReadBuffer), bench.img.TargetStartAddress,
                   bench.img.TargetEndAddress);
}

// Loading and saving the customer block both take their size from here, which keeps the two in
// agreement.
size_t CustomerFileBytes(const Bench& bench) {
    return bench.chip.d.isArm ? kArmCustomerFileBytes : kCustomerFileBytes;
}

// The main and EEP pages run the full load routines, but their ReadOutcome is not passed on. Every
// other page, not just CustomerBlock, loads the customer block.
void LoadDataFromFile1Click(Bench& bench, ViewPage activePage, const std::string& path) {
    switch (activePage) {
        case ViewPage::MainFlash: LoadMainObjectFile(bench, path); return;
        case ViewPage::EepData: LoadEepFile(bench, path); return;
        default: {
            // The block is read by the file's format, as the main loads choose it, so that what
            // "Save Data To File" wrote as HEX or S-records loads back; only the block's bytes
            // are taken (records addressed beyond it are dropped).
            CheckFileReadable(path);
            // Narrower than CustomerBuffer may be: the reader drops whatever lies beyond this
            // size, so the limit is enforced without a check here.
            const ImageRef block{bench.img.CustomerBuffer.data(), CustomerFileBytes(bench)};
            // Throwaway results, so loading a customer block leaves the checksums and addresses of
            // the main file alone.
            uint32_t checksum = 0, highest = 0, lowest = 0;
            switch (MainReaderForPath(path)) {
                case ObjectFormat::IntelHex:
                    ReadIntelHexFile(bench.op, path, block, checksum, highest, lowest);
                    break;
                case ObjectFormat::SRecord:
                    ReadSRecordFile(bench.op, path, block, checksum, highest, lowest);
                    break;
                default: {
                    // Passed by reference and overwritten with the last offset read, so it needs a
                    // variable. It must not be 0, which the reader takes as 0x100000. An ".opf"
                    // file also ends up here and is taken as plain bytes from its start.
                    auto limit = static_cast<uint32_t>(CustomerFileBytes(bench));
                    ReadBinaryFileLimited(path, Ref(bench.img.CustomerBuffer), limit);
                    break;
                }
            }
            ShowCustomerView(bench);
            return;
        }
    }
}

void SaveDataToFile1Click(Bench& bench, ViewPage activePage, const std::string& path, int filterIndex) {
    switch (activePage) {
        case ViewPage::MainFlash:
            // With no image loaded, the main page saves the customer block instead, as the pages
            // in the default branch do.
            if (bench.ImageLoaded)
                SaveMainImage(bench, path, filterIndex);
            else
                SaveCustomerBlock(bench, path, filterIndex);
            return;
        case ViewPage::EepData: SaveEepImage(bench, path, filterIndex); return;
        default:
            SaveCustomerBlock(bench, path, filterIndex);
            return;
    }
}

}  // namespace quilor
