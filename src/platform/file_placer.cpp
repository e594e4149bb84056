// Kept files put in place on a thread of its own.
#include "platform/file_placer.h"

namespace quilor {

// Commits handed-over files in a worker thread and brings the outcomes back. place() queues a
// commit on worker_, which stores the outcome in outcomes_ under mutex_ and posts deliver() to the
// placer's thread, where the callbacks run. finish() waits for the queue first.
ThreadFilePlacer::ThreadFilePlacer(QObject* parent) : QObject(parent) {
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName("file-placer");
    thread_.start();
}

ThreadFilePlacer::~ThreadFilePlacer() {
    finish();
    thread_.quit();
    thread_.wait();
}

void ThreadFilePlacer::place(std::unique_ptr<ReplacingFile> file, Done done) {
    ReplacingFile* raw = file.release();
    QMetaObject::invokeMethod(worker_, [this, raw, done] {
        std::unique_ptr<ReplacingFile> owned(raw);
        const bool placed = owned->commit();
        Outcome outcome{done, placed, owned->error()};
        owned.reset();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outcomes_.push_back(std::move(outcome));
        }
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    });
}

void ThreadFilePlacer::finish() {
    // An empty call queued behind the earlier commits returns once they have run; calling this
    // from the worker thread would deadlock.
    if (thread_.isRunning()) QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
    deliver();
}

void ThreadFilePlacer::deliver() {
    std::vector<Outcome> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out under the lock, so the callbacks run without holding it.
        ready.swap(outcomes_);
    }
    for (Outcome& o : ready) o.done(o.placed, o.error);
}

}  // namespace quilor
