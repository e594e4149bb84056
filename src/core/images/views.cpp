// Image checksums, the used size of the main image and the four virtual grids over the images.
// A Show* function records what its grid shows and notifies the operator; GridRowCount and
// GridCellText then produce the cell texts on demand, so a 1 MiB image costs no strings until a
// row is actually drawn. Every range is clipped to its image: a chip value or a target address
// larger than the image never makes a sum or a grid read outside it.
#include "core/images/views.h"

#include <algorithm>
#include <cstring>

#include "core/bench/bench.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/images/derived_bytes.h"
#include "core/wire/checksums.h"

namespace quilor {

namespace {

// Derives sizes, sums and display texts from the images, with bench.img as the shared state
// between the calls. ComputeActualDataSize sets the TargetEndAddress that ShowReadView later uses
// as its range, and ComputeMainChecksums must precede ComputeAllDataChecksums, which continues
// from its results. The Show functions leave base offsets, label bases and row counts behind, and
// the cell functions work from those records, so a changed layout becomes visible only after its
// Show function has run again.
constexpr int kColumns = 18;
constexpr uint32_t kTrimFloor = 0x0FFF;  // offsets below this are never examined by the trimming
constexpr int kArmOptionRows = 4;         // 64 bytes of the option block
// Grid row 0 is the header, rows 1 to 4 the option block, row 5 the separator, and the customer
// block starts at row 6. The same 5 also serves ShowCustomerView as the number of rows ahead of
// the customer block.
constexpr int kArmSeparatorRow = kArmOptionRows + 1;

uint8_t BlankValue(const ChipDescriptor& d) { return d.blankIsZero ? 0x00 : 0xFF; }

// Last offset of a range starting at 0 with `count` bytes, clipped to an image of `size` bytes;
// returns false when the clipped range is empty.
bool ClippedLast(int64_t last, size_t size, uint32_t& out) {
    // Callers pass a size minus one, so an empty area arrives as -1; that is why last is signed
    // and 64 bits wide. On false, out keeps its former value.
    if (last < 0 || size == 0) return false;
    out = static_cast<uint32_t>(std::min<int64_t>(last, static_cast<int64_t>(size) - 1));
    return true;
}

uint32_t RowsInside(int64_t rows, uint32_t baseOffset, size_t size) {
    // The offset test must come first: size - baseOffset is unsigned and would wrap for a base
    // beyond the image. The division then drops an incomplete last row, so each counted row has
    // all 16 bytes.
    if (rows <= 0 || baseOffset >= size) return 0;
    const int64_t room = static_cast<int64_t>((size - baseOffset) / 16);
    return static_cast<uint32_t>(std::min(rows, room));
}

void Notify(Bench& bench, View view) { bench.op.viewChanged(view); }

void SetPanel(Bench& bench, int panel, const std::string& text) {
    // The text is stored before the operator is told, so StatusPanels is already current during
    // the call. The panel number is used as an index unchecked.
    bench.StatusPanels[static_cast<size_t>(panel)] = text;
    bench.op.statusPanel(panel, text);
}

std::string HexCell(uint8_t b) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[b >> 4], kDigits[b & 15]};
}

std::string CharColumn(const uint8_t* row) {
    // Bytes outside 0x20..0x7F keep the dot. The caller must provide 16 readable bytes, which
    // DataCell checks first.
    std::string out(16, '.');
    for (int i = 0; i < 16; ++i)
        if (row[i] >= 0x20 && row[i] <= 0x7F) out[static_cast<size_t>(i)] = static_cast<char>(row[i]);
    return out;
}

// The text of a data row's cell: label in column 0, bytes in 1..16, characters in 17.
std::string DataCell(const uint8_t* image, size_t size, uint32_t offset, const std::string& label, int column) {
    if (column == 0) return label;
    // The offset is widened before adding 16 so that the test cannot wrap. A row that does not fit
    // completely gives empty cells, though its label has already been returned.
    if (static_cast<size_t>(offset) + 16 > size) return {};
    if (column <= 16) return HexCell(image[offset + static_cast<uint32_t>(column - 1)]);
    return CharColumn(image + offset);
}

}  // namespace

