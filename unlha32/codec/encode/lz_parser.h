// LZSS parsing over a sliding window: the nearest earlier occurrence of each
// 3-byte prefix, hash chains of 4-byte prefixes for longer matches, and lazy
// matching one byte ahead. The input streams through a buffer of one window of
// history plus a large chunk of fresh bytes, so its size is not bounded by
// memory. The parser hands its literals and matches over a block at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/encode/block_writer.h"
#include "unlha32/codec/encode/sliding_input.h"

namespace unlha32::encode {

// How hard the parser looks for matches.
struct ParseTuning {
    unsigned maxChain;    // candidates examined per search
    unsigned goodLength;  // a pending match this long quarters the next search
    unsigned lazyLength;  // a pending match this long is taken without looking further
    unsigned niceLength;  // a match this long ends the search
    unsigned tooFar;      // 3-byte matches further back than this cost more than literals
    unsigned blockCodes;  // codes handed over at a time, at most kMaxBlockCodes
    unsigned segment;     // granularity of block boundaries within them
};

// The tuning the encoder uses for a window of 1 << windowBits bytes.
ParseTuning DefaultTuning(unsigned windowBits);

class LzParser {
public:
    using BlockHandler = std::function<void(const BlockCodes &)>;

    // `firstPosition` numbers the first input byte; only tests set it, to
    // reach the wrap of the 32-bit positions without 4 GiB of input.
    LzParser(unsigned windowBits, const ParseTuning &tuning, std::uint64_t firstPosition = 0);

    // Parses everything `in` holds, calling `onBlock` for each full block and
    // for the last one. Empty input gives no block.
    void Run(ByteSource &in, const BlockHandler &onBlock);

private:
    void Refill(ByteSource &in, std::size_t &pos);
    struct Heads {
        std::uint32_t near3;  // latest position with the same 3-byte hash
        std::uint32_t chain;  // latest position with the same 4-byte hash
    };
    Heads Insert(std::size_t pos);
    unsigned LongestMatch(std::size_t pos, const Heads &heads, unsigned threshold,
                          unsigned &distance) const;
    void EmitLiteral(std::uint8_t byte, const BlockHandler &onBlock);
    void EmitMatch(unsigned length, unsigned distance, const BlockHandler &onBlock);
    void FlushBlock(const BlockHandler &onBlock, bool last);

    const unsigned windowSize_;
    const unsigned hashShift_;
    const ParseTuning tuning_;

    // Chains hold input positions truncated to 32 bits; a link is followed
    // only while the distance it gives grows and stays within the window,
    // and every candidate is compared byte by byte, so stale links cost time
    // but never produce a wrong match.
    SlidingInput input_;
    std::vector<std::uint32_t> head3_;
    std::vector<std::uint32_t> head_;
    std::vector<std::uint32_t> prev_;

    const unsigned blockCodes_;
    std::unique_ptr<std::uint16_t[]> symbols_;
    std::unique_ptr<std::uint16_t[]> gaps_;
    unsigned count_ = 0;
};

}  // namespace unlha32::encode
