// Placeholder bodies; the image views are being written.
#include "core/images/views.h"

#include "core/app/bench.h"

namespace quilor {
void ComputeActualDataSize(Bench&) {}
void ComputeMainChecksums(Bench&, uint32_t, uint32_t) {}
void ComputeAllDataChecksums(Bench&) {}
void ShowMainView(Bench&, uint32_t, uint32_t) {}
void ShowEepView(Bench&) {}
void ShowCustomerView(Bench&) {}
void ShowReadView(Bench&) {}
void ExtractCustomerFromMain(Bench&) {}
void ShowCustomerInformation1Click(Bench&) {}
int GridRowCount(const Bench&, Grid) { return 1; }
std::string GridCellText(const Bench&, Grid, int, int) { return {}; }
}  // namespace quilor
