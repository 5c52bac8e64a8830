// Compresses one member's data with -lh5-, -lh6- or -lh7-.
#pragma once

#include <cstdint>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/methods.h"

namespace unlha32 {

// How hard to try: the default lazy parse, as fast as gzip -6; or the
// cheapest parse by the blocks' own code prices, several times slower.
enum class Compression { Default, Best };

// Reads `in` to its end and writes the compressed stream to `out`; returns the
// number of compressed bytes written. Empty input gives an empty stream.
// Throws UnsupportedMethod for any other method, and passes on what the
// source and sink throw.
std::uint64_t EncodeMember(Method method, ByteSource &in, ByteSink &out,
                           Compression compression = Compression::Default);

}  // namespace unlha32
