// Files users keep (projects, packages, programmer records) are replaced whole: the new contents
// go to a temporary file in the same folder, which is flushed and then renamed over the old one,
// so a crash or a full disk never leaves a damaged file where a good one was (ReplacingFile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bench/replacing_file.h"

namespace quilor {

/// Writes `bytes` to `path` through a temporary file in the same folder, readable as `access`
/// says. Throws CoreError naming the file when it cannot be written; the old file is then
/// untouched.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, FileAccess access);
/// As above; with `readOnly` the new file is left read-only.
inline void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, bool readOnly = false) {
    WriteFileReplacing(path, bytes, readOnly ? FileAccess::ReadOnly : FileAccess::Shared);
}

/// Reads a whole file of at most `limit` bytes into `bytes`; false when it cannot be opened or
/// read. A longer file gives its first limit + 1 bytes (so the caller sees that it is too long).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit);

}  // namespace quilor
