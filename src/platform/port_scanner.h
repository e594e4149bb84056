// Finds the free USB serial adapters of the two supported adapter families (FTDI, vendor 0x0403,
// and Silicon Labs, vendor 0x10C4), used when no port list file exists.
#pragma once

#include "core/bench/interfaces.h"

namespace quilor {

class UsbPortScanner : public PortScanner {
public:
    std::vector<std::string> ScanSerialPorts() override;
};

}  // namespace quilor
