// The decoders' output buffer, which is also their sliding window.
//
// Layout: [history | chunk | slack]. The decoders write at `cursor` and read
// matches back from it; when the chunk is full, Flush() hands the new bytes to
// the sink in one piece and moves the last `history` bytes to the front. The
// slack past the chunk lets one whole match of the method's longest length
// (and the over-copy of CopyMatch) land before the decoder looks at the fill
// level again, so the hot loops check it once per symbol. The slack comes from
// the method's row of the method table, never from a length common to all:
// LHARK's matches are twice as long as the others'.
//
// A decoder may run past the member's size by the end of its last match; only
// `total` bytes ever reach the sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "unlha32/base/byte_streams.h"
#include "unlha32/base/internal_check.h"
#include "unlha32/base/scratch_memory.h"

namespace unlha32 {

class OutputWindow {
public:
    // Bytes handed to the sink at once: big enough that the sink sees few,
    // large writes; small enough to stay in the processor's second-level
    // cache together with the window. A member smaller than this gets a
    // smaller chunk.
    static constexpr std::size_t kChunk = 256 * 1024;
    // How far CopyMatch may write past the end of a match.
    static constexpr std::size_t kCopyOverrun = 16;

    // `history`: how far back matches may reach; `longestMatch`: the longest
    // match the method can express (its row's `longestMatch`). `prefill`,
    // when given, holds `history` bytes that count as already produced (the
    // initial dictionary of the methods that have one).
    OutputWindow(std::size_t history, std::size_t longestMatch, std::uint64_t total, ByteSink &sink,
                 const std::uint8_t *prefill = nullptr);

    std::uint8_t *cursor;       // next byte to write
    const std::uint8_t *valid;  // earliest byte a match may read

    // Where the hot loop must stop and call Advance(): the end of the chunk,
    // or the end of the member when that comes first.
    std::uint8_t *Stop() const { return stop_; }
    // Flushes when the chunk is full. Returns false once `total` bytes have
    // been produced (and flushed).
    bool Advance();
    // The bytes a decoder may write from Stop() on before it must call
    // Advance(): at least the longest match plus CopyMatch's over-copy.
    std::size_t RoomPastStop() const { return static_cast<std::size_t>(end_ - stop_); }
    std::uint64_t Remaining() const {
        return total_ - flushed_ - static_cast<std::uint64_t>(cursor - chunk_);
    }

private:
    void UpdateStop();

    std::size_t history_;
    std::uint64_t total_;
    ByteSink &sink_;
    // Not zeroed: the decoders read only bytes they wrote or the prefill.
    ScratchBytes storage_;
    std::uint8_t *chunk_;        // first byte not yet flushed
    std::uint8_t *chunkEnd_;
    std::uint8_t *stop_;
    std::uint8_t *end_;          // one past the last byte of the storage
    std::uint64_t flushed_ = 0;  // bytes already given to the sink
};

// Copies a match of `length` bytes from `distance` bytes back (1 <= distance,
// overlapping allowed: a short distance repeats a pattern). May write up to
// OutputWindow::kCopyOverrun bytes past the end of the match.
inline void CopyMatch(std::uint8_t *out, std::size_t distance, std::size_t length) {
    UNLHA32_CHECK(distance >= 1);
    const std::uint8_t *src = out - distance;
    std::uint8_t *const end = out + length;
    if (distance >= 16) {
        do {
            std::memcpy(out, src, 16);
            out += 16;
            src += 16;
        } while (out < end);
    } else if (distance >= 8) {
        do {
            std::memcpy(out, src, 8);
            out += 8;
            src += 8;
        } while (out < end);
    } else if (distance == 1) {
        std::uint64_t pattern = 0x0101010101010101ull * *src;
        do {
            std::memcpy(out, &pattern, 8);
            out += 8;
        } while (out < end);
    } else {
        // Short distances: byte by byte until the pattern spans 8 bytes.
        while (out < end && out - src < 8) *out++ = *src++;
        while (out < end) {
            std::memcpy(out, src, 8);
            out += 8;
            src += 8;
        }
    }
}

}  // namespace unlha32
