// The simulator's poll() loop over the units' pseudo-terminals, the wake pipe and the control
// lines.
#include "sim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace quilor::sim {

namespace {
// Output nobody takes (no program on the port) is kept up to this much, oldest dropped first.
constexpr size_t kPendingLimit = 4 * 1024 * 1024;

// Points `link` at `target` in one step (a link beside it, renamed over it), so that whoever
// opens the link meanwhile finds the old terminal or the new one, never nothing.
bool PointLink(const std::string& link, const std::string& target, std::string& error) {
    // The temporary link lies in the same folder, because rename replaces in one step only within
    // one file system. One left by an interrupted run is removed first, since symlink refuses a
    // name that exists.
    const std::string temp = link + ".new";
    ::unlink(temp.c_str());
    if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), link.c_str()) != 0) {
        error = "cannot link " + link + " to " + target + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string LinkName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "unit%02d", number);
    return name;
}

// Used on both ends of the wake pipe: the loop reads one end until it is empty, and a writer,
// which may be a signal handler, must not wait on a full pipe.
void MakeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const int fdFlags = fcntl(fd, F_GETFD);
    if (fdFlags >= 0) fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC);
}
// Writes the canonical form of a unit's stored job to `path` (through a temporary file, so a
// reader never sees half of it).
void DumpJob(const Unit& unit, const std::string& path) {
    const std::vector<uint8_t> bytes = unit.job().Canonical();
    const std::string temp = path + ".~tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write; its result counts
    // too, since buffered bytes may reach the disk only then.
    if (f != nullptr) ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "quilor200-sim: cannot write %s\n", path.c_str());
    }
}

}  // namespace

Simulator::Simulator(std::vector<UnitConfig> units) : origin_(std::chrono::steady_clock::now()) {
    units_.resize(units.size());
    for (size_t i = 0; i < units.size(); ++i) units_[i].unit = std::make_unique<Unit>(std::move(units[i]));
    // A failure is not reported here; Open finds the missing descriptor and returns the error.
    if (pipe(wake_) == 0) {
        MakeNonBlocking(wake_[0]);
        MakeNonBlocking(wake_[1]);
    }
}

// The order matters: the loop thread is joined before its terminals are closed, and the links go
// before rmdir, which fails on a folder that still holds something.
Simulator::~Simulator() {
    Stop();
    for (Slot& slot : units_) ClosePty(slot.pty);
    for (const std::string& link : paths_) ::unlink(link.c_str());
    if (!linkDir_.empty()) ::rmdir(linkDir_.c_str());  // only when empty: it may be the caller's
    for (int fd : wake_)
        if (fd >= 0) close(fd);
}

// May be called again after a failure: terminals already open are kept, and the link paths are
// rebuilt from the start. Until it succeeds paths_ is shorter than units_, which is how Start
// tells that Open is still needed.
bool Simulator::Open(std::string& error) {
    std::lock_guard<std::mutex> guard(lock_);
    if (wake_[0] < 0) {
        error = "cannot create the wake pipe";
        return false;
    }
    if (linkDir_.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quilor-sim.XXXXXX";
        // mkdtemp replaces the X characters inside pattern itself, so afterwards pattern is the
        // name of the new folder.
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a folder for the port links: " + std::string(std::strerror(errno));
            return false;
        }
        linkDir_ = pattern;
    } else {
        std::error_code ec;
        std::filesystem::create_directories(linkDir_, ec);
        if (ec) {
            error = "cannot make " + linkDir_ + ": " + ec.message();
            return false;
        }
    }
    paths_.clear();
    for (size_t i = 0; i < units_.size(); ++i) {
        Slot& slot = units_[i];
        if (!slot.pty.isOpen() && !OpenPty(slot.pty, error)) return false;
        const std::string link = linkDir_ + "/" + LinkName(slot.unit->config().number);
        if (!PointLink(link, slot.pty.path, error)) return false;
        paths_.push_back(link);
    }
    return true;
}

// Gives the terminal behind the link, which changes when a unit is plugged in again; empty for an
// unknown number or a closed terminal.
std::string Simulator::PtyPath(int number) {
    std::lock_guard<std::mutex> guard(lock_);
    if (number < 1 || number > unitCount()) return {};
    const Slot& slot = units_[static_cast<size_t>(number - 1)];
    return slot.pty.isOpen() ? slot.pty.path : std::string();
}

// Microseconds since construction on the steady clock, so a change of the system time moves no due
// time.
SimTime Simulator::Now() const {
    return static_cast<SimTime>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - origin_)
            .count());
}

// Runs the loop on a thread of its own without a control descriptor; commands then come through
// Post. Clearing stop_ allows a new start after Stop.
bool Simulator::Start(std::string& error) {
    if (thread_.joinable()) return true;
    if (paths_.size() != units_.size() && !Open(error)) return false;
    stop_ = false;
    thread_ = std::thread([this] { Run(-1); });
    return true;
}

// Must not be called on the loop's own thread, for instance from the finding sink: a thread cannot
// join itself.
void Simulator::Stop() {
    RequestStop();
    if (thread_.joinable()) thread_.join();
}

