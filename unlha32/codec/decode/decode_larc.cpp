// LArc's methods: -lzs- (2 KiB window) and -lz5- (4 KiB window with a
// pre-filled dictionary). Both address matches by their absolute place in a
// ring buffer; the linear output buffer holds the same bytes, so a place is
// turned into a distance back from the writing position.
#include <array>

#include "unlha32/codec/decode/bit_reader.h"
#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"

namespace unlha32::method_decoders {
namespace {

// The ring's contents laid out as history: the byte at distance d behind the
// first output byte is the ring's byte at (start - d) mod size.
template <std::size_t N>
std::array<std::uint8_t, N> AsHistory(const std::array<std::uint8_t, N> &ring, std::size_t start) {
    std::array<std::uint8_t, N> history;
    for (std::size_t j = 0; j < N; ++j) history[j] = ring[(start + j) % N];
    return history;
}

constexpr std::size_t kLzsWindow = 2048;
constexpr std::size_t kLzsLongest = 15 + 2;  // a 4-bit length plus 2
constexpr std::size_t kLzsStart = kLzsWindow - kLzsLongest;
constexpr std::size_t kLz5Window = 4096;
constexpr std::size_t kLz5Longest = 15 + 3;  // a 4-bit length plus 3
constexpr std::size_t kLz5Start = kLz5Window - kLz5Longest;
static_assert(InfoOf(Method::Lzs).longestMatch >= kLzsLongest && InfoOf(Method::Lz5).longestMatch >= kLz5Longest,
              "LArc's matches reach 17 and 18 bytes");

std::array<std::uint8_t, kLz5Window> Lz5Dictionary() {
    std::array<std::uint8_t, kLz5Window> ring{};
    std::size_t i = 0;
    for (unsigned v = 0; v < 256; ++v)
        for (int k = 0; k < 13; ++k) ring[i++] = static_cast<std::uint8_t>(v);
    for (unsigned v = 0; v < 256; ++v) ring[i++] = static_cast<std::uint8_t>(v);
    for (unsigned v = 256; v-- > 0;) ring[i++] = static_cast<std::uint8_t>(v);
    for (int k = 0; k < 128; ++k) ring[i++] = 0;
    for (int k = 0; k < 110; ++k) ring[i++] = ' ';
    return ring;  // the last 18 places, where writing starts, stay 0
}

}  // namespace

void DecodeLzs(ByteSource &source, std::uint64_t originalSize, ByteSink &sink) {
    std::array<std::uint8_t, kLzsWindow> ring;
    ring.fill(' ');
    const auto history = AsHistory(ring, kLzsStart);
    OutputWindow window(kLzsWindow, InfoOf(Method::Lzs).longestMatch, originalSize, sink, history.data());
    BitReader bits(source);
    std::size_t place = kLzsStart;  // writing position in the ring

    while (window.Advance()) {
        BitState in = bits.state;
        std::uint8_t *out = window.cursor;
        std::uint8_t *const stop = window.Stop();
        while (out < stop) {
            bits.Refill(in);
            if (in.Take(1)) {
                *out++ = static_cast<std::uint8_t>(in.Take(8));
                ++place;
                continue;
            }
            const std::size_t from = in.Take(11);
            const std::size_t length = in.Take(4) + 2;
            CopyMatch(out, ((place - from - 1) & (kLzsWindow - 1)) + 1, length);
            out += length;
            place += length;
        }
        bits.state = in;
        window.cursor = out;
    }
    bits.CheckNotOverrun();
}

void DecodeLz5(ByteSource &source, std::uint64_t originalSize, ByteSink &sink) {
    const auto history = AsHistory(Lz5Dictionary(), kLz5Start);
    OutputWindow window(kLz5Window, InfoOf(Method::Lz5).longestMatch, originalSize, sink, history.data());
    BitReader bits(source);
    std::size_t place = kLz5Start;
    unsigned flags = 0;  // the current flag byte, with a marker bit above it

    while (window.Advance()) {
        BitState in = bits.state;
        std::uint8_t *out = window.cursor;
        std::uint8_t *const stop = window.Stop();
        while (out < stop) {
            // One flag byte and one item take at most 24 bits.
            bits.Refill(in);
            if (flags <= 1) flags = in.Take(8) | 0x100;
            const bool literal = flags & 1;
            flags >>= 1;
            if (literal) {
                *out++ = static_cast<std::uint8_t>(in.Take(8));
                ++place;
                continue;
            }
            const unsigned lo = in.Take(8);
            const unsigned hi = in.Take(8);
            const std::size_t from = lo | (hi & 0xF0) << 4;
            const std::size_t length = (hi & 0x0F) + 3;
            CopyMatch(out, ((place - from - 1) & (kLz5Window - 1)) + 1, length);
            out += length;
            place += length;
        }
        bits.state = in;
        window.cursor = out;
    }
    bits.CheckNotOverrun();
}

}  // namespace unlha32::method_decoders
