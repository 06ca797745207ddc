#pragma once
// The platform's absolute time: seconds since 2001-01-01 00:00 UTC.

using CFAbsoluteTime = double;

CFAbsoluteTime CFAbsoluteTimeGetCurrent();
