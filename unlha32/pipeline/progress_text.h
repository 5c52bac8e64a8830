// The words of a progress report, for the terminal line and the window:
// sizes, speeds and times as a Japanese user reads them.
#pragma once

#include <cstdint>
#include <string>

#include "unlha32/pipeline/progress.h"

namespace unlha32 {

// "999 B", "12.3 kB", "4.5 MB", "1.2 GB" (units of 1000).
std::string SizeText(std::uint64_t bytes);
// "0:07", "12:34", "1:02:03".
std::string DurationText(double seconds);
// Whole percent of the work done, 0 to 100.
int PercentDone(const ProgressReport &report);
// "12.3 MB/秒" or "" while the rate is unknown.
std::string SpeedText(const ProgressReport &report);
// "残り 0:07" or "" while unknown; "中止しています…" once the user asked to stop.
std::string TimeLeftText(const ProgressReport &report);
// The terminal's one line: " 45%  135.2 MB / 300.0 MB  98.1 MB/秒  残り 0:02".
std::string ProgressLine(const ProgressReport &report);

}  // namespace unlha32
