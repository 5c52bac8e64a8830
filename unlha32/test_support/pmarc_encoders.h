// Writers of PMarc's -pm1- and -pm2- streams, written from the format notes
// for the tests: each is fed literals and copies one at a time and keeps the
// output they stand for, so a test chooses exactly which codes a stream
// uses (every selector, length bucket, copy kind, code shape and refresh
// point) and compares the decoder's output with the writer's. Greedy
// encoders on top of them turn whole data into such streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "unlha32/codec/decode/move_to_front.h"
#include "unlha32/test_support/bit_writer.h"

namespace unlha32::test {

using Bytes = std::vector<std::uint8_t>;

class Pm1Writer {
public:
    // `selector`: 0..31, which code gives a literal's class.
    explicit Pm1Writer(unsigned selector);

    // Whether a literal of class `cls` (0..5) can be written.
    bool HasClass(unsigned cls) const;
    // The move-to-front list as it stands: a test that chooses literals by
    // their index takes them from a copy of it.
    const MoveToFront &Recent() const { return recent_; }

    // One literal run (1..216 bytes); after a run shorter than 216 the next
    // item must be a copy (or nothing).
    void Run(const Bytes &literals);
    // `length` bytes from `distance` back; the kind is the first that can
    // say it, or `kind` when given.
    void Copy(unsigned length, std::size_t distance, std::optional<unsigned> kind = std::nullopt);

    std::uint64_t Position() const { return out_.size(); }
    const Bytes &Output() const { return out_; }
    Bytes Stream() const { return bits_.bytes(); }

private:
    void Literal(std::uint8_t b);
    void Emit(std::uint8_t b);

    unsigned selector_;
    BitWriter bits_;
    MoveToFront recent_;
    Bytes out_;
    bool copyDue_ = false;
};

// A -pm2- code: lengths per symbol (its size is the symbol count, at most 31),
// or one symbol with a 0-bit code.
struct Pm2Code {
    std::vector<std::uint8_t> lengths;
    std::optional<unsigned> single;
};

// Offset codes for 5, 6, 7 and 8 symbols, as sent at output positions 0,
// 1024, 2048 and 4096 on.
using Pm2OffsetCodes = std::vector<std::vector<std::uint8_t>>;

class Pm2Writer {
public:
    // `newCode` tells, at each refresh from 4096 on, whether a new code is
    // sent (its flag bit 1) and which; nothing keeps the code in force.
    Pm2Writer(Pm2Code code, Pm2OffsetCodes offsets,
              std::function<std::optional<Pm2Code>(std::uint64_t position)> newCode = {});

    // Whether main symbol `s` has a code now.
    bool Has(unsigned s) const;
    const MoveToFront &Recent() const { return recent_; }

    void Literal(std::uint8_t b);
    // `length` (2..256) bytes from `distance` back (1..8192; bytes before
    // the start are spaces).
    void Copy(unsigned length, std::size_t distance);
    // Symbol 28: the previous byte 256 more times.
    void Repeat256();

    std::uint64_t Position() const { return out_.size(); }
    const Bytes &Output() const { return out_; }
    Bytes Stream() const { return bits_.bytes(); }
    // Where the last item's own bits end, before any refresh after it: a
    // stream cut there is whole for a member that ends with that item.
    std::size_t ItemEndBits() const { return itemEndBits_; }

private:
    struct Canonical {
        std::vector<std::uint32_t> codes;
        std::vector<std::uint8_t> lengths;
    };
    void SendCode(const Pm2Code &code);
    void SendOffsets(unsigned symbols);
    void Put(const Canonical &code, unsigned symbol);
    void Emit(std::uint8_t b);
    void AfterItem(std::uint64_t before);

    BitWriter bits_;
    MoveToFront recent_;
    Bytes out_;
    Pm2OffsetCodes offsets_;
    std::function<std::optional<Pm2Code>(std::uint64_t)> newCode_;
    Canonical code_;
    Canonical offset_;
    bool needOffsets_ = false;
    unsigned offsetSymbols_ = 0;
    std::size_t itemEndBits_ = 0;
};

// The usual -pm2- codes: every main symbol 0-28 (three of 4 bits, the rest
// of 5) and flat offset codes.
Pm2Code FullPm2Code();
Pm2OffsetCodes FlatPm2Offsets();

// Greedy encoders of whole data: the longest match within reach at each
// place, else a literal. -pm1- needs a selector that codes every class
// (0..16).
Bytes EncodePm1(const Bytes &data, unsigned selector = 0);
Bytes EncodePm2(const Bytes &data);

}  // namespace unlha32::test