void ComputeActualDataSize(Bench& bench) {
    Images& img = bench.img;
    const ChipDescriptor& d = bench.chip.d;
    const uint8_t blank = BlankValue(d);

    // Signed 64-bit arithmetic lets the subtractions below go under zero; both branches further
    // down clamp the result. Families from 0xA0 up, other than 0xE0, keep the whole ROM size.
    int64_t limit = d.romSize;
    if (d.familyCode == 0xE0) {
        limit -= d.customerBlockSize;
    } else if (d.familyCode < 0xA0) {
        if (d.customerAtEndOfFlash())
            limit -= d.customerBlockSize;
        else if (d.eepAfterRom())
            limit -= d.eepSize;
    }

    if (d.isOtp) {
        // For these chips the limit itself is the size: content is not examined and no rounding to
        // 256 takes place.
        img.ActualDataSize = static_cast<uint32_t>(std::max<int64_t>(limit, 0));
    } else {
        // Offsets beyond the image hold nothing, so the search starts at the image's last byte.
        int64_t i = std::min<int64_t>(limit, static_cast<int64_t>(img.MainBuffer.size())) - 1;
        // An image or limit that ends below the floor skips the search and keeps its full length,
        // apart from the rounding below.
        if (i >= kTrimFloor) {
            // Eight bytes at a time while a whole word lies above the floor, then byte by byte:
            // an image mostly blank is crossed in an eighth of the steps.
            const uint8_t* image = img.MainBuffer.data();
            // Multiplying by 0x01 in each byte position repeats the blank value through the word,
            // so one comparison tests eight bytes.
            const uint64_t blankWord = uint64_t{blank} * 0x0101010101010101ull;
            // i is the last byte of the word under test. The break leaves it there, so the byte
            // loop can find the last used byte inside that word.
            for (uint64_t word; i - 7 >= kTrimFloor; i -= 8) {
                std::memcpy(&word, image + (i - 7), sizeof word);
                if (word != blankWord) break;
            }
            while (i > kTrimFloor - 1 && image[i] == blank) --i;
        }
        int64_t size = std::max<int64_t>(i + 1, 0);
        // Rounds up to a multiple of 256: a last used byte at 0x1234 gives 0x1235, then 0x1300. If
        // everything from the floor up is blank, i stops at 0x0FFE and the size becomes 0x1000.
        if (size % 256 != 0) size = (size / 256 + 1) * 256;
        img.ActualDataSize = static_cast<uint32_t>(size);
    }

    AddPlainLine(bench, Format(bench.Tr("core/images", "> Actual Chip Data Size is 0x%x(%d)Bytes."), img.ActualDataSize,
                               static_cast<int>(img.ActualDataSize)));
    // KiB are rounded up as well, and the end address follows the KiB rather than the exact size:
    // 0x1300 bytes become 5 KiB, which with a start of 0 ends at 0x13FF.
    uint32_t kib = img.ActualDataSize / 1024;
    if (img.ActualDataSize % 1024 != 0) ++kib;
    img.DataSizeKiB = static_cast<uint16_t>(kib);
    img.TargetEndAddress = img.TargetStartAddress + static_cast<uint32_t>(img.DataSizeKiB) * 1024u - 1u;
}

void ComputeMainChecksums(Bench& bench, uint32_t first, uint32_t last) {
    Images& img = bench.img;
    uint32_t clipped = 0;
    const bool any = ClippedLast(last, img.MainBuffer.size(), clipped);
    img.ChipChecksum32 = any ? Sum32(img.MainBuffer.data(), first, clipped) : 0;
    // The 16-bit sum is the low half of the 32-bit one: 0x00012345 gives 0x2345.
    img.ChipAcc16 = static_cast<uint16_t>(img.ChipChecksum32);
    img.ChipCrc16 = any ? Crc16(img.MainBuffer.data(), first, clipped) : 0;
    img.ChipCrc16Copy = img.ChipCrc16;
    img.ChipAcc16Copy = img.ChipAcc16;

    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/images", "Actual Data ACC CheckSum = 0x%.4x"), img.ChipAcc16));
    AddInfoLine(bench, Format(bench.Tr("core/images", "Actual Data CRC CheckSum = 0x%.4x"), img.ChipCrc16));
    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/images", "芯片 ACC CheckSum = 0x%.4x"), img.ChipAcc16));
    AddInfoLine(bench, Format(bench.Tr("core/images", "芯片 CRC CheckSum = 0x%.4x"), img.ChipCrc16));

    // FileChecksum is only displayed here; this function computes the chip value beside it.
    SetPanel(bench, 0, Format(bench.Tr("core/images", "文件校验和：0x%.8x"), img.FileChecksum));
    SetPanel(bench, 1, Format(bench.Tr("core/images", "芯片校验和：0x%.8x"), img.ChipChecksum32));
}

