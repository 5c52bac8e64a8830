/*
 * Moves the buffered bytes to the sink and, at the end, the bits still in the accumulator as whole
 * bytes, zero-padding the last one.
 */
#include "unlha32/codec/encode/bit_writer.h"

namespace unlha32::encode {

BitWriter::BitWriter(ByteSink &sink, std::size_t bufferSize)
    : sink_(sink), buffer_(bufferSize < 8 ? 8 : bufferSize) {}

void BitWriter::Drain() {
    if (used_ == 0) return;
    sink_.Write(buffer_.data(), used_);
    written_ += used_;
    used_ = 0;
}

void BitWriter::Finish() {
    while (pending_ >= 8) {
        pending_ -= 8;
        buffer_[used_++] = static_cast<std::uint8_t>(acc_ >> pending_);
    }
    if (pending_ > 0) {
        // Three pending bits 101 become the byte 10100000.
        buffer_[used_++] = static_cast<std::uint8_t>(acc_ << (8 - pending_));
        pending_ = 0;
    }
    Drain();
}

}  // namespace unlha32::encode
