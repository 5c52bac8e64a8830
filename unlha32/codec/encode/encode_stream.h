// The encoder with its parameters laid open, for the bench and for tuning;
// EncodeMember uses the defaults.
#pragma once

#include <cstdint>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/encode/lz_parser.h"
#include "unlha32/codec/encode/method_params.h"

namespace unlha32::encode {

std::uint64_t EncodeStream(const MethodParams &method, const ParseTuning &tuning, ByteSource &in,
                           ByteSink &out);

// The same with the optimal parser (compression=best).
std::uint64_t EncodeStreamBest(const MethodParams &method, ByteSource &in, ByteSink &out);

}  // namespace unlha32::encode
