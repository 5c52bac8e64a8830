/*
 * Converts between packed MS-DOS stamps and Unix seconds through the C library's local-time
 * functions, so both directions depend on the process's time zone.
 */
#include "unlha32/format/dos_time.h"

#include <ctime>

namespace unlha32 {

std::int64_t DosTimeToUnix(std::uint32_t dosDateTime) {
    const std::uint32_t date = dosDateTime >> 16;
    const std::uint32_t time = dosDateTime & 0xFFFF;
    // A zero date returns 0 before mktime is called.
    if (date == 0) return 0;
    std::tm tm{};
    // tm_year counts from 1900 and the stamp's year counts from 1980, hence + 80: a year field of
    // 44 gives tm_year 124. Stamp months start at 1 and tm_mon starts at 0.
    tm.tm_year = static_cast<int>(date >> 9) + 80;
    tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    tm.tm_mday = static_cast<int>(date & 0x1F);
    tm.tm_hour = static_cast<int>(time >> 11);
    tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
    tm.tm_sec = static_cast<int>((time & 0x1F) * 2);
    tm.tm_isdst = -1;  // let the time zone rules decide, as the writer's clock did
    const std::time_t t = std::mktime(&tm);
    // mktime signals failure with -1, which becomes 0 here.
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(t);
}

std::uint32_t UnixToDosTime(std::int64_t unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    // If localtime_r fails or the year is before 1980, the result is the smallest valid stamp:
    // year field 0, month 1, day 1, time 0.
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) {
        return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
    }
    // tm_year above 207 is a year after 2107, which the 7-bit year field cannot hold. It clamps to
    // year field 127, December 31, 23:59:58 (29 × 2 seconds).
    if (tm.tm_year > 80 + 127) {
        return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
    }
    const std::uint32_t date = static_cast<std::uint32_t>(tm.tm_year - 80) << 9 |
                               static_cast<std::uint32_t>(tm.tm_mon + 1) << 5 |
                               static_cast<std::uint32_t>(tm.tm_mday);
    const std::uint32_t time = static_cast<std::uint32_t>(tm.tm_hour) << 11 |
                               static_cast<std::uint32_t>(tm.tm_min) << 5 |
                               static_cast<std::uint32_t>(tm.tm_sec / 2);
    return date << 16 | time;
}

}  // namespace unlha32
