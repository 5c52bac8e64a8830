// The compression methods, in one table: each ID as headers carry it, the
// family of its decoder, the shape of its window and position table, and
// whether "A" writes it. Decoders, encoders, settings and commands all read
// this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace unlha32 {

enum class Method { Lh0, Lh1, Lh4, Lh5, Lh6, Lh7, Lzs, Lz5, Lz4, Pm0, Lk7, Pm1, Pm2 };

enum class MethodFamily {
    Stored,           // the data is the original bytes
    AdaptiveHuffman,  // -lh1-
    StaticHuffman,    // -lh4- to -lh7-: LZSS in static-Huffman blocks
    LharkHuffman,     // LHARK's -lh7-, listed as -lk7- (MethodOfHeader tells it)
    Lzs,              // LArc's -lzs-
    Lz5,              // LArc's -lz5-
    Pmarc1,           // PMarc's -pm1-: fixed codes, move-to-front literals
    Pmarc2,           // PMarc2's -pm2-: sent codes, move-to-front literals
};

struct MethodInfo {
    Method method;
    std::string_view id;   // "-lh5-" and so on: what lists show
    // The ID that headers carry: the same, but for LHARK's, which its writer
    // stored under the standard "-lh7-".
    std::string_view headerId;
    MethodFamily family;
    unsigned windowBits;   // the window holds 1 << windowBits bytes (0: none)
    unsigned np;           // static Huffman: number of position symbols
    unsigned pbit;         // static Huffman: width of the position table's count
    // The longest match the method's codes can express (0: no matches). The
    // decoder's output window leaves this much room past each chunk, so a
    // match that starts at the chunk's last byte still lands inside it; each
    // decoder checks at compile time that its codes reach no further.
    std::size_t longestMatch;
    bool packs;            // "A" writes new members with it
};

// In the static-Huffman methods a match may reach back exactly one window:
// position symbol np - 1 covers distances up to 1 << (np - 1). -lh4- shares
// -lh5-'s position codes; its writers keep to a 4 KiB window.
inline constexpr std::array<MethodInfo, 13> kMethodTable{{
    {Method::Lh5, "-lh5-", "-lh5-", MethodFamily::StaticHuffman, 13, 14, 4, 256, true},
    {Method::Lh6, "-lh6-", "-lh6-", MethodFamily::StaticHuffman, 15, 16, 5, 256, true},
    {Method::Lh7, "-lh7-", "-lh7-", MethodFamily::StaticHuffman, 16, 17, 5, 256, true},
    {Method::Lh0, "-lh0-", "-lh0-", MethodFamily::Stored, 0, 0, 0, 0, true},
    {Method::Lh4, "-lh4-", "-lh4-", MethodFamily::StaticHuffman, 12, 14, 4, 256, false},
    {Method::Lh1, "-lh1-", "-lh1-", MethodFamily::AdaptiveHuffman, 12, 0, 0, 60, false},
    {Method::Lzs, "-lzs-", "-lzs-", MethodFamily::Lzs, 11, 0, 0, 17, false},
    {Method::Lz5, "-lz5-", "-lz5-", MethodFamily::Lz5, 12, 0, 0, 18, false},
    {Method::Lz4, "-lz4-", "-lz4-", MethodFamily::Stored, 0, 0, 0, 0, false},
    {Method::Pm0, "-pm0-", "-pm0-", MethodFamily::Stored, 0, 0, 0, 0, false},
    {Method::Lk7, "-lk7-", "-lh7-", MethodFamily::LharkHuffman, 16, 32, 6, 514, false},
    {Method::Pm1, "-pm1-", "-pm1-", MethodFamily::Pmarc1, 14, 0, 0, 244, false},
    {Method::Pm2, "-pm2-", "-pm2-", MethodFamily::Pmarc2, 13, 0, 0, 256, false},
}};

// The row of `method`, usable where a constant is needed (a decoder's check
// that its codes fit the room its window was given).
constexpr const MethodInfo &InfoOf(Method method) {
    for (const MethodInfo &m : kMethodTable) {
        if (m.method == method) return m;
    }
    return kMethodTable.front();
}

// Every method but a stored one has a longest match; a stored one has none.
constexpr bool LongestMatchesAreGiven() {
    for (const MethodInfo &m : kMethodTable) {
        if ((m.family == MethodFamily::Stored) != (m.longestMatch == 0)) return false;
    }
    return true;
}
static_assert(LongestMatchesAreGiven(), "each compressing method names its longest match");

// Every method, in the order the settings offer them.
std::span<const MethodInfo> AllMethods();

// The method listed as `id`, or nullptr for one this library does not know
// (a folder's -lhd- is no compression method and is not among them).
const MethodInfo *FindMethod(std::string_view id);

// LHARK's marks: it wrote level-1 headers only, with the OS ID ' '.
inline constexpr int kLharkHeaderLevel = 1;
inline constexpr std::uint8_t kLharkOsId = 0x20;

// The method of a member whose header carries `headerId`, at `level` with
// `osId`, or nullptr for one this library does not know. LHARK stored its own
// scheme under "-lh7-"; every other -lh7- is the standard one.
const MethodInfo *MethodOfHeader(std::string_view headerId, int level, std::uint8_t osId);

// The IDs that "A" writes, for messages: "-lh5-、-lh6-、-lh7-、-lh0-".
std::string PackingMethodIds();

}  // namespace unlha32
