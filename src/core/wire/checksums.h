// The checksums of the link and the images, and the hexadecimal pair parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quilor {

/// Crc16 over bytes[first..last] inclusive (constant 0x4A12, one shift per byte, start 0); 0 when
/// first or last is above 0xFFFFFF or last < first.
uint16_t Crc16(const uint8_t* bytes, uint32_t first, uint32_t last);
/// Crc16 continued from `start` over bytes[first..last]; `start` when the range is empty.
uint16_t Crc16Continue(uint16_t start, const uint8_t* bytes, uint32_t first, uint32_t last);
/// Byte sum modulo 65536 over bytes[first..last]; same range rule as Crc16.
uint16_t Sum16(const uint8_t* bytes, uint32_t first, uint32_t last);
/// Byte sum in 32 bits over bytes[first..last]; 0 when first > 0xFFFFFF or last < first.
uint32_t Sum32(const uint8_t* bytes, uint32_t first, uint32_t last);
/// Byte sum in 32 bits of the n bytes at `bytes` (no range limit; 0 when n is 0).
uint32_t SumBytes(const uint8_t* bytes, size_t n);
/// One 8-bit check step of `dataByte` into the running `value`.
uint8_t Crc8(uint8_t dataByte, uint8_t value);
/// The byte value of the first one or two hexadecimal characters of a text.
uint8_t ParseHexPair(std::string_view text);

}  // namespace quilor
