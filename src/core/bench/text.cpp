// Formatting and integer reading helpers.
#include "core/bench/text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/bench/errors.h"
#include "core/bench/interfaces.h"

namespace quilor {

namespace {

// Rewrites every %x conversion of a printf format to %X.
std::string UpperHexFormat(const char* fmt) {
    std::string out(fmt);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '%') continue;
        size_t j = i + 1;
        // Both characters of "%%" are passed over, so the x in "%%x" stays literal text.
        if (j < out.size() && out[j] == '%') {
            i = j;
            continue;
        }
        // Flags, width, precision and length modifiers may stand between the % and its letter:
        // "%.2x" becomes "%.2X", while the x of a literal "0x" is left alone because no % leads to
        // it.
        while (j < out.size() && std::string_view("0123456789.-+ #lhzjt").find(out[j]) != std::string_view::npos)
            ++j;
        if (j < out.size() && out[j] == 'x') out[j] = 'X';
        i = j;
    }
    return out;
}

}  // namespace

std::string Format(const char* fmt, ...) {
    const std::string f = UpperHexFormat(fmt);
    va_list args;
    va_start(args, fmt);
    // Measuring uses up an argument list, so the first pass runs on a copy and the writing pass
    // still has the original.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, f.c_str(), copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // vsnprintf also writes a terminating zero; the extra byte makes room for it and the
        // second resize drops it. With n at 0 or below, the result stays empty.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), f.c_str(), args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

int32_t IntegerValue(std::string_view original) {
    auto fail = [&]() -> int32_t {
        throw CoreError("'" + std::string(original) + "' is not a valid integer value");
    };
    // Only this view is trimmed, so the error message quotes the text with its leading blanks.
    std::string_view text = original;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);  // leading blanks are allowed
    if (text.empty()) return fail();
    size_t i = 0;
    bool hex = false;
    if (text[0] == '$') {
        hex = true;
        i = 1;
    } else if (text[0] == 'x' || text[0] == 'X') {
        hex = true;
        i = 1;
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        i = 2;
    }
    if (hex) {
        const size_t digits = text.size() - i;
        // Eight digits fill 32 bits exactly, so the sum below cannot overflow. A prefix with
        // nothing after it is refused.
        if (digits == 0 || digits > 8) return fail();
        uint32_t value = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else return fail();
            value = value * 16 + d;
        }
        // The bit pattern is kept: "$FFFFFFFF" gives -1.
        return static_cast<int32_t>(value);
    }
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    // A sign alone is not a number.
    if (i >= text.size()) return fail();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return fail();
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long run of digits fails here well before the 64-bit value
        // could overflow.
        if (value > 4294967295LL) return fail();
    }
    // Unsigned decimal texts up to 4294967295 are accepted too, so that a 32-bit value shown with
    // "%u" reads back.
    if (negative) value = -value;
    // -2147483648 still passes, -2147483649 does not.
    if (value < INT32_MIN) return fail();
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Compares against the ASCII range instead of using the locale, so the bytes of UTF-8 characters
// pass through unchanged.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and print as more than two
        // digits.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b <= 0x7E)
            out.push_back(c);
        else
            out += Format("\\x%.2x", b);
    }
    return out;
}

}  // namespace quilor

namespace quilor {

std::string UtcFileStamp(int64_t secondsSinceEpoch) {
    // Rounds towards minus infinity, so times before 1970 work too: -1 gives day -1 and second
    // 86399, that is 1969_12_31_23_59_59.
    const int64_t days = (secondsSinceEpoch >= 0 ? secondsSinceEpoch : secondsSinceEpoch - 86399) / 86400;
    const int64_t secs = secondsSinceEpoch - days * 86400;
    // The civil date of a day count since 1970-01-01 (the inverse of H. Hinnant's days_from_civil).
    const int64_t z = days + 719468;
    // Years are counted from 1 March, which puts the leap day last. Day 0 gives z 719468, era 4,
    // doe 135080, yoe 369 and doy 306.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For day 0, mp is 10, so the date is day 1 of month 1, and the
    // year becomes 369 + 1600 + 1 = 1970.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld_%02lld_%02lld_%02lld_%02lld_%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    return text;
}

std::string VersionOfUnitName(const std::string& name) {
    // Starts at 1 because the character before the V is examined. The V belongs to the result: "AB
    // V1.2,C" gives "V1.2"; without a match the result is empty.
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] != 'V' || name[i - 1] != ' ') continue;
        std::string version;
        for (size_t j = i; j < name.size() && version.size() < 8 && name[j] != ' ' && name[j] != ','; ++j)
            version.push_back(name[j]);
        return version;
    }
    return {};
}

}  // namespace quilor
