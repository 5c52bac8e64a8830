// Little-endian integers as LHA headers store them.
#pragma once

#include <cstdint>
#include <vector>

namespace unlha32::le {

// Reads two bytes at p, low byte first, so the bytes 0x34 0x12 give 0x1234; p must have at least
// two readable bytes.
inline std::uint16_t Read16(const std::uint8_t *p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t Read32(const std::uint8_t *p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Joins two 32-bit little-endian reads: the one at p is the low half, and the one at p + 4 is the
// high half.
inline std::uint64_t Read64(const std::uint8_t *p) {
    return static_cast<std::uint64_t>(Read32(p)) | static_cast<std::uint64_t>(Read32(p + 4)) << 32;
}

// Appends the low `bytes` bytes of value, least significant first; value 0x1234 with bytes 2
// appends 0x34 and then 0x12.
inline void Append(std::vector<std::uint8_t> &out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void Write16(std::uint8_t *p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace unlha32::le
