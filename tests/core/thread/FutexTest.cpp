/*
 * Tests the recursive futex lock with several spin counts. The recursion depth is tracked per
 * holder. A blocked thread gets the lock once it is released. An unlock from a thread that does
 * not hold it has no effect. A shared counter stays exact under contention. The Semaphore only
 * orders the threads.
 */
#include "core/thread/Futex.h"
#include "core/thread/Semaphore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace Qorv::Thread;

TEST(Futex, RecursiveFromOneThreadThenFreeForOthers)
{
    // Spin 0 goes straight to sleeping and 256 spins first; both must behave the same.
    for (uint16_t spin : {uint16_t(0), uint16_t(256)}) {
        Futex futex(spin);
        futex.Lock();
        futex.Lock();
        futex.Lock();
        EXPECT_TRUE(futex.IsHeldByCurrentThread());
        futex.Unlock();
        futex.Unlock();
        EXPECT_TRUE(futex.IsHeldByCurrentThread()) << "one level is still held";
        futex.Unlock();
        EXPECT_FALSE(futex.IsHeldByCurrentThread());
        bool otherHeld = false;
        std::thread([&] {
            futex.Lock();
            otherHeld = futex.IsHeldByCurrentThread();
            futex.Unlock();
        }).join();
        EXPECT_TRUE(otherHeld) << "spin " << spin;
    }
}

TEST(Futex, WaiterGetsTheLockWhenTheHolderReleasesIt)
{
    Futex futex(0);
    Semaphore waiting(0);
    bool holderDone = false;
    bool waiterSawHolderDone = false;
    futex.Lock();
    std::thread waiter([&] {
        waiting.Post(1);
        futex.Lock(); // sleeps on the semaphore
        waiterSawHolderDone = holderDone;
        futex.Unlock();
    });
    // The waiter posts before it calls Lock, so from here on it is about to block or already
    // blocked, and it must still see holderDone written before Unlock.
    waiting.Wait();
    holderDone = true;
    futex.Unlock();
    waiter.join();
    EXPECT_TRUE(waiterSawHolderDone);
}

TEST(Futex, UnlockByANonHolderIsIgnored)
{
    Futex futex(256);
    futex.Lock();
    std::thread([&] { futex.Unlock(); }).join();
    EXPECT_TRUE(futex.IsHeldByCurrentThread());
    futex.Unlock();
    EXPECT_FALSE(futex.IsHeldByCurrentThread());
}

TEST(Futex, ExcludesUnderContention)
{
    for (uint16_t spin : {uint16_t(0), uint16_t(1), uint16_t(256)}) {
        Futex futex(spin);
        long counter = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 20000; ++i) {
                    futex.Lock();
                    // Every third iteration takes a second level while other threads wait; all 6 ×
                    // 20000 = 120000 increments must survive.
                    if (i % 3 == 0)
                        futex.Lock(); // recursion while others wait
                    ++counter;
                    if (i % 3 == 0)
                        futex.Unlock();
                    futex.Unlock();
                }
            });
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(counter, 6 * 20000) << "spin " << spin;
    }
}

} // namespace
