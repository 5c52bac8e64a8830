// The adaptive Huffman tree of -lh1-: 314 leaves (256 literals, 58 match
// lengths) in one array of 627 nodes kept in non-decreasing order of
// frequency, the root last. Every decoded symbol bumps its leaf's frequency
// and reorders the array so that it stays a Huffman tree for the counts.
#pragma once

#include <cstdint>

#include "unlha32/codec/decode/bit_reader.h"

namespace unlha32 {

class AdaptiveHuffmanTree {
public:
    static constexpr unsigned kLeaves = 314;
    static constexpr unsigned kNodes = 2 * kLeaves - 1;
    static constexpr unsigned kRoot = kNodes - 1;

    AdaptiveHuffmanTree();

    // Walks from the root, one bit per level. Refills `bits` as needed
    // through `reader`, whose state `bits` is a copy of.
    template <typename RefillFn>
    unsigned Decode(BitState &bits, RefillFn refill) const {
        unsigned node = child_[kRoot];
        while (node < kNodes) {
            if (bits.count == 0) refill();
            node = child_[node + bits.Take(1)];
        }
        return node - kNodes;
    }

    // Counts one more occurrence of `symbol`.
    void Update(unsigned symbol);

    // The code that `symbol` has now, as the bits Decode reads from the
    // root: for an encoder of the method (the tests have one).
    struct Code {
        std::uint32_t bits = 0;  // the first bit read is the highest
        unsigned length = 0;
    };
    Code CodeOf(unsigned symbol) const;

private:
    void Rebuild();

    // child_[i]: for an internal node, the first of its two adjacent children;
    // for a leaf, kNodes + its symbol.
    std::uint16_t child_[kNodes];
    std::uint16_t parent_[kNodes];        // parent of the node at each place
    std::uint16_t leaf_[kLeaves];         // place of each symbol's leaf
    std::uint16_t freq_[kNodes + 1];      // + a sentinel above every count
};

}  // namespace unlha32
