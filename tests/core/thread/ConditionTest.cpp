/*
 * Tests how the condition variable works with the recursive Mutex. A timed-out wait returns -2 and
 * leaves the mutex held at depth one. A wait refuses a mutex that is null, unheld or held twice.
 * Signals wake either one waiter or all of them. Waiters re-check shared counters under the mutex,
 * so a wake-up with nothing to do just loops.
 */
#include "core/thread/Condition.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace Qorv::Thread;

TEST(Condition, TimeoutsKeepTheMutexHeld)
{
    Mutex mutex;
    Condition condition;
    const ThreadTime deadlines[]
        = {kTimeoutImmediate, ThreadTime {1, 0}, GetThreadTime() + ThreadTime {0, 30000000}};
    for (const ThreadTime& deadline : deadlines) {
        // Lock returns the new depth, so 1 means a single level; Unlock returning 0 afterwards
        // shows the wait took back exactly that one level.
        ASSERT_EQ(mutex.Lock(), 1);
        EXPECT_EQ(condition.Wait(&mutex, deadline), -2);
        EXPECT_FALSE(GetThreadTime() < deadline) << "returned before its deadline";
        EXPECT_EQ(mutex.Unlock(), 0) << "held exactly once again";
    }
}

TEST(Condition, RefusesAMutexNotHeldExactlyOnce)
{
    Mutex mutex;
    Condition condition;
    EXPECT_EQ(condition.Wait(&mutex, kTimeoutNone), -1); // not held
    EXPECT_EQ(condition.Wait(nullptr, kTimeoutNone), -1);
    mutex.Lock();
    mutex.Lock();
    EXPECT_EQ(condition.Wait(&mutex, kTimeoutNone), -1); // held twice: could never be woken
    EXPECT_EQ(mutex.Unlock(), 1);
    EXPECT_EQ(mutex.Unlock(), 0);
}

// Waiters block until `go`; the main thread wakes them one at a time or all at once.
void WakeWaiters(bool broadcast)
{
    Mutex mutex;
    Condition condition;
    int waiting = 0, woken = 0, tickets = 0;
    std::vector<std::thread> waiters;
    for (int t = 0; t < 4; ++t) {
        waiters.emplace_back([&] {
            mutex.Lock();
            ++waiting;
            condition.Signal(true); // tell the main thread
            // The loop guards against wake-ups without a ticket, and each ticket lets exactly one
            // waiter leave, so woken reaches 4 only if no signal is lost.
            while (tickets == 0) {
                ASSERT_EQ(condition.Wait(&mutex, kTimeoutNone), 0);
            }
            --tickets;
            ++woken;
            mutex.Unlock();
        });
    }
    mutex.Lock();
    // Waiters report their arrival on the same condition, so tickets are handed out only once all
    // four are counted as waiting.
    while (waiting < 4)
        condition.Wait(&mutex, kTimeoutNone);
    for (int i = 0; i < 4; ++i) {
        ++tickets;
        if (!broadcast) {
            EXPECT_TRUE(condition.Signal(false));
        }
    }
    if (broadcast) {
        EXPECT_TRUE(condition.Signal(true));
    }
    mutex.Unlock();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken, 4);
}

TEST(Condition, SignalOneAndSignalAll)
{
    WakeWaiters(false);
    WakeWaiters(true);
}

} // namespace
