/*
 * Splits the wall clock's nanoseconds into seconds and microseconds and derives the zone from the
 * host's local offset.
 */
#include "core/stdc/TimeOfDay.h"

#include "platform/os/Clock.h"
#include "platform/os/LocalTime.h"

namespace Qorv::StdC {

int GetTimeOfDay(TimeVal* time, TimeZone* zone, bool utc)
{
    TimeVal localTime;
    TimeZone localZone;
    TimeVal& t = time ? *time : localTime;
    TimeZone& z = zone ? *zone : localZone;
    uint64_t now = Platform::Os::WallClockNanoseconds();
    t.tv_sec = int64_t(now / 1000000000u);
    t.tv_usec = int64_t(now % 1000000000u / 1000u);
    bool daylightSaving = false;
    int64_t offset = Platform::Os::LocalTimeOffsetSeconds(t.tv_sec, &daylightSaving);
    z.tz_dsttime = daylightSaving ? 1 : 0;
    // Example: an offset of +7200 under daylight saving gives -(7200 - 3600) / 60 = -60, and the
    // local shift below adds 3600 + 3600 = 7200 back.
    z.tz_minuteswest = int(-(offset - (daylightSaving ? 3600 : 0)) / 60);
    if (!utc)
        t.tv_sec += -int64_t(z.tz_minuteswest) * 60 + (daylightSaving ? 3600 : 0);
    return 0;
}

} // namespace Qorv::StdC
