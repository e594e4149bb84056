// Low-latency requests: the serial driver's flag and an FTDI adapter's latency timer.
#include "platform/low_latency.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

#include "core/bench/text.h"

namespace quilor {

namespace {

// Asks the serial driver and, where there is one, the adapter's sysfs timer for low latency, and
// words the advice when that fails. RequestLowLatency works through a LatencyControls object: it
// sets the driver's flag, then reads, lowers and rereads the timer file, whose text
// ParseMilliseconds turns into a number. SystemLatencyControls does the real ioctl calls and file
// access and reports failures as errno values.
std::optional<int> ParseMilliseconds(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int value = 0;
    bool digits = false;
    for (char c : *text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
            // Checked after each digit, so the largest value ever computed is 100000 * 10 + 9, far
            // from overflowing an int.
            if (value > 100000) return std::nullopt;
        } else if (c == '\n' || c == ' ' || c == '\r') {
            // Blanks before the digits are skipped and the first one after them ends the number:
            // "16\n" gives 16, while "16ms" is rejected.
            if (digits) break;
        } else {
            return std::nullopt;
        }
    }
    return digits ? std::optional<int>(value) : std::nullopt;
}

std::string ErrorText(int error) {
    return error != 0 ? std::strerror(error) : "it did not change";
}

constexpr const char* kWhatToDo =
    "Install the udev rule of the quilor200 package (see docs/install.md), or run: ";

}  // namespace

#ifdef __linux__
// The header defines the flag itself so that it needs no Linux include; this ties its value to the
// kernel's.
static_assert(kLowLatencyFlag == ASYNC_LOW_LATENCY, "the driver's low-latency flag");

bool SystemLatencyControls::serialFlags(int fd, int& flags, int& error) {
    serial_struct ss{};
    if (::ioctl(fd, TIOCGSERIAL, &ss) != 0) {
        error = errno;
        return false;
    }
    flags = ss.flags;
    return true;
}

bool SystemLatencyControls::setSerialFlags(int fd, int flags, int& error) {
    serial_struct ss{};
    // TIOCSSERIAL takes the whole structure, so the current settings are read first and only the
    // flags replaced, between the two calls.
    if (::ioctl(fd, TIOCGSERIAL, &ss) != 0 || (ss.flags = flags, ::ioctl(fd, TIOCSSERIAL, &ss)) != 0) {
        error = errno;
        return false;
    }
    return true;
}
#else
bool SystemLatencyControls::serialFlags(int, int&, int& error) {
    error = ENOTSUP;
    return false;
}

bool SystemLatencyControls::setSerialFlags(int, int, int& error) {
    error = ENOTSUP;
    return false;
}
#endif

std::optional<std::string> SystemLatencyControls::readFile(const std::string& path) {
    std::ifstream in(root_ + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SystemLatencyControls::writeFile(const std::string& path, const std::string& text, int& error) {
    // One write() call: a sysfs attribute takes its value from a single write.
    const int fd = ::open((root_ + "/" + path).c_str(),
                          O_WRONLY | O_TRUNC | O_CLOEXEC);  // as the shell's "echo 1 >" does
    if (fd < 0) {
        error = errno;
        return false;
    }
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A short write sets no errno, so it is reported as EIO.
    error = n == static_cast<ssize_t>(text.size()) ? 0 : (n < 0 ? errno : EIO);
    // A close error counts only when the write succeeded; otherwise the first cause is kept.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0;
}

std::string TtyNameOfPort(const std::string& portName) {
    // Resolves symbolic links. If that fails, the last part of the given name is used, so
    // "/dev/ttyUSB0" still gives "ttyUSB0".
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(portName, ec);
    return (ec ? std::filesystem::path(portName) : real).filename().string();
}

LowLatencyResult RequestLowLatency(int fd, const std::string& portName, LatencyControls& controls) {
    LowLatencyResult r;
    const std::string tty = TtyNameOfPort(portName);

    // The flag first: on some kernels an FTDI adapter's driver sets its timer to 1 ms for it.
    int flags = 0;
    int error = 0;
    if (controls.serialFlags(fd, flags, error)) {
        r.hasFlags = true;
        r.flagSet = (flags & kLowLatencyFlag) != 0;
        if (!r.flagSet) {
            // The new bit is added to the flags just read, so the driver's other flags stay as
            // they were.
            r.flagSet = controls.setSerialFlags(fd, flags | kLowLatencyFlag, error);
            if (!r.flagSet) r.flagError = error;
        }
    }

    const std::string timer = "class/tty/" + tty + "/device/latency_timer";
    r.timerMs = ParseMilliseconds(controls.readFile(timer));
    if (r.timerMs) {
        r.timerPath = controls.sysfsRoot() + "/" + timer;
        if (*r.timerMs > kLowLatencyTimerMs) {
            // The flag request may have left its errno here; timerError must tell of the timer
            // write alone.
            error = 0;
            controls.writeFile(timer, std::to_string(kLowLatencyTimerMs), error);
            r.timerError = error;
            // The value read back decides, not the write's result. With 16 ms and a refused write,
            // timerMs stays 16 and the advice below is given.
            if (const auto now = ParseMilliseconds(controls.readFile(timer))) r.timerMs = now;
        }
    }

    // The timer decides first: once it is at 1 ms, a refused flag gives no advice.
    if (r.timerMs && *r.timerMs > kLowLatencyTimerMs) {
        r.advice =
            Format(
                "Port %s (%s): the adapter's latency timer stays at %d ms (%s cannot be set: %s), so every "
                "reply may arrive up to %d ms late. ",
                portName.c_str(), tty.c_str(), *r.timerMs, r.timerPath.c_str(),
                ErrorText(r.timerError).c_str(), *r.timerMs) +
            kWhatToDo + "echo 1 | sudo tee " + r.timerPath;
    } else if (!r.timerMs && r.hasFlags && !r.flagSet) {
        r.advice =
            Format(
                "Port %s (%s): the serial driver refuses the low-latency flag (%s), so replies may arrive "
                "late. ",
                portName.c_str(), tty.c_str(), ErrorText(r.flagError).c_str()) +
            kWhatToDo + "sudo setserial /dev/" + tty + " low_latency";
    }
    return r;
}

}  // namespace quilor
