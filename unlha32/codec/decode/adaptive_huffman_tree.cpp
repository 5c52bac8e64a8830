#include "unlha32/codec/decode/adaptive_huffman_tree.h"

#include <cstring>

namespace unlha32 {
namespace {

constexpr std::uint16_t kRebuildAt = 0x8000;

}  // namespace

AdaptiveHuffmanTree::AdaptiveHuffmanTree() {
    for (unsigned i = 0; i < kLeaves; ++i) {
        freq_[i] = 1;
        child_[i] = static_cast<std::uint16_t>(kNodes + i);
        leaf_[i] = static_cast<std::uint16_t>(i);
    }
    for (unsigned k = 0; kLeaves + k < kNodes; ++k) {
        const unsigned node = kLeaves + k;
        freq_[node] = static_cast<std::uint16_t>(freq_[2 * k] + freq_[2 * k + 1]);
        child_[node] = static_cast<std::uint16_t>(2 * k);
        parent_[2 * k] = parent_[2 * k + 1] = static_cast<std::uint16_t>(node);
    }
    freq_[kNodes] = 0xFFFF;
    parent_[kRoot] = 0;
}

void AdaptiveHuffmanTree::Rebuild() {
    // The leaves, in array order, with their counts halved (rounding up).
    unsigned j = 0;
    for (unsigned i = 0; i < kNodes; ++i) {
        if (child_[i] >= kNodes) {
            freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1) / 2);
            child_[j] = child_[i];
            ++j;
        }
    }
    // Each new internal node joins the next two unpaired nodes and goes in
    // after the last node whose count does not exceed its own. Its count is
    // above both children's, so it always lands past them.
    for (unsigned i = 0; j < kNodes; i += 2, ++j) {
        const std::uint16_t f = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
        unsigned at = j;
        while (freq_[at - 1] > f) --at;
        std::memmove(&freq_[at + 1], &freq_[at], (j - at) * sizeof freq_[0]);
        std::memmove(&child_[at + 1], &child_[at], (j - at) * sizeof child_[0]);
        freq_[at] = f;
        child_[at] = static_cast<std::uint16_t>(i);
    }
    for (unsigned i = 0; i < kNodes; ++i) {
        const unsigned c = child_[i];
        if (c >= kNodes)
            leaf_[c - kNodes] = static_cast<std::uint16_t>(i);
        else
            parent_[c] = parent_[c + 1] = static_cast<std::uint16_t>(i);
    }
}

void AdaptiveHuffmanTree::Update(unsigned symbol) {
    if (freq_[kRoot] == kRebuildAt) Rebuild();
    unsigned node = leaf_[symbol];
    for (;;) {
        const std::uint16_t f = ++freq_[node];
        if (f > freq_[node + 1]) {
            // Swap with the last node whose count is still below f; the
            // children follow their nodes, the places keep their parents.
            unsigned to = node + 1;
            while (f > freq_[to + 1]) ++to;
            freq_[node] = freq_[to];
            freq_[to] = f;
            const unsigned a = child_[node];
            const unsigned b = child_[to];
            child_[to] = static_cast<std::uint16_t>(a);
            child_[node] = static_cast<std::uint16_t>(b);
            if (a >= kNodes) leaf_[a - kNodes] = static_cast<std::uint16_t>(to);
            else parent_[a] = parent_[a + 1] = static_cast<std::uint16_t>(to);
            if (b >= kNodes) leaf_[b - kNodes] = static_cast<std::uint16_t>(node);
            else parent_[b] = parent_[b + 1] = static_cast<std::uint16_t>(node);
            node = to;
        }
        if (node == kRoot) break;
        node = parent_[node];
    }
}

AdaptiveHuffmanTree::Code AdaptiveHuffmanTree::CodeOf(unsigned symbol) const {
    Code code;
    // From the leaf up: each node is its parent's first child (0) or its
    // second (1).
    for (unsigned node = leaf_[symbol]; node != kRoot; node = parent_[node]) {
        code.bits |= static_cast<std::uint32_t>(node - child_[parent_[node]]) << code.length;
        ++code.length;
    }
    return code;
}

}  // namespace unlha32
