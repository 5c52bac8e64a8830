#include "unlha32/codec/encode/optimal_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "unlha32/codec/encode/huffman_code.h"
#include "unlha32/codec/encode/match_bytes.h"
#include "unlha32/codec/encode/match_tree.h"
#include "unlha32/codec/encode/sliding_input.h"

namespace unlha32::encode {

namespace {

// Input bytes parsed together, by prices of their own: measured on the
// bench's mixed files, shorter stretches follow the data's changes better
// down to this size, below which the extra blocks' tables cost more than
// that gains. A stretch's codes join the block before them when one block
// of both costs fewer bits than two.
constexpr std::size_t kStretch = 64 * 1024;
// How hard the matches are looked for: measured on the bench's mixed files,
// a walk of this depth finds nearly all that an unbounded one does.
constexpr unsigned kDepth = 32;
constexpr unsigned kNice = 64;             // inside a match this long, positions look for none
constexpr unsigned kEveryLengthUpTo = 64;  // longer matches are tried at their own length only
// Parses per stretch: the first by the prices the stretch before ended with,
// each next one by the symbols of the one before.
constexpr unsigned kPasses = 3;
constexpr unsigned kHash3Bits = 14;

// Prices in sixteenths of a bit: a symbol priced by its share of the codes
// before costs a fraction of a bit more or less than a whole number.
constexpr std::uint32_t kUnit = 16;

// Prices of the C symbols and of each position symbol with its extra bits.
struct Prices {
    std::array<std::uint32_t, kNC> c{};
    std::array<std::uint32_t, kMaxNP> p{};

    std::uint32_t Position(std::uint32_t gap) const {
        const unsigned symbol = PositionSymbol(gap);
        return p[symbol] + (symbol > 1 ? symbol - 1 : 0) * kUnit;
    }
};

// Before any code is known: literals of 9 bits, lengths and positions a
// little dearer the longer and farther they are.
Prices EstimatedPrices(const MethodParams &method) {
    Prices prices;
    for (unsigned s = 0; s < 256; ++s) prices.c[s] = 9 * kUnit;
    for (unsigned s = 256; s < kNC; ++s) prices.c[s] = (7 + std::min(8u, (s - 256) / 8)) * kUnit;
    for (unsigned s = 0; s < method.np; ++s) prices.p[s] = 4 * kUnit;
    return prices;
}

// -log2 of each symbol's share of `counts`; a symbol not used so far costs
// a bit more than the rarest one that was.
void SharePrices(const std::uint32_t *counts, unsigned n, std::uint32_t *prices) {
    std::uint64_t total = 0;
    for (unsigned s = 0; s < n; ++s) total += counts[s];
    if (total == 0) total = 1;
    const double all = std::log2(static_cast<double>(total));
    std::uint32_t dearest = kUnit;
    for (unsigned s = 0; s < n; ++s) {
        if (counts[s] == 0) continue;
        const double bits = std::max(all - std::log2(static_cast<double>(counts[s])), 1.0);
        prices[s] = static_cast<std::uint32_t>(bits * kUnit + 0.5);
        dearest = std::max(dearest, prices[s]);
    }
    for (unsigned s = 0; s < n; ++s) {
        if (counts[s] == 0) prices[s] = dearest + kUnit;
    }
}

Prices SharePricesOf(const SymbolCounts &counts, const MethodParams &method) {
    Prices prices;
    SharePrices(counts.c.data(), kNC, prices.c.data());
    SharePrices(counts.p.data(), method.np, prices.p.data());
    return prices;
}

// The prices of the codes a block of these counts would get; a symbol not
// used so far costs as much as the longest code.
Prices CodePricesOf(const SymbolCounts &counts, const MethodParams &method) {
    Prices prices;
    std::array<std::uint8_t, kNC> cLengths{};
    BuildCodeLengths(counts.c.data(), kNC, kMaxCodeLength, cLengths.data());
    std::array<std::uint8_t, kMaxNP> pLengths{};
    BuildCodeLengths(counts.p.data(), method.np, kMaxCodeLength, pLengths.data());
    const std::uint8_t cMax = std::max<std::uint8_t>(*std::max_element(cLengths.begin(), cLengths.end()), 1);
    const std::uint8_t pMax = std::max<std::uint8_t>(*std::max_element(pLengths.begin(), pLengths.begin() + method.np), 1);
    for (unsigned s = 0; s < kNC; ++s) prices.c[s] = (cLengths[s] != 0 ? cLengths[s] : cMax + 2) * kUnit;
    for (unsigned s = 0; s < method.np; ++s) prices.p[s] = (pLengths[s] != 0 ? pLengths[s] : pMax + 2) * kUnit;
    return prices;
}

}  // namespace

struct OptimalParser::State {
    explicit State(const MethodParams &m)
        : method(m),
          windowSize(1u << m.windowBits),
          input(windowSize + kStretch + kMaxMatch),
          tree(m.windowBits, kDepth),
          head3(std::size_t{1} << kHash3Bits, 0) {}

