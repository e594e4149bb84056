// Bit-panel dialog model.
#include "core/options/bit_panel.h"

#include <algorithm>

#include "core/bench/text.h"

namespace quilor {

namespace {
// Holds the edits of a bit-panel dialog in two private copies, taken from the option block and the
// customer image at construction, so the caller's images stay untouched until Ok copies the
// leading bytes back. Buttons and menus reach the copies through chooseReadProtection, setBit and
// clickRadio, which also mark the model as edited; menuSet acts on the bit that selectPanel chose
// before. Each protection byte is stored with its complement right behind it, and the two must
// change together.
constexpr size_t kOkOptionBytes = 32;
constexpr size_t kOkCustomerBytes = 16;
constexpr std::array<uint8_t, 3> kLevels{optionblock::kLevel0, optionblock::kLevel1, optionblock::kLevel2};

size_t WrpOffset(int row) { return optionblock::kWriteProtection + 2 * static_cast<size_t>(row); }
}  // namespace

// Only the address of member is kept, so it must outlive the model.
BitPanelModel::BitPanelModel(const BitPanelMember& member, std::string chipName, const OptionBlockImage& optionBlock,
                             const CustomerImage& customer)
    : member_(&member), chipName_(std::move(chipName)) {
    std::copy_n(optionBlock.begin(), kWorkingBytes, block_.begin());
    std::copy_n(customer.begin(), kWorkingBytes, customer_.begin());
}

std::string BitPanelModel::caption() const { return chipName_ + " Option Byte Setting"; }

int BitPanelModel::readProtection() const {
    const uint8_t b = block_[optionblock::kReadProtection];
    if (b == optionblock::kLevel0) return 0;
    if (b == optionblock::kLevel2) return 2;
    return 1;
}

std::string BitPanelModel::readProtectionText() const {
    return Format("0x%.2x", block_[optionblock::kReadProtection]);
}

void BitPanelModel::chooseReadProtection(int level) {
    if (level < 0 || level > 2) return;
    block_[optionblock::kReadProtection] = kLevels[static_cast<size_t>(level)];
    block_[optionblock::kReadProtection + 1] = static_cast<uint8_t>(~kLevels[static_cast<size_t>(level)]);
    edited_ = true;
}

uint8_t BitPanelModel::wrp(int row) const { return validRow(row) ? block_[WrpOffset(row)] : 0; }

std::string BitPanelModel::wrpText(int row) const { return Format("0x%.2x", wrp(row)); }

bool BitPanelModel::bit(int row, int b) const { return b >= 0 && b < 8 && ((wrp(row) >> b) & 1) != 0; }

std::string BitPanelModel::panelText(int row, int b) const { return Format("Bit%d=%d", b, bit(row, b) ? 1 : 0); }

void BitPanelModel::selectPanel(int row, int b) {
    if (!validRow(row) || b < 0 || b > 7) return;
    selectedRow_ = row;
    selectedBit_ = b;
}

void BitPanelModel::menuSet(bool one) {
    if (selectedRow_ < 0) return;
    setBit(selectedRow_, selectedBit_, one);
}

void BitPanelModel::setBit(int row, int b, bool one) {
    if (!validRow(row) || b < 0 || b > 7) return;
    uint8_t& value = block_[WrpOffset(row)];
    // Clearing bit 3 of 0xFF leaves 0xF7 here, and the byte behind it becomes 0x08.
    value = one ? static_cast<uint8_t>(value | (1u << b)) : static_cast<uint8_t>(value & ~(1u << b));
    block_[WrpOffset(row) + 1] = static_cast<uint8_t>(~value);
    edited_ = true;
}

bool BitPanelModel::firstChecked(size_t radio) const {
    const RadioPair& r = member_->radios.at(radio);
    return ((customer_[r.byte] & r.mask()) >> r.low) == r.firstCode;
}

void BitPanelModel::clickRadio(size_t radio, bool first) {
    const RadioPair& r = member_->radios.at(radio);
    const uint8_t value = first ? r.firstCode : r.secondCode;
    // Only the bits under the mask change: with mask 0x30, low 4 and code 2, 0xFF becomes 0xCF |
    // 0x20 = 0xEF.
    customer_[r.byte] = static_cast<uint8_t>((customer_[r.byte] & ~r.mask()) | ((value << r.low) & r.mask()));
    edited_ = true;
}

// Changes beyond the first 32 and 16 bytes of the copies do not reach the caller.
void BitPanelModel::Ok(OptionBlockImage& optionBlock, CustomerImage& customer) const {
    std::copy_n(block_.begin(), kOkOptionBytes, optionBlock.begin());
    std::copy_n(customer_.begin(), kOkCustomerBytes, customer.begin());
}

}  // namespace quilor
