// The match finder of the best-compression parse: every position of the
// window sits in a binary search tree of the strings that start there (one
// tree per 4-byte prefix hash), so that one walk down from the root meets the
// longest matches first-hand and gives, at every length, the nearest place
// that reaches it. Where a hash chain looks at hundreds of candidates to be
// as sure, the walk looks at a few dozen.
#pragma once

#include <cstdint>
#include <vector>

namespace unlha32::encode {

struct Match {
    std::uint16_t length;
    std::uint16_t gap;  // distance - 1
};

class MatchTree {
public:
    // `windowBits`: how far back matches may lie; `depth`: the most
    // candidates one walk looks at.
    MatchTree(unsigned windowBits, unsigned depth);

    // Puts the string at `here` (input position `position`; `available`
    // bytes from it may be compared, at least 4) into its tree, and appends
    // to `out` each match nearer than `reach` bytes back that is longer
    // than `longest` and than those before it, clipped to `maxLength`.
    // Returns the longest length appended (or `longest`).
    unsigned Insert(const std::uint8_t *here, std::uint32_t position, unsigned available, std::uint32_t reach,
                    unsigned maxLength, unsigned longest, std::vector<Match> &out);

private:
    unsigned depth_;
    std::uint32_t mask_;
    std::vector<std::uint32_t> head_;      // per hash: the newest position + 1 (0: none)
    std::vector<std::uint32_t> children_;  // per window slot: smaller, then greater child (+ 1)
};

}  // namespace unlha32::encode
