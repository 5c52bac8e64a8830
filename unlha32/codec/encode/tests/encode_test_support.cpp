/*
 * Makes the inputs and wrappings the encoder tests share: reproducible data from a seed, shaped as
 * noise, as a mix giving matches near and far, or as blocks repeated at one distance, plus a
 * level-0 archive member around packed bytes and helpers that encode a whole buffer or move bytes
 * to and from files.
 */
#include "encode_test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "unlha32/codec/crc16.h"
#include "unlha32/codec/encode/encoder.h"

namespace unlha32::encode_test {

// The same seed gives the same bytes on every platform, since the standard fixes mt19937's
// sequence; each byte is the low 8 bits of one draw.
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
    while (out.size() < size) {
        // Each piece is one of four kinds with about equal chance; pieces are appended whole, so
        // the output runs past `size` until the resize below trims it.
        switch (rng() % 4) {
        case 0:  // words
            for (int i = 0, n = 20 + static_cast<int>(rng() % 200); i < n; ++i) {
                const char *w = kWords[rng() % 10];
                out.insert(out.end(), w, w + std::strlen(w));
            }
            break;
        case 1:  // small-valued binary, like machine code or tables
            for (int i = 0, n = 64 + static_cast<int>(rng() % 1024); i < n; ++i) {
                // About one byte in seven takes any value; the rest stay below 16.
                out.push_back(static_cast<std::uint8_t>((rng() % 7 == 0) ? rng() : rng() % 16));
            }
            break;
        case 2:  // a copy of something earlier, near or far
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

// Each repeat is a fresh random block written twice, so its second copy matches the first exactly
// `distance` bytes back; distance 8192 with 3 repeats gives 49152 bytes, from seeds seed, seed+1
// and seed+2.
Bytes RepeatedAtDistance(std::size_t distance, std::size_t repeats, std::uint32_t seed) {
    Bytes out;
    for (std::size_t r = 0; r < repeats; ++r) {
        const Bytes block = RandomBytes(distance, seed + static_cast<std::uint32_t>(r));
        out.insert(out.end(), block.begin(), block.end());
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

Bytes Level0Member(std::string_view method, std::string_view name, const Bytes &packed,
                       const Bytes &original) {
    // Appends a 32-bit value least significant byte first.
    auto put32 = [](Bytes &b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    Bytes body(method.begin(), method.end());
    put32(body, static_cast<std::uint32_t>(packed.size()));
    put32(body, static_cast<std::uint32_t>(original.size()));
    // A fixed time stamp keeps the member's bytes the same from run to run.
    put32(body, (46u << 25) | (6u << 21) | (1u << 16) | (12u << 11));  // 2026-06-01 12:00
    body.push_back(0x20);  // attribute: archive
    body.push_back(0);     // level 0
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    const std::uint16_t crc = Crc16(0, original.data(), original.size());
    body.push_back(static_cast<std::uint8_t>(crc));
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    std::uint8_t sum = 0;
    // The header checksum is the byte sum, modulo 256, of the body only, not of the two bytes put
    // before it.
    for (std::uint8_t b : body) sum = static_cast<std::uint8_t>(sum + b);
    Bytes member;
    member.reserve(2 + body.size() + packed.size());
    // The size byte counts the body, not itself or the checksum.
    member.push_back(static_cast<std::uint8_t>(body.size()));
    member.push_back(sum);
    member.insert(member.end(), body.begin(), body.end());
    member.insert(member.end(), packed.begin(), packed.end());
    return member;
}

Bytes EncodeAll(std::string_view method, const Bytes &data, Compression compression) {
    MemorySource in(data, 100000);
    VectorSink out;
    const std::uint64_t written = EncodeMember(method, in, out, compression);
    // The byte count EncodeMember returns must equal what reached the sink; a mismatch throws
    // logic_error.
    if (written != out.bytes.size()) throw std::logic_error("EncodeMember miscounted its output");
    return std::move(out.bytes);
}

void WriteFile(const std::filesystem::path &path, const Bytes &data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
    // One check after the write covers both a failed open and a failed write, since a stream that
    // failed to open writes nothing and stays failed.
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

Bytes ReadFile(const std::filesystem::path &path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path.string());
    // istreambuf_iterator copies the raw bytes, whitespace included, up to the end of the file.
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace unlha32::encode_test
