// Puts finished kept files (the periodic logs) in place on a thread of its own: flushing a file to
// the disk and renaming it take as long as the disk wants, and the thread that drives the core
// (the window's) must not wait for that. The outcomes come back, in order, on the thread that made
// the placer.
#pragma once

#include <QObject>
#include <QThread>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/bench/replacing_file.h"

namespace quilor {

class ThreadFilePlacer : public QObject, public FilePlacer {
    Q_OBJECT
public:
    explicit ThreadFilePlacer(QObject* parent = nullptr);
    /// Finishes what was handed over (finish()) and ends the thread.
    ~ThreadFilePlacer() override;
    void place(std::unique_ptr<ReplacingFile> file, Done done) override;
    /// Waits until every file handed over is in place (or failed) and delivers the outcomes now.
    void finish();

private:
    struct Outcome {
        Done done;
        bool placed;
        std::string error;
    };
    void deliver();

    QThread thread_;
    QObject* worker_ = nullptr;  // lives in thread_
    std::mutex mutex_;
    std::vector<Outcome> outcomes_;  // placed, not yet delivered
};

}  // namespace quilor
