/*
 * Limits the frame rate by sleeping at the end of each frame for whatever remains of a fixed
 * period in milliseconds. The stopwatch measures one frame and is replaced by a fresh one after
 * each sleep.
 */
#include "shell/framework/power/FpsLimiter.h"

#include "core/thread/ThreadTime.h"

namespace Qorv::Brisel {

FpsLimiter::FpsLimiter(unsigned fps)
    : mStopwatch(StdC::Stopwatch::kUnitsMilliseconds, true)
{
    SetFpsLimit(fps);
}

void FpsLimiter::SetFpsLimit(unsigned fps)
{
    // Integer division: 60 fps gives 16 ms and 0 fps gives 1000 ms. Any fps above 1000 gives a
    // period of 0, so no frame ever sleeps.
    mPeriodMs = 1000 / (fps ? fps : 1);
}

unsigned FpsLimiter::GetFpsLimit() const
{
    // A period of 0 is reported as 1000 fps. Because of the rounding in SetFpsLimit, 60 fps reads
    // back as 1000 / 16 = 62.
    return mPeriodMs ? unsigned(1000 / mPeriodMs) : 1000;
}

void FpsLimiter::OnEndOfFrame()
{
    const uint64_t elapsed = mStopwatch.GetElapsedTime();
    if (elapsed < mPeriodMs) {
        const uint64_t rest = mPeriodMs - elapsed;
        // The remaining milliseconds are split into seconds and nanoseconds. For example, 1500 ms
        // becomes {1, 500000000} and 16 ms becomes {0, 16000000}.
        Thread::ThreadSleep(
            Thread::ThreadTime {int64_t(rest / 1000), int32_t(rest % 1000) * 1000000});
    }
    mStopwatch = StdC::Stopwatch(StdC::Stopwatch::kUnitsMilliseconds, true);
}

} // namespace Qorv::Brisel
