#pragma once
// The time of day in seconds and microseconds since 1970, as UTC or shifted
// into local time.

#include <cstdint>

namespace Qorv::StdC {

struct TimeVal {
    int64_t tv_sec = 0; // seconds since 1970-01-01
    int64_t tv_usec = 0; // 0 to 999999
};

struct TimeZone {
    int tz_minuteswest = 0; // minutes west of UTC, daylight saving excluded
    int tz_dsttime = 0; // 1 while daylight saving is in force
};

// Fills `time` and `zone` (either may be null). Unless `utc`, the seconds are
// shifted into local time: - minutes west x 60, + 3600 under daylight saving.
// Returns 0 (the host's clock does not fail).
int GetTimeOfDay(TimeVal* time, TimeZone* zone, bool utc);

} // namespace Qorv::StdC