    const MethodParams &method;
    const unsigned windowSize;
    SlidingInput input;
    MatchTree tree;
    std::vector<std::uint32_t> head3;  // the newest position of each 3-byte prefix

    // Per stretch.
    std::vector<std::uint32_t> firstMatch;  // index into matches, per position (+1 at the end)
    std::vector<Match> matches;
    // The cheapest way found to each position of the stretch: its price in
    // the high half, then the length of the step that reaches it (1: a
    // literal; else a match) and the match's gap. Packed so, the cheaper of
    // two ways is simply the smaller number, kept without a branch.
    using Step = std::uint64_t;
    static Step MakeStep(std::uint32_t cost, unsigned length, std::uint32_t gap) {
        return std::uint64_t{cost} << 32 | length << 16 | gap;
    }
    static std::uint32_t CostOf(Step step) { return static_cast<std::uint32_t>(step >> 32); }
    static unsigned LengthOf(Step step) { return static_cast<unsigned>(step >> 16) & 0xFFFF; }
    static std::uint16_t GapOf(Step step) { return static_cast<std::uint16_t>(step); }
    std::vector<Step> steps;
    std::vector<std::uint16_t> symbols;
    std::vector<std::uint16_t> gaps;

    void FindMatches(std::size_t pos, std::size_t limit, bool record);
    void Parse(std::size_t begin, std::size_t end, const Prices &prices);
    void Collect(std::size_t begin, std::size_t end);

