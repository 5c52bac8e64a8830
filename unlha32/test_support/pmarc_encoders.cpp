/*
 * Writes -pm1- and -pm2- bit streams one item at a time, and greedy encoders that drive them over
 * whole data. Each writer appends an item's bits to its BitWriter while replaying the bytes the
 * item stands for into its output. It moves every byte to the front of its move-to-front list, so
 * a later literal's index matches a decoder's. Pm1Writer opens with the selector and alternates
 * runs and copies; Pm2Writer opens with its codes and, after each item, sends the refreshes due at
 * 1024, 2048 and every multiple of 4096. Both encoders check the replay against the input before
 * returning the stream.
 */
#include "unlha32/test_support/pmarc_encoders.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace unlha32::test {
namespace {

// -pm1-'s literal classes, columns as the notes print them: class k's code
// under each selector, "" where the class has none. Selector 17 is apart.
const std::array<std::array<const char *, 6>, 32> kPm1ClassCodes{{
    {"0000", "0001", "001", "01", "10", "11"},    {"000", "001", "010", "10", "11", "011"},
    {"000", "001", "01", "10", "110", "111"},     {"00", "010", "011", "10", "110", "111"},
    {"00", "010", "10", "011", "110", "111"},     {"00", "010", "10", "11", "0110", "0111"},
    {"00", "01", "100", "101", "110", "111"},     {"00", "01", "100", "11", "1010", "1011"},
    {"00", "01", "10", "110", "1110", "1111"},    {"0", "1000", "101", "110", "111", "1001"},
    {"0", "1000", "101", "11", "10010", "10011"}, {"0", "1000", "1001", "101", "110", "111"},
    {"0", "100", "1010", "110", "111", "1011"},   {"0", "100", "101", "110", "1110", "1111"},
    {"0", "100", "11", "1010", "10110", "10111"}, {"0", "10", "1100", "1101", "1110", "1111"},
    {"0", "10", "110", "1110", "11110", "11111"}, {"", "", "01", "10", "11", ""},
    {"00", "010", "10", "11", "011", ""},         {"00", "01", "10", "110", "111", ""},
    {"0", "1000", "101", "11", "1001", ""},       {"0", "100", "101", "110", "111", ""},
    {"0", "100", "11", "1010", "1011", ""},       {"0", "10", "110", "1110", "1111", ""},
    {"000", "001", "01", "1", "", ""},            {"00", "010", "1", "011", "", ""},
    {"00", "01", "10", "11", "", ""},             {"0", "100", "11", "101", "", ""},
    {"0", "10", "110", "111", "", ""},            {"0", "10", "11", "", "", ""},
    {"0", "1", "", "", "", ""},                   {"", "", "", "", "", ""},
}};
// Class k covers move-to-front indexes base to base + 2^width - 1; the six ranges meet end to end,
// from 0-15 up to 192-255.
constexpr unsigned kPm1ClassBase[6] = {0, 16, 32, 64, 128, 192};
constexpr unsigned kPm1ClassWidth[6] = {4, 4, 5, 6, 6, 6};
// Its row is empty: HasClass admits only class 0 and Literal writes just the 4 index bits, so
// every literal index must be below 16.
constexpr unsigned kPm1NoCodeSelector = 31;  // every literal is class 0, no bits

// Finds the highest class whose base is at most index: 70 passes 192 and 128 and stops at class 3.
unsigned ClassOf(unsigned index) {
    unsigned k = 5;
    while (index < kPm1ClassBase[k]) --k;
    return k;
}

void PutCode(BitWriter &bits, const char *code) {
    for (const char *p = code; *p != '\0'; ++p) bits.Put(*p == '1' ? 1 : 0, 1);
}

[[noreturn]] void Impossible(const std::string &what) { throw std::logic_error(what); }

// The distance field of a -pm1- copy kind at output position p.
struct Pm1Field {
    unsigned base;
    unsigned width;
};
// Widths grow with p so the field just covers every distance the output allows; each threshold is
// base + 2^width. Kind 4 at p = 1000 has base 576 and 9 bits, so d = distance - 1 lies in
// 576..1087 while p < 1088.
Pm1Field Pm1FieldOf(unsigned kind, std::uint64_t p) {
    switch (kind) {
        case 0: case 2: return {0, 6};
        case 1: return {64, 8};
        case 3: return {64, p < 320 ? 8u : 9u};
        case 4: return {576, p < 832 ? 8u : p < 1088 ? 9u : p < 1600 ? 10u : 11u};
        default:
            return {2624, p < 2880 ? 8u : p < 3136 ? 9u : p < 3648 ? 10u : p < 4672 ? 11u : p < 6720 ? 12u : 13u};
    }
}

bool Pm1KindAvailable(unsigned kind, std::uint64_t p) {
    if (kind == 1 || kind == 3) return p >= 64;
    if (kind == 4) return p >= 576;
    if (kind == 5) return p >= 2624;
    return true;
}

// The prefix code changes shape with p. Below 64, kind 0 is 0 and kind 2 is 1; from 64, kinds 0,
// 1, 3, 2 are 00, 01, 10, 11; from 576, kinds 0 and 1 become 000 and 001 and kind 4 is 01; from
// 2624, kind 2 becomes 111 and kind 5 is 110.
void PutPm1Kind(BitWriter &bits, unsigned kind, std::uint64_t p) {
    switch (kind) {
        case 0:
            bits.Put(0, 1);
            if (p >= 576) bits.Put(0, 1);
            if (p >= 64) bits.Put(0, 1);
            break;
        case 1: bits.Put(0, 1); if (p >= 576) bits.Put(0, 1); bits.Put(1, 1); break;
        case 4: bits.Put(0, 1).Put(1, 1); break;
        case 3: bits.Put(1, 1).Put(0, 1); break;
        case 2:
            bits.Put(1, 1);
            if (p >= 64) bits.Put(1, 1);
            if (p >= 2624) bits.Put(1, 1);
            break;
        default: bits.Put(1, 1).Put(1, 1).Put(0, 1); break;
    }
}

// Lengths 3-5 go as n - 3 in 2 bits; else 3, then a 3-bit field: 0-4 for 6-10, 5 plus 2 bits for
// 11-14, 6 plus 3 bits for 15-22, 7 then 6 bits for 23-84, where 62 and 63 escape to 5 bits for
// 85-116 and 7 bits for 117-244.
void PutPm1Length(BitWriter &bits, unsigned n) {
    if (n <= 5) { bits.Put(n - 3, 2); return; }
    bits.Put(3, 2);
    if (n <= 10) { bits.Put(n - 6, 3); return; }
    if (n <= 14) { bits.Put(5, 3).Put(n - 11, 2); return; }
    if (n <= 22) { bits.Put(6, 3).Put(n - 15, 3); return; }
    bits.Put(7, 3);
    if (n <= 84) { bits.Put(n - 23, 6); return; }
    if (n <= 116) { bits.Put(62, 6).Put(n - 85, 5); return; }
    bits.Put(63, 6).Put(n - 117, 7);
}

// Runs use the same escape pattern: 2, 3, 4, 6 then 7 bits, the last after 3, 7 and 15; 216 = 89 +
// 127 is the longest run it can say.
void PutPm1Run(BitWriter &bits, unsigned n) {
    if (n <= 3) { bits.Put(n - 1, 2); return; }
    bits.Put(3, 2);
    if (n <= 10) { bits.Put(n - 4, 3); return; }
    bits.Put(7, 3);
    if (n <= 24) { bits.Put(n - 11, 4); return; }
    if (n <= 88) { bits.Put(14, 4).Put(n - 25, 6); return; }
    bits.Put(15, 4).Put(n - 89, 7);
}

}  // namespace

