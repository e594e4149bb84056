// quilor-chip-rows: writes the chips a simulated unit recognises, one C++ initializer row per
// listed chip of the catalogue, with the values a unit reads from a control block and the bits of
// the flag bytes it takes as the chip's. The simulator compiles the rows in; it shares no code
// with the catalogue, only this data.
#include <cstdio>
#include <string>

#include "core/chips/catalogue.h"

int main(int argc, char** argv) {
    FILE* out = stdout;
    if (argc == 2) {
        out = std::fopen(argv[1], "w");
        if (!out) {
            std::fprintf(stderr, "quilor-chip-rows: cannot write %s\n", argv[1]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "Usage: quilor-chip-rows [OUT_FILE]\n");
        return 2;
    }
    std::fprintf(out, "// Made by quilor-chip-rows from the chip catalogue; not to be edited.\n");
    for (uint8_t s = 0; s < quilor::kSeriesCount; ++s) {
        for (const std::string& name : quilor::ChipNamesOfSeries(s)) {
            const quilor::ChipDescriptor d = quilor::LookupChip(s, name);
            const quilor::FixedFlagBits f = quilor::FixedFlags(d);
            std::fprintf(out,
                         "{\"%s\", 0x%02X, 0x%02X, %u, %u, %u, %u, %u, 0x%X, 0x%X, 0x%X, 0x%X, 0x%X, 0x%X, 0x%X, %u, %u, "
                         "0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, %s},\n",
                         name.c_str(), d.familyCode, d.subFamilyCode, d.optionByteCount, d.sectorCount,
                         static_cast<unsigned>(d.romSize / 1024), d.customerBlockSize, d.eepSize, d.eepStartAddress,
                         d.customerBlockAddress, d.productBlockAddress, d.optionBlockAddress, d.fourthBlockAddress,
                         d.constantWordA, d.constantWordB, d.secureCodeOffset, d.serialNumberOffset, f.modeMask, f.mode,
                         f.operationMask, f.operation, f.layoutMask, f.layout,
                         d.familyCode == 0xE0 ? "true" : "false");
        }
    }
    if (out != stdout && std::fclose(out) != 0) return 2;
    return 0;
}
