#include "unlha32/codec/encode/block_writer.h"

#include <algorithm>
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

    void Build(unsigned n, unsigned maxLength = kMaxCodeLength) {
        used = BuildCodeLengths(freq.data(), n, maxLength, len.data());
        if (used >= 2) {
            BuildCanonicalCodes(len.data(), n, code.data());
        } else {
            single = 0;
            for (unsigned i = 0; i < n; ++i) {
                if (freq[i] != 0) single = i;
            }
        }
    }
    // As Build, but a lone symbol gets a neighbour of the same length, so that
    // the table is written in full. Some readers (libarchive's, for one)
    // reject the single-symbol form of the T and C tables; it would save only
    // one bit per code.
    void BuildFull(unsigned n, unsigned maxLength = kMaxCodeLength) {
        Build(n, maxLength);
        if (used < 2) {
            freq[single == 0 ? 1 : single - 1] = 1;
            Build(n, maxLength);
        }
    }
    // Number of lengths worth writing: up to the last used symbol.
    unsigned Extent(unsigned n) const {
        while (n > 0 && len[n - 1] == 0) --n;
        return n;
    }
};

// Counts bits instead of writing them, to size a block before it is written.
struct BitCounter {
    std::uint64_t bits = 0;
    void Put(unsigned count, std::uint32_t) { bits += count; }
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
// that come next. `extraZeros` more zero lengths are written after the last
// used symbol, each as 3 bits.
template <typename Out>
void WritePtLengths(Out &out, const Table &t, unsigned nbit, int special, unsigned extraZeros) {
    const unsigned extent = t.Extent(kNC);
    const unsigned n = extent + extraZeros;
    out.Put(nbit, n);
    for (unsigned i = 0; i < n;) {
        const unsigned k = t.len[i++];
        if (k <= 6) {
            out.Put(3, k);
        } else {
            out.Put(k - 3, (1u << (k - 3)) - 2);  // 111, (k - 7) ones, 0
        }
        if (static_cast<int>(i) == special) {
            unsigned zeros = 0;
            while (zeros < 3 && i + zeros < extent && t.len[i + zeros] == 0) ++zeros;
            out.Put(2, zeros);
            i += zeros;
        }
    }
}

}  // namespace

void SymbolCounts::Add(const BlockCodes &codes, unsigned begin, unsigned end) {
    for (unsigned i = begin; i < end; ++i) {
        const unsigned sym = codes.symbols[i];
        ++c[sym];
        if (sym >= 256) ++p[PositionSymbol(codes.gaps[i])];
    }
    count += end - begin;
}

void SymbolCounts::Add(const SymbolCounts &other) {
    for (unsigned i = 0; i < kNC; ++i) c[i] += other.c[i];
    for (unsigned i = 0; i < p.size(); ++i) p[i] += other.p[i];
    count += other.count;
}

namespace {

// The tables of one block, built from its symbol counts.
struct BlockTables {
    Table c, p, t;

    BlockTables(const SymbolCounts &counts, const MethodParams &method, unsigned maxCLength) {
        c.freq = counts.c;
        std::copy(counts.p.begin(), counts.p.begin() + method.np, p.freq.begin());
        c.BuildFull(kNC, maxCLength);
        p.Build(method.np);
        WalkCLengths(c, [&](unsigned sym, unsigned, unsigned) { ++t.freq[sym]; });
        t.BuildFull(kNT);
    }
};

template <typename Out>
void EmitTables(Out &out, const MethodParams &method, unsigned count, const BlockTables &tables,
                unsigned tPadding) {
    const Table &c = tables.c, &p = tables.p, &t = tables.t;
    out.Put(16, count);
    WritePtLengths(out, t, kTBit, 3, tPadding);
    out.Put(kCBit, c.Extent(kNC));
    WalkCLengths(c, [&](unsigned sym, unsigned extraBits, unsigned extra) {
        out.Put(t.len[sym], t.code[sym]);
        out.Put(extraBits, extra);
    });
    if (p.used >= 2) {
        WritePtLengths(out, p, method.pbit, -1, 0);
    } else {
        out.Put(method.pbit, 0);  // single-symbol form
        out.Put(method.pbit, p.single);
    }
}

void EmitCodes(BitWriter &out, const BlockCodes &block, const BlockTables &tables) {
    const Table &c = tables.c, &p = tables.p;
    for (unsigned i = 0; i < block.count; ++i) {
        const unsigned sym = block.symbols[i];
        out.Put(c.len[sym], c.code[sym]);
        if (sym < 256) continue;
        const std::uint32_t gap = block.gaps[i];
        const unsigned slot = PositionSymbol(gap);
        if (p.used >= 2) out.Put(p.len[slot], p.code[slot]);
        if (slot > 1) out.Put(slot - 1, gap & ((1u << (slot - 1)) - 1));
    }
}

std::uint64_t CodeBits(const SymbolCounts &counts, const BlockTables &tables, unsigned np) {
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < kNC; ++i) bits += std::uint64_t{counts.c[i]} * tables.c.len[i];
    for (unsigned i = 0; i < np; ++i) {
        const unsigned extra = i > 1 ? i - 1 : 0;
        bits += std::uint64_t{counts.p[i]} * ((tables.p.used >= 2 ? tables.p.len[i] : 0) + extra);
    }
    return bits;
}

std::uint64_t BlockBits(const MethodParams &method, const SymbolCounts &counts,
                        const BlockTables &tables, unsigned tPadding) {
    BitCounter counter;
    EmitTables(counter, method, counts.count, tables, tPadding);
    return counter.bits + CodeBits(counts, tables, method.np);
}

}  // namespace

std::uint64_t BlockCost(const MethodParams &method, const SymbolCounts &counts) {
    return BlockBits(method, counts, BlockTables(counts, method, kMaxCodeLength), 0);
}

void WriteBlock(BitWriter &out, const MethodParams &method, const BlockCodes &block) {
    SymbolCounts counts;
    counts.Add(block, 0, block.count);
    BlockTables tables(counts, method, kMaxCodeLength);
    unsigned padding = 0;
    if (block.last && (out.BitsWritten() + BlockBits(method, counts, tables, 0)) % 8 == 0) {
        // A stream that ends exactly on a byte boundary trips some readers
        // (they fetch a byte beyond the last one) while others reject any
        // byte beyond the data, so the last block is shaped to leave a few
        // bits of slack: one more zero length in the T table adds 3 bits. The
        // T table has room for it unless a C code is 16 bits long; with C
        // codes kept to 15 bits there always is, and one of the two layouts
        // leaves slack.
        if (tables.t.Extent(kNT) == kNT) {
            tables = BlockTables(counts, method, kMaxCodeLength - 1);
            padding = (out.BitsWritten() + BlockBits(method, counts, tables, 0)) % 8 == 0 ? 1 : 0;
        } else {
            padding = 1;
        }
    }
    EmitTables(out, method, block.count, tables, padding);
    EmitCodes(out, block, tables);
}

}  // namespace unlha32::encode