// The flag is set before the byte is written, so the loop it wakes already sees it. If the pipe is
// full the byte is lost without harm, as the unread ones wake the loop anyway.
void Simulator::RequestStop() {
    stop_ = true;
    if (wake_[1] >= 0) {
        const char byte = 'x';
        [[maybe_unused]] ssize_t n = write(wake_[1], &byte, 1);
    }
}

// The queue has its own lock, so the caller does not wait while the loop serves the units under
// lock_. The command is queued before the byte is sent, so the woken loop finds it.
void Simulator::Post(const ControlCommand& command) {
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        queue_.push_back(command);
    }
    const char byte = 'c';
    [[maybe_unused]] ssize_t n = write(wake_[1], &byte, 1);
}

// fn runs with lock_ held, which keeps the loop away from the unit; it must not call methods that
// take the same lock. An unknown number calls nothing.
void Simulator::WithUnit(int number, const std::function<void(Unit&)>& fn) {
    std::lock_guard<std::mutex> guard(lock_);
    if (number >= 1 && number <= unitCount()) fn(*units_[static_cast<size_t>(number - 1)].unit);
}

bool Simulator::IsOpen(int number) {
    std::lock_guard<std::mutex> guard(lock_);
    return number >= 1 && number <= unitCount() && units_[static_cast<size_t>(number - 1)].pty.isOpen();
}

// Unsent output is dropped, so that the next terminal does not start with bytes meant for the old
// one. The link stays, unlike after Unplug.
void Simulator::Hangup(Slot& slot) {
    ClosePty(slot.pty);
    slot.pending.clear();
}

void Simulator::Unplug(Slot& slot, size_t index) {
    Hangup(slot);
    // As udev removes an adapter's by-path link when it goes.
    if (index < paths_.size()) ::unlink(paths_[index].c_str());
}

// Also brings back a unit after a hangup; an open one is left alone. If the terminal or its link
// cannot be made, the slot is closed again and a later plug can retry.
void Simulator::Plug(Slot& slot, size_t index, SimTime now) {
    if (slot.pty.isOpen() || index >= paths_.size()) return;
    std::string error;
    if (!OpenPty(slot.pty, error) || !PointLink(paths_[index], slot.pty.path, error)) {
        ClosePty(slot.pty);
        std::fprintf(stderr, "quilor200-sim: unit %d cannot be plugged in: %s\n", slot.unit->config().number,
                     error.c_str());
        return;
    }
    slot.pending.clear();
    slot.unit->Replug(now);
}

// The caller holds lock_. Quit is handled before the range check because it concerns no unit.
void Simulator::Apply(const ControlCommand& command, SimTime now) {
    if (command.kind == ControlCommand::Kind::Quit) {
        stop_ = true;
        return;
    }
    if (command.unit < 1 || command.unit > unitCount()) return;
    const auto index = static_cast<size_t>(command.unit - 1);
    Slot& slot = units_[index];
    switch (command.kind) {
        case ControlCommand::Kind::Hangup:
            Hangup(slot);
            break;
        case ControlCommand::Kind::Unplug:
            Unplug(slot, index);
            break;
        case ControlCommand::Kind::Plug:
            Plug(slot, index, now);
            break;
        case ControlCommand::Kind::Report:
            slot.unit->SendStatusReport(command.stage, command.result, command.progress, command.total, now);
            break;
        case ControlCommand::Kind::Run:
            slot.unit->RunStandalone(command.ok, now);
            break;
        case ControlCommand::Kind::Dump:
            DumpJob(*slot.unit, command.path);
            break;
        case ControlCommand::Kind::Quit:
            break;
    }
}

// buffer carries an unfinished line over to the next call: "run 1 o" followed by "k" and a newline
// is one command. A line that does not parse is reported and the next one is read.
void Simulator::ReadControl(int fd, bool& open, std::string& buffer, SimTime now) {
    char chunk[512];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        open = false;  // the control lines end; the units go on serving
        return;
    }
    if (n < 0) return;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t eol;
    while ((eol = buffer.find('\n')) != std::string::npos) {
        const std::string line = buffer.substr(0, eol);
        buffer.erase(0, eol + 1);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string error;
        if (const auto command = ParseControlLine(line, unitCount(), error))
            Apply(*command, now);
        else
            std::fprintf(stderr, "quilor200-sim: %s\n", error.c_str());
    }
    if (buffer.size() > 4096) buffer.clear();  // no line is that long
}

// findingsReported counts the findings already passed on, so one is not repeated. It advances
// without a sink too: findings made before a sink is set are not handed over later.
void Simulator::ReportFindings(Slot& slot) {
    const auto& found = slot.unit->findings();
    for (; slot.findingsReported < found.size(); ++slot.findingsReported)
        if (findingSink_)
            findingSink_("unit " + std::to_string(slot.unit->config().number) + ": " + found[slot.findingsReported]);
}

std::vector<std::string> Simulator::Findings() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> out;
    for (const Slot& slot : units_)
        for (const std::string& f : slot.unit->findings())
            out.push_back("unit " + std::to_string(slot.unit->config().number) + ": " + f);
    return out;
}

