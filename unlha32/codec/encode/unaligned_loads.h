// Words read from any byte address, as the match finders compare and hash
// input: memcpy, which compilers turn into one load.
#pragma once

#include <cstdint>
#include <cstring>

namespace unlha32::encode {

inline std::uint32_t Load32(const std::uint8_t *p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t Load64(const std::uint8_t *p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace unlha32::encode
