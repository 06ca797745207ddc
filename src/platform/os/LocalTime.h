#pragma once
// The host's local time zone.

#include <cstdint>

namespace Platform::Os {

// Seconds to add to a UTC time (seconds since 1970) to get local time at that
// moment, daylight saving included; `daylightSaving` (optional) tells whether
// it is in force. 0 when the zone is unknown.
int64_t LocalTimeOffsetSeconds(int64_t utcSeconds, bool* daylightSaving = nullptr);

} // namespace Platform::Os
