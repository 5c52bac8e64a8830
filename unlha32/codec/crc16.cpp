// CRC-16/ARC two ways: slicing-by-16 tables everywhere, and on x86-64
// processors with carry-less multiplication a folding loop that handles 64
// bytes per step, so that checking what was extracted costs next to nothing.
#include "unlha32/codec/crc16.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define UNLHA32_CRC_CLMUL 1
#include <immintrin.h>
#endif

namespace unlha32 {
namespace {

constexpr int kSlices = 16;
using Tables = std::array<std::array<std::uint16_t, 256>, kSlices>;

constexpr Tables MakeTables() {
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
        t[0][i] = static_cast<std::uint16_t>(c);
    }
    // t[k][i]: the CRC of byte i followed by k zero bytes.
    for (unsigned i = 0; i < 256; ++i)
        for (int k = 1; k < kSlices; ++k)
            t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr Tables kTables = MakeTables();

std::uint16_t Crc16Tables(std::uint16_t crc, const std::uint8_t *data, std::size_t size) {
    std::uint32_t c = crc;
    const auto &t = kTables;
    while (size >= 16) {
        // Bytes are taken one by one, so the code does not depend on the
        // host's byte order; the compiler merges the loads.
        const std::uint8_t *d = data;
        c = t[15][d[0] ^ (c & 0xFF)] ^ t[14][d[1] ^ (c >> 8)] ^
            t[13][d[2]] ^ t[12][d[3]] ^ t[11][d[4]] ^ t[10][d[5]] ^
            t[9][d[6]] ^ t[8][d[7]] ^ t[7][d[8]] ^ t[6][d[9]] ^
            t[5][d[10]] ^ t[4][d[11]] ^ t[3][d[12]] ^ t[2][d[13]] ^
            t[1][d[14]] ^ t[0][d[15]];
        data += 16;
        size -= 16;
    }
    while (size--) c = (c >> 8) ^ t[0][(c ^ *data++) & 0xFF];
    return static_cast<std::uint16_t>(c);
}

#ifdef UNLHA32_CRC_CLMUL
// The folding, in the CRC's reflected bit order: a 16-byte block loaded
// little-endian holds in bit j the coefficient of x^(127-j), so its low
// quadword H holds the block's high half and its high quadword L the low
// half. A block B followed by F more bits contributes B * x^F to the message,
// which is congruent modulo P to H * (x^(F+63) mod P) * x + L * (x^(F-1) mod P) * x,
// a polynomial of under 80 bits. A carry-less product of two reflected
// 64-bit operands comes out reflected with one extra factor x, which
// supplies that x: so the fold is two multiplications by the reflected
// constants below, and the result is XORed into the block F bits later.
// What remains at the end is one block whose CRC is the message's.

// x^n mod P, P = x^16 + x^15 + x^2 + 1, as bits 0-15 by degree.
constexpr std::uint64_t PowerModP(unsigned n) {
    std::uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x18005;
    }
    return r;
}
constexpr std::uint64_t Reflect64(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if (v >> i & 1) r |= std::uint64_t{1} << (63 - i);
    return r;
}
constexpr std::uint64_t FoldHigh(unsigned bits) { return Reflect64(PowerModP(bits + 63)); }
constexpr std::uint64_t FoldLow(unsigned bits) { return Reflect64(PowerModP(bits - 1)); }

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i block, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00),
                         _mm_clmulepi64_si128(block, constants, 0x11));
}

__attribute__((target("pclmul,sse2"))) std::uint16_t Crc16Clmul(std::uint16_t crc, const std::uint8_t *data,
                                                               std::size_t size) {
    // size >= 64
    auto load = [](const std::uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); };
    const __m128i by4 = _mm_set_epi64x(static_cast<long long>(FoldLow(512)), static_cast<long long>(FoldHigh(512)));
    const __m128i by1 = _mm_set_epi64x(static_cast<long long>(FoldLow(128)), static_cast<long long>(FoldHigh(128)));
    // A starting value is the same as XORing it into the first two bytes.
    __m128i x0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(crc));
    __m128i x1 = load(data + 16), x2 = load(data + 32), x3 = load(data + 48);
    data += 64;
    size -= 64;
    while (size >= 64) {
        x0 = _mm_xor_si128(Fold(x0, by4), load(data));
        x1 = _mm_xor_si128(Fold(x1, by4), load(data + 16));
        x2 = _mm_xor_si128(Fold(x2, by4), load(data + 32));
        x3 = _mm_xor_si128(Fold(x3, by4), load(data + 48));
        data += 64;
        size -= 64;
    }
    __m128i x = _mm_xor_si128(Fold(x0, by1), x1);
    x = _mm_xor_si128(Fold(x, by1), x2);
    x = _mm_xor_si128(Fold(x, by1), x3);
    while (size >= 16) {
        x = _mm_xor_si128(Fold(x, by1), load(data));
        data += 16;
        size -= 16;
    }
    alignas(16) std::uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(last), x);
    return Crc16Tables(Crc16Tables(0, last, 16), data, size);
}

bool HaveClmul() {
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return have;
}
#endif

}  // namespace

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t *data, std::size_t size) {
#ifdef UNLHA32_CRC_CLMUL
    if (size >= 256 && HaveClmul()) return Crc16Clmul(crc, data, size);
#endif
    return Crc16Tables(crc, data, size);
}

namespace crc16_detail {
std::uint16_t Crc16Portable(std::uint16_t crc, const std::uint8_t *data, std::size_t size) {
    return Crc16Tables(crc, data, size);
}
}  // namespace crc16_detail

}  // namespace unlha32
