// Image checksums, the used-size computation and the four grid views over the images. The grids
// are virtual: a view function records what a grid shows and notifies the operator; the table
// models then ask for cell texts row by row.
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

/// Sets ActualDataSize, DataSizeKiB and TargetEndAddress from the main image's content.
void ComputeActualDataSize(Bench& bench);
/// Sums the main image over first..last into ChipChecksum32, ChipAcc16, ChipCrc16 and the copies
/// the control block carries; memo lines and the two checksum panels.
void ComputeMainChecksums(Bench& bench, uint32_t first, uint32_t last);
/// AllDataCrc16 and AllDataAcc32 over the main checksums, EEP, customer and (ARM-class) option
/// block, after bringing the derived bytes up to date (DeriveJobBytes): the sums of the job as it
/// is saved and sent.
void ComputeAllDataChecksums(Bench& bench);
void ShowMainView(Bench& bench, uint32_t first, uint32_t last);
void ShowEepView(Bench& bench);
void ShowCustomerView(Bench& bench);
void ShowReadView(Bench& bench);
/// Copies the customer block out of the top of the main image.
void ExtractCustomerFromMain(Bench& bench);

/// The grids, for the table models: 18 columns, row 0 is the header row.
enum class Grid : uint8_t { Main, Eep, Customer, Read };
/// Number of rows including the header row.
int GridRowCount(const Bench& bench, Grid grid);
/// Text of one cell (header row included).
std::string GridCellText(const Bench& bench, Grid grid, int row, int column);

}  // namespace quilor
