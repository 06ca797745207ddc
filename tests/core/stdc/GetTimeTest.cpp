#include "core/stdc/GetTime.h"
#include "core/stdc/TickSource.h"
#include "core/stdc/TimeOfDay.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::StdC;

constexpr int64_t kMinute = 60000000000LL;

TEST(GetTime, NanosecondsSince1970ThatNeverGoBack)
{
    int64_t wall = int64_t(Platform::Os::WallClockNanoseconds());
    int64_t first = int64_t(GetTime());
    EXPECT_LT(first - wall < 0 ? wall - first : first - wall, kMinute);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            uint64_t last = GetTime();
            for (int i = 0; i < 10000; ++i) {
                uint64_t now = GetTime();
                ASSERT_GE(now, last);
                last = now;
            }
        });
    }
    for (auto& t : threads)
        t.join();
}

TEST(GetTimeOfDay, LocalTimeIsUtcShiftedByTheZone)
{
    EXPECT_EQ(GetTimeOfDay(nullptr, nullptr, false), 0);
    TimeVal utc, local;
    TimeZone zone;
    ASSERT_EQ(GetTimeOfDay(&utc, nullptr, true), 0);
    ASSERT_EQ(GetTimeOfDay(&local, &zone, false), 0);
    int64_t wall = int64_t(Platform::Os::WallClockNanoseconds() / 1000000000u);
    EXPECT_LE(wall - utc.tv_sec, 60);
    EXPECT_GE(utc.tv_usec, 0);
    EXPECT_LT(utc.tv_usec, 1000000);
    int64_t shift = -int64_t(zone.tz_minuteswest) * 60 + (zone.tz_dsttime ? 3600 : 0);
    // The two readings may straddle a second.
    EXPECT_LE(local.tv_sec - shift - utc.tv_sec, 1);
    EXPECT_GE(local.tv_sec - shift - utc.tv_sec, 0);
}

std::atomic<uint64_t> g_fakeTicks {0};

uint64_t FakeTicks()
{
    return g_fakeTicks.load();
}

// Once the clock has run for days, GetTime must still move by single
// nanoseconds: no step of the sum may pass through a float.
TEST(GetTime, KeepsNanosecondsAfterDaysOfRunning)
{
    GetTime(); // the origin is fixed on the host's clock first
    constexpr uint64_t kDay = 86400ull * 1000000000ull;
    g_fakeTicks = GetTicks() + 3 * kDay; // never behind the origin's ticks
    SetTickSource(FakeTicks);
    const uint64_t start = GetTime();
    const uint64_t steps[] = {1, 7, 999, 1000000001, kDay + 1, 40 * kDay + 3};
    uint64_t elapsed = 0;
    for (uint64_t step : steps) {
        g_fakeTicks += step;
        elapsed += step;
        EXPECT_EQ(GetTime() - start, elapsed) << step;
    }
    SetTickSource(nullptr);
}

} // namespace