Pm1Writer::Pm1Writer(unsigned selector) : selector_(selector) { bits_.Put(selector, 5); }

bool Pm1Writer::HasClass(unsigned cls) const {
    if (selector_ == kPm1NoCodeSelector) return cls == 0;
    return *kPm1ClassCodes[selector_][cls] != '\0';
}

void Pm1Writer::Emit(std::uint8_t b) {
    out_.push_back(b);
    recent_.Touch(b);
}

void Pm1Writer::Literal(std::uint8_t b) {
    const unsigned index = recent_.IndexOf(b);
    const unsigned cls = ClassOf(index);
    if (!HasClass(cls)) Impossible("selector " + std::to_string(selector_) + " has no class " + std::to_string(cls));
    if (selector_ == 17) {
        // Classes 3 and 4 have two codes each: use both.
        const char *codes17[6] = {"", "", "01", (index & 1) ? "000" : "10", (index & 1) ? "001" : "11", ""};
        PutCode(bits_, codes17[cls]);
    } else if (selector_ != kPm1NoCodeSelector) {
        PutCode(bits_, kPm1ClassCodes[selector_][cls]);
    }
    bits_.Put(index - kPm1ClassBase[cls], kPm1ClassWidth[cls]);
    Emit(b);
}

// A 1 bit opens a run, then its length and each literal. Only a run of exactly 216 may be followed
// by another run; a shorter one sets copyDue_, so the next copy omits its flag bit.
void Pm1Writer::Run(const Bytes &literals) {
    if (copyDue_) Impossible("a run must be followed by a copy");
    if (literals.empty() || literals.size() > 216) Impossible("a run holds 1 to 216 literals");
    bits_.Put(1, 1);
    PutPm1Run(bits_, static_cast<unsigned>(literals.size()));
    for (const std::uint8_t b : literals) Literal(b);
    copyDue_ = literals.size() != 216;
}

