/*
 * Gives each queue one worker thread that takes posted callables from a deque, in order, under a
 * mutex and condition variable. async appends and wakes the worker. sync posts a wrapper and
 * blocks on a local flag until that wrapper has run. The destructor sets a stop flag and joins,
 * and the worker exits only once the deque is empty.
 */
#include "sdk/foundation/SerialQueue.h"

#include "platform/os/ThreadName.h"

namespace Korrin::Foundation {

SerialQueue::SerialQueue(std::string name)
    : m_name(std::move(name))
    , m_thread([this] { run(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialQueue::async(std::function<void()> work)
{
    if (!work)
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work)
{
    if (!work)
        return;
    // On the queue's own thread, waiting would block on work that can only run after the current
    // item, so it runs at once.
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
    async([&] {
        work();
        std::lock_guard<std::mutex> guard(doneLock);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock<std::mutex> wait(doneLock);
    // The predicate on done covers a notify that comes before the wait and spurious wake-ups.
    doneSignal.wait(wait, [&] { return done; });
}

void SerialQueue::run()
{
    Platform::Os::SetCurrentThreadName(m_name.c_str());
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> wait(m_lock);
            m_wake.wait(wait, [this] { return m_stopping || !m_work.empty(); });
            // Reached only when stopping with nothing left, so work posted before destruction
            // still runs.
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work();
    }
}

} // namespace Korrin::Foundation
