// Data for the encoder's tests and the means to encode it whole: random
// bytes, text-like mixtures, repeats at one distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

#include "unlha32/codec/encode/encoder.h"
#include "unlha32/test_support/memory_streams.h"

namespace unlha32::test {

// Deterministic pseudo-random bytes.
Bytes RandomBytes(std::size_t size, std::uint32_t seed);

// Text-like and binary-like stretches with repeats near and far: what a
// packer meets in an ordinary directory.
Bytes MixedBytes(std::size_t size, std::uint32_t seed);

// Random blocks, each repeated exactly `distance` bytes later, so that the
// only matches lie at that distance.
Bytes RepeatedAtDistance(std::size_t distance, std::size_t repeats, std::uint32_t seed);

// The method listed as `id` ("-lh5-"); throws std::invalid_argument for an
// ID the library does not know, so a table of IDs with a typo fails loudly.
Method MethodNamed(std::string_view id);

// `stream` damaged as media and cut downloads damage it: cut at a random
// place in even rounds, one bit flipped in odd ones.
Bytes CutOrFlipped(const Bytes &stream, int round, std::mt19937 &random);

// `data` encoded with `method`, fed in pieces as a file would be.
Bytes EncodeAll(std::string_view method, const Bytes &data, Compression compression = Compression::Default);

}  // namespace unlha32::test
