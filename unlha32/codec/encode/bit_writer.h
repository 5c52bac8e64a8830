// Writes a bit stream most significant bit first, the order in which the
// static-Huffman methods are read. Bits gather in a 64-bit word and leave in
// 32-bit groups through a byte buffer that is handed to the sink when full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "unlha32/base/byte_streams.h"

namespace unlha32::encode {

class BitWriter {
public:
    explicit BitWriter(ByteSink &sink, std::size_t bufferSize = 64 * 1024);

    // Appends the low `count` bits of `value` (count <= 32; the bits above
    // `count` must be zero).
    void Put(unsigned count, std::uint32_t value) {
        acc_ = (acc_ << count) | value;
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            const auto word = static_cast<std::uint32_t>(acc_ >> pending_);
            std::uint8_t *p = buffer_.data() + used_;
            p[0] = static_cast<std::uint8_t>(word >> 24);
            p[1] = static_cast<std::uint8_t>(word >> 16);
            p[2] = static_cast<std::uint8_t>(word >> 8);
            p[3] = static_cast<std::uint8_t>(word);
            used_ += 4;
            if (used_ + 4 > buffer_.size()) Drain();
        }
    }

    // Pads the last byte with zero bits and hands everything to the sink.
    void Finish();

    // Bits put so far.
    std::uint64_t BitsWritten() const { return (written_ + used_) * 8 + pending_; }

    // Bytes handed to the sink so far (all of them after Finish).
    std::uint64_t BytesWritten() const { return written_; }

private:
    void Drain();

    ByteSink &sink_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    std::uint64_t acc_ = 0;
    unsigned pending_ = 0;  // bits in acc_ not yet in the buffer
    std::uint64_t written_ = 0;
};

}  // namespace unlha32::encode
