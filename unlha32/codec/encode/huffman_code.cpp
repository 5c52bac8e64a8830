#include "unlha32/codec/encode/huffman_code.h"

#include <algorithm>
#include <array>

namespace unlha32::encode {

namespace {

struct Leaf {
    std::uint32_t freq;
    std::uint16_t symbol;
};

// Depths of an unrestricted Huffman tree over leaves sorted by ascending
// frequency, counted per depth into `perDepth` with deeper leaves folded into
// `maxLength`. Two queues: the sorted leaves and the internal nodes, which
// are made in non-decreasing order of weight.
void CountDepths(const Leaf *leaves, unsigned used, unsigned maxLength,
                 std::array<unsigned, kMaxCodeLength + 1> &perDepth) {
    std::array<std::uint64_t, kMaxSymbols> weight{};  // internal nodes
    std::array<std::uint16_t, 2 * kMaxSymbols> parent{};  // leaves, then internals
    unsigned nextLeaf = 0, nextNode = 0, made = 0;
    auto take = [&]() -> unsigned {  // index in parent[]: leaf i or kMaxSymbols + node
        if (nextLeaf < used && (nextNode == made || leaves[nextLeaf].freq <= weight[nextNode])) {
            return nextLeaf++;
        }
        return kMaxSymbols + nextNode++;
    };
    auto weightOf = [&](unsigned index) -> std::uint64_t {
        return index < kMaxSymbols ? leaves[index].freq : weight[index - kMaxSymbols];
    };
    for (made = 0; made + 1 < used;) {
        const unsigned a = take();
        const unsigned b = take();
        weight[made] = weightOf(a) + weightOf(b);
        parent[a] = parent[b] = static_cast<std::uint16_t>(made);
        ++made;
    }
    // The root is the last node made; every other node's parent was made after it.
    std::array<std::uint16_t, kMaxSymbols> nodeDepth{};
    nodeDepth[made - 1] = 0;
    for (unsigned k = made - 1; k-- > 0;) nodeDepth[k] = nodeDepth[parent[kMaxSymbols + k]] + 1;
    perDepth.fill(0);
    for (unsigned i = 0; i < used; ++i) {
        const unsigned depth = nodeDepth[parent[i]] + 1u;
        ++perDepth[std::min(depth, maxLength)];
    }
}

// Folding deep leaves into maxLength oversubscribes the code. Each round
// drops one leaf from the deepest level and splits a shallower leaf into two,
// which lowers the Kraft sum by one unit, until the code is exactly complete.
void RepairCounts(unsigned maxLength, std::array<unsigned, kMaxCodeLength + 1> &perDepth) {
    std::uint32_t kraft = 0;
    for (unsigned len = 1; len <= maxLength; ++len) kraft += perDepth[len] << (maxLength - len);
    while (kraft > (1u << maxLength)) {
        --perDepth[maxLength];
        for (unsigned len = maxLength - 1; len > 0; --len) {
            if (perDepth[len] != 0) {
                --perDepth[len];
                perDepth[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }
}

}  // namespace

unsigned BuildCodeLengths(const std::uint32_t *freq, unsigned n, unsigned maxLength,
                          std::uint8_t *lengths) {
    // Sorting plain integers (frequency above symbol) is much quicker than
    // sorting pairs.
    std::array<std::uint64_t, kMaxSymbols> keys;
    unsigned used = 0;
    for (unsigned i = 0; i < n; ++i) {
        lengths[i] = 0;
        if (freq[i] != 0) keys[used++] = std::uint64_t{freq[i]} << 10 | i;
    }
    if (used < 2) return used;
    std::sort(keys.begin(), keys.begin() + used);
    std::array<Leaf, kMaxSymbols> leaves;
    for (unsigned k = 0; k < used; ++k) {
        leaves[k] = {static_cast<std::uint32_t>(keys[k] >> 10), static_cast<std::uint16_t>(keys[k] & 1023)};
    }
    std::array<unsigned, kMaxCodeLength + 1> perDepth;
    CountDepths(leaves.data(), used, maxLength, perDepth);
    RepairCounts(maxLength, perDepth);
    // The rarest symbols take the longest codes.
    unsigned next = 0;
    for (unsigned len = maxLength; len > 0; --len) {
        for (unsigned k = 0; k < perDepth[len]; ++k) {
            lengths[leaves[next++].symbol] = static_cast<std::uint8_t>(len);
        }
    }
    return used;
}

void BuildCanonicalCodes(const std::uint8_t *lengths, unsigned n, std::uint16_t *codes) {
    std::array<unsigned, kMaxCodeLength + 2> count{};
    for (unsigned i = 0; i < n; ++i) ++count[lengths[i]];
    count[0] = 0;
    std::array<std::uint32_t, kMaxCodeLength + 2> next{};
    std::uint32_t code = 0;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (unsigned i = 0; i < n; ++i) {
        if (lengths[i] != 0) codes[i] = static_cast<std::uint16_t>(next[lengths[i]]++);
    }
}

}  // namespace unlha32::encode
