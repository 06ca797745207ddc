/*
 * Tests the recursive Mutex's return values. Lock gives the new depth, -1 for an unusable mutex,
 * or -2 on timeout. Unlock gives the remaining depth, or -1 when the caller does not hold the
 * mutex. Deadlines are absolute ThreadTime values, so past, immediate and near-future deadlines
 * all end in -2 while another thread holds the lock.
 */
#include "core/thread/Mutex.h"
#include "core/thread/Semaphore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace Qorv::Thread;

ThreadTime MillisecondsFromNow(int milliseconds)
{
    // Adds only to the nanosecond field and relies on ThreadTime addition to carry into seconds;
    // 30 ms gives 30000000 ns.
    return GetThreadTime() + ThreadTime {0, milliseconds * 1000000};
}

TEST(Mutex, RecursiveLockCountsLevelsAndTwoUnlocksRelease)
{
    Mutex mutex;
    EXPECT_EQ(mutex.Lock(), 1);
    EXPECT_EQ(mutex.Lock(kTimeoutImmediate), 2);
    EXPECT_EQ(mutex.Unlock(), 1);
    EXPECT_EQ(mutex.Unlock(), 0);
    int other = 0;
    std::thread([&] {
        other = mutex.Lock(kTimeoutImmediate);
        mutex.Unlock();
    }).join();
    EXPECT_EQ(other, 1);
}

TEST(Mutex, TimeoutsWhileAnotherThreadHoldsIt)
{
    Mutex mutex;
    Semaphore held(0), release(0);
    std::thread holder([&] {
        mutex.Lock();
        held.Post(1);
        release.Wait();
        mutex.Unlock();
    });
    held.Wait();
    struct Case {
        const char* name;
        ThreadTime deadline;
    };
    // The four deadlines are the immediate constant, an absolute time long past, a past time taken
    // relative to now, and a time 30 ms ahead that must really be waited out.
    const Case cases[] = {{"immediate", kTimeoutImmediate}, {"absolute past", ThreadTime {1, 0}},
        {"one second ago", GetThreadTime() + ThreadTime {-1, 0}},
        {"30 ms ahead", MillisecondsFromNow(30)}};
    for (const Case& c : cases) {
        EXPECT_EQ(mutex.Lock(c.deadline), -2) << c.name;
        EXPECT_FALSE(GetThreadTime() < c.deadline) << c.name << " returned before its deadline";
    }
    release.Post(1);
    // The 60-second deadline only bounds the wait; the holder unlocks as soon as release is
    // posted.
    EXPECT_EQ(mutex.Lock(GetThreadTime() + ThreadTime {60, 0}), 1); // freed long before
    EXPECT_EQ(mutex.Unlock(), 0);
    holder.join();
}

TEST(Mutex, UnlockByNonHolderFailsAndChangesNothing)
{
    Mutex mutex;
    EXPECT_EQ(mutex.Unlock(), -1); // not held at all
    mutex.Lock();
    int fromOther = 0;
    std::thread([&] { fromOther = mutex.Unlock(); }).join();
    EXPECT_EQ(fromOther, -1);
    EXPECT_EQ(mutex.Lock(), 2);
    mutex.Unlock();
    mutex.Unlock();
}

TEST(Mutex, DeferredInitialisation)
{
    // Built without initialising, so Lock fails with -1; Init(nullptr) returns 0 and still leaves
    // it unusable, while Init with parameters returns 1.
    Mutex mutex(nullptr, false);
    EXPECT_EQ(mutex.Lock(), -1);
    EXPECT_EQ(mutex.Init(nullptr), 0);
    EXPECT_EQ(mutex.Lock(), -1);
    for (bool intraProcess : {true, false}) {
        MutexParameters parameters {intraProcess};
        ASSERT_EQ(mutex.Init(&parameters), 1);
        EXPECT_EQ(mutex.Lock(), 1);
        EXPECT_EQ(mutex.Unlock(), 0);
    }
}

TEST(Mutex, ExcludesUnderContention)
{
    Mutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                mutex.Lock();
                mutex.Lock(); // recursion under contention
                ++counter;
                mutex.Unlock();
                mutex.Unlock();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 6 * 5000);
}

} // namespace
