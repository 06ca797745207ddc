#include "core/random/RandomMersenneTwister.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Qorv::StdC::RandomMersenneTwister;

// Exposes the tempered raw stream so that it can be compared word for word.
class RawTwister : public RandomMersenneTwister {
public:
    using RandomMersenneTwister::NextRaw;
    using RandomMersenneTwister::RandomMersenneTwister;

    std::vector<uint32_t> Take(int count)
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(NextRaw());
        }
        return out;
    }
};

constexpr std::array<int, 9> kPositions = {0, 1, 2, 3, 623, 624, 625, 1247, 1248};

struct RawCase {
    uint32_t seed;
    std::array<uint32_t, 9> values; // raw draws at kPositions
};

// Expected values from an independent Python model of this seeding rule plus the
// standard MT19937 regeneration and tempering (checked against init_genrand(5489)).
const RawCase kRawCases[] = {
    {0x00000000,
        {3556162021, 4012392791, 221657543, 586320575, 2524562135, 2383753642, 3261372956,
            232418228, 1157195907}},
    {0x00001571,
        {3526893021, 1211545710, 1184872949, 3733718818, 2995721484, 3399036970, 1648547227,
            2321146002, 385739370}},
    {0x12345678,
        {1517849254, 1582194474, 2958117687, 846778393, 1048705297, 3349898992, 1969174653,
            1769099958, 3709550506}},
    {0xFFFFFFFE,
        {1255396560, 1275255859, 2016717621, 2624248258, 2964406229, 4183942541, 1672847861,
            714864897, 4145657775}},
};

TEST(RandomMersenneTwister, RawStreamMatchesReferenceAcrossRegenerations)
{
    for (const RawCase& c : kRawCases) {
        SCOPED_TRACE(c.seed);
        RawTwister constructed(c.seed);
        RawTwister reseeded(0x5EED);
        reseeded.Take(700); // mid-stream, so SetSeed must reset the position too
        reseeded.SetSeed(c.seed);
        const std::vector<uint32_t> a = constructed.Take(1249);
        const std::vector<uint32_t> b = reseeded.Take(1249);
        for (size_t i = 0; i < kPositions.size(); ++i) {
            EXPECT_EQ(a[kPositions[i]], c.values[i]) << "position " << kPositions[i];
        }
        EXPECT_EQ(a, b);
    }
}

TEST(RandomMersenneTwister, BitZeroOfTheSeedIsForcedOn)
{
    // 0xFFFFFFFE is left out: its partner 0xFFFFFFFF is the clock seed.
    const uint32_t evenSeeds[] = {0, 2, 0x5488, 0x12345678, 0xFFFFFFFC};
    for (uint32_t seed : evenSeeds) {
        RawTwister even(seed), odd(seed | 1);
        EXPECT_EQ(even.Take(700), odd.Take(700)) << seed;
    }
}

TEST(RandomMersenneTwister, SeedAllOnesTakesTheClockInstead)
{
    // Without the clock, 0xFFFFFFFF would seed like 0xFFFFFFFE (same x after |1).
    // The clock's low bits give that state only with probability 2^-31.
    RawTwister fromClock(RandomMersenneTwister::kSeedFromClock);
    RawTwister literal(0xFFFFFFFE);
    EXPECT_NE(fromClock.Take(4), literal.Take(4));
}

TEST(RandomMersenneTwister, DrawAfterFullStateRegeneratesExactlyOnce)
{
    RawTwister drawn(0x12345678);
    drawn.Take(624);
    RawTwister reloaded(0x12345678);
    reloaded.Reload(); // one explicit regeneration of the freshly seeded state
    EXPECT_EQ(drawn.Take(624), reloaded.Take(624));
}

TEST(RandomMersenneTwister, CopiesDrawFromTheirOwnState)
{
    RawTwister original(7);
    original.Take(10);
    RawTwister copy = original;
    const std::vector<uint32_t> fromCopy = copy.Take(1000);
    EXPECT_EQ(original.Take(1000), fromCopy);
}

struct UniformCase {
    uint32_t seed;
    uint32_t bound;
    std::array<uint32_t, 12> values;
};

// First twelve RandomUint32Uniform(bound) results from the same Python model.
const UniformCase kUniformCases[] = {
    {0x1571, 6, {3, 0, 5, 4, 2, 3, 5, 5, 0, 4, 0, 0}},
    {0x12345678, 100, {54, 74, 87, 93, 18, 82, 49, 3, 41, 58, 97, 79}},
    {0x12345678, 0x7FFFFFFF,
        {1517849254, 1582194474, 810634040, 846778393, 223380418, 1522752682, 581914449, 315070203,
            1486444041, 95761911, 1621646897, 483751479}},
    {0x1571, 0x80000000,
        {1763446510, 605772855, 592436474, 1866859409, 236499277, 1857909520, 1254608588,
            1613846297, 343406826, 459585695, 887836224, 929752863}},
};

TEST(RandomMersenneTwister, UniformMatchesReference)
{
    for (const UniformCase& c : kUniformCases) {
        SCOPED_TRACE(c.bound);
        RandomMersenneTwister rng(c.seed);
        for (uint32_t expected : c.values) {
            EXPECT_EQ(rng.RandomUint32Uniform(c.bound), expected);
        }
    }
}

TEST(RandomMersenneTwister, BoundsZeroAndOneReturnZeroAndConsumeOneDraw)
{
    for (uint32_t bound : {0u, 1u}) {
        RawTwister rng(0x1571), reference(0x1571);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rng.RandomUint32Uniform(bound), 0u);
        }
        reference.Take(5);
        EXPECT_EQ(rng.Take(3), reference.Take(3)) << bound;
    }
}

TEST(RandomMersenneTwister, UniformStaysBelowTheBound)
{
    RandomMersenneTwister rng(99);
    for (uint32_t bound : {2u, 3u, 6u, 7u, 1000u, 0x80000001u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 2000; ++i) {
            ASSERT_LT(rng.RandomUint32Uniform(bound), bound);
        }
    }
}

} // namespace
