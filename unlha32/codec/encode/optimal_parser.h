// The "best compression" parse: for each stretch of input, every match the
// match tree offers at every position, then the cheapest path through them by the
// bit prices of the stretch's own Huffman codes, found again with the codes
// of the path before (iterated, as the best deflate encoders do). Several
// times slower than the lazy parser, a few percent smaller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/codec/encode/block_writer.h"
#include "unlha32/codec/encode/method_params.h"

namespace unlha32::encode {

class OptimalParser {
public:
    using BlockHandler = std::function<void(const BlockCodes &)>;

    explicit OptimalParser(const MethodParams &method);
    ~OptimalParser();
    OptimalParser(const OptimalParser &) = delete;
    OptimalParser &operator=(const OptimalParser &) = delete;

    // Parses everything `in` holds, handing over the codes a stretch at a
    // time (the last with `last` set). Empty input gives no block.
    void Run(ByteSource &in, const BlockHandler &onBlock);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace unlha32::encode
