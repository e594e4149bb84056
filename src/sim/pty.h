// A pseudo-terminal pair for one unit: the master the simulator reads and writes, and a slave
// descriptor the simulator keeps open so that the master sees no hang-up while the program
// closes and reopens the port.
#pragma once

#include <string>

namespace quilor::sim {

struct PtyPair {
    int master = -1;
    int slave = -1;
    std::string path;  // the slave's device path, e.g. /dev/pts/7

    bool isOpen() const { return master >= 0; }
};

/// Opens a pair in raw mode (8 data bits, 2 stop bits, no flow control), the master
/// non-blocking. Returns false with `error` set on failure.
bool OpenPty(PtyPair& pty, std::string& error);
/// Closes both descriptors; the program's side then sees a hang-up.
void ClosePty(PtyPair& pty);

}  // namespace quilor::sim
