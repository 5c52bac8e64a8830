/*
 * Formats a ProgressReport as text: sizes in decimal units, durations as minutes or hours, a whole
 * percent, a speed and the time left. ProgressLine joins them into the terminal's line and leaves
 * out parts that are still unknown.
 */
#include "unlha32/pipeline/progress_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace unlha32 {

std::string SizeText(std::uint64_t bytes) {
    // Decimal units, as their names say (1 MB is 1,000,000 bytes), as file
    // managers count.
    static const char *const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    constexpr double kStep = 1000;
    if (bytes < 1000) return std::to_string(bytes) + " B";
    double value = static_cast<double>(bytes) / kStep;
    std::size_t unit = 0;
    // 999.95 kB would print as "1000.0 kB": it is 1.0 MB.
    while (value >= kStep - 0.05 && unit + 1 < std::size(kUnits)) {
        value /= kStep;
        ++unit;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f %s", value, kUnits[unit]);
    return buffer;
}

std::string DurationText(double seconds) {
    // Negative time counts as zero, and time rounds up, so 6.2 s prints "0:07" and 3723 s prints
    // "1:02:03".
    const auto total = static_cast<long long>(std::ceil(std::max(0.0, seconds)));
    char buffer[32];
    if (total >= 3600) {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", total / 60, total % 60);
    }
    return buffer;
}

int PercentDone(const ProgressReport &report) {
    if (report.totalBytes == 0) return 0;
    // Done is clamped to total so the percent never passes 100; 150 of 300 gives 50.
    const std::uint64_t done = std::min(report.doneBytes, report.totalBytes);
    return static_cast<int>(static_cast<double>(done) * 100 / static_cast<double>(report.totalBytes));
}

std::string SpeedText(const ProgressReport &report) {
    if (report.bytesPerSecond <= 0) return "";
    // The rate is truncated to whole bytes before it is sized.
    return SizeText(static_cast<std::uint64_t>(report.bytesPerSecond)) + "/秒";
}

std::string TimeLeftText(const ProgressReport &report) {
    if (report.stopping) return "中止しています…";
    if (!report.secondsLeft) return "";
    return "残り " + DurationText(*report.secondsLeft);
}

std::string ProgressLine(const ProgressReport &report) {
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", PercentDone(report));
    std::string line = std::string(percent) + "  " + SizeText(report.doneBytes) + " / " + SizeText(report.totalBytes);
    for (const std::string &part : {SpeedText(report), TimeLeftText(report)}) {
        // Parts that are empty are skipped, so an unknown rate leaves no trailing spaces.
        if (!part.empty()) line += "  " + part;
    }
    return line;
}

}  // namespace unlha32
