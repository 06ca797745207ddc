/*
 * Wraps a run-loop repeating timer in a shared object. scheduledTimer converts seconds to
 * nanoseconds and attaches the timer at once on the main thread with a loop, or otherwise through
 * the main queue. attach registers a loop callback and records the timer in a list. fire ends
 * one-shot and invalidated timers by detaching them. detachAll empties the list when the loop goes
 * away.
 */
#include "sdk/foundation/Timer.h"

#include "platform/os/RunLoop.h"
#include "sdk/foundation/MainQueue.h"
#include "sdk/foundation/MainRunLoop.h"

#include <algorithm>
#include <vector>

namespace Korrin::Foundation {

namespace {

// The timers on the installed loop; main thread only.
std::vector<std::weak_ptr<Timer>>& Attached()
{
    static std::vector<std::weak_ptr<Timer>> timers;
    return timers;
}

} // namespace

Timer::Timer(uint64_t interval, bool repeats, std::function<void()> callback)
    : m_interval(interval)
    , m_repeats(repeats)
    , m_callback(std::move(callback))
{
}

std::shared_ptr<Timer> Timer::scheduledTimer(
    double intervalSeconds, bool repeats, std::function<void()> callback)
{
    const double nanoseconds = intervalSeconds * 1e9;
    // Clamped to between 1 and 1e18 nanoseconds: 0.5 s gives 500000000, while zero, negative
    // values and NaN give 1.
    const uint64_t interval = nanoseconds >= 1 ? uint64_t(std::min(nanoseconds, 1e18)) : 1;
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(callback)));
    if (MainRunLoop::isMainThread() && MainRunLoop::current() != nullptr)
        timer->attach();
    else
        MainQueue::async([timer] { timer->attach(); });
    return timer;
}

void Timer::attach()
{
    Platform::Os::RunLoop* loop = MainRunLoop::current();
    // A nonzero m_id means the timer is already attached, and an invalidated timer never attaches.
    if (!isValid() || loop == nullptr || m_id != 0)
        return;
    // The loop callback holds only a weak pointer, so it does not own the timer; once no shared
    // owner is left, a firing does nothing.
    std::weak_ptr<Timer> weak = weak_from_this();
    m_id = loop->AddRepeatingTimer(m_interval, [weak] {
        if (const std::shared_ptr<Timer> timer = weak.lock())
            timer->fire();
    });
    auto& attached = Attached();
    // Expired entries are pruned on each attach, so the list does not fill with dead timers.
    attached.erase(std::remove_if(attached.begin(), attached.end(),
                       [](const std::weak_ptr<Timer>& t) { return t.expired(); }),
        attached.end());
    attached.push_back(weak);
}

void Timer::detach()
{
    if (m_id != 0 && MainRunLoop::current() != nullptr)
        MainRunLoop::current()->RemoveTimer(m_id);
    m_id = 0;
}

void Timer::fire()
{
    // Keeps the timer alive while its callback runs, even when dropped there.
    const std::shared_ptr<Timer> self = shared_from_this();
    // On a one-shot timer's first firing it is marked invalid and detached, then its callback
    // still runs. A timer invalidated off the main thread is detached here without running.
    if (!m_repeats || !isValid()) {
        const bool due = isValid();
        m_valid.store(false);
        detach();
        if (!due)
            return;
    }
    m_callback();
}

void Timer::invalidate()
{
    m_valid.store(false);
    // Off the main thread only the flag is set, and the loop's next firing detaches it in fire.
    if (MainRunLoop::isMainThread())
        detach();
}

void Timer::detachAll()
{
    std::vector<std::weak_ptr<Timer>> attached;
    // Swapped out first, so the list is empty afterwards even if a detach attaches again.
    attached.swap(Attached());
    for (const auto& weak : attached) {
        if (const std::shared_ptr<Timer> timer = weak.lock()) {
            timer->m_valid.store(false);
            timer->detach();
        }
    }
}

} // namespace Korrin::Foundation
