/*
 * Checks the 64-bit atomic helpers on one thread, where every return value can be predicted
 * exactly, and then on four threads, where a lost update would leave a short total. Add returns
 * the new value, set returns the old value, and the conditional set returns whether it stored.
 */
#include "core/thread/Atomic64.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace Qorv::Thread;

TEST(Atomic64, SingleThreadedResults)
{
    volatile int64_t value = 0x100000000LL;
    // Starting above 32 bits catches code that only handles the low word: 0x100000000 + 5, then
    // minus 0x100000006, gives -1.
    EXPECT_EQ(AtomicAdd64(&value, 5), 0x100000005LL);
    EXPECT_EQ(AtomicAdd64(&value, -0x100000006LL), -1);
    EXPECT_EQ(AtomicGetValue64(&value), -1);
    EXPECT_EQ(AtomicSetValue64(&value, 1LL << 40), -1); // old value
    EXPECT_EQ(AtomicGetValue64(&value), 1LL << 40);
    EXPECT_FALSE(AtomicSetValueConditional64(&value, 7, 8));
    EXPECT_EQ(AtomicGetValue64(&value), 1LL << 40);
    EXPECT_TRUE(AtomicSetValueConditional64(&value, 7, 1LL << 40));
    EXPECT_EQ(AtomicGetValue64(&value), 7);
}

TEST(Atomic64, ConcurrentAddsAndCompareAndSwapLoseNothing)
{
    volatile int64_t sum = 0, casSum = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                AtomicAdd64(&sum, 3);
                int64_t old;
                do {
                    // Retries until no other thread changed casSum between the read and the
                    // conditional set, so each success adds exactly one and the total must be
                    // 200000.
                    old = AtomicGetValue64(&casSum);
                } while (!AtomicSetValueConditional64(&casSum, old + 1, old));
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(AtomicGetValue64(&sum), 4 * 50000 * 3);
    EXPECT_EQ(AtomicGetValue64(&casSum), 4 * 50000);
}

} // namespace
