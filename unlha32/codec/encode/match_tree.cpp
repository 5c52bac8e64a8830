#include "unlha32/codec/encode/match_tree.h"

#include <algorithm>

#include "unlha32/codec/encode/block_writer.h"
#include "unlha32/codec/encode/match_bytes.h"

namespace unlha32::encode {

namespace {

constexpr unsigned kHashBits = 16;

}  // namespace

MatchTree::MatchTree(unsigned windowBits, unsigned depth)
    : depth_(depth),
      mask_((1u << windowBits) - 1),
      head_(std::size_t{1} << kHashBits, 0),
      children_(std::size_t{2} << windowBits, 0) {}

// Nodes are positions + 1, so that 0 is no node. The walk keeps two open
// ends: where the next node smaller than the new string hangs, and where the
// next greater one does; each candidate goes to one of them, and the walk
// goes on down its other side. Both sides agree with the new string in at
// least as many bytes as their last node did, so comparing starts there.
unsigned MatchTree::Insert(const std::uint8_t *here, std::uint32_t position, unsigned available, std::uint32_t reach,
                           unsigned maxLength, unsigned longest, std::vector<Match> &out) {
    std::uint32_t &root = head_[Hash4(Load32(here), kHashBits)];
    std::uint32_t candidate = root;
    root = position + 1;
    std::uint32_t *smaller = &children_[2 * (position & mask_)];
    std::uint32_t *greater = smaller + 1;
    unsigned smallerLength = 0;
    unsigned greaterLength = 0;
    const unsigned limit = std::min(available, kMaxMatch);
    for (unsigned left = depth_;; --left) {
        const std::uint32_t distance = position + 1 - candidate;
        // A node a whole window back shares the new one's slot: it is gone.
        if (candidate == 0 || distance > reach || distance > mask_ || left == 0) {
            *smaller = 0;
            *greater = 0;
            break;
        }
        const std::uint8_t *there = here - distance;
        std::uint32_t *pair = &children_[2 * ((candidate - 1) & mask_)];
        unsigned length = std::min(smallerLength, greaterLength);
        if (there[length] == here[length]) {
            length = MatchLength(here, there, length + 1, limit);
            const unsigned clipped = std::min(length, maxLength);
            if (clipped > longest) {
                longest = clipped;
                out.push_back({static_cast<std::uint16_t>(clipped), static_cast<std::uint16_t>(distance - 1)});
            }
            if (length >= limit) {
                // As far as strings are compared, the same: the new node takes
                // the old one's place, with its children.
                *smaller = pair[0];
                *greater = pair[1];
                break;
            }
        }
        if (there[length] < here[length]) {
            *smaller = candidate;
            smaller = &pair[1];
            candidate = *smaller;
            smallerLength = length;
        } else {
            *greater = candidate;
            greater = &pair[0];
            candidate = *greater;
            greaterLength = length;
        }
    }
    return longest;
}

}  // namespace unlha32::encode
