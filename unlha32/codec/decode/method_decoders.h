// The decoders of the method families, behind DecodeMember.
#pragma once

#include <cstdint>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/methods.h"

namespace unlha32::method_decoders {

// -lh0- -lz4- -pm0-: the data is the original bytes.
void DecodeStored(ByteSource &in, std::uint64_t originalSize, ByteSink &out);

// -lh4- to -lh7-: static Huffman blocks, shaped by the method's row: NP
// (14, 16 or 17), PBIT (4 or 5) and the longest match.
void DecodeStaticHuffman(ByteSource &in, std::uint64_t originalSize, ByteSink &out, const MethodInfo &method);

// LHARK's -lh7- (listed as -lk7-): the same blocks with LHARK's alphabet,
// lengths and distances, over a 64 KiB window.
void DecodeLhark(ByteSource &in, std::uint64_t originalSize, ByteSink &out);

// -lh1-: adaptive Huffman over a 4 KiB window.
void DecodeLh1(ByteSource &in, std::uint64_t originalSize, ByteSink &out);

// -lzs- and -lz5-: LArc's LZSS methods.
void DecodeLzs(ByteSource &in, std::uint64_t originalSize, ByteSink &out);
void DecodeLz5(ByteSource &in, std::uint64_t originalSize, ByteSink &out);

// -pm1- and -pm2-: PMarc's methods, literals as move-to-front indices.
void DecodePm1(ByteSource &in, std::uint64_t originalSize, ByteSink &out);
void DecodePm2(ByteSource &in, std::uint64_t originalSize, ByteSink &out);

}  // namespace unlha32::method_decoders
