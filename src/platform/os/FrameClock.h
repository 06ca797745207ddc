#pragma once
// Clocks for the run loop: the host's monotonic clock, and a virtual clock
// for tests whose time moves only when someone waits on it, landing exactly
// on the deadline waited for.

#include <cstdint>

namespace Platform::Os {

class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    virtual uint64_t NowNanoseconds() const = 0;
    // Returns at or after `deadline` (at once when it passed).
    virtual void SleepUntil(uint64_t deadline) = 0;
};

class MonotonicFrameClock final : public IFrameClock {
public:
    uint64_t NowNanoseconds() const override;
    void SleepUntil(uint64_t deadline) override;
};

class VirtualFrameClock final : public IFrameClock {
public:
    uint64_t NowNanoseconds() const override { return mNow; }
    // Moves to the deadline; never goes back.
    void SleepUntil(uint64_t deadline) override;
    void Advance(uint64_t nanoseconds) { mNow += nanoseconds; }

private:
    uint64_t mNow = 0;
};

} // namespace Platform::Os
