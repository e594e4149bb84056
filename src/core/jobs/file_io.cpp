// Replacing files through a temporary file, and reading whole files.
#include "core/jobs/file_io.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/bench/errors.h"

namespace quilor {

namespace fs = std::filesystem;

// Writes and reads whole files for the job code: writing hands the bytes to ReplaceFileContents
// and turns its failure into a CoreError, while reading reports failure by its result and never
// takes in more than limit + 1 bytes.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, FileAccess access) {
    std::string error;
    if (!ReplaceFileContents(path, bytes.data(), bytes.size(), access, error))
        throw CoreError("Cannot create file \"" + path + "\".");
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in;
    in.rdbuf()->pubsetbuf(nullptr, 0);  // read in one piece: no stream buffer is allocated
    in.open(path, std::ios::binary);
    if (!in) return false;
    const uintmax_t size = fs::file_size(path, ec);
    // With a limit of 100, a 5000-byte file gets a 101-byte buffer; an unknown size gets the same.
    bytes.assign(ec ? limit + 1 : static_cast<size_t>(std::min<uintmax_t>(size, limit + 1)), 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end early is accepted; the buffer then shrinks to the bytes read.
    if (in.bad()) return false;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace quilor
