// The console front end: runs the start-up against the real serial ports, then the command the
// command line asks for, and ends with an exit status.
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/headless_operator.h"
#include "platform/bench_host.h"
#include "platform/command_line.h"

namespace quilor {

class HeadlessSession : public QObject {
    Q_OBJECT
public:
    explicit HeadlessSession(const ProgramOptions& options);
    ~HeadlessSession() override;
    /// Runs until the work is done; returns the exit status.
    int exec();

private:
    enum class Phase { Searching, Running, Unattended, Done };
    bool prepare(int& exitCode);
    void poll();
    void startCommand();
    void startUnattended();
    void followUnattended();
    void finish(int code);
    /// How long the units may take to answer a search.
    qint64 waitMs() const;

    ProgramOptions options_;
    HeadlessOperator operator_;
    BenchHost host_;
    QTimer poller_;
    Phase phase_ = Phase::Searching;
    qint64 deadline_ = 0;
    qint64 closeDeadline_ = 0;
    std::vector<int> started_;
    int exitCode_ = 0;
};

}  // namespace quilor
