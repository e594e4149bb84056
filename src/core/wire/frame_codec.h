// Byte-stuffed frames: 0xC0, the escaped body, 0xC0 and five 0xFF. Pure functions over buffers,
// shared by the program's receive path and the unit simulator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilor {

inline constexpr uint8_t kFrameEnd = 0xC0;
inline constexpr uint8_t kFrameEscape = 0xDB;
inline constexpr uint8_t kEscapedEnd = 0xDC;
inline constexpr uint8_t kEscapedEscape = 0xDD;
inline constexpr size_t kFrameTrailer = 5;
inline constexpr uint8_t kDecodeOk = 0;
inline constexpr uint8_t kDecodeBad = 32;

/// The longest frame a body of n bytes can need.
constexpr size_t MaxFramedSize(size_t n) { return 2 * n + 2 + kFrameTrailer; }

/// Frames `n` body bytes into `out` (room for MaxFramedSize(n)) and returns the count written.
size_t EncodeFrame(const uint8_t* body, size_t n, uint8_t* out);

/// Looks for the next complete frame in rx[scan..count): skips noise up to an opening 0xC0 (the
/// last of a run of them opens the frame), then copies up to and including the closing 0xC0 into
/// `frame`. On success returns true, sets `frameLength` and moves `scan` past the frame. Returns
/// false when the bytes run out first. A frame longer than `frameCapacity` is dropped whole: its
/// bytes are consumed and the search goes on behind it.
bool ExtractFrameFrom(const uint8_t* rx, size_t count, size_t& scan, uint8_t* frame, size_t frameCapacity,
                      size_t& frameLength);

/// Decodes a frame into `out` (room for `outCapacity`); returns kDecodeOk with `outLength` set
/// when at least a whole 8-byte header was decoded, kDecodeBad (outLength 0) for an escape error,
/// a missing closing delimiter, a body that would not fit, or fewer than 8 bytes.
uint8_t DecodeFrame(const uint8_t* frame, size_t frameLength, uint8_t* out, size_t outCapacity,
                    size_t& outLength);

/// Status of a decoded reply of n bytes: 35 for a checksum mismatch, the data byte when the data
/// length is 1, else 0.
uint8_t CheckFrame(const uint8_t* body, size_t n);

}  // namespace quilor
