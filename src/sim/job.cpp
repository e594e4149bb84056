// Texts of a stored job header.
#include "sim/job.h"

namespace quilor::sim {

namespace {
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

}  // namespace quilor::sim