void ComputeAllDataChecksums(Bench& bench) {
    // Over the job as it is saved and sent: the bytes the program derives itself first.
    if (DeriveJobBytes(bench)) Notify(bench, View::CustomerGrid);
    Images& img = bench.img;
    const ChipDescriptor& d = bench.chip.d;
    // Both sums start from the main image's results, so stale values there would carry through.
    // They are worked on in locals and stored in separate fields, which lets the function run
    // repeatedly without adding the areas twice.
    uint16_t crc = img.ChipCrc16;
    uint32_t acc = img.ChipChecksum32;
    uint32_t last = 0;

    // The order EEP, customer, option block is part of the result: a CRC continued over the same
    // areas in another order would differ.
    if (d.eepSize > 0 && ClippedLast(int64_t{d.eepSize} - 1, img.EepBuffer.size(), last)) {
        acc += Sum16(img.EepBuffer.data(), 0, last);
        crc = Crc16Continue(crc, img.EepBuffer.data(), 0, last);
    }
    // The length is customerTransferSize, whereas ShowCustomerView sizes its grid by
    // customerBlockSize; the two need not cover the same bytes.
    if (ClippedLast(int64_t{d.customerTransferSize} - 1, img.CustomerBuffer.size(), last)) {
        acc += Sum16(img.CustomerBuffer.data(), 0, last);
        crc = Crc16Continue(crc, img.CustomerBuffer.data(), 0, last);
    }
    if (d.isArm) {
        // The option block counts in full, although the grid shows just its first 64 bytes.
        last = static_cast<uint32_t>(img.OptionBlockBuffer.size() - 1);
        acc += Sum16(img.OptionBlockBuffer.data(), 0, last);
        crc = Crc16Continue(crc, img.OptionBlockBuffer.data(), 0, last);
    }
    img.AllDataCrc16 = crc;
    img.AllDataAcc32 = acc;

    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/images", "芯片所有数据CRC16 CheckSum = 0x%.4x"), img.AllDataCrc16));
    AddInfoLine(bench, Format(bench.Tr("core/images", "芯片所有数据ACC32 CheckSum = 0x%.8x"), img.AllDataAcc32));
}

void ShowMainView(Bench& bench, uint32_t first, uint32_t last) {
    Images& img = bench.img;
    // In 64 bits the range 0..0xFFFFFFFF does not wrap to zero, and a last below first gives a
    // count of zero or less, hence no data rows.
    const int64_t n = int64_t{last} - int64_t{first} + 1;
    int64_t rows = n > 0 ? n / 16 + (n % 16 != 0 ? 1 : 0) : 0;
    if (bench.chip.d.customerAtEndOfFlash()) rows += 4;  // the customer area behind the data
    // The base is rounded down to a multiple of 16 so that the columns match the low address
    // digit: 0x1234 starts the grid at 0x1230.
    img.mainView.baseOffset = first & ~uint32_t{15};
    img.mainView.labelBase = img.mainView.baseOffset;
    // Clipping comes after the four extra rows are added, so they cannot lead past the end of the
    // image.
    img.mainView.rows = RowsInside(rows, img.mainView.baseOffset, img.MainBuffer.size());
    Notify(bench, View::MainGrid);
}

