#include "core/random/RandomLinearCongruential.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Qorv::StdC::RandomLinearCongruential;

std::vector<double> Draw(RandomLinearCongruential& rng, int count)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(rng.RandomDoubleUniform());
    }
    return out;
}

struct SeedCase {
    uint32_t seed;
    std::vector<double> values;
};

TEST(RandomLinearCongruential, SequencesMatchReference)
{
    // Expected values from an independent Python model (state * 663608941 mod 2^32,
    // read as int32, times 2^-32, plus 0.5); exact in double, so compared exactly.
    const std::vector<double> fromA = {0.06366100208833814, 0.1788408593274653, 0.26582921715453267,
        0.28277845913544297, 0.8044830863364041, 0.9761126847006381};
    const SeedCase cases[] = {
        {0xAAAAAAAA, fromA},
        {0, fromA}, // 0 is stored as 0xAAAAAAAA
        {12345,
            {0.9073938291985542, 0.06438740366138518, 0.7574713409412652, 0.3998829594347626,
                0.23444876563735306, 0.0833610559348017}},
        // 0x80000000 maps to itself: the lowest result, 0, every time.
        {0x80000000, {0.0, 0.0}},
        // 0x313F249B * 663608941 = 0x7FFFFFFF: the highest result, just below 1.
        {0x313F249B, {1.0 - 1.0 / 4294967296.0}},
    };
    for (const SeedCase& c : cases) {
        RandomLinearCongruential rng;
        rng.SetSeed(c.seed);
        EXPECT_EQ(Draw(rng, static_cast<int>(c.values.size())), c.values) << c.seed;
    }
}

TEST(RandomLinearCongruential, ResultsStayInHalfOpenUnitRangeAndStateNeverReachesZero)
{
    // A result of exactly 0.5 would mean the state became 0.
    for (uint32_t seed : {1u, 3u, 0x80000001u, 0xAAAAAAAAu, 0xFFFFFFFEu}) {
        RandomLinearCongruential rng;
        rng.SetSeed(seed);
        for (int i = 0; i < 20000; ++i) {
            const double u = rng.RandomDoubleUniform();
            ASSERT_GE(u, 0.0);
            ASSERT_LT(u, 1.0);
            ASSERT_NE(u, 0.5) << seed << " draw " << i;
        }
    }
}

TEST(RandomLinearCongruential, UnseededAndClockSeededGeneratorsDrawInRange)
{
    RandomLinearCongruential unseeded, clockSeeded;
    clockSeeded.SetSeed(RandomLinearCongruential::kSeedFromClock);
    for (RandomLinearCongruential* rng : {&unseeded, &clockSeeded}) {
        for (double u : Draw(*rng, 100)) {
            ASSERT_GE(u, 0.0);
            ASSERT_LT(u, 1.0);
        }
    }
}

} // namespace
