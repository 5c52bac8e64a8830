// Reads a member's compressed data as a stream of bits, most significant bit
// of each byte first, through a 64-bit bit buffer fed from a ByteSource in
// large chunks.
//
// The hot loops of the decoders copy the buffer state into locals (see
// BitState) so that stores through output pointers cannot force reloads, and
// call Refill() once per symbol: after it at least 56 bits are available.
//
// When the source runs dry, the reader goes on feeding zero bytes for a
// while, so that the decoders need no bounds check per symbol. Whether any of
// those padding bits were consumed is checked on every slow refill and by
// CheckNotOverrun(), which the decoders call when they finish: a stream that
// needed bits past its end is truncated, never quietly completed with zeros.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "unlha32/base/byte_streams.h"
#include "unlha32/base/scratch_memory.h"

namespace unlha32 {

// The part of the reader's state that the hot loops keep in registers.
struct BitState {
    std::uint64_t buffer = 0;    // valid bits left-aligned (bit 63 comes first)
    unsigned count = 0;          // number of valid bits in `buffer`
    const std::uint8_t *next = nullptr;  // next input byte not yet in `buffer`
    const std::uint8_t *end = nullptr;   // end of the bytes in memory (padding included)

    // At least 56 valid bits afterwards, provided 8 bytes are readable at `next`.
    void RefillFast() {
        std::uint64_t word;
        std::memcpy(&word, next, 8);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        buffer |= word >> count;
        next += (63 - count) >> 3;
        count |= 56;
    }
    bool CanRefillFast() const { return end - next >= 8; }

    // The next `n` bits (0 <= n <= 32), not consumed.
    std::uint32_t Peek(unsigned n) const {
        return static_cast<std::uint32_t>((buffer >> 1) >> (63 - n));
    }
    void Consume(unsigned n) {
        buffer <<= n;
        count -= n;
    }
    std::uint32_t Take(unsigned n) {
        std::uint32_t v = Peek(n);
        Consume(n);
        return v;
    }
};

class BitReader {
public:
    explicit BitReader(ByteSource &source);

    BitState state;

    // At least 56 valid bits afterwards (padding zeros past the end of data).
    void Refill() {
        if (state.CanRefillFast())
            state.RefillFast();
        else
            RefillSlow();
    }
    // The same for a hot loop's copy of the state: refilled in place while
    // 8 bytes are in memory, else through the reader and copied back.
    void Refill(BitState &local) {
        if (local.CanRefillFast()) [[likely]] {
            local.RefillFast();
        } else {
            state = local;
            RefillSlow();
            local = state;
        }
    }
    // Reads `n` bits (0 <= n <= 32) for the slow paths (table headers).
    std::uint32_t Bits(unsigned n) {
        if (state.count < n) Refill();
        return state.Take(n);
    }
    // Throws CorruptArchive when bits past the end of the data were consumed.
    void CheckNotOverrun() const;

private:
    void RefillSlow();
    void LoadMore();

    ByteSource &source_;
    ScratchBytes storage_;  // not zeroed: filled before use
    bool sourceDone_ = false;
    const std::uint8_t *dataEnd_ = nullptr;  // end of the real bytes once the source is done
};

}  // namespace unlha32