// Besides recording the grid, this refreshes the stored EEP sums and overwrites the operator's EEP
// check box according to the content.
void ShowEepView(Bench& bench) {
    Images& img = bench.img;
    const ChipDescriptor& d = bench.chip.d;
    uint32_t last = 0;
    const bool any = ClippedLast(int64_t{d.eepSize} - 1, img.EepBuffer.size(), last);
    img.EepCrc16 = any ? Crc16(img.EepBuffer.data(), 0, last) : 0;
    img.EepAcc16 = any ? Sum16(img.EepBuffer.data(), 0, last) : 0;

    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/images", "EEP Data AccChkSum  = 0x%.4x"), img.EepAcc16));
    AddInfoLine(bench, Format(bench.Tr("core/images", "EEP Data CRC Sum   = 0x%.4x"), img.EepCrc16));

    img.eepView.baseOffset = 0;
    // Only the labels move to the chip's EEP address; the bytes are still taken from the start of
    // EepBuffer.
    img.eepView.labelBase = d.isArm ? d.eepStartAddress : 0;
    img.eepView.rows = RowsInside(d.eepSize / 16, 0, img.EepBuffer.size());
    // The row count is already clipped to the buffer, which keeps the end iterator below in range.
    // A single non-zero byte among the shown rows ticks the box; 0xFF counts as content.
    const size_t shown = size_t{img.eepView.rows} * 16;
    bench.settings.CheckBoxEep =
        std::any_of(img.EepBuffer.begin(), img.EepBuffer.begin() + static_cast<std::ptrdiff_t>(shown),
                    [](uint8_t b) { return b != 0; });
    Notify(bench, View::Settings);
    Notify(bench, View::EepGrid);
}

void ShowCustomerView(Bench& bench) {
    Images& img = bench.img;
    const ChipDescriptor& d = bench.chip.d;
    const uint32_t blockRows = RowsInside(d.customerBlockSize / 16, 0, img.CustomerBuffer.size());
    img.customerView.baseOffset = 0;
    img.customerView.labelBase = d.customerBlockAddress;

    if (d.isArm) {
        img.customerArmLayout = true;
        img.optionBlockLabelBase = d.optionBlockAddress;
        // A 1024-byte customer block gives 64 rows, so 5 + 64 = 69 below the header. This layout
        // returns early and leaves EditOption as it was.
        img.customerView.rows = kArmSeparatorRow + blockRows;
        Notify(bench, View::CustomerGrid);
        return;
    }

    img.customerArmLayout = false;
    img.customerView.rows = blockRows;

    // Option offsets come from the chip description, so a position beyond the buffer reads as 0
    // instead of being accessed.
    auto at = [&](uint32_t offset) -> uint8_t {
        return offset < img.CustomerBuffer.size() ? img.CustomerBuffer[offset] : 0;
    };
    std::string option = "0x";
    const uint32_t opt = d.optionOffset;
    const int k = d.optionByteCount;
    if (k <= 4) {
        // The highest offset is written first, which shows the bytes as one little-endian number:
        // 0x34 followed by 0x12 becomes 0x1234.
        for (int i = k - 1; i >= 0; --i) option += HexCell(at(opt + static_cast<uint32_t>(i)));
    } else {
        // More than four option bytes always print as eight: offsets 259 down to 256, then the
        // four at optionOffset. The unsigned counter is harmless because the loop ends at 255.
        for (uint32_t i = 259; i >= 256; --i) option += HexCell(at(i));
        for (int i = 3; i >= 0; --i) option += HexCell(at(opt + static_cast<uint32_t>(i)));
    }
    bench.settings.EditOption = option;
    AddInfoLine(bench, bench.Tr("core/images", "Chip Option Set is : ") + option);
    Notify(bench, View::Settings);
    Notify(bench, View::CustomerGrid);
}

void ShowReadView(Bench& bench) {
    Images& img = bench.img;
    uint32_t last = 0;
    // The range runs from offset 0 to TargetEndAddress, clipped to ReadBuffer. These two sums go
    // to the memo only and are not kept in the images.
    const bool any = ClippedLast(img.TargetEndAddress, img.ReadBuffer.size(), last);
    const uint16_t acc = any ? Sum16(img.ReadBuffer.data(), 0, last) : 0;
    const uint16_t crc = any ? Crc16(img.ReadBuffer.data(), 0, last) : 0;
    AddPlainLine(bench, "");
    AddInfoLine(bench, Format(bench.Tr("core/images", "Read Chip ACC CheckSum = 0x%.4x"), acc));
    AddInfoLine(bench, Format(bench.Tr("core/images", "Read Chip CRC CheckSum = 0x%.4x"), crc));
    AddPlainLine(bench, "");

    img.readTabVisible = true;
    img.readView.baseOffset = 0;
    img.readView.labelBase = 0;
    // The end address is inclusive, hence the added row: 0x13FF / 16 + 1 = 320 rows for 5 KiB.
    img.readView.rows = RowsInside(int64_t{img.TargetEndAddress} / 16 + 1, 0, img.ReadBuffer.size());
    Notify(bench, View::ReadGrid);
}

