/*
 * Cuts one run of parsed codes into blocks greedily. Each segment is priced alone and joined to
 * the open block, and the block is written out whenever keeping the two apart is cheaper. Blocks
 * are written in order as they close, so only the final one carries the run's last flag.
 */
#include "unlha32/codec/encode/block_splitter.h"

#include <algorithm>

namespace unlha32::encode {

namespace {

void WriteRange(BitWriter &out, const MethodParams &method, const BlockCodes &codes,
                unsigned begin, unsigned end, bool last) {
    WriteBlock(out, method, BlockCodes{codes.symbols + begin, codes.gaps + begin, end - begin, last});
}

}  // namespace

void WriteBlocks(BitWriter &out, const MethodParams &method, const BlockCodes &codes,
                 unsigned segment) {
    // A segment of 0 would never move end forward.
    segment = std::max(segment, 1u);
    unsigned start = 0;
    unsigned end = std::min(segment, codes.count);
    SymbolCounts block;
    block.Add(codes, start, end);
    std::uint64_t blockCost = BlockCost(method, block);
    while (end < codes.count) {
        const unsigned next = std::min(end + segment, codes.count);
        SymbolCounts piece;
        piece.Add(codes, end, next);
        const std::uint64_t pieceCost = BlockCost(method, piece);
        SymbolCounts joined = block;
        joined.Add(piece);
        const std::uint64_t joinedCost = BlockCost(method, joined);
        // Example: block 9000 bits, piece 3000, joined 11800; since 11800 <= 12000 they join, and
        // ties join too.
        if (joinedCost <= blockCost + pieceCost) {
            block = joined;
            blockCost = joinedCost;
        } else {
            WriteRange(out, method, codes, start, end, false);
            start = end;
            block = piece;
            blockCost = pieceCost;
        }
        end = next;
    }
    WriteRange(out, method, codes, start, codes.count, codes.last);
}

}  // namespace unlha32::encode
