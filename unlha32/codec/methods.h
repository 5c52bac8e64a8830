// The compression methods, in one table: each ID as headers carry it, the
// family of its decoder, the shape of its window and position table, and
// whether "A" writes it. Decoders, encoders, settings and commands all read
// this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace unlha32 {

enum class Method { Lh0, Lh1, Lh4, Lh5, Lh6, Lh7, Lzs, Lz5, Lz4, Pm0, Lk7 };

enum class MethodFamily {
    Stored,           // the data is the original bytes
    AdaptiveHuffman,  // -lh1-
    StaticHuffman,    // -lh4- to -lh7-: LZSS in static-Huffman blocks
    LharkHuffman,     // LHARK's -lh7-, listed as -lk7- (format/header_parser.cpp tells it)
    Lzs,              // LArc's -lzs-
    Lz5,              // LArc's -lz5-
};

struct MethodInfo {
    Method method;
    std::string_view id;   // "-lh5-" and so on
    MethodFamily family;
    unsigned windowBits;   // the window holds 1 << windowBits bytes (0: none)
    unsigned np;           // static Huffman: number of position symbols
    unsigned pbit;         // static Huffman: width of the position table's count
    bool packs;            // "A" writes new members with it
};

// Every method, in the order the settings offer them.
std::span<const MethodInfo> AllMethods();

// The method of `id`, or nullptr for one this library does not know (a
// folder's -lhd- is no compression method and is not among them).
const MethodInfo *FindMethod(std::string_view id);

const MethodInfo &InfoOf(Method method);

// The IDs that "A" writes, for messages: "-lh5-、-lh6-、-lh7-、-lh0-".
std::string PackingMethodIds();

}  // namespace unlha32
