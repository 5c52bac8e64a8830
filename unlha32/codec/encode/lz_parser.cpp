#include "unlha32/codec/encode/lz_parser.h"

#include <algorithm>
#include <cstring>

namespace unlha32::encode {

namespace {

constexpr std::size_t kChunk = 128 * 1024;  // fresh bytes read per slide
constexpr std::size_t kPad = 8;             // word-wise compares may read past the data
// Room ahead of the parsing position that a search may need: a full match
// starting one byte on, and its hash.
constexpr std::size_t kMinLookahead = kMaxMatch + kMinMatch + 1;

inline std::uint32_t Load32(const std::uint8_t *p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t Load64(const std::uint8_t *p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr unsigned HashBits(unsigned windowBits) { return windowBits < 15 ? 15 : 16; }

}  // namespace

// Tuned on a mix of text and executables so that every method packs smaller
// than the common LHA packers while running no slower than gzip -6: larger
// windows make chains longer, so they get fewer steps.
ParseTuning DefaultTuning(unsigned windowBits) {
    ParseTuning t{};
    t.maxChain = windowBits <= 13 ? 128 : windowBits <= 15 ? 96 : 64;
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

LzParser::LzParser(unsigned windowBits, const ParseTuning &tuning)
    : windowSize_(1u << windowBits),
      hashShift_(32 - HashBits(windowBits)),
      tuning_(tuning),
      buffer_(new std::uint8_t[(std::size_t{1} << windowBits) + kChunk + kMinLookahead + kPad]),
      capacity_((std::size_t{1} << windowBits) + kChunk + kMinLookahead),
      head_(std::size_t{1} << HashBits(windowBits), 0),
      prev_(std::size_t{1} << windowBits, 0),
      blockCodes_(std::clamp(tuning.blockCodes, 1u, kMaxBlockCodes)),
      symbols_(new std::uint16_t[blockCodes_]),
      gaps_(new std::uint16_t[blockCodes_]) {}

// Keeps the last window before `pos` (and one byte more, which a pending
// literal's match starts from), then reads as much new input as fits.
void LzParser::Refill(ByteSource &in, std::size_t &pos) {
    const std::size_t keep = std::size_t{windowSize_} + 1;
    if (pos > keep) {
        const std::size_t shift = pos - keep;
        std::memmove(buffer_.get(), buffer_.get() + shift, size_ - shift);
        size_ -= shift;
        base_ += shift;
        pos -= shift;
    }
    while (size_ < capacity_) {
        const std::size_t got = in.Read(buffer_.get() + size_, capacity_ - size_);
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        size_ += got;
    }
    std::memset(buffer_.get() + size_, 0, kPad);
}

// Links the 3 bytes at `pos` into their chain; returns the previous head.
inline std::uint32_t LzParser::Insert(std::size_t pos) {
    const std::uint32_t key = Load32(buffer_.get() + pos) & 0xFFFFFFu;
    const std::uint32_t h = (key * 0x9E3779B1u) >> hashShift_;
    const auto abs = static_cast<std::uint32_t>(base_ + pos);
    const std::uint32_t candidate = head_[h];
    prev_[abs & (windowSize_ - 1)] = candidate;
    head_[h] = abs;
    return candidate;
}

// The longest match for the bytes at `pos` that beats `threshold`, following
// the chain from `candidate`. Returns its length (or `threshold` when none is
// longer) and sets `distance`.
unsigned LzParser::LongestMatch(std::size_t pos, std::uint32_t candidate, unsigned threshold,
                                unsigned &distance) const {
    const std::uint8_t *const here = buffer_.get() + pos;
    const auto abs = static_cast<std::uint32_t>(base_ + pos);
    const unsigned maxLength = static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, size_ - pos));
    const std::uint32_t reach = static_cast<std::uint32_t>(std::min<std::size_t>(windowSize_, pos));
    const unsigned nice = std::min(tuning_.niceLength, maxLength);
    unsigned chain = std::max(1u, threshold >= tuning_.goodLength ? tuning_.maxChain / 4 : tuning_.maxChain);
    unsigned best = threshold;
    if (best >= maxLength) return best;

    std::uint32_t lastDist = 0;
    for (;;) {
        const std::uint32_t dist = abs - candidate;
        if (dist <= lastDist || dist > reach) break;
        lastDist = dist;
        const std::uint8_t *there = here - dist;
        if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
            unsigned len = 2;
            for (;;) {
                const std::uint64_t diff = Load64(there + len) ^ Load64(here + len);
                if (diff != 0) {
                    len += static_cast<unsigned>(__builtin_ctzll(diff)) / 8;
                    break;
                }
                len += 8;
                if (len >= maxLength) break;
            }
            len = std::min(len, maxLength);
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

// A full block is handed over only when the next code arrives, so that the
// handler learns which block is the last.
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
        if (size_ - pos < kMinLookahead && !atEnd_) Refill(in, pos);
        const std::size_t ahead = size_ - pos;
        if (ahead == 0) break;

        unsigned length = kMinMatch - 1;
        unsigned distance = 0;
        if (ahead >= kMinMatch) {
            const std::uint32_t candidate = Insert(pos);
            if (prevLength < tuning_.lazyLength) {
                length = LongestMatch(pos, candidate, std::max(prevLength, kMinMatch - 1), distance);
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
            const std::size_t lastHashable = size_ - kMinMatch;
            for (std::size_t p = pos + 1; p < end && p <= lastHashable; ++p) Insert(p);
            pos = end;
            pending = false;
            prevLength = kMinMatch - 1;
        } else {
            if (pending) EmitLiteral(buffer_[pos - 1], onBlock);
            pending = true;
            prevLength = length;
            prevDistance = distance;
            ++pos;
        }
    }
    if (pending) EmitLiteral(buffer_[pos - 1], onBlock);
    FlushBlock(onBlock, true);
}

}  // namespace unlha32::encode
