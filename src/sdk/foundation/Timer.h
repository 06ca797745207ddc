#pragma once
// A one-shot or repeating timer on the main run loop (MainRunLoop): its
// callback runs on the main thread, the first time one interval after it was
// put on the loop. Scheduling from another thread, or before a loop is
// installed, puts it on the loop through the main queue. Invalidation works
// from any thread; a timer whose loop went away is invalid.

#include <atomic>
#include <functional>
#include <memory>

namespace Korrin::Foundation {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    // Keep the result to invalidate the timer; the loop keeps it running
    // whether or not the caller does.
    static std::shared_ptr<Timer> scheduledTimer(
        double intervalSeconds, bool repeats, std::function<void()> callback);

    void invalidate();
    bool isValid() const { return m_valid.load(); }
    double timeInterval() const { return double(m_interval) * 1e-9; }

    // Invalidates every timer on the loop (the loop is going away); main thread.
    static void detachAll();

private:
    Timer(uint64_t interval, bool repeats, std::function<void()> callback);
    void attach();
    void detach();
    void fire();

    const uint64_t m_interval; // nanoseconds
    const bool m_repeats;
    std::function<void()> m_callback;
    std::atomic<bool> m_valid {true};
    uint32_t m_id = 0; // the loop's timer id; main thread only
};

} // namespace Korrin::Foundation
