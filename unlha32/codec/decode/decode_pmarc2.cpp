// PMarc2's -pm2-: LZ77 over an 8 KiB window that starts out full of spaces.
// Main symbols 0-7 are classes of move-to-front indices for literals, 8-28
// copy lengths; copy offsets come from a second code. Both codes are sent as
// code lengths at the start and again at fixed output positions.
#include <array>

#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/bit_reader.h"
#include "unlha32/codec/decode/huffman_table.h"
#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/codec/decode/move_to_front.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"

namespace unlha32::method_decoders {
namespace {

constexpr std::size_t kWindow = 8192;
constexpr std::uint8_t kPrefill = 0x20;
constexpr unsigned kMaxCodeSymbols = 31;    // a 5-bit count
constexpr unsigned kMaxOffsetSymbols = 8;
constexpr unsigned kCodeRootBits = 10;      // PMarc2's codes reach 13 bits: 7 + 7 - 1
constexpr unsigned kOffsetRootBits = 7;     // offset codes reach 7 bits
constexpr unsigned kLiteralSymbols = 8;
constexpr unsigned kCopyWithoutOffsetTree = 0;  // c = 0: length 2, a 6-bit offset
constexpr unsigned kRepeatCopy = 20;            // c = 20: 256 bytes at distance 1
constexpr unsigned kShortOffsetBits = 6;
constexpr unsigned kOffsetBitsBias = 5;         // offset symbol t >= 1: t + 5 bits
constexpr std::size_t kLongestCopy = 256;
static_assert(InfoOf(Method::Pm2).longestMatch >= kLongestCopy, "-pm2- copies reach 256 bytes");

struct Range {
    unsigned base;
    unsigned width;
};
// Main symbols 0-7: the literal's move-to-front index.
constexpr std::array<Range, kLiteralSymbols> kLiteralRanges{
    {{0, 3}, {8, 3}, {16, 4}, {32, 5}, {64, 5}, {96, 5}, {128, 6}, {192, 6}}};
// c = symbol - 8 from 15 on: the copy length (below 15 it is c + 2).
constexpr unsigned kFirstLongLength = 15;
constexpr std::array<Range, 6> kLongLengths{{{17, 3}, {25, 3}, {33, 5}, {65, 6}, {129, 7}, {256, 0}}};

// Output positions at which the codes are sent again: 1024, 2048, 4096,
// then every 4096.
constexpr std::uint64_t kFirstRefresh = 1024;
constexpr std::uint64_t kRefreshStep = 4096;
constexpr unsigned kFirstOffsetSymbols = 5;

// The two codes and whether the offset code is in use.
class Pm2Codes {
public:
    Pm2Codes() : code_(kMaxCodeSymbols, kCodeRootBits), offset_(kMaxOffsetSymbols, kOffsetRootBits) {
        // Until an offset code is sent, every offset code is invalid.
        const std::array<std::uint8_t, kMaxOffsetSymbols> none{};
        offset_.Build(none.data(), kMaxOffsetSymbols);
    }

    void ReadCode(BitReader &bits) {
        const unsigned count = bits.Bits(5);
        const unsigned shortest = bits.Bits(3);
        // Copies 9-27 need offsets; with fewer than 10 symbols none occur,
        // and a code of symbol 28 alone repeats without one.
        needOffsets_ = count >= 10 && !(count == 29 && shortest == 0);
        if (shortest == 0) {
            if (count == 0) codec_errors::Corrupt(codec_errors::kBadCodeTable);
            code_.BuildSingle(count - 1);
            return;
        }
        const unsigned width = bits.Bits(3);
        std::array<std::uint8_t, kMaxCodeSymbols> lengths{};
        for (unsigned s = 0; s < count; ++s) {
            const unsigned v = bits.Bits(width);
            const unsigned length = v == 0 ? 0 : shortest + v - 1;
            // A 7-bit width could say 133; PMarc2's own codes stay within 13.
            if (length > HuffmanTable::kMaxCodeLength) codec_errors::Corrupt(codec_errors::kBadCodeTable);
            lengths[s] = static_cast<std::uint8_t>(length);
        }
        code_.Build(lengths.data(), count);
    }

