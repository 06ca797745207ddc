#pragma once
// The object layer's absolute time: seconds since 1970-01-01 00:00 UTC,
// with microsecond resolution; it never goes back while the system clock
// is not set.

using CFAbsoluteTime = double;

CFAbsoluteTime CFAbsoluteTimeGetCurrent();
