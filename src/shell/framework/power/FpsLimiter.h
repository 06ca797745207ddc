#pragma once
// Frame-rate limiter of the base system: at the end of a frame it sleeps for
// what is left of the frame period. The platform system of this program
// paces frames with the GL view's timer instead and makes none.

#include "core/stdc/Stopwatch.h"

#include <cstdint>

namespace Qorv::Brisel {

class FpsLimiter {
public:
    // Period = 1000 / fps milliseconds (integer division); fps 0 counts as 1.
    explicit FpsLimiter(unsigned fps);

    void SetFpsLimit(unsigned fps);
    unsigned GetFpsLimit() const;
    uint64_t GetPeriodMilliseconds() const { return mPeriodMs; }
    // Sleeps for the rest of the period, then restarts the stopwatch.
    void OnEndOfFrame();

private:
    uint64_t mPeriodMs;
    StdC::Stopwatch mStopwatch;
};

} // namespace Qorv::Brisel
