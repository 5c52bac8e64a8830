#include "unlha32/codec/crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unlha32 {
namespace {

std::uint16_t CrcOf(const std::string &s) {
    return Crc16(0, reinterpret_cast<const std::uint8_t *>(s.data()), s.size());
}

TEST(Crc16, KnownValues) {
    EXPECT_EQ(CrcOf(""), 0x0000);
    EXPECT_EQ(CrcOf("123456789"), 0xBB3D);  // the CRC-16/ARC check value
    EXPECT_EQ(CrcOf("a"), 0xE8C1);
}

// The wide path and the byte path must agree whatever the split and alignment.
TEST(Crc16, PiecesGiveTheSameResultAsOneCall) {
    std::vector<std::uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 3));
    // Reference: the plain bitwise definition.
    std::uint16_t ref = 0;
    for (auto b : data) {
        ref ^= b;
        for (int k = 0; k < 8; ++k) ref = (ref & 1) ? (ref >> 1) ^ 0xA001 : ref >> 1;
    }
    EXPECT_EQ(Crc16(0, data.data(), data.size()), ref);
    for (std::size_t split : {1u, 3u, 8u, 13u, 511u, 999u}) {
        std::uint16_t c = Crc16(0, data.data(), split);
        c = Crc16(c, data.data() + split, data.size() - split);
        EXPECT_EQ(c, ref) << "split at " << split;
    }
}

}  // namespace
}  // namespace unlha32
