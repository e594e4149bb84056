// Helpers shared by the object-file readers and writers: a line reader over fixed chunks, a
// buffered writer, and the hexadecimal digit rules of the text formats. Internal to images/.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "core/bench/errors.h"
#include "core/bench/interfaces.h"
#include "core/bench/text.h"
#include "core/images/object_files.h"

namespace quilor::textio {

/// Digit values of the readers' lenient parser: "A".."Z" count code - 0x41 + 10, "a".."z" code -
/// 0x61 + 10, every other character code - 0x30. Nothing is rejected here; a bad digit shows up
/// as a checksum error.
inline constexpr std::array<int8_t, 256> kDigitValue = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 0x41 + 10;
        else if (c >= 'a' && c <= 'z') v = c - 0x61 + 10;
        else v = c - 0x30;
        t[static_cast<size_t>(c)] = static_cast<int8_t>(v);  // only the value modulo 256 matters
    }
    return t;
}();

/// The byte of the two characters at `pos` (high digit first), modulo 256. The caller makes sure
/// both characters exist.
inline uint8_t ByteAt(std::string_view line, size_t pos) {
    const int hi = kDigitValue[static_cast<uint8_t>(line[pos])];
    const int lo = kDigitValue[static_cast<uint8_t>(line[pos + 1])];
    return static_cast<uint8_t>((hi * 16 + lo) & 0xFF);
}

/// True when the line holds both characters of the byte at `pos`.
inline bool HasByteAt(std::string_view line, size_t pos) { return pos + 2 <= line.size(); }

/// Reads a file line by line in fixed chunks. A line ends at LF, CR or CR LF; the last line may
/// lack its end. Lines that lie wholly inside a chunk are returned without copying.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) { carry_.reserve(256); }

    /// The next line without its end; false at the end of the file.
    bool next(std::string_view& line) {
        if (returnedCarry_) {
            carry_.clear();
            returnedCarry_ = false;
            haveCarry_ = false;
        }
        for (;;) {
            if (pos_ == len_ && !fill()) {
                if (!haveCarry_) return false;
                line = carry_;
                returnedCarry_ = true;
                return true;
            }
            if (skipLf_) {
                skipLf_ = false;
                if (buf_[pos_] == '\n') {
                    ++pos_;
                    continue;
                }
            }
            size_t i = pos_;
            while (i < len_ && buf_[i] != '\n' && buf_[i] != '\r') ++i;
            if (i == len_) {
                carry_.append(buf_ + pos_, len_ - pos_);
                haveCarry_ = true;
                pos_ = len_;
                continue;
            }
            if (haveCarry_) {
                carry_.append(buf_ + pos_, i - pos_);
                line = carry_;
                returnedCarry_ = true;
            } else {
                line = std::string_view(buf_ + pos_, i - pos_);
            }
            if (buf_[i] == '\r') {
                if (i + 1 < len_) {
                    if (buf_[i + 1] == '\n') ++i;
                } else {
                    skipLf_ = true;
                }
            }
            pos_ = i + 1;
            return true;
        }
    }

private:
    bool fill() {
        if (!in_) return false;
        in_.read(buf_, sizeof buf_);
        len_ = static_cast<size_t>(in_.gcount());
        pos_ = 0;
        return len_ > 0;
    }

    std::istream& in_;
    char buf_[65536];
    size_t pos_ = 0;
    size_t len_ = 0;
    std::string carry_;
    bool haveCarry_ = false;
    bool returnedCarry_ = false;
    bool skipLf_ = false;
};

/// Collects output in a fixed buffer and hands it to the stream in large writes.
class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : out_(out) {}
    ~OutputBuffer() = default;

    void put(char c) {
        if (n_ == sizeof buf_) flush();
        buf_[n_++] = c;
    }
    void put(std::string_view s) {
        if (n_ + s.size() > sizeof buf_) flush();
        if (s.size() > sizeof buf_) {
            out_.write(s.data(), static_cast<std::streamsize>(s.size()));
            return;
        }
        std::memcpy(buf_ + n_, s.data(), s.size());
        n_ += s.size();
    }
    /// Two upper-case hexadecimal digits.
    void hex2(uint8_t b) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        if (n_ + 2 > sizeof buf_) flush();
        buf_[n_++] = kDigits[b >> 4];
        buf_[n_++] = kDigits[b & 15];
    }
    void flush() {
        if (n_ > 0) out_.write(buf_, static_cast<std::streamsize>(n_));
        n_ = 0;
    }

private:
    std::ostream& out_;
    char buf_[65536];
    size_t n_ = 0;
};


using LineParser = int (*)(std::string_view, TextReadState&, ImageRef, uint32_t&);

/// The text readers' loop: lines shorter than 3 characters are skipped; with `stopAtEndRecord`
/// reading ends at a line that is exactly ":00000001FF" or ":00FFFF0101". A bad line asks OK
/// (next line) or Abort (stop); the addresses are handed out after every line not aborted.
inline ReadOutcome ReadTextObjectFile(Operator& op, const std::string& name, ImageRef image,
                                      uint32_t& checksum, uint32_t& highest, uint32_t& lowest,
                                      LineParser parse, bool stopAtEndRecord) {
    // LineReader reads in blocks of its own: the stream needs no buffer of its own.
    std::ifstream in;
    in.rdbuf()->pubsetbuf(nullptr, 0);
    in.open(name, std::ios::binary);
    if (!in) throw CoreError("Cannot open file \"" + name + "\".");
    ReadOutcome outcome;
    TextReadState state;
    lowest = state.lowest;
    highest = state.highest;
    uint16_t lineNumber = 0;
    LineReader reader(in);
    std::string_view line;
    while (reader.next(line)) {
        ++lineNumber;
        if (line.size() < 3) continue;
        if (stopAtEndRecord && (line == ":00000001FF" || line == ":00FFFF0101")) break;
        const int code = parse(line, state, image, checksum);
        if (code != linecode::kAccepted) {
            ++outcome.errorLines;
            if (!op.askOkAbort(Format("Line %d Data Error : %d.", static_cast<int>(lineNumber), code))) {
                outcome.aborted = true;
                outcome.abortLine = lineNumber;
                break;
            }
        }
        lowest = state.lowest;
        highest = state.highest;
    }
    return outcome;
}

/// Opens a file for writing, replacing it; CoreError when that fails.
inline std::ofstream CreateOutputFile(const std::string& name) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out) throw CoreError("Cannot create file \"" + name + "\".");
    return out;
}

/// Flushes and checks that every byte reached the file.
inline void FinishOutputFile(OutputBuffer& buffer, std::ofstream& out, const std::string& name) {
    buffer.flush();
    out.flush();
    if (!out) throw CoreError("Write error on file \"" + name + "\".");
}

/// Clips first..last to an image; false when nothing of it lies inside.
inline bool ClipRange(ImageRef image, int64_t& first, int64_t& last) {
    if (first < 0) first = 0;
    if (image.size == 0) return false;
    if (last > static_cast<int64_t>(image.size) - 1) last = static_cast<int64_t>(image.size) - 1;
    return first <= last;
}

}  // namespace quilor::textio
