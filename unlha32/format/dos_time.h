// MS-DOS date and time stamps, which level-0 and level-1 headers keep in the
// local time of the machine that wrote them.
#pragma once

#include <cstdint>

namespace unlha32 {

// The packed stamp as headers store it: the time in the low 16 bits
// (hour << 11 | minute << 5 | second / 2), the date in the high 16 bits
// ((year - 1980) << 9 | month << 5 | day), read as local time.
// A stamp whose date is 0 (no date recorded) gives 0.
std::int64_t DosTimeToUnix(std::uint32_t dosDateTime);

// Unix seconds as a local-time MS-DOS stamp. Odd seconds round down; times
// before 1980 or after 2107 are clamped to the range the stamp can hold.
std::uint32_t UnixToDosTime(std::int64_t unixTime);

}  // namespace unlha32
