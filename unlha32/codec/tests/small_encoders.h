// Encoders for the methods that the library only reads (-lh1-, -lzs-,
// -lz5-), written from the format notes for the tests: greedy matching over
// the window as each method starts it, so that the decoders meet literals,
// matches into the pre-filled window, overlapping matches and the longest
// lengths without archives from other tools.
#pragma once

#include <cstdint>
#include <vector>

namespace unlha32::testing {

std::vector<std::uint8_t> EncodeLh1(const std::vector<std::uint8_t> &data);
std::vector<std::uint8_t> EncodeLzs(const std::vector<std::uint8_t> &data);
std::vector<std::uint8_t> EncodeLz5(const std::vector<std::uint8_t> &data);

}  // namespace unlha32::testing
