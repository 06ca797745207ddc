#include "core/thread/ThreadTime.h"

#include "core/thread/Semaphore.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

using namespace Qorv::Thread;

TEST(ThreadTime, SumsAreNormalised)
{
    struct Case {
        ThreadTime a, b, expected;
    };
    const Case cases[] = {{{1, 600000000}, {0, 600000000}, {2, 200000000}},
        {{5, 0}, {0, -1}, {4, 999999999}}, {{5, 100}, {-2, 0}, {3, 100}}, {{0, 0}, {0, 0}, {0, 0}},
        {{10, 1500000000}, {0, 0}, {11, 500000000}}, // an unnormalised input
        {kTimeoutNone, {1, 0}, kTimeoutNone}, {{1, 0}, kTimeoutNone, kTimeoutNone},
        {{std::numeric_limits<int64_t>::max() / 1000000000 - 2, 0}, {5, 0}, kTimeoutNone}};
    for (const Case& c : cases) {
        ThreadTime sum = c.a + c.b;
        EXPECT_EQ(sum.mSeconds, c.expected.mSeconds) << c.a.mSeconds << "+" << c.b.mSeconds;
        EXPECT_EQ(sum.mNanoseconds, c.expected.mNanoseconds) << c.a.mSeconds;
    }
}

TEST(ThreadTime, OrderAndConstants)
{
    EXPECT_TRUE((ThreadTime {1, 5}) < (ThreadTime {1, 6}));
    EXPECT_TRUE((ThreadTime {1, 999999999}) < (ThreadTime {2, 0}));
    EXPECT_FALSE((ThreadTime {2, 0}) < (ThreadTime {2, 0}));
    EXPECT_EQ(kTimeoutNone.mSeconds, 0x7FFFFFFF);
    EXPECT_EQ(kTimeoutNone.mNanoseconds, 0x7FFFFFFF);
    EXPECT_EQ(ToNanoseconds(kTimeoutNone), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ToNanoseconds(ThreadTime {3, 250}), 3000000250);
}

TEST(ThreadTime, GetThreadTimeIsTheWallClock)
{
    int64_t before = int64_t(Platform::Os::WallClockNanoseconds());
    ThreadTime now = GetThreadTime();
    int64_t after = int64_t(Platform::Os::WallClockNanoseconds());
    EXPECT_GE(now.mNanoseconds, 0);
    EXPECT_LT(now.mNanoseconds, 1000000000);
    EXPECT_GE(ToNanoseconds(now), before);
    EXPECT_LE(ToNanoseconds(now), after);
}

// The game's wall clock may be set (tests fix it in the past); the deadlines
// of timed waits are still met on the host's clock. A deadline taken from a
// fixed past time had every timed wait end at once, and the audio output
// thread, waiting for its device that way, spun without a pause.
TEST(ThreadTime, TimedWaitsKeepTheirLengthWhenTheGameClockIsSet)
{
    struct RestoreClock {
        ~RestoreClock() { Platform::Os::SetWallClockSource(nullptr); }
    } restore;
    Platform::Os::SetWallClockSource([]() -> uint64_t { return 1700000000ull * 1000000000ull; });
    const int64_t before = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                               .count();
    EXPECT_GE(ToNanoseconds(GetThreadTime()), before);

    Semaphore semaphore(0);
    const uint64_t start = Platform::Os::MonotonicNanoseconds();
    EXPECT_EQ(semaphore.Wait(GetThreadTime() + ThreadTime {0, 30000000}), -2);
    EXPECT_GE(Platform::Os::MonotonicNanoseconds() - start, 30000000u) << "the wait ended early";
}

TEST(ThreadTime, SleepDoesNotReturnEarly)
{
    ThreadSleep(kTimeoutImmediate); // only yields
    const ThreadTime end = GetThreadTime() + ThreadTime {0, 20000000};
    ThreadSleep(ThreadTime {0, 20000000});
    EXPECT_FALSE(GetThreadTime() < end);
}

} // namespace
