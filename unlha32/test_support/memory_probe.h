// The memory a piece of work took, from the system's own count.
#pragma once

#include <functional>
#include <optional>

namespace unlha32::test {

// How much more memory (KiB) the process held at its peak during `run` than
// before it, or nothing where the system cannot say (no /proc, Linux < 4.0).
std::optional<long> PeakMemoryGrowthKiB(const std::function<void()> &run);

}  // namespace unlha32::test
