// Byte sources and sinks in memory, for tests of the codec and of anything
// else that reads or writes through byte_streams.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/crc16.h"

namespace unlha32::test {

using Bytes = std::vector<std::uint8_t>;

// Hands out its bytes in pieces of at most `piece` bytes, to exercise
// callers that must cope with short reads.
class MemorySource : public ByteSource {
public:
    // Keeps its own copy of `bytes`.
    explicit MemorySource(Bytes bytes, std::size_t piece = SIZE_MAX) : bytes_(std::move(bytes)), piece_(piece) {}
    MemorySource(const std::uint8_t *data, std::size_t size, std::size_t piece = SIZE_MAX)
        : bytes_(data, data + size), piece_(piece) {}
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
        const std::size_t n = std::min({max, piece_, bytes_.size() - at_});
        if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    Bytes bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// Keeps what it is given.
class MemorySink : public ByteSink {
public:
    void Write(const std::uint8_t *data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    Bytes bytes;
};

// Counts and checksums what it is given, keeping nothing.
class CrcSink : public ByteSink {
public:
    void Write(const std::uint8_t *data, std::size_t size) override {
        crc = Crc16(crc, data, size);
        count += size;
    }
    std::uint16_t crc = 0;
    std::uint64_t count = 0;
};

}  // namespace unlha32::test
