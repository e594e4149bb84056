// Frame encoding, extraction from a receive buffer, decoding and the reply check.
#include "core/wire/frame_codec.h"

#include "core/wire/checksums.h"

namespace quilor {

size_t EncodeFrame(const uint8_t* body, size_t n, uint8_t* out) {
    size_t k = 0;
    out[k++] = kFrameEnd;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = body[i];
        if (b == kFrameEnd) {
            out[k++] = kFrameEscape;
            out[k++] = kEscapedEnd;
        } else if (b == kFrameEscape) {
            out[k++] = kFrameEscape;
            out[k++] = kEscapedEscape;
        } else {
            out[k++] = b;
        }
    }
    out[k++] = kFrameEnd;
    for (size_t i = 0; i < kFrameTrailer; ++i) out[k++] = 0xFF;
    return k;
}

bool ExtractFrameFrom(const uint8_t* rx, size_t count, size_t& scan, uint8_t* frame, size_t frameCapacity,
                      size_t& frameLength) {
    for (;;) {
        frameLength = 0;
        size_t pos = scan;
        // Opening delimiter: skip noise; a run of delimiters ends with the last one opening the frame.
        while (pos < count && rx[pos] != kFrameEnd) ++pos;
        if (pos >= count) {
            scan = pos;
            return false;
        }
        while (pos + 1 < count && rx[pos + 1] == kFrameEnd) ++pos;
        const size_t open = pos;
        ++pos;
        // Body up to the closing delimiter.
        while (pos < count && rx[pos] != kFrameEnd) ++pos;
        if (pos >= count) {
            scan = open;  // keep the partial frame, from its opening delimiter, for the next chunk
            return false;
        }
        const size_t length = pos - open + 1;
        if (length > frameCapacity) {
            // Too long for the frame buffer: drop it with its closing delimiter (the trailer that
            // follows is noise before the next frame's own opening delimiter).
            scan = pos + 1;
            continue;
        }
        for (size_t i = 0; i < length; ++i) frame[i] = rx[open + i];
        frameLength = length;
        scan = pos + 1;
        return true;
    }
}

uint8_t DecodeFrame(const uint8_t* frame, size_t frameLength, uint8_t* out, size_t outCapacity,
                    size_t& outLength) {
    outLength = 0;
    size_t i = 0;
    while (i < frameLength && frame[i] != kFrameEnd) ++i;
    if (i >= frameLength) return kDecodeBad;
    ++i;
    if (i < frameLength && frame[i] == kFrameEnd) ++i;
    size_t n = 0;
    bool escape = false;
    for (; i < frameLength; ++i) {
        const uint8_t b = frame[i];
        if (b == kFrameEnd) {
            if (escape) return kDecodeBad;
            if (n < 8) return kDecodeBad;
            outLength = n;
            return kDecodeOk;
        }
        uint8_t value;
        if (escape) {
            if (b == kEscapedEnd)
                value = kFrameEnd;
            else if (b == kEscapedEscape)
                value = kFrameEscape;
            else
                return kDecodeBad;
            escape = false;
        } else if (b == kFrameEscape) {
            escape = true;
            continue;
        } else {
            value = b;
        }
        if (n >= outCapacity) return kDecodeBad;
        out[n++] = value;
    }
    return kDecodeBad;
}

uint8_t CheckFrame(const uint8_t* body, size_t n) {
    if (n < 10) return 35;  // too short to carry a checksum
    const uint16_t value = Crc16(body, 0, static_cast<uint32_t>(n - 3));
    const uint16_t stored = static_cast<uint16_t>(body[n - 2] | (body[n - 1] << 8));
    if (value != stored) return 35;
    const uint16_t length = static_cast<uint16_t>(body[6] | (body[7] << 8));
    if (length == 1) return body[8];
    return 0;
}

}  // namespace quilor
