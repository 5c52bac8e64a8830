/*
 * Slides the parser's buffer forward: a refill first drops what lies more than `history` bytes
 * before `pos` and renumbers the rest, then tops the buffer up from the source.
 */
#include "unlha32/codec/encode/sliding_input.h"

#include <cstring>

namespace unlha32::encode {

SlidingInput::SlidingInput(std::size_t capacity, std::uint64_t firstPosition)
    : bytes_(new std::uint8_t[capacity + kPad]), capacity_(capacity), base_(firstPosition) {}

void SlidingInput::Refill(ByteSource &in, std::size_t &pos, std::size_t history) {
    // Example: pos 100 and history 40 move bytes 60 onward to the front, so base grows by 60 and
    // pos becomes 40.
    if (pos > history) {
        const std::size_t shift = pos - history;
        std::memmove(bytes_.get(), bytes_.get() + shift, size_ - shift);
        size_ -= shift;
        base_ += shift;
        pos -= shift;
    }
    while (size_ < capacity_ && !atEnd_) {
        const std::size_t got = in.Read(bytes_.get() + size_, capacity_ - size_);
        if (got == 0) atEnd_ = true;
        size_ += got;
    }
    std::memset(bytes_.get() + size_, 0, kPad);
}

}  // namespace unlha32::encode
