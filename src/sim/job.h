// The stand-alone job a unit keeps in its own memory: the job header of the download start (plain
// or encrypted), the main data and EEPROM blocks and the head of the flash driver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/chip.h"
#include "sim/wire.h"

namespace quilor::sim {

struct StoredJob {
    bool present = false;                          // a job header passed its checks
    bool closed = false;                           // the reset that ends a download arrived after it
    std::array<uint8_t, kJobHeaderSize> header{};  // descrambled
    ChipGeometry geometry;                         // from the control block at header offset 4
    std::vector<uint8_t> main;                     // sized by the ROM size of the header
    uint32_t mainBlocks = 0;                       // 4 KiB blocks received
    uint32_t mainKiBEnd = 0;                       // highest B + 4 received
    std::array<uint8_t, 4096> eep{};
    bool eepReceived = false;
    std::array<uint8_t, kDriverHeadSize> driverHead{};
    uint16_t driverLength = 0;
    bool driverReceived = false;
    bool encrypted = false;       // came through the encrypted download
    uint16_t packageVersion = 0;  // the package version of an encrypted job

    /// The job as a unit would program from it, without what differs from download to download
    /// (the header's random bytes, checksums over them, and the package binding): the control
    /// block, the names, the image checksums, the option block excerpt of ARM-class chips, the
    /// customer block, the main data received, the EEP data and the driver head when received.
    std::vector<uint8_t> Canonical() const;

    /// The chip name of the header (offset 256, 16 bytes, zero-filled).
    std::string ChipName() const;
    /// The object file name of the header (offset 272, 48 bytes).
    std::string ObjectFileName() const;
};

}  // namespace quilor::sim
