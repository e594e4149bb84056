// Texts of a stored job header.
#include "sim/job.h"

#include <algorithm>

namespace quilor::sim {

namespace {
// Reads the texts in a stored job's header and flattens the job into one run of bytes. Field stops
// at a zero byte or at the full width, so a text that fills its field needs no closing zero. An
// absent job gives empty names and only the 8 leading bytes.
std::string Field(const std::array<uint8_t, kJobHeaderSize>& header, size_t offset, size_t width) {
    std::string text;
    for (size_t i = 0; i < width && header[offset + i] != 0; ++i)
        text.push_back(static_cast<char>(header[offset + i]));
    return text;
}
}  // namespace

std::string StoredJob::ChipName() const {
    return present ? Field(header, 256, 16) : std::string();
}
std::string StoredJob::ObjectFileName() const {
    return present ? Field(header, 272, 48) : std::string();
}

std::vector<uint8_t> StoredJob::Canonical() const {
    std::vector<uint8_t> out = {'Q', 'J', 'O', 'B', static_cast<uint8_t>(present), static_cast<uint8_t>(closed),
                                static_cast<uint8_t>(eepReceived), static_cast<uint8_t>(driverReceived)};
    if (!present) return out;
    auto append = [&](size_t from, size_t to) { out.insert(out.end(), header.begin() + from, header.begin() + to); };
    const size_t block = out.size();
    append(4, 132);
    // The copy began at header byte 4, so these are header bytes 8, 12 and 13.
    out[block + 4] = out[block + 8] = out[block + 9] = 0;  // the control block's random bytes
    append(256, 320);
    append(384, 394);
    // Other chips get 108 zeros, as many as bytes 400 to 507, so what follows keeps its offset.
    if (geometry.isArm())
        append(400, 508);
    else
        out.insert(out.end(), 108, 0);
    append(1024, 2048);
    // Clamped, so an end beyond the buffer copies only what main holds.
    const size_t mainBytes = std::min<size_t>(size_t{mainKiBEnd} * 1024, main.size());
    out.insert(out.end(), main.begin(), main.begin() + static_cast<std::ptrdiff_t>(mainBytes));
    if (eepReceived) out.insert(out.end(), eep.begin(), eep.end());
    if (driverReceived) out.insert(out.end(), driverHead.begin(), driverHead.end());
    return out;
}

}  // namespace quilor::sim
