// Helpers shared by the encoder's tests: memory streams, sample data, and a
// minimal one-member archive around an encoded stream.
#pragma once

#include "unlha32/codec/encode/encoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"

namespace unlha32::encode_test {

using test::Bytes;

using test::MemorySource;
using VectorSink = test::MemorySink;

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

Bytes EncodeAll(std::string_view method, const Bytes &data, Compression compression = Compression::Default);

void WriteFile(const std::filesystem::path &path, const Bytes &data);
Bytes ReadFile(const std::filesystem::path &path);

using test::TempDir;

}  // namespace unlha32::encode_test
