// One static-Huffman block: the block size, the T, C and P tables, then the
// codes of its literals and matches.
#pragma once

#include <array>
#include <cstdint>

#include "unlha32/codec/encode/bit_writer.h"
#include "unlha32/codec/encode/method_params.h"

namespace unlha32::encode {

// The C alphabet: 256 literal bytes, then match lengths 3..256.
constexpr unsigned kNC = 510;
constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 256;
constexpr unsigned kMaxBlockCodes = 0xFFFF;  // the block size field has 16 bits
constexpr unsigned kMaxNP = 17;              // position symbols of the largest window

// C symbol of a match of `length` bytes.
constexpr std::uint16_t MatchSymbol(unsigned length) {
    return static_cast<std::uint16_t>(length + 256 - kMinMatch);
}

// Position symbol of a match whose source lies `gap` + 1 bytes back: the bit
// length of `gap`, which is then followed by its bits below the top one.
inline unsigned PositionSymbol(std::uint32_t gap) {
    return gap == 0 ? 0 : 32 - static_cast<unsigned>(__builtin_clz(gap));
}

// The codes of one block as the parser found them: symbols[i] is a C symbol;
// where it is a match (>= 256), gaps[i] is its distance minus one.
struct BlockCodes {
    const std::uint16_t *symbols;
    const std::uint16_t *gaps;
    unsigned count;  // 1 .. kMaxBlockCodes
    bool last;       // no block follows
};

// How often each C and P symbol occurs in a stretch of codes.
struct SymbolCounts {
    std::array<std::uint32_t, kNC> c{};
    std::array<std::uint32_t, kMaxNP> p{};
    unsigned count = 0;  // codes counted

    void Add(const BlockCodes &codes, unsigned begin, unsigned end);
    void Add(const SymbolCounts &other);
};

// Size in bits of a block holding the counted codes, tables included.
std::uint64_t BlockCost(const MethodParams &method, const SymbolCounts &counts);

// Writes the block. The last block never ends the stream on a byte boundary
// (see the definition for why).
void WriteBlock(BitWriter &out, const MethodParams &method, const BlockCodes &block);

}  // namespace unlha32::encode
