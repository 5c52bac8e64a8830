#include "unlha32/codec/decode/output_window.h"

#include "unlha32/base/internal_check.h"

namespace unlha32 {
namespace {

// A small member needs no more chunk than its size, which keeps archives of
// many small files cheap; the chunk never gets smaller than the history, so
// that a flush always leaves a full history behind.
std::size_t ChunkFor(std::size_t history, std::uint64_t total) {
    constexpr std::size_t kChunk = OutputWindow::kChunk;
    const std::size_t chunk = total < kChunk ? static_cast<std::size_t>(total) : kChunk;
    return chunk < history ? history : chunk;
}

// Past the chunk: a match that starts at its last byte, with CopyMatch's
// over-copy.
std::size_t SlackFor(std::size_t longestMatch) { return longestMatch + OutputWindow::kCopyOverrun; }

}  // namespace

OutputWindow::OutputWindow(std::size_t history, std::size_t longestMatch, std::uint64_t total,
                           ByteSink &sink, const std::uint8_t *prefill)
    : history_(history),
      total_(total),
      sink_(sink),
      storage_(history + ChunkFor(history, total) + SlackFor(longestMatch)) {
    chunk_ = storage_.Get() + history;
    chunkEnd_ = chunk_ + ChunkFor(history, total);
    end_ = chunkEnd_ + SlackFor(longestMatch);
    cursor = chunk_;
    if (prefill) {
        std::memcpy(storage_.Get(), prefill, history);
        valid = storage_.Get();
    } else {
        valid = chunk_;
    }
    UpdateStop();
}

void OutputWindow::UpdateStop() {
    const std::uint64_t toEnd = total_ - flushed_;
    stop_ = toEnd < static_cast<std::uint64_t>(chunkEnd_ - chunk_) ? chunk_ + toEnd : chunkEnd_;
}

bool OutputWindow::Advance() {
    // A decoder writes from the stop on only as far as its room reaches.
    UNLHA32_CHECK(cursor >= chunk_ && cursor <= end_);
    if (cursor < stop_) return true;
    // Up to the stop: the chunk, or the member's last byte.
    const std::size_t keep = static_cast<std::size_t>(stop_ - chunk_);
    if (keep) sink_.Write(chunk_, keep);
    flushed_ += keep;
    if (flushed_ == total_) {
        cursor = stop_;
        return false;
    }
    // The chunk is at least as large as the history, so the history is all
    // inside what was just produced; the bytes past the chunk end (the tail
    // of the last match) move along with it.
    std::uint8_t *base = storage_.Get();
    const std::size_t over = static_cast<std::size_t>(cursor - chunkEnd_);
    std::memmove(base, chunkEnd_ - history_, history_ + over);
    cursor = chunk_ + over;
    valid = base;
    UpdateStop();
    return true;
}

}  // namespace unlha32
