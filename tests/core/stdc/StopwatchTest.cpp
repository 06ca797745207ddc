/*
 * Tests Stopwatch and LimitStopwatch against a tick counter in g_ticks, which the fixture installs
 * through SetTickSource and moves with Advance. Elapsed time is the ticks summed over each Start
 * to Stop span, converted to the chosen units when read. LimitStopwatch turns a limit in those
 * units into an absolute end tick. One test runs without the fixture and checks only that readings
 * never decrease.
 */
#include "core/stdc/Stopwatch.h"
#include "core/stdc/LimitStopwatch.h"
#include "core/stdc/TickSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace {

using namespace Qorv::StdC;

// Reset to 1000 in SetUp, so end ticks in the limit test are offset from 1000 rather than zero.
std::atomic<uint64_t> g_ticks {1000};

uint64_t FakeTicks()
{
    return g_ticks.load();
}

// The stopwatches read a tick counter that the test moves by hand.
class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting before installing keeps each test's timeline independent of the Advance calls
        // in the previous test.
        g_ticks = 1000;
        SetTickSource(FakeTicks);
    }
    void TearDown() override { SetTickSource(nullptr); }
    static void Advance(uint64_t ticks) { g_ticks += ticks; }
};

TEST_F(StopwatchTest, UnitsConvertTicksWithRoundingJustBelowHalf)
{
    ASSERT_EQ(Stopwatch::GetCPUFrequency(), 1000000000u); // ticks are nanoseconds
    struct Case {
        int units;
        uint64_t ticks;
        uint64_t expected;
    };
    // With 1e9 ticks per second, 1.5 ms is 1500000 ticks and gives 1, while 1.6 ms gives 2; 2700
    // ns is 2.7 us and gives 3. Ticks pass through a float, so 16777217 comes back as 16777216,
    // the nearest value a 24-bit significand holds.
    const Case cases[] = {
        {Stopwatch::kUnitsMilliseconds, 1500000, 1}, // 1.5 ms: half rounds down
        {Stopwatch::kUnitsMilliseconds, 1600000, 2}, {Stopwatch::kUnitsNanoseconds, 123, 123},
        {Stopwatch::kUnitsMicroseconds, 1500, 1}, {Stopwatch::kUnitsMicroseconds, 2700, 3},
        {Stopwatch::kUnitsSeconds, 2500000000ull, 2},
        {Stopwatch::kUnitsMinutes, 90000000000ull, 1}, // 1.5 min
        {Stopwatch::kUnitsMinutes, 100000000000ull, 2}, {Stopwatch::kUnitsTicks, 12345, 12345},
        {Stopwatch::kUnitsCycles, 12345, 12345}, {99, 12345, 12345}, // unknown units count ticks
        {Stopwatch::kUnitsTicks, 16777217, 16777216}, // through a float: 24 bits kept
    };
    for (const Case& c : cases) {
        // Built running, so the span starts at the current tick, before Advance.
        Stopwatch watch(c.units, true);
        Advance(c.ticks);
        EXPECT_EQ(watch.GetElapsedTime(), c.expected)
            << "units " << c.units << " ticks " << c.ticks;
    }
}

TEST_F(StopwatchTest, StopAccumulatesAndStartDoesNotRestart)
{
    Stopwatch watch(Stopwatch::kUnitsNanoseconds, false);
    EXPECT_FALSE(watch.IsRunning());
    // The watch was built stopped, so these ticks are not counted.
    Advance(400);
    EXPECT_EQ(watch.GetElapsedTime(), 0u);
    watch.Start();
    Advance(500);
    watch.Start(); // already running: keeps its start
    Advance(100);
    EXPECT_EQ(watch.GetElapsedTime(), 600u) << "a running span counts";
    watch.Stop();
    watch.Stop();
    Advance(1000); // stopped: not counted
    watch.Start();
    Advance(150);
    EXPECT_EQ(watch.GetElapsedTime(), 750u);
    watch.Stop();
    watch.SetUnits(Stopwatch::kUnitsMicroseconds);
    EXPECT_EQ(watch.GetUnits(), Stopwatch::kUnitsMicroseconds);
    // Units apply when reading: the 750 ns already stored are reported as 0.75 us, which rounds to
    // 1.
    EXPECT_EQ(watch.GetElapsedTime(), 1u); // 0.75 us
}

TEST_F(StopwatchTest, LimitEndsAfterTheLimitInTheStopwatchUnits)
{
    LimitStopwatch limit(Stopwatch::kUnitsMilliseconds, false);
    limit.SetTimeLimit(5, false);
    EXPECT_FALSE(limit.IsRunning());
    // 5 ms is 5000000 ticks after tick 1000, when the limit was set. The tolerance allows for
    // rounding in the conversion, and passing false leaves the watch stopped.
    EXPECT_NEAR(double(limit.GetEndTicks()), 1000.0 + 5000000.0, 2.0);
    Advance(1000000);
    limit.SetTimeLimit(250, true);
    EXPECT_TRUE(limit.IsRunning());
    EXPECT_NEAR(double(limit.GetEndTicks()), 1001000.0 + 250000000.0, 32.0);
    limit.SetTimeLimit(~0ull, true); // saturates instead of wrapping
    EXPECT_EQ(limit.GetEndTicks(), ~0ull);
}

// Uses no fixture, so it reads whatever tick source is set and checks only that elapsed time never
// decreases over 1000 reads.
TEST(Stopwatch, RealClockNeverGoesBack)
{
    Stopwatch watch(Stopwatch::kUnitsNanoseconds, true);
    uint64_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        uint64_t now = watch.GetElapsedTime();
        EXPECT_GE(now, last);
        last = now;
    }
}

} // namespace
