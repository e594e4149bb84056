// The fill-data wizard ("Fill Data Wizard", ConfigSNForm): a short run of bytes typed as text or
// as hexadecimal values, written straight into the main-flash or the customer image. The dialog
// lives for the whole run, so its texts and choices are kept here; the GUI mirrors them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bench/images.h"

namespace quilor {

struct Bench;

/// The dialog is being shown: FillResult 0, offset back at "0x0000", labels and captions reset;
/// the data text and both choices keep their last values.
void ConfigSNFormShow(Bench& bench);
/// OK: false (after the message box "请输入有效的填充数据!") when the data text is empty, the
/// dialog then stays open with the focus on the data field; false too, after a message naming
/// the range, for a main fill not wholly inside TargetStartAddress..TargetEndAddress or a
/// customer offset beyond the block; otherwise fills the chosen image and returns true (close
/// with OK). Throws CoreError, with nothing filled and FillResult still 0,
/// when the offset text is not a number; the dialog then closes.
bool ConfigSNFormOkClick(Bench& bench);
/// After the dialog has closed ("数据填充"): by FillResult, recomputes the main checksums and
/// refreshes the main view over TargetStartAddress..TargetEndAddress (3), refreshes the customer
/// view (5), or does nothing (0).
void Button1ClickAfterDialog(Bench& bench);

/// The data bytes of a data text: format 0 the text's bytes (ASCII letters upper-cased as the
/// field does), format 1 blank-separated hexadecimal values, one byte each.
std::vector<uint8_t> FillDataBytes(std::string_view text, int format);

}  // namespace quilor
