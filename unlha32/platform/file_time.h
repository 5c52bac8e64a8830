// A file's modification time to the nanosecond, as archives keep it and
// file systems take it.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace unlha32 {

struct FileTime {
    std::int64_t seconds = 0;       // Unix seconds, UTC
    std::uint32_t nanoseconds = 0;  // below a second

    // Access and modification time both set to this time, for utimensat
    // and futimens.
    void Fill(struct timespec (&times)[2]) const {
        times[0].tv_sec = static_cast<time_t>(seconds);
        times[0].tv_nsec = static_cast<long>(nanoseconds);
        times[1] = times[0];
    }
};

}  // namespace unlha32
