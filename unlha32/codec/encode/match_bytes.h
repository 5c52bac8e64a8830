// Words read from any byte address, as the match finders compare and hash
// input (memcpy, which compilers turn into one load), and the comparison of
// two places of the input that they share.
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

// Hash-table slots of the 4-byte and the 3-byte prefix `key` (the input's
// next four bytes as Load32 reads them), for tables of 1 << bits slots.
inline std::uint32_t Hash4(std::uint32_t key, unsigned bits) { return (key * 0x9E3779B1u) >> (32 - bits); }
inline std::uint32_t Hash3(std::uint32_t key, unsigned bits) { return ((key & 0xFFFFFFu) * 0x9E3779B1u) >> (32 - bits); }

// How far the bytes at `here` and `there` agree, counting on from `length`
// (bytes they are known to share) up to `maxLength`, a word at a time. Reads
// up to 7 bytes past the agreement: the buffers keep that much padding.
inline unsigned MatchLength(const std::uint8_t *here, const std::uint8_t *there, unsigned length, unsigned maxLength) {
    while (length < maxLength) {
        const std::uint64_t diff = Load64(there + length) ^ Load64(here + length);
        if (diff != 0) {
            length += static_cast<unsigned>(__builtin_ctzll(diff)) / 8;
            break;
        }
        length += 8;
    }
    return length < maxLength ? length : maxLength;
}

}  // namespace unlha32::encode
