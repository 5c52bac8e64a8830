// The input a parser looks at: the last window of history before the
// position it has reached, then as much fresh input as the buffer holds, so
// that input of any size streams through bounded memory. Zero bytes follow
// the data: word-wise compares may read a little past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "unlha32/base/byte_streams.h"

namespace unlha32::encode {

class SlidingInput {
public:
    static constexpr std::size_t kPad = 8;

    // `capacity`: input bytes the buffer holds. `firstPosition` numbers the
    // first input byte (tests set it to reach the wrap of 32-bit positions).
    explicit SlidingInput(std::size_t capacity, std::uint64_t firstPosition = 0);

    // Keeps the `history` bytes before `pos` (moved to the front, `pos` with
    // them), then reads from `in` until the buffer is full or `in` ends.
    void Refill(ByteSource &in, std::size_t &pos, std::size_t history);

    // Data()[0 .. Size()) is input; the byte at index i is input byte Base() + i.
    const std::uint8_t *Data() const { return bytes_.get(); }
    std::size_t Size() const { return size_; }
    std::uint64_t Base() const { return base_; }
    bool AtEnd() const { return atEnd_; }

private:
    // Allocated without clearing: only the bytes read, and the padding that
    // word-wise compares touch, are ever looked at.
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::uint64_t base_;
    bool atEnd_ = false;
};

}  // namespace unlha32::encode
