// Decoding one archive member's compressed data, whatever its method.
#pragma once

#include <cstdint>
#include <string_view>

#include "unlha32/base/byte_streams.h"

namespace unlha32 {

// True for the methods DecodeMember can decode: -lh0- -lz4- -pm0- (stored),
// -lh1-, -lh4- to -lh7-, -lzs- and -lz5-. A directory (-lhd-) has no data to
// decode and is not among them.
bool CanDecode(std::string_view method);

// Reads the member's compressed data from `in` (which yields exactly those
// bytes, or fewer when the archive is truncated) and writes exactly
// `originalSize` bytes to `out`, in chunks. Memory stays bounded by the
// method's window whatever the sizes say.
// Throws UnsupportedMethod for a method CanDecode rejects, CorruptArchive for
// data that breaks its method's format or ends early; errors of the sink pass
// through.
void DecodeMember(std::string_view method, ByteSource &in, std::uint64_t originalSize,
                  ByteSink &out);

}  // namespace unlha32