// Codes d = distance - 1. Unless given, the kind is the first available one whose field holds d,
// from 0..1 for length 2 or 2..5 for longer: length 5, distance 100 at p = 500 skips kind 2 (d
// 0..63) for kind 3 (64..575).
void Pm1Writer::Copy(unsigned length, std::size_t distance, std::optional<unsigned> kind) {
    const std::uint64_t p = Position();
    const std::uint64_t d = distance - 1;
    if (distance < 1 || d >= p) Impossible("a copy reaches before the start");
    if (!kind) {
        for (unsigned k = length == 2 ? 0 : 2; k <= (length == 2 ? 1u : 5u); ++k) {
            const Pm1Field f = Pm1FieldOf(k, p);
            if (Pm1KindAvailable(k, p) && d >= f.base && d < f.base + (1u << f.width)) {
                kind = k;
                break;
            }
        }
        if (!kind) Impossible("no kind says distance " + std::to_string(distance));
    }
    const Pm1Field f = Pm1FieldOf(*kind, p);
    // A given kind must pass the same test, and kinds 0 and 1 serve length 2 only.
    if (!Pm1KindAvailable(*kind, p) || d < f.base || d >= f.base + (1u << f.width) || (*kind < 2) != (length == 2)) {
        Impossible("kind " + std::to_string(*kind) + " cannot say this copy");
    }
    if (!copyDue_) bits_.Put(0, 1);
    copyDue_ = false;
    PutPm1Kind(bits_, *kind, p);
    if (*kind >= 2) PutPm1Length(bits_, length);
    bits_.Put(static_cast<std::uint32_t>(d - f.base), f.width);
    // Copies byte by byte, so distance 1 and length 4 repeat the last byte four times.
    for (unsigned i = 0; i < length; ++i) Emit(out_[out_.size() - distance]);
}

// -pm2-

namespace {

// The byte that stands before the start of output, read by copies reaching past it and by
// Repeat256 on empty output.
constexpr std::uint8_t kPm2Prefill = 0x20;
constexpr std::size_t kPm2Window = 8192;
constexpr unsigned kPm2LiteralBase[8] = {0, 8, 16, 32, 64, 96, 128, 192};
constexpr unsigned kPm2LiteralWidth[8] = {3, 3, 4, 5, 5, 5, 6, 6};

unsigned BitsFor(unsigned value) {
    unsigned n = 0;
    while ((1u << n) <= value) ++n;
    return n;
}

// Canonical codes as the notes assign them: by length, then symbol.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<std::uint8_t> &lengths) {
    std::vector<std::uint32_t> codes(lengths.size());
    // Lengths {2, 1, 2} give symbol 1 the code 0 and symbols 0 and 2 the codes 10 and 11; doubling
    // after each length keeps any shorter code from prefixing a longer one.
    std::uint32_t code = 0;
    const unsigned longest = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
    for (unsigned len = 1; len <= longest; ++len) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == len) codes[s] = code++;
        }
        code <<= 1;
    }
    return codes;
}

}  // namespace

