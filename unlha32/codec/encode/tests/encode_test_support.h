// Helpers shared by the encoder's tests: memory streams, sample data, and a
// minimal one-member archive around an encoded stream.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "unlha32/base/byte_streams.h"

namespace unlha32::encode_test {

using Bytes = std::vector<std::uint8_t>;

// Hands out a buffer in pieces of at most `piece` bytes, to exercise callers
// that must cope with short reads.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(const Bytes &data, std::size_t piece = 1 << 20)
        : data_(data), piece_(piece) {}
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
        const std::size_t n = std::min({max, piece_, data_.size() - offset_});
        if (n) std::memcpy(buffer, data_.data() + offset_, n);
        offset_ += n;
        return n;
    }

private:
    const Bytes &data_;
    std::size_t piece_;
    std::size_t offset_ = 0;
};

class VectorSink : public ByteSink {
public:
    void Write(const std::uint8_t *data, std::size_t size) override {
        bytes.insert(bytes.end(), data, data + size);
    }
    Bytes bytes;
};

// Deterministic pseudo-random bytes.
Bytes RandomBytes(std::size_t size, std::uint32_t seed);

// Text-like and binary-like stretches with repeats near and far: what a
// packer meets in an ordinary directory.
Bytes MixedBytes(std::size_t size, std::uint32_t seed);

// Random blocks, each repeated exactly `distance` bytes later, so that the
// only matches lie at that distance.
Bytes RepeatedAtDistance(std::size_t distance, std::size_t repeats, std::uint32_t seed);

// One member of a level-0 archive, header and data: `name`, whose compressed
// data is `packed` and whose original data is `original`. An archive is its
// members followed by a 0 byte.
Bytes Level0Member(std::string_view method, std::string_view name, const Bytes &packed,
                       const Bytes &original);

Bytes EncodeAll(std::string_view method, const Bytes &data);

void WriteFile(const std::filesystem::path &path, const Bytes &data);
Bytes ReadFile(const std::filesystem::path &path);

// A fresh empty directory under the system's temporary directory, removed
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace unlha32::encode_test
