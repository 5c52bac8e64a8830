// The two ends of every codec: a source of bytes and a sink for bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace unlha32 {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `max` bytes into `buffer`; returns how many, 0 at the end.
    virtual std::size_t Read(std::uint8_t *buffer, std::size_t max) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes all `size` bytes, or throws.
    virtual void Write(const std::uint8_t *data, std::size_t size) = 0;
};

}  // namespace unlha32
