/*
 * Checks TXUtil's crc32 against the standard CRC-32 check value. It also checks that randomInt
 * after seedForReplay returns the last of 11 to 20 reference Mersenne Twister draws, with the
 * count replicated here through std::srand.
 */
#include "engine/txutility/TXUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(TXUtilTest, Crc32MatchesTheCommonCheckValue)
{
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    EXPECT_EQ(tarnex::TXUtil::crc32(0xFFFFFFFFu, bytes, 9) ^ 0xFFFFFFFFu, 0xCBF43926u);
    // Zero bytes leave the running value as passed.
    EXPECT_EQ(tarnex::TXUtil::crc32(1, bytes, 0), 1u);
}

TEST(TXUtilTest, SpunDrawKeepsTheLastOfElevenToTwentyDraws)
{
    tarnex::TXUtil::seedForReplay(1234, 99);
    std::srand(99);
    const int draws = std::rand() % 10 + 11;
    Qorv::StdC::RandomMersenneTwister reference(1234);
    unsigned expected = 0;
    for (int i = 0; i < draws; ++i)
        expected = reference.RandomUint32Uniform(6);

    tarnex::TXUtil::seedForReplay(1234, 99);
    EXPECT_EQ(tarnex::TXUtil::randomInt(6), expected);
    EXPECT_EQ(tarnex::TXUtil::randomInt(1), 0u);
}

} // namespace
