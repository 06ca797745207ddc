/*
 * Keeps one process-wide, lock-guarded list of posted callables. async appends, drain takes the
 * whole list out under the lock and runs it afterwards, discard takes it out and lets it be
 * destroyed, and pending reports its size.
 */
#include "sdk/foundation/MainQueue.h"

#include <deque>
#include <mutex>

namespace Korrin::Foundation {

namespace {

std::mutex& Lock()
{
    // A function-local static is built on first use, so a post made during another file's static
    // initialisation still finds it ready.
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& Work()
{
    static std::deque<std::function<void()>> work;
    return work;
}

} // namespace

void MainQueue::async(std::function<void()> work)
{
    if (!work)
        return;
    std::lock_guard<std::mutex> guard(Lock());
    Work().push_back(std::move(work));
}

size_t MainQueue::drain()
{
    std::deque<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> guard(Lock());
        // Running outside the lock lets work post more work without deadlock; that new work waits
        // for the next drain.
        due.swap(Work());
    }
    for (auto& work : due)
        work();
    return due.size();
}

void MainQueue::discard()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> guard(Lock());
        // The dropped callables are destroyed when this scope ends, after the lock is released, so
        // their destructors may post again.
        dropped.swap(Work());
    }
}

size_t MainQueue::pending()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Work().size();
}

} // namespace Korrin::Foundation
