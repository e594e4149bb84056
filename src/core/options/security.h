// The models of the two security dialogs: sector protection with the ultra-security and SSP bits
// of the 8051-class chips (TSecurityForm), and the encryption setting and row-line data of the
// OTP chips (TOtpSecuSetForm), with the row-line parser.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bench/chip_descriptor.h"
#include "core/options/option_editor.h"
#include "core/bench/texts.h"

namespace quilor {

inline constexpr int kSectors = 32;
inline constexpr int kSecurityPages = 4;
inline constexpr size_t kSecurityByte = 26;  // US0, US1 in bits 0, 1; SSP0, SSP1 in bits 4, 5

/// The captions of the ultra-security and SSP boxes.
inline constexpr std::array<const char*, 2> kUsCaptions{
    TrNoop("quilor::TSecurityForm", "Ultra Security Control Bit 0(US0)"),
    TrNoop("quilor::TSecurityForm", "Ultra Security Control Bit 1(US1)")};
inline constexpr std::array<const char*, 2> kSspCaptions{TrNoop("quilor::TSecurityForm", "SSP Security Control Bit 0"),
                                                         TrNoop("quilor::TSecurityForm", "SSP Security Control Bit 1")};

/// The customer-image byte and bit of code-protection bit `cp` (0..3) of sector `sector`.
size_t SectorByte(uint16_t protectionOffset, int sector);
int SectorBit(int sector, int cp);

class SectorSecurityModel {
public:
    /// Opens the dialog. `catalogueChip` is the chip as the catalogue gives it (its own
    /// hasUltraSecurityBits and hasSspBits, not the flag byte that operations rewrite).
    SectorSecurityModel(const ChipDescriptor& catalogueChip, const CustomerImage& customer);

    bool usVisible() const { return usVisible_; }
    bool sspVisible() const { return sspVisible_; }
    /// Page 0 ("S0-7CPx") always; page p when sectorCount > 8p.
    bool pageVisible(int page) const;
    /// Sectors 0..7 always (the first page shows them all); others below sectorCount.
    bool sectorVisible(int sector) const;

    bool cp(int sector, int bit) const;
    void setCp(int sector, int bit, bool on);
    bool us(int i) const { return us_.at(static_cast<size_t>(i)); }
    bool ssp(int i) const { return ssp_.at(static_cast<size_t>(i)); }
    void setUs(int i, bool on) { us_.at(static_cast<size_t>(i)) = on; }
    void setSsp(int i, bool on) { ssp_.at(static_cast<size_t>(i)) = on; }

    /// OK: byte 26 from the four boxes, then the sixteen protection bytes from the boxes of all
    /// 32 sectors, shown or not.
    void Ok(CustomerImage& customer) const;

private:
    uint16_t protectionOffset_;
    int sectorCount_;
    bool usVisible_;
    bool sspVisible_;
    std::array<std::array<bool, 4>, kSectors> cp_{};
    std::array<bool, 2> us_{};
    std::array<bool, 2> ssp_{};
};

/// Parses a row-line text into `dest` (at most `capacity` bytes): every hexadecimal digit shifts
/// the value left by four bits and adds the digit, any other character but a blank counts as the
/// digit 0, each blank stores the value's low 8 bits and starts a new value, and at the end a value
/// that received a character is stored too. Returns the number of bytes stored.
size_t ParseRowLine(std::string_view text, uint8_t* dest, size_t capacity);

/// The OTP encryption setting for the box "加密芯片".
inline constexpr uint8_t kOtpEncrypted = 3;

class OtpSecurityModel {
public:
    static constexpr size_t kRow1MaxLength = 23;
    static constexpr size_t kRow2MaxLength = 48;
    static constexpr size_t kRow1Offset = 24;  // 8 bytes, "Row Line Data (4-7):  "
    static constexpr size_t kRow2Offset = 32;  // 16 bytes, "Row Line Data (8-15):  "

    /// Opens the dialog with the current encryption setting.
    OtpSecurityModel(const ChipDescriptor& chip, uint8_t setting, const CustomerImage& customer);

    /// The row-line fields exist for the SH69P chips only.
    bool rowsVisible() const { return rows_; }
    bool encrypt = false;  // ChkBoxEnCYP
    std::string row1;      // EditRow1
    std::string row2;      // EditRow2

    /// OK: the setting (3 or 0); SH77P: customer byte 10; SH69P: bytes 16..63 cleared, the marks
    /// 0x5A, 0x69 in bytes 16 and 17 and the row lines from bytes 24 and 32.
    void Ok(uint8_t& setting, CustomerImage& customer) const;

private:
    bool rows_;
};

}  // namespace quilor
