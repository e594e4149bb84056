// Stable names of the bench's USB serial adapters, for a port list that keeps channel N on the
// same hub socket after every reboot and re-plug. Linux names each adapter by the USB path it
// hangs on (/dev/serial/by-path) and by its maker, model and serial number (/dev/serial/by-id);
// the kernel's own names (ttyUSB0, ...) follow the order in which adapters come up. The system
// folders are arguments, so tests read a fake tree.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace quilor {

inline constexpr uint16_t kFtdiVendorId = 0x0403;
inline constexpr uint16_t kSiliconLabsVendorId = 0x10C4;

/// One serial device under /dev/serial, by its stable name.
struct SerialDeviceLink {
    std::string path;     // devRoot + "/serial/by-path/..." (or ".../by-id/...")
    std::string tty;      // the kernel's name: "ttyUSB0"
    uint16_t vendor = 0;  // USB vendor id of the device, 0 when sysfs does not tell
    bool byPath = true;   // false: named by id (the device has no by-path link)
};

/// Every serial device under `devRoot`/serial: its by-path link (the first in text order when it
/// has several), else its by-id link; with the vendor id its tty's device shows under
/// `sysfsRoot`. In the port list's text order of the paths.
std::vector<SerialDeviceLink> ListSerialDeviceLinks(const std::string& devRoot, const std::string& sysfsRoot);

/// FTDI and Silicon Labs adapters, the two families the units come with.
bool IsSupportedAdapter(uint16_t vendor);

/// `--write-port-list`: writes `appDir`/ConfigQlg.ini naming the supported adapters, in the text
/// order of their stable names, and shows on `out` what it wrote. Returns the exit status: 0
/// written, 1 no adapter found (an existing file is left as it is), 2 the file cannot be written.
int WritePortList(const std::string& appDir, const std::string& devRoot, const std::string& sysfsRoot,
                  std::ostream& out);

}  // namespace quilor
