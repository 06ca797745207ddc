/*
 * Converts UTC seconds with localtime_r and reads the zone offset and daylight flag from the
 * resulting tm.
 */
#include "platform/os/LocalTime.h"

#include <time.h>

namespace Platform::Os {

int64_t LocalTimeOffsetSeconds(int64_t utcSeconds, bool* daylightSaving)
{
    time_t when = time_t(utcSeconds);
    tm local {};
    // On failure the offset is 0 and daylight saving is reported as off.
    if (!localtime_r(&when, &local)) {
        if (daylightSaving)
            *daylightSaving = false;
        return 0;
    }
    if (daylightSaving)
        *daylightSaving = local.tm_isdst > 0;
    return int64_t(local.tm_gmtoff);
}

} // namespace Platform::Os
