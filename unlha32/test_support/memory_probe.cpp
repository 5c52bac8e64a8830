/*
 * Measures how much peak resident memory grows during a callback. It resets the kernel's
 * high-water mark, reads the current resident size, runs the work, then reads the new peak from
 * /proc/self/status.
 */
#include "unlha32/test_support/memory_probe.h"

#include <fstream>
#include <string>

namespace unlha32::test {

namespace {

std::optional<long> StatusKiB(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value follows the field name as a count in KiB; stol skips the leading blanks and
        // stops at the unit.
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return std::nullopt;
}

}  // namespace

std::optional<long> PeakMemoryGrowthKiB(const std::function<void()> &run) {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";  // the high-water mark starts again from what is resident now
    clear.flush();
    const std::optional<long> before = StatusKiB("VmRSS:");
    run();
    const std::optional<long> peak = StatusKiB("VmHWM:");
    if (!clear.good() || !before || !peak) return std::nullopt;
    return *peak - *before;
}

}  // namespace unlha32::test
