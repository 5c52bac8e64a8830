// -lh4- to -lh7- and LHARK's -lh7- (-lk7-): LZSS with blocks of static
// Huffman codes.
//
// Each block starts with its symbol count and three code tables: T (the code
// of the C table's lengths), C (literals and match lengths in one alphabet)
// and P (the bit count of match distances). The hot loop decodes a whole
// chunk of output at a time with the bit buffer and the output pointer in
// registers, one refill and one fill-level check per symbol. The two schemes
// differ only in the C alphabet, how a C code gives a match length and a P
// code a distance, and the P table's count field: a Scheme says those, and
// the loop is compiled once for each.
#include <cstring>

#include "unlha32/codec/decode/bit_reader.h"
#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/huffman_table.h"
#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"

namespace unlha32::method_decoders {
namespace {

constexpr unsigned kMaxCodes = 510;      // the larger C alphabet
constexpr unsigned kLengthCodes = 19; // NT
constexpr unsigned kLengthCodeBits = 5;  // TBIT
constexpr unsigned kCodeCountBits = 9;   // CBIT

// The standard scheme: C codes 256..509 copy 3..256 bytes; P code p gives a
// distance of p - 1 more bits.
struct StandardScheme {
    static constexpr unsigned kCodes = 510;
    static constexpr std::size_t kLongestMatch = kCodes - 1 - 253;
    static std::uint32_t Length(std::uint32_t code, BitState &) { return code - 253; }
    static std::size_t Distance(std::uint32_t p, BitState &in) { return p == 0 ? 0 : (1u << (p - 1)) | in.Take(p - 1); }
};

// LHARK's: C codes 256..288; lengths 3..10 directly, then a base and extra
// bits, 288 for 514; distances 0..3 directly, then a base and extra bits.
// At most 6 + 14 extra bits: the refill for a symbol still covers it.
struct LharkScheme {
    static constexpr unsigned kCodes = 289;
    static constexpr unsigned kFirstCodedLength = 264;  // the first code with extra bits
    static constexpr unsigned kLongestCode = 288;
    static constexpr std::size_t kLongestMatch = 514;
    static constexpr unsigned ExtraBits(unsigned code) { return (code - 260) / 4; }
    static constexpr std::uint32_t Base(unsigned code) { return ((4 + code % 4) << ExtraBits(code)) + 3; }
    static std::uint32_t Length(std::uint32_t code, BitState &in) {
        if (code < kFirstCodedLength) return code - 256 + 3;
        if (code == kLongestCode) return kLongestMatch;
        return Base(code) + in.Take(ExtraBits(code));
    }
    static std::size_t Distance(std::uint32_t p, BitState &in) {
        if (p < 4) return p;
        const unsigned k = (p - 2) / 2;
        return (std::size_t{2 + p % 2} << k) + in.Take(k);
    }
};
// Code 288, and code 287 with all its extra bits set, both give 514.
static_assert(LharkScheme::Base(LharkScheme::kLongestCode - 1) +
                  (1u << LharkScheme::ExtraBits(LharkScheme::kLongestCode - 1)) - 1 ==
              LharkScheme::kLongestMatch);

// The window of each method leaves room for the longest match of its scheme.
constexpr bool StandardMatchesFit() {
    for (const MethodInfo &m : kMethodTable) {
        if (m.family == MethodFamily::StaticHuffman && m.longestMatch < StandardScheme::kLongestMatch) return false;
    }
    return true;
}
static_assert(StandardMatchesFit(), "-lh4- to -lh7- matches reach 256 bytes");
static_assert(InfoOf(Method::Lk7).longestMatch >= LharkScheme::kLongestMatch, "LHARK's matches reach 514 bytes");

// First-level sizes of the three tables: the C table's covers nearly every
// code in one load and still fits the first-level cache.
constexpr unsigned kLengthRoot = 8;
constexpr unsigned kCodeRoot = 11;
constexpr unsigned kPositionRoot = 10;

template <typename Scheme>
class StaticHuffmanDecoder {
public:
    static constexpr unsigned kCodes = Scheme::kCodes;

    // `positionCodes`: the P codes in use (NP); `positionTableSize`: the
    // most lengths the P table's count field may announce.
    StaticHuffmanDecoder(ByteSource &in, unsigned positionCodes, unsigned positionTableSize, unsigned positionBits)
        : bits_(in),
          positionCodes_(positionCodes),
          positionTableSize_(positionTableSize),
          positionBits_(positionBits),
          lengthTable_(kLengthCodes, kLengthRoot),
          codeTable_(kCodes, kCodeRoot),
          positionTable_(positionTableSize, kPositionRoot) {}

    void Run(OutputWindow &window);

private:
    void ReadBlockHeader();
    void ReadLengthCodedTable(HuffmanTable &table, unsigned maxSymbols, unsigned countBits,
                              int zeroRunAfter);
    void ReadCodeTable();

