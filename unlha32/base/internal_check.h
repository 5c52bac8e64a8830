// Checks of the library's own invariants: compiled into the assertion build
// (TAVNIX_INTERNAL_CHECKS=ON, which the sanitizer run uses) and out of every
// other. A failed check is a fault of ours, never of the input (bad input
// is an error with words), so it stops the process and says where.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace unlha32 {

[[noreturn]] inline void InternalCheckFailed(const char *condition, const char *file, int line) {
    std::fprintf(stderr, "unlha32: internal check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

}  // namespace unlha32

#ifdef TAVNIX_INTERNAL_CHECKS
#define UNLHA32_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::unlha32::InternalCheckFailed(#condition, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled: a check cannot rot unseen.
#define UNLHA32_CHECK(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
