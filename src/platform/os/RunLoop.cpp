/*
 * Runs passes of waiting, event dispatch, pass observers and due timers. Removing an entry only
 * zeroes its id; Compact erases zeroed entries once no pass is in progress, because the firing
 * loops walk the vectors by index and a nested pass must not shift them. Each callback is called
 * through a local copy of its shared_ptr, not through the vector entry, which a push_back by the
 * callback may move. Timers and observers draw their ids from one counter.
 */
#include "platform/os/RunLoop.h"

#include <algorithm>

namespace Platform::Os {

RunLoop::TimerId RunLoop::AddRepeatingTimer(
    uint64_t intervalNanoseconds, std::function<void()> callback)
{
    if (intervalNanoseconds == 0 || !callback)
        return 0;
    Timer timer;
    timer.mId = ++mLastId;
    timer.mInterval = intervalNanoseconds;
    timer.mNext = mClock.NowNanoseconds() + intervalNanoseconds;
    timer.mCallback = std::make_shared<std::function<void()>>(std::move(callback));
    mTimers.push_back(std::move(timer));
    return mLastId;
}

void RunLoop::RemoveTimer(TimerId id)
{
    for (Timer& timer : mTimers) {
        if (timer.mId == id && id != 0)
            timer.mId = 0;
    }
    Compact();
}

RunLoop::TimerId RunLoop::AddPassObserver(std::function<void()> callback)
{
    if (!callback)
        return 0;
    PassObserver observer;
    observer.mId = ++mLastId;
    observer.mCallback = std::make_shared<std::function<void()>>(std::move(callback));
    mPassObservers.push_back(std::move(observer));
    return mLastId;
}

void RunLoop::RemovePassObserver(TimerId id)
{
    for (PassObserver& observer : mPassObservers) {
        if (observer.mId == id && id != 0)
            observer.mId = 0;
    }
    Compact();
}

bool RunLoop::HasTimer(TimerId id) const
{
    return id != 0 && std::any_of(mTimers.begin(), mTimers.end(), [id](const Timer& t) {
        return t.mId == id;
    });
}

uint64_t RunLoop::NextDeadline() const
{
    // With no timers a pass waits at most kIdleWaitNanoseconds (100 ms); an overdue timer gives a
    // deadline already past.
    uint64_t next = mClock.NowNanoseconds() + kIdleWaitNanoseconds;
    for (const Timer& timer : mTimers) {
        if (timer.mId != 0)
            next = std::min(next, timer.mNext);
    }
    return next;
}

bool RunLoop::RunOnce()
{
    if (mStopped)
        return false;
    // The depth counts nested passes so that Compact waits until the outermost pass ends.
    ++mDepth;
    const uint64_t deadline = NextDeadline();
    if (mSource) {
        mSource->Wait(mClock, deadline);
        mSource->Dispatch();
    } else {
        mClock.SleepUntil(deadline);
    }
    NotifyPassObservers();
    FireDueTimers();
    --mDepth;
    Compact();
    return !mStopped;
}

void RunLoop::Run()
{
    while (RunOnce()) { }
}

void RunLoop::NotifyPassObservers()
{
    // By index: observers may add others (appended) or remove them (marked).
    for (size_t i = 0; i < mPassObservers.size() && !mStopped; ++i) {
        if (mPassObservers[i].mId == 0)
            continue;
        const std::shared_ptr<std::function<void()>> callback = mPassObservers[i].mCallback;
        (*callback)();
    }
}

void RunLoop::FireDueTimers()
{
    // By index: callbacks may add timers (appended) or remove them (marked).
    for (size_t i = 0; i < mTimers.size() && !mStopped; ++i) {
        // Read again for each timer, since earlier callbacks take time.
        const uint64_t now = mClock.NowNanoseconds();
        Timer& timer = mTimers[i];
        if (timer.mId == 0 || timer.mNext > now)
            continue;
        // Keeps the phase: with interval 10, a tick due at 100 and now 135, mNext becomes 110,
        // still past, so missed = (135 - 110) / 10 + 1 = 3 and mNext = 140; this call stands for
        // the tick at 100, and those at 110, 120 and 130 are counted as missed.
        timer.mNext += timer.mInterval;
        if (timer.mNext <= now) {
            const uint64_t missed = (now - timer.mNext) / timer.mInterval + 1;
            timer.mNext += missed * timer.mInterval;
            mMissedTicks += missed;
        }
        ++mFiredTicks;
        const std::shared_ptr<std::function<void()>> callback = timer.mCallback;
        (*callback)();
    }
}

void RunLoop::Compact()
{
    if (mDepth > 0)
        return;
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(),
                      [](const Timer& timer) { return timer.mId == 0; }),
        mTimers.end());
    mPassObservers.erase(std::remove_if(mPassObservers.begin(), mPassObservers.end(),
                             [](const PassObserver& observer) { return observer.mId == 0; }),
        mPassObservers.end());
}

} // namespace Platform::Os