void ExtractCustomerFromMain(Bench& bench) {
    Images& img = bench.img;
    const uint32_t s = std::min<uint32_t>(bench.chip.d.customerBlockSize, img.CustomerBuffer.size());
    // The block is the top of the flash, whatever the last load left in TargetEndAddress.
    const uint32_t from = (bench.chip.d.romSize - s) & 0xFFFF;
    for (uint32_t i = 0; i < s; ++i) img.CustomerBuffer[i] = img.MainBuffer[from + i];  // from + s < 0x11000

    const auto& c = img.CustomerBuffer;
    // The first four customer bytes are read as a little-endian number: 78 56 34 12 shows as
    // 0x12345678.
    bench.settings.CustIDEdit = Format("0x%.4x%.4x", c[3] * 256 + c[2], c[1] * 256 + c[0]);
    Notify(bench, View::Settings);
}

int GridRowCount(const Bench& bench, Grid grid) {
    const Images& img = bench.img;
    switch (grid) {
        case Grid::Main: return 1 + static_cast<int>(img.mainView.rows);
        case Grid::Eep: return 1 + static_cast<int>(img.eepView.rows);
        case Grid::Customer: return 1 + static_cast<int>(img.customerView.rows);
        case Grid::Read: return 1 + static_cast<int>(img.readView.rows);
    }
    // Reached just for a value outside the enumeration, which then has a header and no data.
    return 1;
}

std::string GridCellText(const Bench& bench, Grid grid, int row, int column) {
    // Requests outside the recorded grid get an empty text, so a table still asking for rows of a
    // former, longer view does no harm.
    if (row < 0 || column < 0 || column >= kColumns || row >= GridRowCount(bench, grid)) return {};
    if (row == 0) return (column >= 1 && column <= 16) ? Format("  %x", column - 1) : std::string{};

    const Images& img = bench.img;
    // Removes the header, so that r counts data rows from 0.
    const uint32_t r = static_cast<uint32_t>(row - 1);
    switch (grid) {
        case Grid::Main: {
            const uint32_t offset = img.mainView.baseOffset + 16 * r;
            // The label is formatted for column 0 alone; the other 17 cells of a row skip that
            // work.
            return DataCell(img.MainBuffer.data(), img.MainBuffer.size(), offset,
                            column == 0 ? Format("0x%.6x", offset) : std::string{}, column);
        }
        case Grid::Eep: {
            const uint32_t offset = img.eepView.baseOffset + 16 * r;
            return DataCell(img.EepBuffer.data(), img.EepBuffer.size(), offset,
                            column == 0 ? Format("0x%.8x", img.eepView.labelBase + 16 * r) : std::string{},
                            column);
        }
        case Grid::Customer: {
            // The layout comes from the flag ShowCustomerView stored, not from the current chip,
            // so it matches the row count recorded with it.
            if (!img.customerArmLayout) {
                const uint32_t offset = 16 * r;
                return DataCell(img.CustomerBuffer.data(), img.CustomerBuffer.size(), offset,
                                column == 0 ? Format("0x%.6x", img.customerView.labelBase + offset) : std::string{},
                                column);
            }
            if (row <= kArmOptionRows) {
                const uint32_t offset = 16 * r;
                return DataCell(img.OptionBlockBuffer.data(), img.OptionBlockBuffer.size(), offset,
                                column == 0 ? Format("0x%.8x", img.optionBlockLabelBase + offset) : std::string{},
                                column);
            }
            // The separator text fills all 18 columns.
            if (row == kArmSeparatorRow) return "----";
            // Row 6 is the first customer row: 6 - 5 - 1 gives offset 0.
            const uint32_t offset = 16 * static_cast<uint32_t>(row - kArmSeparatorRow - 1);
            return DataCell(img.CustomerBuffer.data(), img.CustomerBuffer.size(), offset,
                            column == 0 ? Format("0x%.8x", img.customerView.labelBase + offset) : std::string{},
                            column);
        }
        case Grid::Read: {
            const uint32_t offset = img.readView.baseOffset + 16 * r;
            return DataCell(img.ReadBuffer.data(), img.ReadBuffer.size(), offset,
                            column == 0 ? Format("0x%.5x0", r) : std::string{}, column);
        }
    }
    return {};
}

}  // namespace quilor