Pm2Writer::Pm2Writer(Pm2Code code, Pm2OffsetCodes offsets,
                     std::function<std::optional<Pm2Code>(std::uint64_t)> newCode)
    : offsets_(std::move(offsets)), newCode_(std::move(newCode)) {
    bits_.Put(1, 1);
    SendCode(code);
    SendOffsets(5);
}

void Pm2Writer::SendCode(const Pm2Code &code) {
    if (code.single) {
        bits_.Put(*code.single + 1, 5).Put(0, 3);
        // Main symbols 9..27 are copies naming an offset symbol; 0..8 and 28 are not, so offsets
        // are needed only when a symbol from 9 on can occur.
        needOffsets_ = *code.single + 1 >= 10 && *code.single + 1 != 29;
        code_ = {std::vector<std::uint32_t>(*code.single + 1), std::vector<std::uint8_t>(*code.single + 1)};
        code_.lengths[*code.single] = 0xFF;  // present, with no bits
        return;
    }
    const std::vector<std::uint8_t> &lengths = code.lengths;
    // Lengths go as l - shortest + 1, 0 when absent, in BitsFor(longest - shortest + 1) bits:
    // FullPm2Code sends 29, 4 and width 2, then 1 for each 4-bit symbol and 2 for each 5-bit one.
    unsigned shortest = 16, longest = 0;
    for (const std::uint8_t l : lengths) {
        if (l == 0) continue;
        shortest = std::min<unsigned>(shortest, l);
        longest = std::max<unsigned>(longest, l);
    }
    const unsigned width = BitsFor(longest - shortest + 1);
    bits_.Put(static_cast<std::uint32_t>(lengths.size()), 5).Put(shortest, 3).Put(width, 3);
    for (const std::uint8_t l : lengths) bits_.Put(l == 0 ? 0 : l - shortest + 1, width);
    needOffsets_ = lengths.size() >= 10;
    code_ = {CanonicalCodes(lengths), lengths};
}

void Pm2Writer::SendOffsets(unsigned symbols) {
    // Kept even when no codes are sent, since Copy checks reach against it; offsets_ needs an
    // entry at symbols - 5.
    offsetSymbols_ = symbols;
    if (!needOffsets_) return;
    const std::vector<std::uint8_t> &lengths = offsets_.at(symbols - 5);
    for (const std::uint8_t l : lengths) bits_.Put(l, 3);
    const auto used = std::count_if(lengths.begin(), lengths.end(), [](std::uint8_t l) { return l != 0; });
    offset_ = {CanonicalCodes(lengths), lengths};
    if (used == 1) {
        for (std::uint8_t &l : offset_.lengths) l = l != 0 ? 0xFF : 0;
    }
}

bool Pm2Writer::Has(unsigned s) const { return s < code_.lengths.size() && code_.lengths[s] != 0; }

void Pm2Writer::Put(const Canonical &code, unsigned symbol) {
    if (symbol >= code.lengths.size() || code.lengths[symbol] == 0) {
        Impossible("symbol " + std::to_string(symbol) + " has no code");
    }
    if (code.lengths[symbol] == 0xFF) return;  // the only symbol: no bits
    bits_.Put(code.codes[symbol], code.lengths[symbol]);
}

void Pm2Writer::Emit(std::uint8_t b) {
    out_.push_back(b);
    recent_.Touch(b);
}

