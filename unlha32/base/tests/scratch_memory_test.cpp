// A thread's working memory is taken again by the next request it fits,
// the closest fit first, aligned for any plain type.
#include "unlha32/base/scratch_memory.h"

#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

namespace unlha32 {
namespace {

TEST(ScratchMemory, ABufferGivenBackIsTakenByTheNextRequestItFits) {
    // On a thread of its own: its spares start empty and end with it.
    std::thread([] {
        std::uint8_t *small = nullptr;
        std::uint8_t *large = nullptr;
        {
            ScratchBytes a(1000);
            ScratchBytes b(100000);
            small = a.Get();
            large = b.Get();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % 16, 0u);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large) % 16, 0u);
        }
        {
            ScratchBytes fitsBoth(900);
            EXPECT_EQ(fitsBoth.Get(), small) << "the closest fit";
            ScratchBytes fitsLarge(50000);
            EXPECT_EQ(fitsLarge.Get(), large);
            ScratchArray<std::uint32_t> fresh(10);  // nothing spare is left
            EXPECT_NE(reinterpret_cast<std::uint8_t *>(fresh.Get()), small);
            EXPECT_NE(reinterpret_cast<std::uint8_t *>(fresh.Get()), large);
            fresh[9] = 7;
            EXPECT_EQ(fresh.Get()[9], 7u);
        }
    }).join();
}

}  // namespace
}  // namespace unlha32
