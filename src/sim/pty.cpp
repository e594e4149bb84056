// POSIX pseudo-terminals for the simulated units.
#include "sim/pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quilor::sim {

namespace {
// Opens a pseudo-terminal pair set up as a raw serial line, and closes it again. OpenPty works on
// local descriptors and stores them in the PtyPair after the last step has succeeded, so a failure
// leaves the pair closed. It closes a pair still open before it starts. Error texts are built from
// errno before the clean-up calls to close, which could change it.
std::string Failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void SetCloseOnExec(int fd) {
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}
}  // namespace

bool OpenPty(PtyPair& pty, std::string& error) {
    ClosePty(pty);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = Failure("posix_openpt");
        return false;
    }
    SetCloseOnExec(master);
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        error = Failure("grantpt/unlockpt/ptsname");
        close(master);
        return false;
    }
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the simulator's
    // process.
    const int slave = open(name, O_RDWR | O_NOCTTY);
    if (slave < 0) {
        error = Failure("open pty slave");
        close(master);
        return false;
    }
    SetCloseOnExec(slave);
    // Raw mode before anyone is told the path, so that no byte is ever translated or echoed.
    termios tio{};
    if (tcgetattr(slave, &tio) != 0) {
        error = Failure("tcgetattr");
        close(slave);
        close(master);
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD | CSTOPB;
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    cfsetispeed(&tio, B1000000);
    cfsetospeed(&tio, B1000000);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(slave, TCSANOW, &tio) != 0) {
        error = Failure("tcsetattr");
        close(slave);
        close(master);
        return false;
    }
    // Simulator::Run reads the master until nothing is left, and Service writes until it is full:
    // a blocking master would stop the loop there for the other units too.
    const int flags = fcntl(master, F_GETFL);
    if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = Failure("fcntl O_NONBLOCK");
        close(slave);
        close(master);
        return false;
    }
    pty.master = master;
    pty.slave = slave;
    pty.path = name;
    return true;
}

void ClosePty(PtyPair& pty) {
    if (pty.master >= 0) close(pty.master);
    if (pty.slave >= 0) close(pty.slave);
    // The -1 makes a second call harmless and isOpen false; path keeps its old text.
    pty.master = -1;
    pty.slave = -1;
}

}  // namespace quilor::sim