// Sends each refresh point the item passed, before < point <= now. Points 1024 and 2048 widen
// offsets to 6 and 7 symbols; from 4096 on, each point sends a flag bit and any new code from
// newCode_, then 8-symbol offsets at 4096 and after each new code. A 256-byte repeat from 900
// passes 1024 only.
void Pm2Writer::AfterItem(std::uint64_t before) {
    itemEndBits_ = bits_.Bits();
    const std::uint64_t now = Position();
    // 1024, 2048, 4096, 8192, 12288, ...
    for (std::uint64_t point = 1024; point <= now; point = point < 4096 ? point * 2 : point + 4096) {
        if (point <= before) continue;
        if (point == 1024) SendOffsets(6);
        else if (point == 2048) SendOffsets(7);
        else {
            std::optional<Pm2Code> fresh = newCode_ ? newCode_(point) : std::nullopt;
            bits_.Put(fresh ? 1 : 0, 1);
            if (fresh) SendCode(*fresh);
            if (fresh || point == 4096) SendOffsets(8);
        }
    }
}

void Pm2Writer::Literal(std::uint8_t b) {
    const std::uint64_t before = Position();
    const unsigned index = recent_.IndexOf(b);
    unsigned s = 7;
    while (index < kPm2LiteralBase[s]) --s;
    Put(code_, s);
    bits_.Put(index - kPm2LiteralBase[s], kPm2LiteralWidth[s]);
    Emit(b);
    AfterItem(before);
}

void Pm2Writer::Copy(unsigned length, std::size_t distance) {
    if (length < 2 || length > 256 || distance < 1 || distance > kPm2Window) Impossible("no such copy");
    const std::uint64_t before = Position();
    const unsigned o = static_cast<unsigned>(distance - 1);
    unsigned c;
    // Lengths above 16 share buckets 17-24, 25-32, 33-64, 65-128 and 129-256 with 3, 3, 5, 6 and 7
    // extra bits.
    if (length <= 16) c = length - 2;
    else if (length <= 24) c = 15;
    else if (length <= 32) c = 16;
    else if (length <= 64) c = 17;
    else if (length <= 128) c = 18;
    else c = 19;
    Put(code_, 8 + c);
    static constexpr unsigned kLengthBase[5] = {17, 25, 33, 65, 129};
    static constexpr unsigned kLengthWidth[5] = {3, 3, 5, 6, 7};
    if (c >= 15) bits_.Put(length - kLengthBase[c - 15], kLengthWidth[c - 15]);
    // Symbol 8 has 6 raw offset bits and no offset symbol, so it reaches 64 back.
    if (c == 0) {
        if (o >= 64) Impossible("a copy of 2 reaches 64 back at most");
        bits_.Put(o, 6);
    } else if (o < 64) {
        Put(offset_, 0);
        bits_.Put(o, 6);
    } else {
        const unsigned b = BitsFor(o) - 1;  // o in [2^b, 2^(b+1))
        const unsigned t = b - 5;
        if (t >= offsetSymbols_) Impossible("offset " + std::to_string(o) + " is out of reach yet");
        Put(offset_, t);
        bits_.Put(o - (1u << b), b);
    }
    for (unsigned i = 0; i < length; ++i) {
        Emit(out_.size() >= distance ? out_[out_.size() - distance] : kPm2Prefill);
    }
    AfterItem(before);
}

void Pm2Writer::Repeat256() {
    const std::uint64_t before = Position();
    Put(code_, 28);
    const std::uint8_t b = out_.empty() ? kPm2Prefill : out_.back();
    for (int i = 0; i < 256; ++i) Emit(b);
    AfterItem(before);
}

// Three 4-bit and twenty-six 5-bit codes fill the code space: 3/16 + 26/32 = 1.
Pm2Code FullPm2Code() {
    Pm2Code code;
    code.lengths.assign(29, 5);
    code.lengths[0] = code.lengths[1] = code.lengths[2] = 4;
    return code;
}

// Each set fills its code space, e.g. 2, 2, 2, 3, 3 gives 3/4 + 2/8 = 1.
Pm2OffsetCodes FlatPm2Offsets() { return {{2, 2, 2, 3, 3}, {2, 2, 3, 3, 3, 3}, {2, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3}}; }

