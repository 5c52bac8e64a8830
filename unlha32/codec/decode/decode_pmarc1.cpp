// PMarc's -pm1-: LZ77 over the last 10816 bytes of the member, with codes
// that are fixed but for one choice sent first (which of 32 codes gives a
// literal's class). Literals come in runs, as move-to-front indices; how
// far a copy may reach, and with how many bits, grows with the output.
#include <array>

#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/bit_reader.h"
#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/codec/decode/move_to_front.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"

namespace unlha32::method_decoders {
namespace {

constexpr std::size_t kWindow = 16384;  // holds the farthest copy, 10816 back
constexpr unsigned kSelectorBits = 5;
constexpr unsigned kLongestRun = 216;   // a run this long is not followed by a copy
constexpr std::size_t kLongestCopy = 244;
static_assert(InfoOf(Method::Pm1).longestMatch >= kLongestCopy, "-pm1- copies reach 244 bytes");

// A literal's class: its move-to-front index is base + bits(width).
struct Range {
    unsigned base;
    unsigned width;
};
constexpr unsigned kClasses = 6;
constexpr std::array<Range, kClasses> kClassRanges{{{0, 4}, {16, 4}, {32, 5}, {64, 6}, {128, 6}, {192, 6}}};

// The class codes of the 32 selectors, "code:class" in reading order. These
// are PMarc's own tables, not canonical codes; selector 17's is odd (two
// codes each for classes 3 and 4, none for 0, 1 and 5) and kept so.
constexpr std::array<const char *, 32> kClassCodes{{
    "0000:0 0001:1 001:2 01:3 10:4 11:5",   "000:0 001:1 010:2 10:3 11:4 011:5",
    "000:0 001:1 01:2 10:3 110:4 111:5",    "00:0 010:1 011:2 10:3 110:4 111:5",
    "00:0 010:1 10:2 011:3 110:4 111:5",    "00:0 010:1 10:2 11:3 0110:4 0111:5",
    "00:0 01:1 100:2 101:3 110:4 111:5",    "00:0 01:1 100:2 11:3 1010:4 1011:5",
    "00:0 01:1 10:2 110:3 1110:4 1111:5",   "0:0 1000:1 101:2 110:3 111:4 1001:5",
    "0:0 1000:1 101:2 11:3 10010:4 10011:5", "0:0 1000:1 1001:2 101:3 110:4 111:5",
    "0:0 100:1 1010:2 110:3 111:4 1011:5",  "0:0 100:1 101:2 110:3 1110:4 1111:5",
    "0:0 100:1 11:2 1010:3 10110:4 10111:5", "0:0 10:1 1100:2 1101:3 1110:4 1111:5",
    "0:0 10:1 110:2 1110:3 11110:4 11111:5", "01:2 000:3 10:3 001:4 11:4",
    "00:0 010:1 10:2 11:3 011:4",           "00:0 01:1 10:2 110:3 111:4",
    "0:0 1000:1 101:2 11:3 1001:4",         "0:0 100:1 101:2 110:3 111:4",
    "0:0 100:1 11:2 1010:3 1011:4",         "0:0 10:1 110:2 1110:3 1111:4",
    "000:0 001:1 01:2 1:3",                 "00:0 010:1 1:2 011:3",
    "00:0 01:1 10:2 11:3",                  "0:0 100:1 11:2 101:3",
    "0:0 10:1 110:2 111:3",                 "0:0 10:1 11:2",
    "0:0 1:1",                              ":0",
}};

// One selector's code looked up by the next 5 bits: the class in the high
// bits, the code's length in the low 3; kNoClass where no code starts so.
constexpr unsigned kClassCodeBits = 5;
constexpr std::uint8_t kNoClass = 0xFF;
using ClassTable = std::array<std::uint8_t, 1u << kClassCodeBits>;

constexpr ClassTable MakeClassTable(const char *codes) {
    ClassTable table{};
    for (std::uint8_t &entry : table) entry = kNoClass;
    const char *p = codes;
    while (*p != '\0') {
        unsigned code = 0, length = 0;
        for (; *p == '0' || *p == '1'; ++p, ++length) code = code << 1 | static_cast<unsigned>(*p - '0');
        ++p;  // ':'
        const unsigned cls = static_cast<unsigned>(*p++ - '0');
        const unsigned first = code << (kClassCodeBits - length);
        for (unsigned i = 0; i < (1u << (kClassCodeBits - length)); ++i) {
            table[first + i] = static_cast<std::uint8_t>(cls << 3 | length);
        }
        while (*p == ' ') ++p;
    }
    return table;
}

constexpr std::array<ClassTable, 32> MakeClassTables() {
    std::array<ClassTable, 32> tables{};
    for (std::size_t s = 0; s < tables.size(); ++s) tables[s] = MakeClassTable(kClassCodes[s]);
    return tables;
}
constexpr auto kClassTables = MakeClassTables();

// Literal runs of 1 to 216 (4.4).
unsigned RunLength(BitState &in) {
    unsigned v = in.Take(2);
    if (v <= 2) return 1 + v;
    v = in.Take(3);
    if (v <= 6) return 4 + v;
    v = in.Take(4);
    if (v <= 13) return 11 + v;
    if (v == 14) return 25 + in.Take(6);
    return 89 + in.Take(7);
}

// The copy's kind 0-5, by a code that grows with the output position.
constexpr std::uint64_t kKind1From = 64;     // kinds 1 and 3 exist from here
constexpr std::uint64_t kKind4From = 576;
constexpr std::uint64_t kKind5From = 2624;
unsigned CopyKind(BitState &in, std::uint64_t p) {
    if (in.Take(1) == 0) {
        if (p >= kKind4From && in.Take(1) == 1) return 4;
        if (p >= kKind1From) return in.Take(1);
        return 0;
    }
    if (p >= kKind1From && in.Take(1) == 0) return 3;
    if (p >= kKind5From) return in.Take(1) == 1 ? 2 : 5;
    return 2;
}

// Copies of kinds 2-5: 3 to 244 bytes (4.7); kinds 0 and 1 copy 2.
unsigned CopyLength(unsigned kind, BitState &in) {
    if (kind < 2) return 2;
    unsigned v = in.Take(2);
    if (v <= 2) return 3 + v;
    v = in.Take(3);
    if (v <= 4) return 6 + v;
    if (v == 5) return 11 + in.Take(2);
    if (v == 6) return 15 + in.Take(3);
    const unsigned w = in.Take(6);
    if (w <= 61) return 23 + w;
    if (w == 62) return 85 + in.Take(5);
    return 117 + in.Take(7);
}

// Each kind's first distance code, and the width of its field: a kind with
// base b uses w bits while the output is shorter than b + 2^w.
struct KindField {
    unsigned base;
    unsigned narrowest;
    unsigned widest;
};
constexpr std::array<KindField, 6> kKindFields{{{0, 6, 6}, {64, 8, 8}, {0, 6, 6}, {64, 8, 9}, {576, 8, 11}, {2624, 8, 13}}};

unsigned DistanceWidth(const KindField &field, std::uint64_t p) {
    unsigned width = field.narrowest;
    while (width < field.widest && p >= field.base + (std::uint64_t{1} << width)) ++width;
    return width;
}

}  // namespace

void DecodePm1(ByteSource &source, std::uint64_t originalSize, ByteSink &sink) {
    OutputWindow window(kWindow, InfoOf(Method::Pm1).longestMatch, originalSize, sink);
    BitReader bits(source);
    MoveToFront recent;
    const ClassTable &classes = kClassTables[bits.Bits(kSelectorBits)];
    std::uint64_t position = 0;  // bytes output before `window.cursor`
    // Where a literal run was cut by the end of a chunk, and whether the
    // copy that follows a run is still to come.
    unsigned runLeft = 0;
    bool copyDue = false;

    while (window.Advance()) {
        BitState in = bits.state;
        std::uint8_t *out = window.cursor;
        std::uint8_t *const start = out;
        std::uint8_t *const stop = window.Stop();
        while (out < stop) {
            bits.Refill(in);
            if (runLeft > 0) {
                const std::uint8_t entry = classes[in.Peek(kClassCodeBits)];
                if (entry == kNoClass) codec_errors::Corrupt(codec_errors::kBadCode);
                in.Consume(entry & 7u);
                const Range r = kClassRanges[entry >> 3];
                *out++ = recent.Take(r.base + in.Take(r.width));
                --runLeft;
                continue;
            }
            if (!copyDue && in.Take(1) == 1) {
                const unsigned run = RunLength(in);
                runLeft = run;
                copyDue = run != kLongestRun;
                continue;
            }
            copyDue = false;
            const std::uint64_t p = position + static_cast<std::uint64_t>(out - start);
            const unsigned kind = CopyKind(in, p);
            const unsigned length = CopyLength(kind, in);
            const KindField &field = kKindFields[kind];
            const std::uint64_t d = field.base + in.Take(DistanceWidth(field, p));
            if (d >= p) codec_errors::Corrupt(codec_errors::kDistanceBeforeStart);
            CopyMatch(out, static_cast<std::size_t>(d) + 1, length);
            recent.Touch(out, length);
            out += length;
        }
        position += static_cast<std::uint64_t>(out - start);
        bits.state = in;
        window.cursor = out;
    }
    // No overrun check: PMarc's own extractor reads zeros past the member's
    // data, and a few real members end so. The bit reader's padding gives
    // those zeros; a stream that needs more than that is still cut short.
}

}  // namespace unlha32::method_decoders
