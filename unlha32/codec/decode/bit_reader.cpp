#include "unlha32/codec/decode/bit_reader.h"

#include "unlha32/codec/codec_errors.h"

namespace unlha32 {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
// Zero bytes placed after the real end of data. Enough that the fast refill
// can run over them for a few symbols; the slow path catches the overrun.
constexpr std::size_t kPadding = 32;

}  // namespace

BitReader::BitReader(ByteSource &source) : source_(source), storage_(kChunk + kPadding + 16) {
    state.next = state.end = storage_.Get();
}

void BitReader::LoadMore() {
    // Keep the few unread bytes, then fill the rest of the chunk.
    std::uint8_t *base = storage_.Get();
    std::size_t left = static_cast<std::size_t>(state.end - state.next);
    std::memmove(base, state.next, left);
    std::size_t filled = left;
    while (filled < kChunk) {
        std::size_t got = source_.Read(base + filled, kChunk - filled);
        if (got == 0) {
            sourceDone_ = true;
            break;
        }
        filled += got;
    }
    state.next = base;
    state.end = base + filled;
    if (sourceDone_) {
        dataEnd_ = state.end;
        std::memset(base + filled, 0, kPadding + 8);
        state.end += kPadding;
    }
}

void BitReader::RefillSlow() {
    if (!sourceDone_) LoadMore();
    if (state.CanRefillFast()) {
        state.RefillFast();
        return;
    }
    // The padding is used up: the decoder has read well past the end of data.
    CheckNotOverrun();
    codec_errors::Corrupt(codec_errors::kDataEndsEarly);
}

void BitReader::CheckNotOverrun() const {
    if (!sourceDone_ || state.next <= dataEnd_) return;
    // Every bit of the padding bytes already pulled into the buffer must still
    // be unread.
    std::size_t padBits = static_cast<std::size_t>(state.next - dataEnd_) * 8;
    if (padBits > state.count) codec_errors::Corrupt(codec_errors::kDataEndsEarly);
}

}  // namespace unlha32
