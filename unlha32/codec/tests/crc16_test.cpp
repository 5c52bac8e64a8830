/*
 * Checks Crc16 against fixed values, a bit-at-a-time reference, and itself when the input is split
 * into pieces. The reference is the ground truth: each case in the fast-path test compares both
 * Crc16 and crc16_detail::Crc16Portable with it, over many lengths, offsets and starting values.
 */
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

// Reference CRC: XOR each byte into the low bits, then do eight shifts right, XORing in 0xA001
// whenever the bit shifted out is 1.
std::uint16_t BitwiseCrc(std::uint16_t crc, const std::uint8_t *data, std::size_t size) {
    while (size--) {
        crc ^= *data++;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// The wide paths (16 bytes per table step, 64 per folding step) must agree
// with the plain definition whatever the length, alignment, starting value
// and split.
TEST(Crc16, FastPathsAgreeWithTheDefinition) {
    std::vector<std::uint8_t> data(70000);
    std::uint32_t x = 12345;
    // Linear congruential fill that keeps bits 16 and up, giving repeatable, varied bytes.
    for (auto &b : data) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 255u, 256u, 257u, 319u, 320u, 1000u,
                             4097u, 69990u}) {
        for (std::size_t offset : {0u, 1u, 7u}) {
            // A nonzero start such as 0xBEEF checks that the fast paths fold the incoming CRC in
            // rather than ignoring it.
            for (const std::uint16_t start : {std::uint16_t{0x0000}, std::uint16_t{0xBEEF}}) {
                const std::uint8_t *p = data.data() + offset;
                const std::uint16_t expected = BitwiseCrc(start, p, size);
                EXPECT_EQ(Crc16(start, p, size), expected) << size << " bytes at +" << offset;
                EXPECT_EQ(crc16_detail::Crc16Portable(start, p, size), expected) << size << " bytes at +" << offset;
            }
        }
    }
    const std::uint16_t whole = BitwiseCrc(0, data.data(), data.size());
    for (std::size_t split : {1u, 3u, 300u, 511u, 40000u}) {
        // Passing the first part's result as the start of the second must give the whole buffer's
        // CRC, so a CRC can be carried across reads.
        std::uint16_t c = Crc16(0, data.data(), split);
        c = Crc16(c, data.data() + split, data.size() - split);
        EXPECT_EQ(c, whole) << "split at " << split;
    }
    // All zeros leave a zero CRC, all ones do not.
    std::vector<std::uint8_t> zeros(5000, 0), ones(5000, 0xFF);
    // Starting from 0, each zero byte XORs in 0 and every shift of 0 stays 0, so the result is
    // exactly 0.
    EXPECT_EQ(Crc16(0, zeros.data(), zeros.size()), 0);
    EXPECT_EQ(Crc16(0, ones.data(), ones.size()), BitwiseCrc(0, ones.data(), ones.size()));
}

}  // namespace
}  // namespace unlha32