// Poll adds the output now due, then as much as the terminal takes is written. The hangup comes
// last, so that output ahead of it has been offered to the terminal.
void Simulator::Service(Slot& slot, SimTime now) {
    if (!slot.pty.isOpen()) return;
    slot.unit->Poll(now, slot.pending);
    ReportFindings(slot);
    // With 5 MiB waiting, the first 1 MiB is erased and the newest 4 MiB stay.
    if (slot.pending.size() > kPendingLimit)
        slot.pending.erase(
            slot.pending.begin(),
            slot.pending.begin() + static_cast<std::ptrdiff_t>(slot.pending.size() - kPendingLimit));
    while (!slot.pending.empty()) {
        const ssize_t n = write(slot.pty.master, slot.pending.data(), slot.pending.size());
        if (n > 0) {
            slot.pending.erase(slot.pending.begin(), slot.pending.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // the pty is full: POLLOUT says when to go on
    }
    if (slot.pending.empty()) slot.unit->OutputTaken(now);
    if (slot.unit->HangupRequested()) Hangup(slot);
}

// A pass has two halves under lock_, building the poll set and then doing the work; the wait
// between them is without the lock, so other threads can reach the units.
int Simulator::Run(int controlFd) {
    bool controlOpen = controlFd >= 0;
    std::string controlBuffer;
    std::vector<pollfd> fds;
    std::vector<size_t> slotOfFd;
    std::vector<uint8_t> chunk(65536);
    while (!stop_) {
        fds.clear();
        slotOfFd.clear();
        fds.push_back({wake_[0], POLLIN, 0});
        const size_t controlIndex = fds.size();
        if (controlOpen) fds.push_back({controlFd, POLLIN, 0});
        // Closed units get no entry, so slotOfFd maps entries back to units. With control lines
        // open and the second of three units unplugged, firstUnit is 2, entries 2 and 3 are
        // indexes 0 and 2, and slotOfFd is {0, 2}.
        const size_t firstUnit = fds.size();
        timespec timeout{};
        bool haveTimeout = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            const SimTime now = Now();
            SimTime earliest = 0;
            for (size_t i = 0; i < units_.size(); ++i) {
                Slot& slot = units_[i];
                if (!slot.pty.isOpen()) continue;
                // POLLOUT is asked for only while output waits; an idle terminal is writable, and
                // ppoll would return at once again and again.
                fds.push_back(
                    {slot.pty.master, static_cast<short>(POLLIN | (slot.pending.empty() ? 0 : POLLOUT)), 0});
                slotOfFd.push_back(i);
                if (const auto due = slot.unit->NextDue(); due && (!haveTimeout || *due < earliest)) {
                    earliest = *due;
                    haveTimeout = true;
                }
            }
            if (haveTimeout) {
                // A due time already past gives 0, so ppoll does not wait. A wait of 2500000 us
                // becomes 2 s and 500000000 ns.
                const SimTime wait = earliest > now ? earliest - now : 0;
                timeout.tv_sec = static_cast<time_t>(wait / 1000000);
                timeout.tv_nsec = static_cast<long>((wait % 1000000) * 1000);
            }
        }
        const int ready = ppoll(fds.data(), fds.size(), haveTimeout ? &timeout : nullptr, nullptr);
        // A signal is no failure: the pass goes on without descriptor events, and the loop
        // condition then looks at stop_.
        if (ready < 0 && errno != EINTR) break;

        if (fds[0].revents & POLLIN) {
            char drain[64];
            // The pipe is emptied before the queue is taken. A command posted in between is taken
            // now, and one posted later leaves a byte that wakes the next pass.
            while (read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        std::vector<ControlCommand> posted;
        {
            std::lock_guard<std::mutex> guard(queueLock_);
            posted.swap(queue_);
        }
        std::lock_guard<std::mutex> guard(lock_);
        const SimTime now = Now();
        for (const ControlCommand& command : posted) Apply(command, now);
        if (controlOpen && ready > 0 && (fds[controlIndex].revents & (POLLIN | POLLHUP | POLLERR)))
            ReadControl(controlFd, controlOpen, controlBuffer, now);
        for (size_t k = 0; ready > 0 && k < slotOfFd.size(); ++k) {
            Slot& slot = units_[slotOfFd[k]];
            // A command applied just above may have closed this terminal since ppoll reported it.
            // If it was replaced as well, the new master is non-blocking and the read simply finds
            // nothing.
            if (!slot.pty.isOpen() || !(fds[firstUnit + k].revents & POLLIN)) continue;
            for (;;) {
                const ssize_t n = read(slot.pty.master, chunk.data(), chunk.size());
                if (n > 0) {
                    slot.unit->Receive(chunk.data(), static_cast<size_t>(n), now);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                break;
            }
        }
        // Open units are served even without an event on their terminal, since a due time or a
        // command may have given them something to send.
        for (Slot& slot : units_) Service(slot, now);
    }
    return 0;
}

}  // namespace quilor::sim
