// The writer thread beside a big member: every byte arrives, in order, in
// whatever pieces it was given; a failure of the sink behind it comes back
// to the producer; dropping it half way neither hangs nor writes more.
#include "unlha32/pipeline/overlapped_sink.h"

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

#include "unlha32/test_support/memory_streams.h"

namespace unlha32 {
namespace {

using test::Bytes;
using test::MemorySink;

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(OverlappedSink, PassesEveryByteInOrderWhateverThePieces) {
    const std::size_t buffer = OverlappedSink::kBufferSize;
    struct Case {
        std::size_t total;
        std::size_t piece;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{buffer, buffer}, Case{buffer * 7 + 3, 4096},
                         Case{buffer * 5, buffer * 2 + 1}, Case{buffer * 3 - 1, 65536}}) {
        const Bytes data = Pattern(c.total);
        MemorySink inner;
        OverlappedSink sink(inner);
        for (std::size_t at = 0; at < data.size(); at += c.piece) {
            sink.Write(data.data() + at, std::min(c.piece, data.size() - at));
        }
        sink.Finish();
        EXPECT_EQ(inner.bytes, data) << c.total << " bytes in pieces of " << c.piece;
    }
}

// Refuses everything after its first `room` bytes, as a full disk does.
class FullSink : public ByteSink {
public:
    explicit FullSink(std::size_t room) : room_(room) {}
    void Write(const std::uint8_t *, std::size_t size) override {
        if (size > room_) throw std::runtime_error("disk full");
        room_ -= size;
        ++writes;
    }
    std::atomic<int> writes{0};

private:
    std::size_t room_;
};

TEST(OverlappedSink, TheInnerSinksFailureReachesTheProducer) {
    const Bytes data = Pattern(OverlappedSink::kBufferSize * 12);
    FullSink inner(OverlappedSink::kBufferSize * 2);
    OverlappedSink sink(inner);
    EXPECT_THROW(
        {
            sink.Write(data.data(), data.size());
            sink.Finish();
        },
        std::runtime_error);
    EXPECT_EQ(inner.writes, 2);  // nothing reached it after the failure
}

TEST(OverlappedSink, DroppedWithoutFinishingItStopsWithoutHanging) {
    const Bytes data = Pattern(OverlappedSink::kBufferSize * 4 + 10);
    MemorySink inner;
    {
        OverlappedSink sink(inner);
        sink.Write(data.data(), data.size());
    }
    EXPECT_LE(inner.bytes.size(), data.size());
    EXPECT_TRUE(std::equal(inner.bytes.begin(), inner.bytes.end(), data.begin()));
}

}  // namespace
}  // namespace unlha32
