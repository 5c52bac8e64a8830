// Code lengths and canonical codes for the block tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "unlha32/codec/encode/huffman_code.h"

namespace unlha32::encode {
namespace {

// Kraft sum in units of 2^-16: exactly 1 << 16 for a complete code.
std::uint32_t Kraft(const std::vector<std::uint8_t> &lengths) {
    std::uint32_t sum = 0;
    for (std::uint8_t len : lengths) {
        // Unused symbols (length 0) add nothing. For lengths {1,2,2}: 32768 + 16384 + 16384 =
        // 65536, a complete code.
        if (len) sum += 1u << (16 - len);
    }
    return sum;
}

TEST(HuffmanCode, MatchesTheTextbookCodeWhenNoLimitBites) {
    const std::vector<std::uint32_t> freq{1, 1, 2, 3, 5, 0};
    std::vector<std::uint8_t> len(freq.size());
    // The five nonzero frequencies merge as 1+1=2, 2+2=4, 3+4=7, 5+7=12, giving depths 4,4,3,2,1.
    // Their Kraft sum is 4096+4096+8192+16384+32768 = 65536. The returned 5 is the count of used
    // symbols.
    EXPECT_EQ(BuildCodeLengths(freq.data(), 6, 16, len.data()), 5u);
    EXPECT_EQ(len, (std::vector<std::uint8_t>{4, 4, 3, 2, 1, 0}));
}

// Fibonacci frequencies make the unrestricted tree as deep as the alphabet.
TEST(HuffmanCode, LimitsDeepTreesAndStaysComplete) {
    // With 40 Fibonacci weights, the unlimited tree would be 39 deep, so every limit here bites.
    // At 7, 40 symbols must fit in codes of at most 128 slots.
    for (unsigned maxLength : {16u, 15u, 7u}) {
        SCOPED_TRACE(maxLength);
        std::vector<std::uint32_t> freq(40);
        freq[0] = freq[1] = 1;
        for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
        std::vector<std::uint8_t> len(freq.size());
        BuildCodeLengths(freq.data(), static_cast<unsigned>(freq.size()), maxLength, len.data());
        EXPECT_EQ(Kraft(len), 1u << 16);
        for (std::size_t i = 0; i < len.size(); ++i) {
            EXPECT_GE(len[i], 1u);
            EXPECT_LE(len[i], maxLength);
            if (i > 0) {
                // Frequencies rise with the index, so the lengths must never rise with it.
                EXPECT_LE(len[i], len[i - 1]) << "a more frequent symbol got a longer code";
            }
        }
    }
}

TEST(HuffmanCode, FewerThanTwoSymbolsLeaveEveryLengthZero) {
    std::array<std::uint32_t, 4> freq{0, 0, 9, 0};
    std::array<std::uint8_t, 4> len{7, 7, 7, 7};
    // The 7s prove that every length is rewritten. A single used symbol still counts as 1 but gets
    // no code.
    EXPECT_EQ(BuildCodeLengths(freq.data(), 4, 16, len.data()), 1u);
    EXPECT_EQ(len, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    freq[2] = 0;
    EXPECT_EQ(BuildCodeLengths(freq.data(), 4, 16, len.data()), 0u);
}

TEST(HuffmanCode, CanonicalCodesPutShorterCodesFirstThenSymbolOrder) {
    const std::array<std::uint8_t, 5> len{2, 1, 3, 0, 3};
    std::array<std::uint16_t, 5> code{};
    // Lengths are taken shortest first and ties go in symbol order. Length 1 gives symbol 1 the
    // code 0. Length 2 gives symbol 0 the code (0+1)<<1 = 10. Length 3 gives symbols 2 and 4 the
    // codes 110 and 111. Symbol 3 gets none.
    BuildCanonicalCodes(len.data(), 5, code.data());
    EXPECT_EQ(code[1], 0b0);
    EXPECT_EQ(code[0], 0b10);
    EXPECT_EQ(code[2], 0b110);
    EXPECT_EQ(code[4], 0b111);
}

}  // namespace
}  // namespace unlha32::encode
