/*
 * Tests the counting semaphore. Post adds to the count up to its maximum and returns the new
 * count, or -1. Wait takes one unit and returns the remaining count, or -2 when the deadline
 * passes. An uninitialised semaphore returns -1 from both. The count is read back by draining it
 * with immediate waits.
 */
#include "core/thread/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Thread;

TEST(Semaphore, PostRespectsTheMaximum)
{
    struct Case {
        int initial, max, post;
        int expected; // result of the post
        int countAfter;
    };
    // A post that would pass max is refused whole rather than applied in part, so {3,5,3} leaves 3
    // while {3,5,2} reaches exactly 5.
    const Case cases[] = {
        {1, 1, 1, -1, 1}, // at the maximum: refused, nothing changes
        {3, 5, 3, -1, 3}, // would pass it
        {3, 5, 2, 5, 5}, // reaches it exactly
        {0, 10, 4, 4, 4}, // returns the new count
        {2, 10, 0, 2, 2}, // posting nothing
        {2, 10, -1, -1, 2} // a negative post is an error
    };
    for (const Case& c : cases) {
        SemaphoreParameters parameters {c.initial, c.max, true};
        Semaphore semaphore(&parameters);
        EXPECT_EQ(semaphore.Post(c.post), c.expected) << c.initial << "/" << c.max;
        int taken = 0;
        // Each immediate wait takes one unit, so the number of successful waits equals the count
        // left after the post.
        while (semaphore.Wait(kTimeoutImmediate) >= 0)
            ++taken;
        EXPECT_EQ(taken, c.countAfter) << c.initial << "/" << c.max;
    }
}

TEST(Semaphore, InitialCountIsClampedIntoRange)
{
    // Initial counts are clamped to the range 0 to max: -5 becomes 0, and 20 with max 10 becomes
    // 10.
    const struct {
        int initial, max, expected;
    } cases[] = {{-5, 10, 0}, {20, 10, 10}, {7, 10, 7}};
    for (const auto& c : cases) {
        SemaphoreParameters parameters {c.initial, c.max, true};
        Semaphore semaphore(&parameters);
        EXPECT_EQ(semaphore.GetCount(), c.expected);
    }
}

TEST(Semaphore, WaitReturnsTheNewCount)
{
    Semaphore semaphore(3);
    EXPECT_EQ(semaphore.Wait(), 2);
    EXPECT_EQ(semaphore.Wait(kTimeoutImmediate), 1);
    EXPECT_EQ(semaphore.Wait(GetThreadTime() + ThreadTime {5, 0}), 0);
}

TEST(Semaphore, TimeoutsOnAZeroCount)
{
    Semaphore semaphore(0);
    const ThreadTime deadlines[] = {kTimeoutImmediate, ThreadTime {1, 0},
        GetThreadTime() + ThreadTime {-1, 0}, GetThreadTime() + ThreadTime {0, 30000000}};
    for (const ThreadTime& deadline : deadlines) {
        EXPECT_EQ(semaphore.Wait(deadline), -2) << deadline.mSeconds;
        EXPECT_FALSE(GetThreadTime() < deadline) << "returned before its deadline";
    }
    EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST(Semaphore, UninitialisedFailsInsteadOfBlocking)
{
    Semaphore semaphore(nullptr, false);
    EXPECT_EQ(semaphore.Post(1), -1);
    EXPECT_EQ(semaphore.Wait(kTimeoutNone), -1);
    // Init(nullptr) returns 0 and leaves the semaphore unusable; Init with parameters returns 1,
    // and its initial count of 1 is then there for Wait.
    EXPECT_EQ(semaphore.Init(nullptr), 0);
    SemaphoreParameters parameters {1, 2, false}; // shareable between processes
    EXPECT_EQ(semaphore.Init(&parameters), 1);
    EXPECT_EQ(semaphore.Wait(), 0);
}

TEST(Semaphore, EveryPostWakesExactlyOneWaiter)
{
    Semaphore semaphore(0);
    std::atomic<int> received {0};
    std::vector<std::thread> consumers;
    for (int t = 0; t < 4; ++t) {
        consumers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                ASSERT_GE(semaphore.Wait(kTimeoutNone), 0);
                ++received;
            }
        });
    }
    // Two posts per iteration make 2000 units for four consumers of 500 each; Post returns the
    // count after adding, so it is at least 1.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_GE(semaphore.Post(1), 1);
        ASSERT_GE(semaphore.Post(1), 1);
    }
    for (auto& t : consumers)
        t.join();
    EXPECT_EQ(received.load(), 2000);
    EXPECT_EQ(semaphore.GetCount(), 0);
    EXPECT_EQ(semaphore.Wait(kTimeoutImmediate), -2);
}

} // namespace
