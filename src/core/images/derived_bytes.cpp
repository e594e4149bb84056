// The derived bytes of a job (see derived_bytes.h).
#include "core/images/derived_bytes.h"

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/text.h"
#include "core/wire/checksums.h"
#include "core/wire/le_bytes.h"

namespace quilor {

namespace {

// Turns the CoreError of a text that is no number into an empty optional, so one bad field leaves
// its bytes alone instead of stopping the whole derivation.
std::optional<uint32_t> NumberOf(const std::string& text) {
    try {
        return static_cast<uint32_t>(IntegerValue(text));
    } catch (const CoreError&) {
        return std::nullopt;
    }
}

}  // namespace

// Works only on its arguments, so it can serve a job other than the Bench's current one.
void DeriveJobBytes(const JobBytesInputs& in, std::array<uint8_t, kCustomerImageSize>& customer,
                    uint8_t& operationFlags) {
    bool newCode = false;
    if (in.isOtp) {
        if (!in.hasPasswordRows) {
            if (in.customerId) Put32(&customer[0], *in.customerId);
            if (in.operationNumber) {
                // Only the low 16 bits are kept, high byte first: 0x1234 is stored as 0x12, 0x34.
                customer[4] = static_cast<uint8_t>(*in.operationNumber >> 8);
                customer[5] = static_cast<uint8_t>(*in.operationNumber);
            }
            customer[10] = in.otpSecurity;
        }
    } else {
        if (in.customerId) Put32(&customer[0], *in.customerId);
        if (in.isArm) Put32(&customer[4], in.chipChecksum32);
        // Comes after the 32-bit sum on purpose: it rewrites bytes 4..5, and on ARM bytes 6..7
        // keep the sum's upper half. Other chips leave 6..7 untouched.
        Put16(&customer[4], in.chipAcc16);
        for (size_t i = 0; i < in.newSecureCode.size(); ++i) {
            if (in.newSecureCode[i] != 0) newCode = true;
            const size_t at = size_t{in.secureCodeOffset} + i;
            // An all-zero code is written too, over whatever stood there; bytes past the image's
            // end are dropped.
            if (at < customer.size()) customer[at] = in.newSecureCode[i];
        }
    }
    // Only bit 0 changes: flags 0x04 become 0x05 with a new code, and 0x05 become 0x04 without
    // one. OTP chips always end with it clear.
    operationFlags = newCode ? static_cast<uint8_t>(operationFlags | 0x01) : static_cast<uint8_t>(operationFlags & ~0x01);
}

// Fields are gathered for every class alike; DeriveJobBytes picks those its class uses.
JobBytesInputs JobBytesInputsOf(const Bench& bench) {
    const OperatorSettings& s = bench.settings;
    const ChipDescriptor& d = bench.chip.d;
    JobBytesInputs in;
    in.isArm = d.isArm;
    in.isOtp = d.isOtp;
    in.hasPasswordRows = d.hasPasswordRows;
    in.secureCodeOffset = d.secureCodeOffset;
    in.customerId = NumberOf(s.CustIDEdit);
    in.operationNumber = NumberOf(s.EditOpNum);
    in.otpSecurity = s.OtpSecurity;
    for (size_t i = 0; i < in.newSecureCode.size(); ++i) in.newSecureCode[i] = ParseHexPair(s.EditNewC[i]);
    in.chipAcc16 = bench.img.ChipAcc16;
    in.chipChecksum32 = bench.img.ChipChecksum32;
    return in;
}

bool DeriveJobBytes(Bench& bench) {
    auto& customer = bench.img.CustomerBuffer;
    uint8_t& flags = bench.chip.d.operationFlags;
    // A full copy of the block, needed because the derivation overwrites it in place.
    const auto before = customer;
    const uint8_t flagsBefore = flags;
    DeriveJobBytes(JobBytesInputsOf(bench), customer, flags);
    return flags != flagsBefore || customer != before;
}

}  // namespace quilor