    BitReader bits_;
    unsigned positionCodes_;
    unsigned positionTableSize_;
    unsigned positionBits_;
    unsigned blockLeft_ = 0;
    HuffmanTable lengthTable_;
    HuffmanTable codeTable_;
    HuffmanTable positionTable_;
    std::uint8_t lengths_[kMaxCodes];
};

// read_pt_len: the T table (zeroRunAfter = 3) and the P table (no run).
template <typename Scheme>
void StaticHuffmanDecoder<Scheme>::ReadLengthCodedTable(HuffmanTable &table, unsigned maxSymbols,
                                                unsigned countBits, int zeroRunAfter) {
    const unsigned n = bits_.Bits(countBits);
    if (n == 0) {
        table.BuildSingle(bits_.Bits(countBits));
        return;
    }
    if (n > maxSymbols) codec_errors::Corrupt(codec_errors::kTableTooLarge);
    std::memset(lengths_, 0, maxSymbols);
    unsigned i = 0;
    while (i < n) {
        unsigned len = bits_.Bits(3);
        if (len == 7) {
            while (bits_.Bits(1)) {
                if (++len > HuffmanTable::kMaxCodeLength)
                    codec_errors::Corrupt(codec_errors::kBadCodeTable);
            }
        }
        lengths_[i++] = static_cast<std::uint8_t>(len);
        if (static_cast<int>(i) == zeroRunAfter) {
            // Zeros that an encoder may count past the table's end: they only
            // say that the lengths there are 0, which they are anyway.
            unsigned zeros = bits_.Bits(2);
            while (zeros-- > 0 && i < n) lengths_[i++] = 0;
        }
    }
    table.Build(lengths_, maxSymbols);
}

// read_c_len: the C table, its lengths coded with the T table.
template <typename Scheme>
void StaticHuffmanDecoder<Scheme>::ReadCodeTable() {
    const unsigned n = bits_.Bits(kCodeCountBits);
    if (n == 0) {
        codeTable_.BuildSingle(bits_.Bits(kCodeCountBits));
        return;
    }
    if (n > kCodes) codec_errors::Corrupt(codec_errors::kTableTooLarge);
    std::memset(lengths_, 0, kCodes);
    unsigned i = 0;
    while (i < n) {
        bits_.Refill();
        const std::uint32_t t = lengthTable_.Decode(bits_.state);
        if (t >= kLengthCodes) codec_errors::Corrupt(codec_errors::kBadCode);
        if (t > 2) {
            lengths_[i++] = static_cast<std::uint8_t>(t - 2);
            continue;
        }
        const unsigned zeros = t == 0 ? 1 : t == 1 ? bits_.Bits(4) + 3 : bits_.Bits(kCodeCountBits) + 20;
        if (zeros > n - i) codec_errors::Corrupt(codec_errors::kTableOverrun);
        i += zeros;  // already zero
    }
    codeTable_.Build(lengths_, kCodes);
}

template <typename Scheme>
void StaticHuffmanDecoder<Scheme>::ReadBlockHeader() {
    blockLeft_ = bits_.Bits(16);
    ReadLengthCodedTable(lengthTable_, kLengthCodes, kLengthCodeBits, 3);
    ReadCodeTable();
    ReadLengthCodedTable(positionTable_, positionTableSize_, positionBits_, -1);
}

template <typename Scheme>
void StaticHuffmanDecoder<Scheme>::Run(OutputWindow &window) {
    const unsigned positionCodes = positionCodes_;
    const std::uint32_t *const codes = codeTable_.Entries();
    const std::uint32_t *const positions = positionTable_.Entries();
    while (window.Advance()) {
        if (blockLeft_ == 0) {
            ReadBlockHeader();
            continue;  // a block may be empty
        }
        BitState in = bits_.state;
        std::uint8_t *out = window.cursor;
        std::uint8_t *const stop = window.Stop();
        const std::uint8_t *const valid = window.valid;
        unsigned left = blockLeft_;
        while (left != 0 && out < stop) {
            // One refill covers the longest symbol: 16 + 16 + 15 bits.
            bits_.Refill(in);
            --left;
            std::uint32_t code = HuffmanTable::DecodeFrom(codes, kCodeRoot, in);
            if (code < 256) {
                // A literal takes at most 16 of the 56 bits: a second symbol
                // can be decoded before the next refill, and if it is a
                // literal too, it needs none.
                *out++ = static_cast<std::uint8_t>(code);
                if (left == 0 || out >= stop) break;
                --left;
                code = HuffmanTable::DecodeFrom(codes, kCodeRoot, in);
                if (code < 256) {
                    *out++ = static_cast<std::uint8_t>(code);
                    continue;
                }
                bits_.Refill(in);
            }
            if (code >= kCodes) [[unlikely]]
                codec_errors::Corrupt(codec_errors::kBadCode);
            const std::uint32_t length = Scheme::Length(code, in);
            const std::uint32_t p = HuffmanTable::DecodeFrom(positions, kPositionRoot, in);
            if (p >= positionCodes) [[unlikely]]
                codec_errors::Corrupt(codec_errors::kBadCode);
            const std::size_t distance = Scheme::Distance(p, in) + 1;
            if (distance > static_cast<std::size_t>(out - valid)) [[unlikely]]
                codec_errors::Corrupt(codec_errors::kDistanceBeforeStart);
            CopyMatch(out, distance, length);
            out += length;
        }
        blockLeft_ = left;
        bits_.state = in;
        window.cursor = out;
    }
    bits_.CheckNotOverrun();
}

}  // namespace

void DecodeStaticHuffman(ByteSource &in, std::uint64_t originalSize, ByteSink &out, const MethodInfo &method) {
    // The longest distance the position codes can express is the window.
    OutputWindow window(std::size_t{1} << (method.np - 1), method.longestMatch, originalSize, out);
    StaticHuffmanDecoder<StandardScheme> decoder(in, method.np, method.np, method.pbit);
    decoder.Run(window);
}

void DecodeLhark(ByteSource &in, std::uint64_t originalSize, ByteSink &out) {
    // P codes 0..31 reach every distance of the 64 KiB window; the 6-bit
    // count field may announce lengths up to 63, of codes never used.
    OutputWindow window(std::size_t{1} << 16, InfoOf(Method::Lk7).longestMatch, originalSize, out);
    StaticHuffmanDecoder<LharkScheme> decoder(in, 32, 63, 6);
    decoder.Run(window);
}

}  // namespace unlha32::method_decoders
