/*
 * Copies the producer's bytes into a ring of three fixed buffers and lets a thread of its own pass
 * each full buffer to the inner sink, so producing and writing overlap. Write fills
 * buffers_[filling_], Submit queues it and waits for a free one, and Drain writes
 * buffers_[writing_] in ring order. queued_, ending_, dropping_ and failure_ are shared under
 * mutex_, and changed_ wakes whichever side waits. Only Finish guarantees every byte arrives; the
 * destructor alone drops what is queued.
 */
#include "unlha32/pipeline/overlapped_sink.h"

#include <algorithm>
#include <cstring>

namespace unlha32 {

OverlappedSink::OverlappedSink(ByteSink &inner) : inner_(inner), buffers_(kBuffers) {
    for (Buffer &buffer : buffers_) buffer.bytes.reset(new std::uint8_t[kBufferSize]);
    thread_ = std::thread([this] { Drain(); });
}

OverlappedSink::~OverlappedSink() { Stop(); }

void OverlappedSink::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
        // Drain checks dropping_ before writing, so queued buffers are abandoned rather than
        // written.
        dropping_ = true;
    }
    changed_.notify_all();
    // After Finish the thread is already joined and no longer joinable, so a destructor that
    // follows does not join twice.
    if (thread_.joinable()) thread_.join();
}

void OverlappedSink::Write(const std::uint8_t *data, std::size_t size) {
    while (size > 0) {
        Buffer &buffer = buffers_[filling_];
        const std::size_t take = std::min(size, kBufferSize - buffer.size);
        std::memcpy(buffer.bytes.get() + buffer.size, data, take);
        buffer.size += take;
        data += take;
        size -= take;
        if (buffer.size == kBufferSize) Submit();
    }
}

void OverlappedSink::Submit() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failure from an earlier buffer surfaces here, before any further buffer is queued.
    if (failure_) std::rethrow_exception(failure_);
    ++queued_;
    changed_.notify_all();
    // The next buffer to fill must not be one still waiting to be written.
    changed_.wait(lock, [this] { return failure_ || queued_ < kBuffers; });
    if (failure_) std::rethrow_exception(failure_);
    filling_ = (filling_ + 1) % kBuffers;
    buffers_[filling_].size = 0;
}

void OverlappedSink::Finish() {
    // A partly filled last buffer is queued too; an empty one is not, so zero bytes written means
    // no inner write.
    if (buffers_[filling_].size > 0) Submit();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return failure_ || queued_ == 0; });
    if (failure_) std::rethrow_exception(failure_);
    ending_ = true;
    lock.unlock();
    changed_.notify_all();
    thread_.join();
}

void OverlappedSink::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return ending_ || (queued_ > 0 && !failure_); });
        if (dropping_ || failure_ || queued_ == 0) return;  // dropped, failed, or finished with nothing left
        Buffer &buffer = buffers_[writing_];
        // The lock is released for the slow write so the producer can fill another buffer
        // meanwhile; the buffer at writing_ is still counted in queued_, so Submit never lets the
        // producer reuse it.
        lock.unlock();
        try {
            inner_.Write(buffer.bytes.get(), buffer.size);
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        lock.lock();
        writing_ = (writing_ + 1) % kBuffers;
        --queued_;
        changed_.notify_all();
    }
}

}  // namespace unlha32
