// Replacing files through a temporary file, and reading whole files.
#include "core/jobs/file_io.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/app/errors.h"

namespace quilor {

namespace fs = std::filesystem;

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, bool readOnly) {
    const fs::path target(path);
    fs::path temp = target;
    temp += ".~tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            written = static_cast<bool>(out);
            out.close();
            written = written && !out.fail();
        }
    }
    if (written && readOnly)
        fs::permissions(temp, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
    if (written) {
        // A read-only file in a writable folder can still be replaced by renaming over it.
        fs::rename(temp, target, ec);
        if (!ec) return;
    }
    fs::remove(temp, ec);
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
    bytes.assign(ec ? limit + 1 : static_cast<size_t>(std::min<uintmax_t>(size, limit + 1)), 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return false;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace quilor
