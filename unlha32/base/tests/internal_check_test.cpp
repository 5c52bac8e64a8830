// The assertion build's checks: in it, a failed check stops the process and
// says where; in every other build a check costs nothing and stops nothing.
#include "unlha32/base/internal_check.h"

#include <gtest/gtest.h>

namespace unlha32 {
namespace {

int Evaluations(int &count) { return ++count; }

TEST(InternalCheck, StopsTheProcessOnlyInTheAssertionBuild) {
    int evaluated = 0;
#ifdef TAVNIX_INTERNAL_CHECKS
    EXPECT_DEATH(UNLHA32_CHECK(Evaluations(evaluated) == 0), "internal check failed: Evaluations\\(evaluated\\) == 0");
    UNLHA32_CHECK(Evaluations(evaluated) == 1);
    EXPECT_EQ(evaluated, 1) << "a check that holds goes on";
#else
    UNLHA32_CHECK(Evaluations(evaluated) == 0);
    EXPECT_EQ(evaluated, 0) << "not even evaluated";
#endif
}

}  // namespace
}  // namespace unlha32
