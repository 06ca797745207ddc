// The wall clock can be set, and setting it changes every read through it.
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace {

uint64_t TwoSecondsPastTheEpoch()
{
    return 2000000000ull + 999;
}

TEST(ClockTest, WallClockFollowsTheSourceUntilItIsRestored)
{
    Platform::Os::SetWallClockSource(&TwoSecondsPastTheEpoch);
    EXPECT_EQ(Platform::Os::WallClockNanoseconds(), 2000000999ull);
    EXPECT_EQ(Platform::Os::WallClockSeconds(), 2);
    Platform::Os::SetWallClockSource(nullptr);
    EXPECT_NE(Platform::Os::WallClockNanoseconds(), 2000000999ull);
}

} // namespace
