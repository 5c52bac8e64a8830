// Chooses where blocks end. The parser hands over up to kMaxBlockCodes codes
// at a time; where their statistics change on the way, fresh tables pay for
// themselves, so the run is cut there.
#pragma once

#include "unlha32/codec/encode/bit_writer.h"
#include "unlha32/codec/encode/block_writer.h"
#include "unlha32/codec/encode/method_params.h"

namespace unlha32::encode {

// Writes `codes` as one or more blocks. The run is looked at in segments of
// `segment` codes; each segment joins the block before it when that makes
// the two smaller than apart. Only the run's last block carries its `last`.
void WriteBlocks(BitWriter &out, const MethodParams &method, const BlockCodes &codes,
                 unsigned segment);

}  // namespace unlha32::encode
