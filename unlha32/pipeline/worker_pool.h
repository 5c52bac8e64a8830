// A few threads that decode members side by side while the calling thread
// does everything that touches the target folder, in archive order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace unlha32 {

class WorkerPool {
public:
    // `threads` 0 runs every job at once on the calling thread.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();  // finishes the queued jobs, then joins
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // The future holds the job's exception, if it threw.
    std::future<void> Run(std::function<void()> job);

    unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }

    // One worker per processor beyond the caller's own, at most three more:
    // decoding is one core's work per member, and the disk is shared.
    static unsigned DefaultThreads();

private:
    void Work();

    std::vector<std::thread> threads_;
    std::deque<std::packaged_task<void()>> queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace unlha32