    void ReadOffsets(BitReader &bits, unsigned symbols) {
        if (!needOffsets_) return;
        std::array<std::uint8_t, kMaxOffsetSymbols> lengths{};
        unsigned used = 0, last = 0;
        for (unsigned t = 0; t < symbols; ++t) {
            lengths[t] = static_cast<std::uint8_t>(bits.Bits(3));
            if (lengths[t] != 0) {
                ++used;
                last = t;
            }
        }
        if (used == 1) {
            offset_.BuildSingle(last);
        } else {
            offset_.Build(lengths.data(), symbols);
        }
    }

    // Sends again what the output position `stage` calls for (3.6).
    void Refresh(BitReader &bits, unsigned stage) {
        switch (stage) {
            case 0: ReadOffsets(bits, 6); break;
            case 1: ReadOffsets(bits, 7); break;
            case 2:
                if (bits.Bits(1)) ReadCode(bits);
                ReadOffsets(bits, 8);
                break;
            default:
                if (bits.Bits(1)) {
                    ReadCode(bits);
                    ReadOffsets(bits, 8);
                }
                break;
        }
    }

    const HuffmanTable &Code() const { return code_; }
    const HuffmanTable &Offset() const { return offset_; }

private:
    HuffmanTable code_;
    HuffmanTable offset_;
    bool needOffsets_ = false;
};

// The next refresh point after `stage` refreshes: 1024, 2048, 4096, 8192, ...
std::uint64_t RefreshPoint(unsigned stage) {
    if (stage < 3) return kFirstRefresh << stage;
    return kRefreshStep * (stage - 1);
}

// The copy's offset (distance - 1) for c = symbol - 8.
unsigned CopyOffset(unsigned c, BitState &in, const HuffmanTable &offsets) {
    if (c == kCopyWithoutOffsetTree) return in.Take(kShortOffsetBits);
    if (c >= kRepeatCopy) return 0;
    const std::uint32_t t = offsets.Decode(in);
    if (t >= kMaxOffsetSymbols) codec_errors::Corrupt(codec_errors::kBadCode);
    if (t == 0) return in.Take(kShortOffsetBits);
    const unsigned width = t + kOffsetBitsBias;
    return (1u << width) + in.Take(width);
}

unsigned CopyLength(unsigned c, BitState &in) {
    if (c < kFirstLongLength) return c + 2;
    const Range r = kLongLengths[c - kFirstLongLength];
    return r.base + in.Take(r.width);
}

}  // namespace

void DecodePm2(ByteSource &source, std::uint64_t originalSize, ByteSink &sink) {
    std::array<std::uint8_t, kWindow> spaces;
    spaces.fill(kPrefill);
    OutputWindow window(kWindow, InfoOf(Method::Pm2).longestMatch, originalSize, sink, spaces.data());
    BitReader bits(source);
    MoveToFront recent;
    Pm2Codes codes;
    bits.Bits(1);  // its meaning is unknown; every writer sets it
    codes.ReadCode(bits);
    codes.ReadOffsets(bits, kFirstOffsetSymbols);
    unsigned stage = 0;
    std::uint64_t refreshAt = RefreshPoint(stage);
    std::uint64_t position = 0;  // bytes output before `window.cursor`

    while (window.Advance()) {
        BitState in = bits.state;
        std::uint8_t *out = window.cursor;
        std::uint8_t *const start = out;
        std::uint8_t *const stop = window.Stop();
        while (out < stop) {
            // A symbol with its extra bits takes at most 16 + 7 + 7 + 12 bits.
            bits.Refill(in);
            const std::uint32_t symbol = codes.Code().Decode(in);
            if (symbol < kLiteralSymbols) {
                const Range r = kLiteralRanges[symbol];
                *out++ = recent.Take(r.base + in.Take(r.width));
            } else {
                const unsigned c = symbol - kLiteralSymbols;
                if (c > kRepeatCopy) codec_errors::Corrupt(codec_errors::kBadCode);
                const unsigned length = CopyLength(c, in);
                const std::size_t distance = CopyOffset(c, in, codes.Offset()) + 1;
                CopyMatch(out, distance, length);
                recent.Touch(out, length);
                out += length;
            }
            const std::uint64_t produced = position + static_cast<std::uint64_t>(out - start);
            if (produced >= refreshAt && produced < originalSize) [[unlikely]] {
                bits.state = in;
                codes.Refresh(bits, stage);
                in = bits.state;
                refreshAt = RefreshPoint(++stage);
            }
        }
        position += static_cast<std::uint64_t>(out - start);
        bits.state = in;
        window.cursor = out;
    }
    bits.CheckNotOverrun();
}

}  // namespace unlha32::method_decoders
