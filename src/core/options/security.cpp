// Security dialog models and the row-line parser.
#include "core/options/security.h"

#include <algorithm>

#include "core/bench/text.h"

namespace quilor {

namespace {

constexpr size_t kSh77pSecurityByte = 10;
constexpr size_t kRowAreaStart = 16;
constexpr size_t kRowAreaEnd = 64;  // bytes 16..63 are rewritten by OK
constexpr uint8_t kRowMark0 = 0x5A;
constexpr uint8_t kRowMark1 = 0x69;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string RowText(const CustomerImage& customer, size_t offset, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += Format("%.2x ", customer[offset + i]);
    return out;
}

}  // namespace

// Two sectors share a byte, four bits each: sector 5 lies in the third protection byte,
// protectionOffset + 2.
size_t SectorByte(uint16_t protectionOffset, int sector) {
    return size_t{protectionOffset} + static_cast<size_t>(sector / 2);
}

// Even sectors use bits 0..3 and odd ones bits 4..7, so bit 2 of sector 5 is bit 6 of its byte.
int SectorBit(int sector, int cp) { return (sector % 2) * 4 + cp; }

// Visibility comes from chip.operationFlags, a byte GatherSettings rewrites in bench.chip.d, so
// the caller must pass a descriptor that still holds the catalogue's value.
SectorSecurityModel::SectorSecurityModel(const ChipDescriptor& chip, const CustomerImage& customer)
    : protectionOffset_(chip.protectionOffset),
      sectorCount_(chip.sectorCount),
      usVisible_((chip.operationFlags & flagbits::kHasUltraSecurityBits) != 0),
      sspVisible_((chip.operationFlags & flagbits::kHasSspBits) != 0) {
    const uint8_t security = customer[kSecurityByte];
    us_ = {(security & 0x01) != 0, (security & 0x02) != 0};
    ssp_ = {(security & 0x10) != 0, (security & 0x20) != 0};
    for (int s = 0; s < kSectors; ++s) {
        const size_t at = SectorByte(protectionOffset_, s);
        // A protection byte beyond the image reads as 0, which leaves its boxes clear; Ok skips
        // the same bytes when writing.
        const uint8_t b = at < customer.size() ? customer[at] : 0;
        for (int k = 0; k < 4; ++k) cp_[s][k] = ((b >> SectorBit(s, k)) & 1) != 0;
    }
}

bool SectorSecurityModel::pageVisible(int page) const {
    // The comparison is strict: 8 sectors show page 0 alone, a ninth brings page 1.
    return page == 0 || (page > 0 && page < kSecurityPages && sectorCount_ > 8 * page);
}

bool SectorSecurityModel::sectorVisible(int sector) const {
    if (sector < 0 || sector >= kSectors) return false;
    // With 20 sectors, page 2 is visible but ends at sector 19; sectors 20..23 stay hidden.
    return sector < 8 || (pageVisible(sector / 8) && sector < sectorCount_);
}

bool SectorSecurityModel::cp(int sector, int bit) const {
    // A negative index turns into a huge size_t, so at() throws for it as it does for one that is
    // too large.
    return cp_.at(static_cast<size_t>(sector)).at(static_cast<size_t>(bit));
}

void SectorSecurityModel::setCp(int sector, int bit, bool on) {
    cp_.at(static_cast<size_t>(sector)).at(static_cast<size_t>(bit)) = on;
}

void SectorSecurityModel::Ok(CustomerImage& customer) const {
    // The byte is replaced as a whole, so bits 2, 3, 6 and 7 become 0 whatever they held before.
    customer[kSecurityByte] =
        static_cast<uint8_t>((us_[0] ? 0x01 : 0) | (us_[1] ? 0x02 : 0) | (ssp_[0] ? 0x10 : 0) | (ssp_[1] ? 0x20 : 0));
    // Both sectors of a byte are gathered before it is stored. Hidden sectors take part with the
    // bits read at opening, so their protection is written back unchanged unless setCp altered it.
    for (int s = 0; s < kSectors; s += 2) {
        uint8_t b = 0;
        for (int k = 0; k < 4; ++k) {
            if (cp_[s][k]) b |= static_cast<uint8_t>(1u << SectorBit(s, k));
            if (cp_[s + 1][k]) b |= static_cast<uint8_t>(1u << SectorBit(s + 1, k));
        }
        const size_t at = SectorByte(protectionOffset_, s);
        if (at < customer.size()) customer[at] = b;
    }
}

size_t ParseRowLine(std::string_view text, uint8_t* dest, size_t capacity) {
    size_t stored = 0;
    uint32_t value = 0;
    bool received = false;
    auto store = [&] {
        // Values past the capacity are still parsed and counted but not written; the final min()
        // brings the count back to what dest received.
        if (stored < capacity) dest[stored] = static_cast<uint8_t>(value);
        ++stored;
        value = 0;
        received = false;
    };
    for (char c : text) {
        // Two blanks in a row store an extra 0: "12  34" gives 12, 00, 34. A single trailing
        // blank, as RowText leaves, adds nothing because received is false again.
        if (c == ' ') {
            store();
            continue;
        }
        const int d = HexDigit(c);
        value = (value << 4) + static_cast<uint32_t>(d < 0 ? 0 : d);
        received = true;
    }
    if (received) store();
    return std::min(stored, capacity);
}

OtpSecurityModel::OtpSecurityModel(const ChipDescriptor& chip, uint8_t setting, const CustomerImage& customer)
    : encrypt(setting != 0), rows_(chip.hasPasswordRows) {
    if (rows_) {
        row1 = RowText(customer, kRow1Offset, 8);
        row2 = RowText(customer, kRow2Offset, 16);
    }
}

void OtpSecurityModel::Ok(uint8_t& setting, CustomerImage& customer) const {
    // Any nonzero setting opened as encrypted is saved as 3.
    setting = encrypt ? kOtpEncrypted : 0;
    if (!rows_) {
        customer[kSh77pSecurityByte] = setting;
        return;
    }
    // The clearing has to come before the marks and rows, so that bytes a shorter text leaves out
    // end as 0 and not as old data.
    std::fill(customer.begin() + kRowAreaStart, customer.begin() + kRowAreaEnd, uint8_t{0});
    customer[kRowAreaStart] = kRowMark0;
    customer[kRowAreaStart + 1] = kRowMark1;
    // A text with more values than its row holds goes on into the following bytes.
    ParseRowLine(row1, customer.data() + kRow1Offset, customer.size() - kRow1Offset);
    // Row 2 is written last: values of row 1 that ran past byte 31 are overwritten as far as row 2
    // has values.
    ParseRowLine(row2, customer.data() + kRow2Offset, customer.size() - kRow2Offset);
}

}  // namespace quilor
