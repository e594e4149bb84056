// OPF files: the fixed-layout binary image of one chip (main data, EEP data and an information
// block with the chip name, a data checksum and some customer-block fields). Read only.
#pragma once

#include <string>

namespace quilor {

struct Bench;

/// Reads an OPF file into MainBuffer, EepBuffer and CustomerBuffer in three passes over the file,
/// sets FileChecksum (every byte read in any pass, stored or skipped) and FileEndAddress (last
/// main-data byte read), and writes the four information lines. A file that ends early fills
/// what it holds; nothing is stored outside the images. Throws CoreError when it cannot be opened.
void ReadOpfFile(Bench& bench, const std::string& path);

}  // namespace quilor
