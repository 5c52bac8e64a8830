// A sink that passes what it is given to another sink on a thread of its
// own, so that the work behind that sink (checksumming, counting, writing to
// the disk) runs beside the work that produces the bytes (decoding one big
// member), instead of after it.
//
// The bytes are copied into one of a few fixed buffers, so the producer may
// reuse its own at once; memory stays at those buffers whatever the size.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "unlha32/base/byte_streams.h"

namespace unlha32 {

class OverlappedSink : public ByteSink {
public:
    static constexpr std::size_t kBufferSize = 512 * 1024;
    static constexpr unsigned kBuffers = 3;

    explicit OverlappedSink(ByteSink &inner);
    // Without Finish (on an exception's way out): what is still queued is
    // dropped, and the thread ends.
    ~OverlappedSink() override;
    OverlappedSink(const OverlappedSink &) = delete;
    OverlappedSink &operator=(const OverlappedSink &) = delete;

    // Throws, on the producer's thread, what the inner sink threw for an
    // earlier write; nothing more reaches it after that.
    void Write(const std::uint8_t *data, std::size_t size) override;

    // Hands on what is left and waits until the inner sink has taken
    // everything; rethrows what it threw.
    void Finish();

private:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
    };

    void Submit();  // the filling buffer goes to the queue
    void Drain();   // the thread: writes the queued buffers in order
    void Stop();

    ByteSink &inner_;
    std::vector<Buffer> buffers_;
    unsigned filling_ = 0;  // producer's buffer
    unsigned queued_ = 0;   // buffers handed over and not yet written
    unsigned writing_ = 0;  // the oldest of them
    bool ending_ = false;   // no more buffers will come
    bool dropping_ = false; // what is still queued is not to be written
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace unlha32
