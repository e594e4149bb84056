// Test doubles for the core's interfaces: a recording serial-port set, a recording operator with
// scripted answers, a fixed clock and a deterministic random source; and a fixture that owns a
// Bench wired to them.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/bench.h"
#include "core/bench/text.h"

namespace quilor::test {

struct SentPacket {
    int ch;
    std::vector<uint8_t> bytes;
};

class FakePorts : public SerialPorts {
public:
    bool open(int ch, const std::string& name, std::string& error) override {
        openCalls.push_back({ch, name});
        if (failing.count(name)) {
            error = "Cannot open port " + name;
            return false;
        }
        openFlags[ch] = true;
        names[ch] = name;
        return true;
    }
    void close(int ch) override { openFlags[ch] = false; }
    bool isOpen(int ch) const override { return openFlags[ch]; }
    bool send(int ch, const uint8_t* data, size_t n) override {
        if (!openFlags[ch] || n == 0) return false;
        sent.push_back({ch, std::vector<uint8_t>(data, data + n)});
        return true;
    }
    std::vector<SentPacket> sentOn(int ch) const {
        std::vector<SentPacket> out;
        for (const auto& p : sent)
            if (p.ch == ch) out.push_back(p);
        return out;
    }

    std::array<bool, kChannels> openFlags{};
    std::array<std::string, kChannels> names{};
    std::vector<std::pair<int, std::string>> openCalls;
    std::map<std::string, bool> failing;
    std::vector<SentPacket> sent;
};

class RecordingOperator : public Operator {
public:
    void memoLineAdded(const std::string& line) override { memo.push_back(line); }
    void memoCleared() override { memo.clear(); }
    void gaugeChanged(int ch) override { ++gaugeChanges; }
    void infoBox(const std::string& text) override { infoBoxes.push_back(text); }
    void errorBox(const std::string& text) override { errorBoxes.push_back(text); }
    bool askYesAbort(const std::string& text) override {
        yesAbortBoxes.push_back(text);
        return answerYes;
    }
    bool askOkAbort(const std::string& text) override {
        okAbortBoxes.push_back(text);
        return answerOk;
    }
    void statusPanel(int panel, const std::string& text) override { panels[panel] = text; }
    void infoPanel(const std::string& caption) override { infoPanelCaption = caption; }
    void viewChanged(View view) override { views.push_back(view); }
    void closeRequested() override { ++closeRequests; }

    bool hasLineContaining(const std::string& text) const {
        for (const auto& l : memo)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> memo;
    int gaugeChanges = 0;
    std::vector<std::string> infoBoxes, errorBoxes, yesAbortBoxes, okAbortBoxes;
    bool answerYes = true;
    bool answerOk = true;
    std::map<int, std::string> panels;
    std::string infoPanelCaption;
    std::vector<View> views;
    int closeRequests = 0;
};

class FixedClock : public Clock {
public:
    std::string longTime() override { return time; }
    std::string shortDate() override { return date; }
    int64_t utcMilliseconds() override { return nowMs; }
    int64_t nowMs = 1739541909000;  // 2025-02-14 14:05:09 UTC
    // The file's time in UTC, so that tests do not depend on the machine's time zone.
    std::string fileStamp(const std::string& path) override {
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(path, ec);
        if (ec) return {};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        return UtcFileStamp(seconds.count());
    }
    std::string time = "14:05:09";
    std::string date = "2025/02/14";
};

/// Keeps every result record handed to it.
class RecordingRecorder : public Recorder {
public:
    void resultRecorded(const ResultRecord& record) override { records.push_back(record); }
    std::vector<ResultRecord> records;
};

/// Counts up, so that successive draws differ and tests can predict them.
class CountingRandom : public Random {
public:
    uint32_t below(uint32_t limit) override { return limit ? (next++ % limit) : 0; }
    uint32_t next = 1;
};

/// The lines the memo holds, as a vector to compare with.
inline std::vector<std::string> MemoLines(const Bench& bench) {
    return {bench.InfoMemo.begin(), bench.InfoMemo.end()};
}

/// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string path() const { return dir_.string() + "/"; }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

/// A Bench wired to the fakes, with AppDir in a fresh temporary folder.
struct BenchFixture {
    BenchFixture();
    FakePorts ports;
    RecordingOperator op;
    FixedClock clock;
    CountingRandom random;
    TempDir dir;
    std::unique_ptr<Bench> bench;
    Bench& b() { return *bench; }
};

}  // namespace quilor::test
