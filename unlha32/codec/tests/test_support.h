// Helpers of the codec tests: byte sources and sinks in memory, and a small
// reader of archive headers (levels 0 to 2) that finds each member's data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"

namespace unlha32::test {

using test::Bytes;
using test::CorpusDir;
using test::MemorySink;
using test::MemorySource;
using test::TempDir;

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

}  // namespace unlha32::test

namespace unlha32::test {

// Builds a bit stream most significant bit first, as the decoders read it.
class BitWriter {
public:
    BitWriter &Put(std::uint32_t value, unsigned bits) {
        for (unsigned i = bits; i-- > 0;) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if (value >> i & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
        return *this;
    }
    // Whole bytes, the last one padded with zero bits.
    Bytes bytes() const { return bytes_; }

private:
    Bytes bytes_;
    std::size_t used_ = 0;
};

}  // namespace unlha32::test
