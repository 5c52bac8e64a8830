/*
 * Builds deterministic test inputs from a Mersenne Twister seeded by the caller, damages encoded
 * streams, and encodes data with a named method through in-memory streams. Equal seeds give equal
 * bytes, so a failing case can be rerun exactly.
 */
#include "unlha32/test_support/encoding.h"

#include <random>
#include <stdexcept>

namespace unlha32::test {

Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto &b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

Bytes MixedBytes(std::size_t size, std::uint32_t seed) {
    static const char *const kWords[] = {"archive ", "member ", "header ", "window ", "the ",
                                         "of ",      "and ",    "data\n",  "size = ", "0x1F, "};
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(size + 512);
    // Each stretch is appended whole, so the loop overshoots `size`; the final resize trims the
    // result to exactly that length.
    while (out.size() < size) {
        switch (rng() % 4) {
        case 0:  // words
            for (int i = 0, n = 20 + static_cast<int>(rng() % 200); i < n; ++i) {
                const char *w = kWords[rng() % 10];
                out.insert(out.end(), w, w + std::strlen(w));
            }
            break;
        case 1:  // small-valued binary, like machine code or tables
            for (int i = 0, n = 64 + static_cast<int>(rng() % 1024); i < n; ++i) {
                out.push_back(static_cast<std::uint8_t>((rng() % 7 == 0) ? rng() : rng() % 16));
            }
            break;
        case 2:  // a copy of something earlier, near or far
            // Copies start only once more than 300 bytes exist. Until then this pass adds nothing
            // and the loop draws again.
            if (out.size() > 300) {
                const std::size_t len = 3 + rng() % 300;
                const std::size_t from = rng() % (out.size() - len);
                for (std::size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
            }
            break;
        default:  // noise
            for (int i = 0, n = static_cast<int>(rng() % 64); i < n; ++i) {
                out.push_back(static_cast<std::uint8_t>(rng()));
            }
        }
    }
    out.resize(size);
    return out;
}

Bytes RepeatedAtDistance(std::size_t distance, std::size_t repeats, std::uint32_t seed) {
    Bytes out;
    for (std::size_t r = 0; r < repeats; ++r) {
        // Each block gets its own seed (seed + r), so blocks differ from one another. For distance
        // 4 and repeats 2 the result is 16 bytes, ABCD ABCD EFGH EFGH.
        const Bytes block = RandomBytes(distance, seed + static_cast<std::uint32_t>(r));
        out.insert(out.end(), block.begin(), block.end());
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

Bytes CutOrFlipped(const Bytes &stream, int round, std::mt19937 &random) {
    Bytes damaged = stream;
    // Even rounds truncate to a length below the original, possibly zero. Odd rounds flip one bit
    // of one byte and keep the length.
    if (round % 2 == 0) {
        damaged.resize(random() % damaged.size());
    } else {
        damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    return damaged;
}

Method MethodNamed(std::string_view id) {
    const MethodInfo *info = FindMethod(id);
    if (info == nullptr) throw std::invalid_argument("no method " + std::string(id));
    return info->method;
}

Bytes EncodeAll(std::string_view method, const Bytes &data, Compression compression) {
    // Reads of at most 100000 bytes make the encoder take its input in pieces.
    MemorySource in(data, 100000);
    MemorySink out;
    const std::uint64_t written = EncodeMember(MethodNamed(method), in, out, compression);
    // The count EncodeMember returns must match the bytes the sink actually received.
    if (written != out.bytes.size()) throw std::logic_error("EncodeMember miscounted its output");
    return std::move(out.bytes);
}

}  // namespace unlha32::test
