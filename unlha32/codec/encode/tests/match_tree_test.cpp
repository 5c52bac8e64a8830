// The match tree against a plain search of every earlier position: what it
// reports are real matches, nearest first and each longer than the one
// before, and with depth to spare it misses no longest match.
#include "unlha32/codec/encode/match_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32::test {
namespace {

using encode::Match;
using encode::MatchTree;

constexpr unsigned kWindowBits = 10;
constexpr std::uint32_t kWindow = 1u << kWindowBits;
constexpr unsigned kPad = 8;  // the tree compares words; its callers pad their buffers

// The longest match at `pos` within `reach` bytes back, at most `maxLength`
// long and starting with 4 bytes (the tree's hash), by trying every place.
unsigned LongestByEveryPlace(const Bytes &data, std::size_t pos, std::uint32_t reach, unsigned maxLength) {
    unsigned longest = 0;
    for (std::uint32_t d = 1; d <= reach && d < kWindow; ++d) {
        unsigned len = 0;
        while (len < maxLength && pos + len < data.size() - kPad && data[pos + len] == data[pos - d + len]) ++len;
        if (len >= 4) longest = std::max(longest, len);
    }
    return longest;
}

TEST(MatchTree, ReportsRealMatchesNearestFirstAndMissesNoLongestOne) {
    struct Case {
        const char *name;
        Bytes data;
        unsigned maxLength;
    };
    Bytes runs;
    for (int i = 0; i < 40; ++i) runs.insert(runs.end(), 5 + i * 7 % 300, static_cast<std::uint8_t>(i % 3));
    const Case cases[] = {
        {"mixed", MixedBytes(6000, 7), 256},
        {"noise", RandomBytes(3000, 8), 256},
        {"runs", runs, 256},
        {"clipped", MixedBytes(6000, 9), 5},
    };
    for (const Case &c : cases) {
        Bytes data = c.data;
        data.resize(data.size() + kPad, 0);
        const std::size_t size = data.size() - kPad;
        MatchTree tree(kWindowBits, 1u << 20);
        std::vector<Match> found;
        for (std::size_t pos = 0; pos + 4 <= size; ++pos) {
            found.clear();
            const auto reach = static_cast<std::uint32_t>(std::min<std::size_t>(kWindow, pos));
            tree.Insert(data.data() + pos, static_cast<std::uint32_t>(pos), static_cast<unsigned>(size - pos), reach,
                        c.maxLength, 3, found);
            unsigned previous = 3, previousGap = 0;
            for (const Match &m : found) {
                ASSERT_GT(m.length, previous) << c.name << " at " << pos;
                ASSERT_TRUE(previous == 3 || m.gap > previousGap) << c.name << " at " << pos;
                ASSERT_LE(m.length, c.maxLength);
                ASSERT_TRUE(std::equal(data.begin() + pos, data.begin() + pos + m.length,
                                       data.begin() + pos - m.gap - 1))
                    << c.name << " at " << pos;
                previous = m.length;
                previousGap = m.gap;
            }
            const unsigned longest = found.empty() ? 0 : found.back().length;
            ASSERT_EQ(longest, LongestByEveryPlace(data, pos, reach, c.maxLength)) << c.name << " at " << pos;
        }
    }
}

}  // namespace
}  // namespace unlha32::test
