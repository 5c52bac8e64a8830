// A canonical Huffman decoding table: codes of up to 16 bits, shorter codes
// first and, within one length, in symbol order, as the LHA formats define
// them.
//
// A first-level table indexed by the next `rootBits` bits gives the symbol and
// its code length directly; a code longer than that leads to a sub-table
// indexed by the following 16 - rootBits bits. Built once per block into a
// fixed array; decoding is two loads at most and never allocates.
//
// Lengths that oversubscribe the code space are rejected when the table is
// built. An incomplete code is accepted, since only the codes that actually
// occur matter: its unused slots decode to kInvalidSymbol (consuming no bits),
// which every caller rejects as being beyond its alphabet.
#pragma once

#include <cstdint>

#include "unlha32/base/scratch_memory.h"
#include "unlha32/codec/decode/bit_reader.h"

namespace unlha32 {

class HuffmanTable {
public:
    static constexpr unsigned kMaxCodeLength = 16;
    static constexpr std::uint32_t kInvalidSymbol = 0xFFFF;

    // `symbols`: the alphabet size, at most 1024.
    HuffmanTable(unsigned symbols, unsigned rootBits);

    // Builds the table from code lengths (0 = unused; each at most 16).
    // Throws CorruptArchive when the lengths oversubscribe the code space or
    // one is longer than 16.
    void Build(const std::uint8_t *lengths, unsigned count);
    // A table whose one symbol takes no bits at all.
    void BuildSingle(std::uint32_t symbol);

    // Decodes one symbol; needs at least 16 bits in `bits`. Returns
    // kInvalidSymbol for a code the table does not hold.
    std::uint32_t Decode(BitState &bits) const { return DecodeFrom(entries_.Get(), rootBits_, bits); }

    // The same for hot loops, which keep the entries in a local pointer (so
    // that stores to the output cannot force a reload) and know the table's
    // first-level size at compile time.
    const std::uint32_t *Entries() const { return entries_.Get(); }
    static std::uint32_t DecodeFrom(const std::uint32_t *entries, unsigned rootBits, BitState &bits) {
        std::uint32_t entry = entries[bits.Peek(rootBits)];
        if (entry & kSubTable) [[unlikely]]
            entry = entries[(entry >> kSymbolShift) + (bits.Peek(kMaxCodeLength) & ((1u << (kMaxCodeLength - rootBits)) - 1))];
        // The length sits in the low bits, where a shift takes its count
        // from: consuming the code waits for nothing but the load.
        bits.Consume(entry & kLengthMask);
        return entry >> kSymbolShift;
    }

private:
    // entry: code length in bits 0-5, sub-table flag in bit 15, symbol (or
    // sub-table offset) in bits 16-31.
    static constexpr std::uint32_t kLengthMask = 0x3F;
    static constexpr std::uint32_t kSubTable = 0x8000u;
    static constexpr unsigned kSymbolShift = 16;

    unsigned symbols_;
    unsigned rootBits_;
    std::uint32_t subMask_;
    // Not zeroed: Build writes the first level and every sub-table it uses.
    ScratchArray<std::uint32_t> entries_;
};

}  // namespace unlha32
