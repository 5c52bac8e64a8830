// Helpers of the codec tests: byte sources and sinks in memory, and a small
// reader of archive headers (levels 0 to 2) that finds each member's data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/codec/byte_streams.h"
#include "unlha32/codec/crc16.h"

namespace unlha32::testing {

using Bytes = std::vector<std::uint8_t>;

// Hands out a byte range in pieces of at most `piece` bytes.
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t *data, std::size_t size, std::size_t piece = SIZE_MAX)
        : data_(data), size_(size), piece_(piece) {}
    explicit MemorySource(const Bytes &bytes, std::size_t piece = SIZE_MAX)
        : MemorySource(bytes.data(), bytes.size(), piece) {}
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override;

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// Keeps what it is given.
class MemorySink : public ByteSink {
public:
    void Write(const std::uint8_t *data, std::size_t size) override {
        bytes.insert(bytes.end(), data, data + size);
    }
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

struct Member {
    std::string name;
    std::string method;
    std::uint64_t dataOffset = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t originalSize = 0;
    std::uint16_t crc = 0;
};

Bytes ReadFile(const std::filesystem::path &path);
void WriteFile(const std::filesystem::path &path, const Bytes &bytes);
// The members of an archive that starts with a header (no self-extractor).
std::vector<Member> ReadMembers(const Bytes &archive);

// $TAVNIX_CORPUS, when it names an existing directory.
std::optional<std::filesystem::path> CorpusDir();

// A fresh directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace unlha32::testing
