// The bytes of a job that the program derives itself instead of taking them as typed or loaded:
// the customer block's ID, sums, operation number and new secure code, and the operation flag that
// tells a unit to write that code. One rule for every path that shows, saves, sends or reads a job.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/bench/images.h"

namespace quilor {

struct Bench;

/// What the derived bytes are made of.
struct JobBytesInputs {
    bool isArm = false;
    bool isOtp = false;
    bool hasPasswordRows = false;
    uint16_t secureCodeOffset = 0;
    std::optional<uint32_t> customerId;       // nothing: its text is no number, the bytes stay
    std::optional<uint32_t> operationNumber;  // SH77P chips
    uint8_t otpSecurity = 0;                  // SH77P chips
    std::array<uint8_t, 6> newSecureCode{};
    uint16_t chipAcc16 = 0;
    uint32_t chipChecksum32 = 0;
};

/// Writes the derived bytes as the units get them:
/// - 8051-class and ARM-class chips: customer bytes 0..3 the customer ID, 4..5 the main image's
///   accumulated checksum (ARM-class: 4..7 the 32-bit sum, its low half that checksum), the new
///   secure code at the secure-code offset, and operation-flag bit 0 set exactly when that code
///   is not all zero;
/// - SH77P chips: customer bytes 0..3 the customer ID, 4..5 the operation number (high byte
///   first), 10 the OTP security byte; operation-flag bit 0 clear;
/// - SH69P chips: operation-flag bit 0 clear, nothing else.
void DeriveJobBytes(const JobBytesInputs& in, std::array<uint8_t, kCustomerImageSize>& customer,
                    uint8_t& operationFlags);

/// The inputs as the current chip, the settings and the main image's sums give them.
JobBytesInputs JobBytesInputsOf(const Bench& bench);

/// Brings the current job's derived bytes up to date; true when a byte or the flag changed.
bool DeriveJobBytes(Bench& bench);

}  // namespace quilor
