// Round trips through real pseudo-terminals: the program's side opens a unit's port, sends the
// identify probe and reads the reply; then the unit hangs up, or its adapter is pulled and
// plugged in again behind the same name; and a unit's back-to-back cycles all reach the reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "sim/packets.h"
#include "sim/simulator.h"

using namespace simtest;

namespace {

// Reads until `enough` says the bytes are complete or two seconds pass.
Bytes ReadFor(int fd, const std::function<bool(const Bytes&)>& enough) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!enough(got) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        uint8_t buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

// Opens a device as the program does, in raw mode; -1 when it cannot be opened.
int OpenRaw(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return fd;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

bool AnswersProbe(int fd) {
    if (write(fd, kProbe.data(), kProbe.size()) != static_cast<ssize_t>(kProbe.size())) return false;
    const auto bodies = Unframe(ReadFor(fd, [](const Bytes& b) { return Unframe(b).size() >= 1; }));
    return bodies.size() == 1 && bodies[0].size() > 3 && bodies[0][0] == 0xA3;
}

template <typename Done>
bool WaitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd none{-1, 0, 0};
        poll(&none, 0, 5);
    }
    return true;
}

// Two units on a simulator serving on its own thread; the second one named `secondName`.
std::unique_ptr<quilor::sim::Simulator> StartTwoUnits(std::string& error, const std::string& secondName = {}) {
    std::vector<quilor::sim::UnitConfig> configs(2);
    configs[0].number = 1;
    configs[1].number = 2;
    if (!secondName.empty()) configs[1].name = secondName;
    auto simulator = std::make_unique<quilor::sim::Simulator>(std::move(configs));
    if (!simulator->Start(error)) return nullptr;
    return simulator;
}

}  // namespace

TEST(PtyTransport, ProbeRoundTripThenHangup) {
    std::string error;
    const auto started = StartTwoUnits(error, "Quilor200SH V1.20, Second");
    if (!started) GTEST_SKIP() << "pseudo-terminals are not available here: " << error;
    quilor::sim::Simulator& simulator = *started;
    ASSERT_EQ(simulator.devicePaths().size(), 2u);

    const int fd = OpenRaw(simulator.devicePaths()[1]);
    ASSERT_GE(fd, 0) << "cannot open " << simulator.devicePaths()[1];

    ASSERT_EQ(write(fd, kProbe.data(), kProbe.size()), static_cast<ssize_t>(kProbe.size()));
    const Bytes wire = ReadFor(fd, [](const Bytes& b) { return Unframe(b).size() >= 1; });
    const auto bodies = Unframe(wire);
    ASSERT_EQ(bodies.size(), 1u);
    std::string name;
    for (size_t i = 28; i < bodies[0].size() && bodies[0][i] >= 0x20 && bodies[0][i] <= 0x7F; ++i)
        name.push_back(static_cast<char>(bodies[0][i]));
    EXPECT_EQ(name, "Quilor200SH V1.20, Second");

    // A blank check through the same port, then a hang-up ordered by the test.
    const Bytes blank = Frame(ChipOp(kSh79f161, 5));
    ASSERT_EQ(write(fd, blank.data(), blank.size()), static_cast<ssize_t>(blank.size()));
    const auto replies = Unframe(ReadFor(fd, [](const Bytes& b) { return Unframe(b).size() >= 1; }));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][8], 0);

    simulator.Post({quilor::sim::ControlCommand::Kind::Hangup, 2});
    pollfd p{fd, POLLIN, 0};
    bool hungUp = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!hungUp && std::chrono::steady_clock::now() < deadline) {
        if (poll(&p, 1, 100) > 0 && (p.revents & (POLLHUP | POLLERR))) hungUp = true;
    }
    EXPECT_TRUE(hungUp);
    EXPECT_FALSE(simulator.IsOpen(2));
    EXPECT_TRUE(simulator.IsOpen(1));
    close(fd);
    simulator.Stop();
}


