/*
 * Runs jobs on a fixed set of threads that all take work from one queue guarded by mutex_, with
 * wake_ signalled once per queued job and to every thread on shutdown. Run wraps each job in a
 * packaged_task, so its completion or exception reaches the returned future. Work loops until
 * stopping_ is set and the queue is empty.
 */
#include "unlha32/pipeline/worker_pool.h"

#include <algorithm>

namespace unlha32 {

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : threads_) t.join();
}

std::future<void> WorkerPool::Run(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    if (threads_.empty()) {
        task();
        return done;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
}

void WorkerPool::Work() {
    while (true) {
        std::packaged_task<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wakeups and a notify sent before this worker began
            // waiting.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

unsigned WorkerPool::DefaultThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    // One core gives 0, so jobs run inline; eight cores give min(8, 4) = 4.
    return cores <= 1 ? 0 : std::min(cores, 4u);
}

}  // namespace unlha32