    // The codes of stretches not yet handed over: a stretch joins them when
    // one block of both costs less than two.
    std::vector<std::uint16_t> heldSymbols;
    std::vector<std::uint16_t> heldGaps;
    SymbolCounts heldCounts;
    std::uint64_t heldCost = 0;  // bits of one block of them
    void Hold(const BlockHandler &onBlock);
    // The bits of one block of the held codes and `counts`, when that is
    // fewer than two blocks take.
    std::optional<std::uint64_t> JointCost(const SymbolCounts &counts) const;
    void EmitHeld(const BlockHandler &onBlock, bool last);
};

OptimalParser::OptimalParser(const MethodParams &method) : state_(std::make_unique<State>(method)) {}
OptimalParser::~OptimalParser() = default;

// Every match that is longer than the ones nearer: the nearest 3-byte one,
// then those the tree gives; they end at `limit`. Without `record`, the
// position only goes into the tree and the 3-byte table.
void OptimalParser::State::FindMatches(std::size_t pos, std::size_t limit, bool record) {
    if (pos + 4 > input.Size()) return;
    const std::uint8_t *const here = input.Data() + pos;
    const auto abs = static_cast<std::uint32_t>(input.Base() + pos);
    const unsigned maxLength = record ? static_cast<unsigned>(std::min<std::size_t>(kMaxMatch, limit - pos)) : 0;
    // Only what the buffer holds can be matched.
    const auto reach = static_cast<std::uint32_t>(std::min<std::size_t>(windowSize, pos));
    const std::uint32_t key = Load32(here);
    unsigned longest = kMinMatch - 1;
    std::uint32_t &nearest3 = head3[Hash3(key, kHash3Bits)];
    if (const std::uint32_t dist = abs - nearest3; record && dist != 0 && dist <= reach && maxLength >= kMinMatch) {
        const std::uint8_t *there = here - dist;
        if ((Load32(there) & 0xFFFFFFu) == (key & 0xFFFFFFu)) {
            longest = MatchLength(here, there, kMinMatch, maxLength);
            matches.push_back({static_cast<std::uint16_t>(longest), static_cast<std::uint16_t>(dist - 1)});
        }
    }
    nearest3 = abs;
    tree.Insert(here, abs, static_cast<unsigned>(input.Size() - pos), reach, maxLength, record ? longest : kMaxMatch, matches);
}

// The cheapest path from `begin` to `end` by `prices`.
void OptimalParser::State::Parse(std::size_t begin, std::size_t end, const Prices &prices) {
    const std::size_t n = end - begin;
    steps.assign(n + 1, std::numeric_limits<Step>::max());
    steps[0] = 0;
    // Indexed by length: the price of a match's length symbol.
    const std::uint32_t *const lengthPrice = prices.c.data() + MatchSymbol(0);
    for (std::size_t i = 0; i < n;) {
        Step *const from = &steps[i];
        const std::uint32_t here = CostOf(*from);
        const std::uint32_t literal = here + prices.c[input.Data()[begin + i]];
        from[1] = std::min(from[1], MakeStep(literal, 1, 0));
        unsigned shorter = kMinMatch - 1;
        for (std::uint32_t k = firstMatch[i]; k < firstMatch[i + 1]; ++k) {
            const Match m = matches[k];
            const std::uint32_t position = here + prices.Position(m.gap);
            const unsigned first = m.length > kEveryLengthUpTo ? m.length : shorter + 1;
            for (unsigned len = first; len <= m.length; ++len) {
                const std::uint32_t total = position + lengthPrice[len];
                from[len] = std::min(from[len], MakeStep(total, len, m.gap));
            }
            shorter = m.length;
        }
        // A match this long is taken as it is: the positions inside it,
        // which found no matches of their own, are not paths worth a look.
        i += shorter >= kNice ? shorter : 1;
    }
}

// The path, read back from its end, as codes.
void OptimalParser::State::Collect(std::size_t begin, std::size_t end) {
    symbols.clear();
    gaps.clear();
    for (std::size_t at = end - begin; at > 0;) {
        const unsigned len = LengthOf(steps[at]);
        if (len == 1) {
            symbols.push_back(input.Data()[begin + at - 1]);
            gaps.push_back(0);
        } else {
            symbols.push_back(MatchSymbol(len));
            gaps.push_back(GapOf(steps[at]));
        }
        at -= len;
    }
    std::reverse(symbols.begin(), symbols.end());
    std::reverse(gaps.begin(), gaps.end());
}

std::optional<std::uint64_t> OptimalParser::State::JointCost(const SymbolCounts &counts) const {
    if (heldSymbols.empty() || heldSymbols.size() + counts.count > kMaxBlockCodes) return std::nullopt;
    SymbolCounts joined = heldCounts;
    joined.Add(counts);
    const std::uint64_t joint = BlockCost(method, joined);
    if (joint > heldCost + BlockCost(method, counts)) return std::nullopt;
    return joint;
}

void OptimalParser::State::Hold(const BlockHandler &onBlock) {
    SymbolCounts counts;
    const auto count = static_cast<unsigned>(symbols.size());
    counts.Add(BlockCodes{symbols.data(), gaps.data(), count, false}, 0, count);
    if (const std::optional<std::uint64_t> joint = JointCost(counts)) {
        counts.Add(heldCounts);
        heldCost = *joint;
    } else {
        EmitHeld(onBlock, false);
        heldCost = BlockCost(method, counts);
    }
    heldCounts = counts;
    heldSymbols.insert(heldSymbols.end(), symbols.begin(), symbols.end());
    heldGaps.insert(heldGaps.end(), gaps.begin(), gaps.end());
}

void OptimalParser::State::EmitHeld(const BlockHandler &onBlock, bool last) {
    for (std::size_t from = 0; from < heldSymbols.size(); from += kMaxBlockCodes) {
        const auto count = static_cast<unsigned>(std::min<std::size_t>(kMaxBlockCodes, heldSymbols.size() - from));
        onBlock(BlockCodes{heldSymbols.data() + from, heldGaps.data() + from, count,
                           last && from + count == heldSymbols.size()});
    }
    heldSymbols.clear();
    heldGaps.clear();
    heldCounts = SymbolCounts{};
    heldCost = 0;
}

void OptimalParser::Run(ByteSource &in, const BlockHandler &onBlock) {
    State &s = *state_;
    std::size_t pos = 0;
    // The first stretch starts from estimates; each later one from the codes
    // the stretch before it ended with.
    Prices start = EstimatedPrices(s.method);
    SlidingInput &input = s.input;
    // One window of history is kept before the stretch being parsed.
    const auto refill = [&] { input.Refill(in, pos, s.windowSize); };
    refill();
    while (pos < input.Size()) {
        if (!input.AtEnd() && input.Size() - pos < kStretch + kMaxMatch) refill();
        const std::size_t end = std::min(input.Size(), pos + kStretch);

        // Every match of every position, once; inside a very long match the
        // positions only go into the tree.
        s.matches.clear();
        s.firstMatch.assign(1, 0);
        std::size_t skipTo = pos;
        for (std::size_t i = pos; i < end; ++i) {
            s.FindMatches(i, end, i >= skipTo);
            const std::uint32_t found = static_cast<std::uint32_t>(s.matches.size()) - s.firstMatch.back();
            if (found > 0 && s.matches.back().length >= kNice) skipTo = i + s.matches.back().length;
            s.firstMatch.push_back(static_cast<std::uint32_t>(s.matches.size()));
        }

        Prices prices = start;
        for (unsigned pass = 0; pass < kPasses; ++pass) {
            s.Parse(pos, end, prices);
            s.Collect(pos, end);
            SymbolCounts counts;
            counts.Add(BlockCodes{s.symbols.data(), s.gaps.data(), static_cast<unsigned>(s.symbols.size()), false}, 0,
                       static_cast<unsigned>(s.symbols.size()));
            // The last pass prices by the codes its block will get (the block
            // before, when the stretch is to join it); those before it by
            // each symbol's share.
            const bool lastNext = pass + 2 == kPasses;
            if (lastNext && s.JointCost(counts)) counts.Add(s.heldCounts);
            prices = lastNext ? CodePricesOf(counts, s.method) : SharePricesOf(counts, s.method);
        }
        start = prices;
        pos = end;
        if (!input.AtEnd() && input.Size() - pos < kMaxMatch) refill();
        s.Hold(onBlock);
    }
    s.EmitHeld(onBlock, true);
}

}  // namespace unlha32::encode