// Pulling a unit's adapter fails the program's open port and removes the unit's link; plugging it
// in again puts a new terminal behind the same link, so a program that reopens the name the port
// list holds finds the unit again.
TEST(PtyTransport, UnplugAndPlugKeepTheLinkName) {
    std::string error;
    const auto started = StartTwoUnits(error);
    if (!started) GTEST_SKIP() << "pseudo-terminals are not available here: " << error;
    quilor::sim::Simulator& simulator = *started;
    const std::vector<std::string> links = simulator.devicePaths();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_LT(links[0], links[1]) << "the links' text order is the units' order";
    char target[256] = {};
    ASSERT_GT(readlink(links[1].c_str(), target, sizeof target - 1), 0) << links[1] << " is no link";
    EXPECT_EQ(std::string(target), simulator.PtyPath(2));

    const int fd = OpenRaw(links[1]);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(AnswersProbe(fd));

    simulator.Post({quilor::sim::ControlCommand::Kind::Unplug, 2});
    pollfd p{fd, POLLIN, 0};
    EXPECT_TRUE(WaitFor([&] { return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)); }));
    EXPECT_TRUE(WaitFor([&] { return access(links[1].c_str(), F_OK) != 0; })) << "the link outlived the unplug";
    EXPECT_TRUE(simulator.PtyPath(2).empty());
    close(fd);

    simulator.Post({quilor::sim::ControlCommand::Kind::Plug, 2});
    ASSERT_TRUE(WaitFor([&] { return simulator.IsOpen(2); }));
    const int again = OpenRaw(links[1]);
    ASSERT_GE(again, 0) << "the link is back";
    EXPECT_TRUE(AnswersProbe(again));
    close(again);
    EXPECT_TRUE(simulator.IsOpen(1));
    simulator.Stop();
}

// Catches back-to-back cycles without pacing made all at once: the simulator then held more than
// it keeps for a reader and gave up the oldest, so about two in three of 20,000 cycles arrived.
// Every cycle, failing ones in their place, reaches a reader on the terminal.
TEST(PtyTransport, UnpacedBackToBackCyclesAllReachTheReader) {
    std::vector<quilor::sim::UnitConfig> configs(1);
    std::string error;
    ASSERT_TRUE(quilor::sim::ApplyStandaloneOption("1:20000:400:fast", configs, error)) << error;
    ASSERT_FALSE(configs[0].pace);
    quilor::sim::Simulator simulator(std::move(configs));
    if (!simulator.Start(error)) GTEST_SKIP() << "pseudo-terminals are not available here: " << error;
    const int fd = OpenRaw(simulator.devicePaths()[0]);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, kProbe.data(), kProbe.size()), static_cast<ssize_t>(kProbe.size()));

    // The frames as they arrive (C0, body, C0); the completion reports counted.
    int ok = 0, failed = 0, frames = 0;
    bool inFrame = false, escape = false;
    Bytes body;
    uint8_t buf[65536];
    pollfd p{fd, POLLIN, 0};
    // Ends when every cycle has arrived, or when nothing more comes for ten seconds.
    while (ok + failed < 20000 && poll(&p, 1, 10000) > 0) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            const uint8_t b = buf[i];
            if (b == 0xC0) {
                if (inFrame && !body.empty()) {
                    ++frames;
                    if (body.size() == 8 && body[0] == 0xFD && body[1] == 0xF0) (body[2] == 6 ? ok : failed)++;
                    inFrame = false;
                } else {
                    inFrame = true;
                }
                body.clear();
                escape = false;
            } else if (inFrame) {
                if (escape) {
                    body.push_back(b == 0xDC ? 0xC0 : 0xDB);
                    escape = false;
                } else if (b == 0xDB) {
                    escape = true;
                } else {
                    body.push_back(b);
                }
            }
        }
    }
    close(fd);
    simulator.Stop();
    EXPECT_EQ(ok, 19600);
    EXPECT_EQ(failed, 400);
    EXPECT_EQ(frames, 1 + 19600 * 21 + 400 * 20) << "the identify reply, 21 reports a cycle (a 64 KiB job), 20 a failing one";
}
