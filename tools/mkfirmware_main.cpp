// quilor-mkfirmware: makes a firmware file from a binary image and a version text, or the demo
// firmware of the simulated units.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "firmware_file.h"

namespace {

// Gives back the exit status 2 for main to return directly; success is 0.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quilor-mkfirmware: %s\n", message.c_str());
    return 2;
}

// Help goes to stdout and misuse to stderr, as the caller chooses.
void Usage(FILE* out) {
    std::fputs(
        "Usage: quilor-mkfirmware --version VERSION IMAGE_FILE OUT_FILE\n"
        "  or:  quilor-mkfirmware --demo DIR [--version VERSION]\n"
        "Makes a firmware file from a binary image and a version, or the simulated units' firmware.\n"
        "\n"
        "Options:\n"
        "  --version VERSION  the minimum firmware version the file names, \"V\" and up to seven\n"
        "                     more characters (V1.20); units that announce an older version are\n"
        "                     upgraded with the image\n"
        "  --demo DIR         write DIR/QLorSHX.FWR for the simulated units: its image makes an\n"
        "                     upgraded unit announce \"Quilor200SH VERSION, Sim\" (default V1.20,\n"
        "                     the simulator's own version)\n"
        "  -h, --help         show this help and end\n"
        "\n"
        "IMAGE_FILE is the plain image, at most 59392 bytes (29 blocks of 2048); it is padded with\n"
        "0xFF to whole blocks. The program reads the file as QLorSHX.FWR in its program folder.\n"
        "\n"
        "Image layout: 4-byte groups from offset 0; a unit receives the first three bytes of every\n"
        "group and never the fourth, which must be 0 but in the 0xFF bytes that end the image (erased\n"
        "flash, as the padding is; an image with another value there is refused, its offsets named, and\n"
        "the program refuses such a file too). Block N (from 0) holds image bytes N*2048 .. N*2048+2047, which the unit\n"
        "counts as 1024 addresses from 0x1000 + N*0x400.\n",
        out);
}

}  // namespace

// Collects options and file names in one pass, in any order, and decides between the demo and the
// ordinary form only afterwards. That is why --version may stand before or after --demo.
int main(int argc, char** argv) {
    using namespace quilor::tools;
    // Empty means not given: the demo form then uses its default version, and the ordinary form
    // shows the usage text.
    std::string version;
    std::string demoDir;
    bool demo = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Acts at once, so help wins over later arguments, but not over a faulty one that comes
        // before it.
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--version" || arg == "--demo") {
            // The next argument is taken as the value even if it begins with a dash. When an
            // option is repeated, the last value stands.
            if (i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
            (arg == "--version" ? version : demoDir) = argv[++i];
            // A flag of its own rather than a test of demoDir, so that an empty DIR still selects
            // the demo form. The OR keeps it set when a later --version passes through here.
            demo = demo || arg == "--demo";
            continue;
        }
        // A single "-" is treated as a file name. A name that begins with a dash has to be written
        // with a path, such as ./-image.
        if (arg.size() > 1 && arg[0] == '-') {
            Usage(stderr);
            return Fail("unknown option \"" + std::string(arg) + "\"");
        }
        files.emplace_back(arg);
    }
    std::string error;
    if (demo) {
        // Checked before anything is written, so a mix of both forms does not leave a demo file
        // behind.
        if (!files.empty()) return Fail("--demo takes no files");
        if (!WriteDemoFirmware(demoDir, version.empty() ? "V1.20" : version, error)) return Fail(error);
        return 0;
    }
    // Exactly two names are needed, and their order on the command line decides their role:
    // files[0] is read, files[1] written.
    if (files.size() != 2 || version.empty()) {
        Usage(stderr);
        return 2;
    }
    std::ifstream in(files[0], std::ios::binary);
    if (!in) return Fail("cannot open " + files[0]);
    // Reads the bytes unchanged, white space included; the parentheses around the first iterator
    // make this a variable rather than a function declaration. An empty image is refused by
    // MakeFirmwareFile.
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> file;
    // Version, size and fourth-byte rules are enforced in this call, before OUT_FILE is touched.
    // Fresh noise means that two runs over one image normally give different files, though both
    // carry the same padded image.
    if (!MakeFirmwareFile(image, version, RandomFirmwareNoise(), file, error)) return Fail(error);
    if (!WriteFileSafely(files[1], file, error)) return Fail(error);
    return 0;
}
