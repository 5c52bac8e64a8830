// The pipeline that extraction and packing share: each member's heavy work
// (decoding, encoding) runs on the worker threads, a bounded number at a
// time, while the calling thread settles the members strictly in the order
// they came (naming files, writing the archive, saying how it went).
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <utility>

#include "unlha32/pipeline/worker_pool.h"

namespace unlha32 {

template <typename Slot>
class OrderedWindow {
public:
    // A slot taken out of the window, with what its work threw, if anything.
    struct Settled {
        Slot slot;
        std::exception_ptr failure;
    };

    // Eight slots a worker keep every worker busy while the oldest is
    // settled, and bound the memory that waiting results hold.
    explicit OrderedWindow(WorkerPool &pool) : pool_(pool), limit_(std::max(1u, pool.Threads() * 8)) {}

    ~OrderedWindow() {
        // Only on an exception's way out: the workers still use the slots.
        for (Entry &entry : entries_) {
            if (entry.work.valid()) entry.work.wait();
        }
    }
    OrderedWindow(const OrderedWindow &) = delete;
    OrderedWindow &operator=(const OrderedWindow &) = delete;

    // Adds `slot` at the end; `work`, when given, runs on a worker.
    void Push(Slot slot, std::function<void()> work = {}) {
        Entry entry{std::move(slot), {}};
        if (work) entry.work = pool_.Run(std::move(work));
        entries_.push_back(std::move(entry));
    }

    // True while the oldest slot should be settled before more come: the
    // window is full, or the oldest has no work to wait for.
    bool ShouldSettle() const {
        return !entries_.empty() && (entries_.size() >= limit_ || !entries_.front().work.valid());
    }

    bool Empty() const { return entries_.empty(); }

    // Takes the oldest slot once its work has ended; `whileWaiting` runs
    // every few hundredths of a second until then (the progress shown, the
    // user's stop heard).
    Settled PopFront(const std::function<void()> &whileWaiting = {}) {
        Entry entry = std::move(entries_.front());
        entries_.pop_front();
        Settled settled{std::move(entry.slot), nullptr};
        if (entry.work.valid()) {
            if (whileWaiting) {
                while (entry.work.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) whileWaiting();
            }
            try {
                entry.work.get();
            } catch (...) {
                settled.failure = std::current_exception();
            }
        }
        return settled;
    }

    // Whether any slot whose work is still to end matches `matches`.
    template <typename Predicate>
    bool AnyWorking(Predicate matches) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry &entry) { return entry.work.valid() && matches(entry.slot); });
    }

private:
    struct Entry {
        Slot slot;
        std::future<void> work;
    };

    WorkerPool &pool_;
    std::size_t limit_;
    std::deque<Entry> entries_;
};

}  // namespace unlha32
