// Slicing-by-8: eight tables let one step consume a 64-bit word, which keeps
// the checksum far below the cost of decoding the same bytes.
#include "unlha32/codec/crc16.h"

#include <array>
#include <cstring>

namespace unlha32 {
namespace {

using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
        t[0][i] = static_cast<std::uint16_t>(c);
    }
    // t[k][i]: the CRC of byte i followed by k zero bytes.
    for (unsigned i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t *data, std::size_t size) {
    std::uint32_t c = crc;
    while (size >= 8) {
        // Little-endian assembly, so the code is independent of the host order.
        std::uint32_t lo = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
        std::uint32_t hi = data[4] | data[5] << 8 | data[6] << 16 | std::uint32_t(data[7]) << 24;
        lo ^= c;
        c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^
            kTables[5][(lo >> 16) & 0xFF] ^ kTables[4][lo >> 24] ^
            kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
            kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
        data += 8;
        size -= 8;
    }
    while (size--) c = (c >> 8) ^ kTables[0][(c ^ *data++) & 0xFF];
    return static_cast<std::uint16_t>(c);
}

}  // namespace unlha32
