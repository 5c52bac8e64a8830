#include "unlha32/codec/encode/lz_parser.h"

#include "unlha32/codec/encode/match_bytes.h"

#include <algorithm>

namespace unlha32::encode {

namespace {

constexpr std::size_t kChunk = 128 * 1024;  // fresh bytes read per slide
// Room ahead of the parsing position that a search may need: a full match
// starting one byte on, and its hash.
constexpr std::size_t kMinLookahead = kMaxMatch + kMinMatch + 1;



constexpr unsigned HashBits(unsigned windowBits) { return windowBits < 15 ? 15 : 16; }
constexpr unsigned kHash3Bits = 14;

}  // namespace

// Tuned on a mix of text and executables so that every method packs smaller
// than the common LHA packers while running no slower than gzip -6: larger
// windows make chains longer, so they get fewer steps.
ParseTuning DefaultTuning(unsigned windowBits) {
    ParseTuning t{};
    t.maxChain = windowBits <= 13 ? 256 : windowBits <= 15 ? 128 : 96;
    t.goodLength = 8;
    t.lazyLength = 16;
    t.niceLength = 128;
    // Tables adapt to distant 3-byte matches well enough that only the far
    // half of a 64 KiB window loses with them.
    t.tooFar = 8192;
    t.blockCodes = kMaxBlockCodes;
    t.segment = 2048;
    return t;
}

LzParser::LzParser(unsigned windowBits, const ParseTuning &tuning, std::uint64_t firstPosition)
    : windowSize_(1u << windowBits),
      hashShift_(32 - HashBits(windowBits)),
      tuning_(tuning),
      input_((std::size_t{1} << windowBits) + kChunk + kMinLookahead, firstPosition),
      head3_(std::size_t{1} << kHash3Bits, 0),
      head_(std::size_t{1} << HashBits(windowBits), 0),
      prev_(std::size_t{1} << windowBits, 0),
      blockCodes_(std::clamp(tuning.blockCodes, 1u, kMaxBlockCodes)),
      symbols_(new std::uint16_t[blockCodes_]),
      gaps_(new std::uint16_t[blockCodes_]) {}

// Keeps the last window before `pos` (and one byte more, which a pending
// literal's match starts from), then reads as much new input as fits.
void LzParser::Refill(ByteSource &in, std::size_t &pos) { input_.Refill(in, pos, std::size_t{windowSize_} + 1); }

// Links the bytes at `pos` into the tables: the 4-byte chain, and the
// nearest 3-byte prefix. Returns the heads they had.
inline LzParser::Heads LzParser::Insert(std::size_t pos) {
    const std::uint32_t key = Load32(input_.Data() + pos);
    const std::uint32_t h4 = Hash4(key, 32 - hashShift_);
    const std::uint32_t h3 = Hash3(key, kHash3Bits);
    const auto abs = static_cast<std::uint32_t>(input_.Base() + pos);
    const Heads heads{head3_[h3], head_[h4]};
    prev_[abs & (windowSize_ - 1)] = heads.chain;
    head_[h4] = abs;
    head3_[h3] = abs;
    return heads;
}

// The longest match for the bytes at `pos` that beats `threshold`: the
// nearest 3-byte match, then whatever the 4-byte chain offers. Returns its
// length (or `threshold` when none is longer) and sets `distance`.
unsigned LzParser::LongestMatch(std::size_t pos, const Heads &heads, unsigned threshold,
                                unsigned &distance) const {
    const std::uint8_t *const here = input_.Data() + pos;
    const auto abs = static_cast<std::uint32_t>(input_.Base() + pos);
    const unsigned maxLength = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, input_.Size() - pos));
    const std::uint32_t reach = static_cast<std::uint32_t>(std::min<std::size_t>(windowSize_, pos));
    const unsigned nice = std::min(tuning_.niceLength, maxLength);
    unsigned best = threshold;
    if (best >= maxLength) return best;

    auto extend = [&](const std::uint8_t *there, unsigned len) { return MatchLength(here, there, len, maxLength); };

    if (best < kMinMatch) {
        const std::uint32_t dist = abs - heads.near3;
        if (dist != 0 && dist <= reach) {
            const std::uint8_t *there = here - dist;
            if ((Load32(there) & 0xFFFFFFu) == (Load32(here) & 0xFFFFFFu)) {
                best = extend(there, kMinMatch);
                distance = dist;
                if (best >= nice) return best;
            }
        }
    }

    unsigned chain = std::max(1u, threshold >= tuning_.goodLength ? tuning_.maxChain / 4 : tuning_.maxChain);
    const std::uint32_t head4 = Load32(here);
    std::uint32_t candidate = heads.chain;
    std::uint32_t lastDist = 0;
    for (;;) {
        const std::uint32_t dist = abs - candidate;
        if (dist <= lastDist || dist > reach) break;
        lastDist = dist;
        const std::uint8_t *there = here - dist;
        if (there[best] == here[best] && Load32(there) == head4) {
            const unsigned len = extend(there, 4);
            if (len > best) {
                best = len;
                distance = dist;
                if (len >= nice) break;
            }
        }
        if (--chain == 0) break;
        candidate = prev_[candidate & (windowSize_ - 1)];
    }
    return best;
}

