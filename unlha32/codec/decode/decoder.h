// Decoding one archive member's compressed data, whatever its method.
#pragma once

#include <cstdint>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/methods.h"

namespace unlha32 {

// Reads the member's compressed data from `in` (which yields exactly those
// bytes, or fewer when the archive is truncated) and writes exactly
// `originalSize` bytes to `out`, in chunks. Every method of the table
// decodes; memory stays bounded by the method's window whatever the sizes
// say. Throws CorruptArchive for data that breaks its method's format or ends
// early; errors of the sink pass through.
void DecodeMember(Method method, ByteSource &in, std::uint64_t originalSize, ByteSink &out);

}  // namespace unlha32
