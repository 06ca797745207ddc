/*
 * Tests the TXUtil statics: CRC-32 against fixed vectors and a bit-at-a-time reference, the
 * replay-seeded random generator, reseeding of the C library from the wall clock, language choice
 * by mask, interpolation curves, and the callback-driven quicksort. Tests that change the clock
 * source or the language set them back before they finish.
 */
#include "engine/txutility/TXUtil.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using tarnex::TXUtil;

TEST(TXUtilTest, Crc32Vectors)
{
    struct Case {
        unsigned start;
        const char* text;
        unsigned expected;
    };
    // Empty input returns the start value untouched, as 0x1234 shows.
    const Case cases[] = {
        {0xFFFFFFFFu, "123456789", 0x340BC6D9u},
        {0u, "abc", 0xCA6598D0u},
        {1u, "abc", 0xCBA7F2E7u},
        {0x1234u, "", 0x1234u},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.text);
        EXPECT_EQ(
            TXUtil::crc32(c.start, bytes, static_cast<unsigned>(std::strlen(c.text))), c.expected)
            << c.text;
    }
}

// The register update one bit at a time, as the polynomial defines it.
unsigned BitwiseCrc32(unsigned crc, const unsigned char* data, size_t len)
{
    for (size_t i = 0; i < len; ++i) {
        // Only the low 8 bits of the register meet the byte. After eight right shifts, with the
        // polynomial XORed in whenever the low bit is set, the high 24 bits shifted down by 8 are
        // folded back in.
        unsigned x = data[i] ^ (crc & 0xFFu);
        for (int bit = 0; bit < 8; ++bit)
            x = (x & 1u) ? (x >> 1) ^ 0xEDB88320u : x >> 1;
        crc = x ^ (crc >> 8);
    }
    return crc;
}

// Random blobs of every length up to a few words and some saved-game sizes,
// from random starts and from the starts the game uses, at every alignment.
TEST(TXUtilTest, Crc32MatchesTheBitwiseUpdateOverRandomBlobs)
{
    Qorv::StdC::RandomMersenneTwister random(2024);
    // Sixteen spare bytes let each run start at any offset from 0 to 15 and still read 70000
    // bytes.
    std::vector<unsigned char> blob(70000 + 16);
    for (unsigned char& b : blob)
        b = static_cast<unsigned char>(random.RandomUint32Uniform(256));
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 64; ++n)
        lengths.push_back(n);
    for (size_t n : {255, 256, 1023, 4097, 23456, 70000})
        lengths.push_back(n);
    for (size_t n : lengths) {
        for (unsigned start : {0u, 1u, 3u, 0xFFFFFFFFu, random.RandomUint32Uniform(0xFFFFFFFFu)}) {
            const size_t offset = random.RandomUint32Uniform(16);
            const unsigned char* data = blob.data() + offset;
            // ASSERT stops at the first mismatch instead of reporting every later length.
            ASSERT_EQ(
                TXUtil::crc32(start, data, static_cast<unsigned>(n)), BitwiseCrc32(start, data, n))
                << "length " << n << " start " << start << " offset " << offset;
        }
    }
}

TEST(TXUtilTest, SpunDrawKeepsTheLastOfElevenToTwentyDraws)
{
    for (int cSeed : {99, 7, 12345}) {
        std::srand(static_cast<unsigned>(cSeed));
        // Rebuilds the expected value: srand with the C seed, rand() % 10 + 11 gives a count from
        // 11 to 20, and the reference twister seeded like the replay is drawn that many times.
        const int draws = std::rand() % 10 + 11;
        Qorv::StdC::RandomMersenneTwister reference(1234);
        unsigned expected = 0;
        for (int i = 0; i < draws; ++i)
            expected = reference.RandomUint32Uniform(6);

        // seedForReplay is expected to seed the C generator with cSeed and make the same number of
        // draws, so the next randomInt lines up with expected.
        TXUtil::seedForReplay(1234, cSeed);
        EXPECT_EQ(TXUtil::randomInt(6), expected);
    }
}

// The C library seed is the platform's wall clock in seconds; a replay counts
// its seeds up from the one it was given instead.
TEST(TXUtilTest, ReseedsFollowTheClockOutsideAReplay)
{
    // The clock reads 4242 s plus 7 ns, so a seed taken from it truncates to 4242.
    Platform::Os::SetWallClockSource([]() -> uint64_t { return 4242ull * 1000000000ull + 7; });
    TXUtil::seedForReplay(1, 100);
    TXUtil::reseedCRandom();
    // In a replay each reseed adds one to the seed it was given: 100 becomes 101, then 102.
    EXPECT_EQ(TXUtil::m_iRndSeed, 101);
    TXUtil::reseedCRandom();
    EXPECT_EQ(TXUtil::m_iRndSeed, 102);
    // After endReplay the seed follows the clock again.
    TXUtil::endReplay();
    TXUtil::reseedCRandom();
    EXPECT_EQ(TXUtil::m_iRndSeed, 4242);
    Platform::Os::SetWallClockSource(nullptr);
}

TEST(TXUtilTest, DrawOfOneStillConsumesTheGenerator)
{
    TXUtil::seedForReplay(55, 3);
    std::srand(3);
    const int draws = std::rand() % 10 + 11;
    Qorv::StdC::RandomMersenneTwister reference(55);
    for (int i = 0; i < draws; ++i)
        reference.RandomUint32Uniform(1);

    TXUtil::seedForReplay(55, 3);
    EXPECT_EQ(TXUtil::randomInt(1), 0u);
    // Both generators now stand at the same place.
    EXPECT_EQ(TXUtil::m_RandomMersenneTwister.RandomUint32Uniform(1000),
        reference.RandomUint32Uniform(1000));
}