// Greedy matching over a window: the longest match at each place, from
// candidates that share the next three bytes.
namespace {

struct Match {
    unsigned length = 0;
    std::size_t distance = 0;
};

// Hash chains over 3-byte prefixes: last_ holds the newest position per 16-bit hash, and previous_
// links each position to the prior one with that hash. Longest walks newest first, 64 candidates
// at most, stopping past maxDistance; bytes are compared, so collisions cost only length, and ties
// keep the nearer match.
class Matcher {
public:
    explicit Matcher(const Bytes &data) : data_(data), last_(1u << 16, kNone), previous_(data.size(), kNone) {}

    Match Longest(std::size_t at, std::size_t maxDistance, unsigned maxLength) const {
        Match best;
        if (at + 3 > data_.size()) return best;
        std::size_t candidate = last_[Hash(at)];
        for (int tries = 0; candidate != kNone && tries < 64; ++tries, candidate = previous_[candidate]) {
            const std::size_t distance = at - candidate;
            if (distance > maxDistance) break;
            unsigned n = 0;
            while (n < maxLength && at + n < data_.size() && data_[candidate + n] == data_[at + n]) ++n;
            if (n > best.length) best = {n, distance};
        }
        return best;
    }
    void Insert(std::size_t at) {
        if (at + 3 > data_.size()) return;
        previous_[at] = last_[Hash(at)];
        last_[Hash(at)] = at;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t Hash(std::size_t at) const {
        return (data_[at] * 506832829u ^ data_[at + 1] * 2654435761u ^ data_[at + 2] * 40503u) & 0xFFFF;
    }
    const Bytes &data_;
    std::vector<std::size_t> last_;
    std::vector<std::size_t> previous_;
};

}  // namespace

// Literals wait in pending and go out as runs of at most 216 before each copy and at the end.
// Reach 10816 is kind 5's base 2624 plus 2^13; 244 is the longest length PutPm1Length can say.
Bytes EncodePm1(const Bytes &data, unsigned selector) {
    Pm1Writer writer(selector);
    Matcher matcher(data);
    Bytes pending;
    std::size_t at = 0;
    auto flush = [&] {
        while (pending.size() >= 216) {
            writer.Run(Bytes(pending.begin(), pending.begin() + 216));
            pending.erase(pending.begin(), pending.begin() + 216);
        }
        if (!pending.empty()) writer.Run(pending);
        pending.clear();
    };
    while (at < data.size()) {
        Match m = matcher.Longest(at, std::min<std::size_t>(at, 10816), 244);
        // A copy of 2 reaches 320 back at most.
        if (m.length == 2 && m.distance > 320) m.length = 0;
        // Kind 1 holds d 64..319 only, hence the 320 limit above; position 0 has nothing to copy.
        if (m.length < 2 || at == 0) {
            matcher.Insert(at);
            pending.push_back(data[at++]);
            continue;
        }
        flush();
        writer.Copy(m.length, m.distance);
        for (unsigned i = 0; i < m.length; ++i) matcher.Insert(at++);
    }
    flush();
    if (writer.Output() != data) throw std::logic_error("the -pm1- writer lost the data");
    return writer.Stream();
}

Bytes EncodePm2(const Bytes &data) {
    Pm2Writer writer(FullPm2Code(), FlatPm2Offsets());
    Matcher matcher(data);
    std::size_t at = 0;
    while (at < data.size()) {
        // Offsets reach 1023 back below 1 KiB of output, 2047 below 2 KiB,
        // 4095 below 4 KiB, then the whole window.
        const std::size_t reach = at < 1024 ? 1024 : at < 2048 ? 2048 : at < 4096 ? 4096 : kPm2Window;
        Match m = matcher.Longest(at, std::min(reach, at), 256);
        if (m.length == 2 && m.distance > 64) m.length = 0;
        if (m.length < 2) {
            matcher.Insert(at);
            writer.Literal(data[at++]);
            continue;
        }
        writer.Copy(m.length, m.distance);
        for (unsigned i = 0; i < m.length; ++i) matcher.Insert(at++);
    }
    if (writer.Output() != data) throw std::logic_error("the -pm2- writer lost the data");
    return writer.Stream();
}

}  // namespace unlha32::test
