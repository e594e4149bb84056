// quilor-mkdriver: makes a flash-driver file from a body file, or the three test drivers.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "driver_file.h"
#include "firmware_file.h"

namespace {

// Returns the exit status 2, so that main can print and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quilor-mkdriver: %s\n", message.c_str());
    return 2;
}

// The caller picks the stream: stdout when help was asked for, stderr for misuse, which keeps
// error text out of piped output.
void Usage(FILE* out) {
    std::fputs(
        "Usage: quilor-mkdriver BODY_FILE OUT_FILE [--section NAME=OFFSET:LENGTH]...\n"
        "  or:  quilor-mkdriver --demo DIR\n"
        "Makes a flash-driver file from a driver body and its sections, or the test drivers.\n"
        "\n"
        "Options:\n"
        "  --section NAME=OFFSET:LENGTH  a section of the driver: NAME is blank, unused, erase,\n"
        "                     program or write; OFFSET counts from the start of the body\n"
        "  --demo DIR         write TVDRVSH260x.WDR, TVDRVSH205D.WDR and TVDRVSH982x.WDR with\n"
        "                     small test sections into DIR\n"
        "  -h, --help         show this help and end\n",
        out);
}

// Accepts decimal, or hexadecimal after 0x or 0X; signs, blanks and suffixes fail. A leading zero
// does not mean octal: "010" is ten. `value` is written only on success.
bool ParseUnsigned(std::string_view text, uint32_t& value) {
    if (text.empty()) return false;
    int base = 10;
    // Needs more than two characters, so a bare "0x" stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Testing after each digit keeps v below 2^32 before the next multiplication, so the
        // 64-bit arithmetic cannot overflow however long the text is.
        if (v > 0xFFFFFFFFu) return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quilor::tools;
    // Help is recognised only as the sole argument; elsewhere the word is taken as a file name or
    // refused.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        Usage(stdout);
        return 0;
    }
    std::string error;
    // Must come before the ordinary form, which would take "--demo" and DIR as the body and output
    // files.
    if (argc == 3 && std::string_view(argv[1]) == "--demo") {
        if (!WriteDemoDrivers(argv[2], error)) return Fail(error);
        return 0;
    }
    if (argc < 3) {
        Usage(stderr);
        return 2;
    }
    // Sections not named on the command line stay 0, 0, which MakeDriverFile writes as empty table
    // entries.
    SectionSpecs sections{};
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != "--section" || i + 1 >= argc) {
            Usage(stderr);
            return Fail("unexpected argument \"" + std::string(arg) + "\"");
        }
        const std::string_view section = argv[++i];
        const size_t eq = section.find('=');
        // The search starts at the equals sign, so a colon inside the name is not mistaken for the
        // separator. In "erase=0x140:600" eq is 5 and colon is 11, giving offset 320 and length
        // 600.
        const size_t colon = section.find(':', eq == std::string_view::npos ? 0 : eq);
        const auto name = eq == std::string_view::npos ? std::nullopt : SectionByName(section.substr(0, eq));
        uint32_t offset = 0;
        uint32_t length = 0;
        // The order matters: a missing equals sign leaves name empty, and a missing colon is
        // caught next, so the substr calls run only with both positions found.
        if (!name || colon == std::string_view::npos ||
            !ParseUnsigned(section.substr(eq + 1, colon - eq - 1), offset) ||
            !ParseUnsigned(section.substr(colon + 1), length))
            return Fail("bad section \"" + std::string(section) + "\" (NAME=OFFSET:LENGTH)");
        // A section given twice keeps the last values. Whether it fits the body is judged later by
        // MakeDriverFile, as the body is not read yet.
        sections[static_cast<size_t>(*name)] = {offset, length};
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(std::string("cannot open ") + argv[1]);
    // The stream-buffer iterators copy raw bytes without skipping white space. The extra
    // parentheses stop the line from being parsed as a function declaration. An empty file gives
    // an empty body, which MakeDriverFile refuses.
    const std::vector<uint8_t> body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> file;
    // The file is built wholly in memory first, so a refused body or section leads to no write at
    // OUT_FILE.
    if (!MakeDriverFile(body, sections, RandomDriverKey(), file, error)) return Fail(error);
    if (!WriteFileSafely(argv[2], file, error)) return Fail(error);
    return 0;
}