TEST(TXUtilTest, RandomFloatStaysInItsRange)
{
    TXUtil::seedForReplay(9, 9);
    for (int i = 0; i < 200; ++i) {
        // Both ends count as inside the range.
        const float f = TXUtil::randomFloat(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
    }
}

TEST(TXUtilTest, SetLanguageChoosesTheFirstAllowedRule)
{
    struct Case {
        const char* language;
        const char* locale;
        unsigned mask;
        int flag;
        const char* languageString;
        const char* localeString;
    };
    // A mask without the chosen language's bit, as in the de case with ~8, falls back to flag 1
    // with "en" strings. The locale can change the flag for the same language (es_MX against
    // es_es), and the language string keeps the case it was given ("PT") while the locale string
    // is lower case.
    const Case cases[] = {
        {"es", "es_MX", 7679, 4096, "es", "es"},
        {"es", "es_es", 7679, 16, "es", "es"},
        {"en", "en_GB", 7679, 2, "en", "en"},
        {"zh-Hans", "zh_CN", 7679, 1, "en", "en"},
        {"zh-Hans", "zh_CN", 8191, 512, "zh", "zh"},
        {"PT", "pt_br", 7679, 256, "PT", "pt"},
        {"de", "de_AT", 7679, 8, "de", "de"},
        {"de", "de_AT", 7679 & ~8u, 1, "en", "en"},
        {"fr", "fr_CA", 7679, 4, "fr", "fr"},
    };
    for (const Case& c : cases) {
        TXUtil::setLanguage(c.language, c.locale, c.mask);
        EXPECT_EQ(TXUtil::m_eLang, c.flag) << c.language << " " << c.locale;
        EXPECT_STREQ(TXUtil::m_szLanguageString, c.languageString);
        EXPECT_STREQ(TXUtil::m_szLocaleString, c.localeString);
    }
    // Leaves English selected for the tests that follow.
    TXUtil::setLanguage("en", "en_US", 7679);
}

TEST(TXUtilTest, InterpolationReachesItsEndsAndOvershoots)
{
    // Types 0 to 5 must all give 0 at t = 0 and 10 at t = 1 over a duration of 1.
    for (int type = 0; type <= 5; ++type) {
        const auto tp = static_cast<tarnex::InterpolationTp>(type);
        EXPECT_NEAR(TXUtil::interpolateF(0, 10, 0, 1, tp), 0, 1e-5f) << type;
        EXPECT_NEAR(TXUtil::interpolateF(0, 10, 1, 1, tp), 10, 1e-5f) << type;
    }
    // Both overshoot curves pass the end value, reaching 11 at t = 0.6.
    EXPECT_NEAR(
        TXUtil::interpolateF(0, 10, 0.6f, 1, tarnex::kInterpolationOvershootEaseIn), 11, 1e-5f);
    EXPECT_NEAR(
        TXUtil::interpolateF(0, 10, 0.6f, 1, tarnex::kInterpolationOvershootEaseOut), 11, 1e-5f);
    EXPECT_FLOAT_EQ(TXUtil::interpolateF(0, 10, 0.25f, 1, tarnex::kInterpolationLinear), 2.5f);
    // easeOut(0.5, 1) = 2.5 / 3; easeIn(0.5, 1) = 1 - 2.5 / 3.
    EXPECT_NEAR(
        TXUtil::interpolateF(0, 10, 0.5f, 1, tarnex::kInterpolationEaseOut), 25.0f / 3, 1e-5f);
    EXPECT_NEAR(
        TXUtil::interpolateF(0, 10, 0.5f, 1, tarnex::kInterpolationEaseIn), 5.0f / 3, 1e-5f);
}

TEST(TXUtilTest, QuicksortAgreesWithTheStandardSort)
{
    struct Data {
        std::vector<int> v;
    };
    // Quicksort works on indices through callbacks: compare returns a three-way sign for positions
    // i and j, swap exchanges them, and the context pointer carries the data.
    auto compare = [](void* c, int i, int j) {
        const auto& v = static_cast<Data*>(c)->v;
        return v[i] < v[j] ? -1 : v[i] > v[j] ? 1 : 0;
    };
    auto swap = [](void* c, int i, int j) {
        std::swap(static_cast<Data*>(c)->v[i], static_cast<Data*>(c)->v[j]);
    };
    const std::vector<std::vector<int>> inputs = {
        {},
        {1},
        {2, 1},
        {3, 3, 3},
        {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
        {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
        {0, 1, 2, 3, 4, 5, 6, 7},
    };
    for (const auto& input : inputs) {
        Data d {input};
        // Bounds are inclusive (0 to size - 1), so an empty vector is skipped instead of being
        // called with -1.
        if (!d.v.empty())
            TXUtil::quicksort(&d, 0, static_cast<int>(d.v.size()) - 1, compare, swap);
        auto expected = input;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(d.v, expected);
    }
    Data big;
    // Drawing 500 values from 50 ensures many duplicates.
    TXUtil::seedForReplay(3, 3);
    for (int i = 0; i < 500; ++i)
        big.v.push_back(static_cast<int>(TXUtil::randomInt(50)));
    auto expected = big.v;
    std::sort(expected.begin(), expected.end());
    TXUtil::quicksort(&big, 0, 499, compare, swap);
    EXPECT_EQ(big.v, expected);
}

} // namespace
