#pragma once
// The main thread's run loop: repeating timers on a frame clock, and one
// source of host events (the window system's queue) that the loop waits on
// between deadlines. Timers keep their phase: a tick comes at start plus a
// whole number of intervals, and ticks that are over by the time the loop
// gets to them are skipped and counted, not delivered late in a burst.
// Callbacks may add and remove timers and run the loop again (a nested
// pass); main thread only.

#include "platform/os/FrameClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Os {

class IRunLoopSource {
public:
    virtual ~IRunLoopSource() = default;
    // Returns by `deadline`, earlier when events arrived.
    virtual void Wait(IFrameClock& clock, uint64_t deadline) = 0;
    // Handles the events that arrived.
    virtual void Dispatch() = 0;
};

class RunLoop {
public:
    using TimerId = uint32_t;
    // How long a pass waits when no timer is set.
    static constexpr uint64_t kIdleWaitNanoseconds = 100000000;

    explicit RunLoop(IFrameClock& clock)
        : mClock(clock)
    {
    }
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // First tick one interval from now; 0 for an interval of 0.
    TimerId AddRepeatingTimer(uint64_t intervalNanoseconds, std::function<void()> callback);
    void RemoveTimer(TimerId id);
    bool HasTimer(TimerId id) const;
    // Not owned; null removes it.
    void SetSource(IRunLoopSource* source) { mSource = source; }
    // Called once per pass until removed; 0 for an empty callback.
    TimerId AddPassObserver(std::function<void()> callback);
    void RemovePassObserver(TimerId id);

    // One pass: waits for the next deadline (or events), dispatches events,
    // fires the timers that are due. False once Stop was called.
    bool RunOnce();
    // Passes until Stop.
    void Run();
    void Stop() { mStopped = true; }
    bool IsStopped() const { return mStopped; }

    IFrameClock& Clock() { return mClock; }
    uint64_t FiredTicks() const { return mFiredTicks; }
    uint64_t MissedTicks() const { return mMissedTicks; }

private:
    struct Timer {
        TimerId mId = 0; // 0 once removed
        uint64_t mInterval = 0;
        uint64_t mNext = 0;
        std::shared_ptr<std::function<void()>> mCallback;
    };

    struct PassObserver {
        TimerId mId = 0; // 0 once removed
        std::shared_ptr<std::function<void()>> mCallback;
    };

    uint64_t NextDeadline() const;
    void NotifyPassObservers();
    void FireDueTimers();
    void Compact();

    IFrameClock& mClock;
    IRunLoopSource* mSource = nullptr;
    std::vector<Timer> mTimers;
    std::vector<PassObserver> mPassObservers;
    TimerId mLastId = 0;
    int mDepth = 0;
    bool mStopped = false;
    uint64_t mFiredTicks = 0;
    uint64_t mMissedTicks = 0;
};

} // namespace Platform::Os
