// Binary object files: the reader (with and without checksum) and the writer.
#include <algorithm>
#include <fstream>

#include "core/images/object_files.h"
#include "core/images/text_io.h"

namespace quilor {

namespace {

constexpr uint64_t kBinaryReadLimit = 0x100000;  // 1 MiB
constexpr size_t kChunk = 1024;

// Reads min(file length, limit, image size) bytes into the image from offset 0; returns the
// number of bytes the file was found to offer within those bounds (0 when it cannot be opened).
uint64_t ReadInto(const std::string& name, ImageRef image, uint64_t limit, uint32_t* checksum) {
    // The stream reads through a buffer on the stack instead of allocating its own at every
    // open, an allocation that cost more than a small file's whole reading under the sanitizers.
    char buffer[8192];
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer, sizeof buffer);
    in.open(name, std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length <= 0 || !in) return 0;
    const uint64_t n = std::min<uint64_t>({static_cast<uint64_t>(length), limit, image.size});
    uint32_t sum = 0;
    for (uint64_t done = 0; done < n;) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(kChunk, n - done));
        in.read(reinterpret_cast<char*>(image.data + done), static_cast<std::streamsize>(chunk));
        const auto got = static_cast<size_t>(in.gcount());
        if (checksum)
            for (size_t i = 0; i < got; ++i) sum += image.data[done + i];
        if (got != chunk) break;  // a failed chunk read ends the loop
        done += chunk;
    }
    if (checksum) *checksum += sum;
    return n;
}

}  // namespace

void ReadBinaryFile(const std::string& name, ImageRef image, uint32_t& lastOffset, uint32_t& checksum) {
    const uint64_t n = ReadInto(name, image, kBinaryReadLimit, &checksum);
    lastOffset = static_cast<uint32_t>(n - 1);  // 0xFFFFFFFF when nothing was read
}

void ReadBinaryFileLimited(const std::string& name, ImageRef image, uint32_t& limit) {
    const uint64_t n = ReadInto(name, image, limit == 0 ? kBinaryReadLimit : limit, nullptr);
    limit = static_cast<uint32_t>(n - 1);
}

void WriteBinaryFile(const std::string& name, ImageRef image, int64_t first, int64_t last) {
    std::ofstream file = textio::CreateOutputFile(name);
    if (textio::ClipRange(image, first, last))
        file.write(reinterpret_cast<const char*>(image.data + first), static_cast<std::streamsize>(last - first + 1));
    file.flush();
    if (!file) throw CoreError("Write error on file \"" + name + "\".");
}

}  // namespace quilor