void LzParser::FlushBlock(const BlockHandler &onBlock, bool last) {
    if (count_ == 0) return;
    onBlock(BlockCodes{symbols_.get(), gaps_.get(), count_, last});
    count_ = 0;
}

inline void LzParser::EmitLiteral(std::uint8_t byte, const BlockHandler &onBlock) {
    if (count_ == blockCodes_) FlushBlock(onBlock, false);
    symbols_[count_] = byte;
    gaps_[count_] = 0;
    ++count_;
}

inline void LzParser::EmitMatch(unsigned length, unsigned distance, const BlockHandler &onBlock) {
    if (count_ == blockCodes_) FlushBlock(onBlock, false);
    symbols_[count_] = MatchSymbol(length);
    gaps_[count_] = static_cast<std::uint16_t>(distance - 1);
    ++count_;
}

void LzParser::Run(ByteSource &in, const BlockHandler &onBlock) {
    std::size_t pos = 0;
    // The match found one byte back, waiting to see whether the match here is
    // longer; `pending` means the byte at pos - 1 is not yet coded.
    bool pending = false;
    unsigned prevLength = kMinMatch - 1;
    unsigned prevDistance = 0;

    for (;;) {
        if (input_.Size() - pos < kMinLookahead && !input_.AtEnd()) Refill(in, pos);
        const std::size_t ahead = input_.Size() - pos;
        if (ahead == 0) break;

        unsigned length = kMinMatch - 1;
        unsigned distance = 0;
        if (ahead >= kMinMatch) {
            const Heads heads = Insert(pos);
            if (prevLength < tuning_.lazyLength) {
                length = LongestMatch(pos, heads, std::max(prevLength, kMinMatch - 1), distance);
                if (length <= prevLength) {
                    length = kMinMatch - 1;
                } else if (length == kMinMatch && distance > tuning_.tooFar) {
                    length = kMinMatch - 1;
                }
            }
        }

        if (prevLength >= kMinMatch && length <= prevLength) {
            // The match from pos - 1 stands: code it and skip past it,
            // linking the positions it covers.
            EmitMatch(prevLength, prevDistance, onBlock);
            const std::size_t end = pos - 1 + prevLength;
            const std::size_t lastHashable = input_.Size() - kMinMatch;
            for (std::size_t p = pos + 1; p < end && p <= lastHashable; ++p) Insert(p);
            pos = end;
            pending = false;
            prevLength = kMinMatch - 1;
        } else {
            if (pending) EmitLiteral(input_.Data()[pos - 1], onBlock);
            pending = true;
            prevLength = length;
            prevDistance = distance;
            ++pos;
        }
    }
    if (pending) EmitLiteral(input_.Data()[pos - 1], onBlock);
    FlushBlock(onBlock, true);
}

}  // namespace unlha32::encode
