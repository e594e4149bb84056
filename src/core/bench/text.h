// Text helpers shared by the whole core: printf-style formatting with upper-case hexadecimal,
// the integer reading rule of the settings fields, and the version word of a unit's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quilor {

/// printf-style formatting; every %x conversion writes the digits A to F in upper case.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Reads a text as the settings fields do: decimal with an optional sign, or up to eight
/// hexadecimal digits after "$", "x" or "0x" (either case), into 32 bits. Leading blanks are
/// skipped, nothing may follow the number. Throws CoreError naming the text when it is not such a number.
int32_t IntegerValue(std::string_view text);

/// Upper-cases the ASCII letters of a text.
std::string UpperAscii(std::string_view text);

/// The text with every byte outside printable ASCII (0x20..0x7E) written as \xNN, for messages
/// that name a value read from a file.
std::string PrintableText(std::string_view text);

/// "yyyy_MM_dd_HH_mm_ss" in UTC of a time in seconds since 1970-01-01 00:00 UTC.
std::string UtcFileStamp(int64_t secondsSinceEpoch);

/// The firmware version word of a unit name: from the first "V" after a space up to the next space
/// or comma, at most 8 characters.
std::string VersionOfUnitName(const std::string& name);

}  // namespace quilor
