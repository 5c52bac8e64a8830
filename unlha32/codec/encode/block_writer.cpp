#include "unlha32/codec/encode/block_writer.h"

#include <array>

#include "unlha32/codec/encode/huffman_code.h"

namespace unlha32::encode {

namespace {

constexpr unsigned kNT = 19;
constexpr unsigned kTBit = 5;
constexpr unsigned kCBit = 9;

// A table of code lengths and codes over an alphabet of up to kNC symbols.
struct Table {
    std::array<std::uint32_t, kNC> freq{};
    std::array<std::uint8_t, kNC> len{};
    std::array<std::uint16_t, kNC> code{};
    unsigned used = 0;
    unsigned single = 0;  // the symbol, when fewer than two are used

    void Build(unsigned n) {
        used = BuildCodeLengths(freq.data(), n, kMaxCodeLength, len.data());
        if (used >= 2) {
            BuildCanonicalCodes(len.data(), n, code.data());
        } else {
            single = 0;
            for (unsigned i = 0; i < n; ++i) {
                if (freq[i] != 0) single = i;
            }
        }
    }
    // Number of lengths worth writing: up to the last used symbol.
    unsigned Extent(unsigned n) const {
        while (n > 0 && len[n - 1] == 0) --n;
        return n;
    }
};

// The C lengths are written as T symbols: 0 for one zero length, 1 for a run
// of 3..18 zeros (4 more bits), 2 for a run of 20.. zeros (9 more bits), and
// t > 2 for length t - 2. A run of 19 is written as 0 then a run of 18.
template <typename Emit>
void WalkCLengths(const Table &c, Emit &&emit) {
    const unsigned n = c.Extent(kNC);
    for (unsigned i = 0; i < n;) {
        if (c.len[i] != 0) {
            emit(c.len[i] + 2u, 0u, 0u);
            ++i;
            continue;
        }
        unsigned run = 0;
        while (i < n && c.len[i] == 0) ++i, ++run;
        if (run <= 2) {
            for (unsigned k = 0; k < run; ++k) emit(0u, 0u, 0u);
        } else if (run <= 18) {
            emit(1u, 4u, run - 3);
        } else if (run == 19) {
            emit(0u, 0u, 0u);
            emit(1u, 4u, 15u);
        } else {
            emit(2u, kCBit, run - 20);
        }
    }
}

// A T or P table: its size, then each length as 3 bits, or for lengths of 7
// and more as 7 followed by one 1 bit per unit above 7 and a closing 0. In the
// T table the third length is followed by 2 bits counting the zero lengths
// that come next.
void WritePtLengths(BitWriter &out, const Table &t, unsigned nbit, int special) {
    const unsigned n = t.Extent(kNC);
    out.Put(nbit, n);
    for (unsigned i = 0; i < n;) {
        const unsigned k = t.len[i++];
        if (k <= 6) {
            out.Put(3, k);
        } else {
            // 111, (k - 7) ones, 0: at most 3 + 9 + 1 bits.
            out.Put(k - 3, (1u << (k - 3)) - 2);
        }
        if (static_cast<int>(i) == special) {
            unsigned zeros = 0;
            while (zeros < 3 && i + zeros < n && t.len[i + zeros] == 0) ++zeros;
            out.Put(2, zeros);
            i += zeros;
        }
    }
}

void WriteSingle(BitWriter &out, unsigned nbit, unsigned symbol) {
    out.Put(nbit, 0);
    out.Put(nbit, symbol);
}

}  // namespace

void WriteBlock(BitWriter &out, const MethodParams &method, const BlockCodes &block) {
    Table c, p, t;
    for (unsigned i = 0; i < block.count; ++i) {
        const unsigned sym = block.symbols[i];
        ++c.freq[sym];
        if (sym >= 256) ++p.freq[PositionSymbol(block.gaps[i])];
    }
    c.Build(kNC);
    p.Build(method.np);

    out.Put(16, block.count);
    if (c.used >= 2) {
        WalkCLengths(c, [&](unsigned sym, unsigned, unsigned) { ++t.freq[sym]; });
        t.Build(kNT);
        if (t.used >= 2) {
            WritePtLengths(out, t, kTBit, 3);
        } else {
            WriteSingle(out, kTBit, t.single);
        }
        out.Put(kCBit, c.Extent(kNC));
        WalkCLengths(c, [&](unsigned sym, unsigned extraBits, unsigned extra) {
            if (t.used >= 2) out.Put(t.len[sym], t.code[sym]);
            out.Put(extraBits, extra);
        });
    } else {
        WriteSingle(out, kTBit, 0);
        WriteSingle(out, kCBit, c.single);
    }
    if (p.used >= 2) {
        WritePtLengths(out, p, method.pbit, -1);
    } else {
        WriteSingle(out, method.pbit, p.single);
    }

    for (unsigned i = 0; i < block.count; ++i) {
        const unsigned sym = block.symbols[i];
        if (c.used >= 2) out.Put(c.len[sym], c.code[sym]);
        if (sym < 256) continue;
        const std::uint32_t gap = block.gaps[i];
        const unsigned slot = PositionSymbol(gap);
        if (p.used >= 2) out.Put(p.len[slot], p.code[slot]);
        if (slot > 1) out.Put(slot - 1, gap & ((1u << (slot - 1)) - 1));
    }
}

}  // namespace unlha32::encode
