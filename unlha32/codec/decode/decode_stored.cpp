// Stored members: the data is copied through as it is.
#include <algorithm>
#include <vector>

#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/method_decoders.h"

namespace unlha32::method_decoders {

// Copies a stored member's bytes from the source to the sink unchanged, through one buffer of at
// most 256 KiB that is sized down to the member when the member is smaller.
void DecodeStored(ByteSource &in, std::uint64_t originalSize, ByteSink &out) {
    constexpr std::size_t kChunk = 256 * 1024;
    // For a zero-size member the buffer is empty and the loop never runs, so nothing is read or
    // written.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(originalSize, kChunk)));
    std::uint64_t left = originalSize;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        std::size_t filled = 0;
        // Read may return fewer bytes than asked. Zero means the source ended before originalSize
        // bytes arrived, and that is reported as corrupt data.
        while (filled < want) {
            const std::size_t got = in.Read(buffer.data() + filled, want - filled);
            if (got == 0) codec_errors::Corrupt(codec_errors::kDataEndsEarly);
            filled += got;
        }
        out.Write(buffer.data(), filled);
        left -= filled;
    }
}

}  // namespace unlha32::method_decoders
