// Bytes that no compressor can shrink, the same for the same seed: packing
// them takes time in proportion to their size, and stores them as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace unlha32::test {

inline std::string Noise(std::size_t size, std::uint64_t seed = 88172645463325252ull) {
    std::string out(size, '\0');
    std::uint64_t x = seed;
    for (char &c : out) {  // xorshift64
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

}  // namespace unlha32::test
