/*
 * Holds the shared random state, a CRC-32 wrapper over zlib and an index-based quicksort.
 * randomInt seeds the Mersenne Twister on its first use. It also seeds the C library generator
 * while m_iRndSeed is still -1. It then lets rand() decide how many twister values are drawn.
 * seedForReplay fixes both seeds and makes reseedCRandom count up instead of reading the clock;
 * endReplay switches it back.
 */
#include "engine/txutility/TXUtil.h"

#include "platform/os/Clock.h"

#include <zlib.h>

#include <cstdlib>

namespace tarnex {

namespace {
// While a replay runs, the C library seeds count up from its seed instead of
// following the clock, so the same seeds give the same game.
bool g_replaySeeds = false;
int g_replaySeed = 0;
} // namespace

Qorv::StdC::RandomMersenneTwister TXUtil::m_RandomMersenneTwister(0xFFFFFFFFu);
bool TXUtil::m_RandomMersenneTwisterInitialized = false;
int TXUtil::m_iRndSeed = -1;
int TXUtil::m_eLang = TXUtil::kLangEnglish;
char TXUtil::m_szLanguageString[3] = "en";
char TXUtil::m_szLocaleString[3] = "en";
float TXUtil::m_fTotalTime = 0.0f;
float TXUtil::m_fTimeAccel = 1.0f;

// zlib's CRC-32 inverts its value before and after the bytes; inverting
// around it gives the plain register update from `start`.
unsigned TXUtil::crc32(unsigned start, const unsigned char* data, unsigned len)
{
    // Returns start untouched without calling zlib.
    if (len == 0)
        return start;
    return ~static_cast<unsigned>(::crc32(~start & 0xFFFFFFFFu, data, len)) & 0xFFFFFFFFu;
}

void TXUtil::InitRandomMersenneTwister()
{
    if (m_RandomMersenneTwisterInitialized)
        return;
    // Seeds with the same fixed value as the static initializer, not from the clock.
    m_RandomMersenneTwister.SetSeed(0xFFFFFFFFu);
    m_RandomMersenneTwisterInitialized = true;
}

void TXUtil::reseedCRandom()
{
    // Example: after seedForReplay(x, 7), the next two reseeds use 8 and then 9.
    m_iRndSeed
        = g_replaySeeds ? ++g_replaySeed : static_cast<int>(Platform::Os::WallClockSeconds());
    std::srand(static_cast<unsigned>(m_iRndSeed));
}

void TXUtil::seedForReplay(unsigned mtSeed, int cSeed)
{
    m_RandomMersenneTwister.SetSeed(mtSeed);
    // Setting the flag keeps InitRandomMersenneTwister from overwriting mtSeed on the next draw.
    m_RandomMersenneTwisterInitialized = true;
    m_iRndSeed = cSeed;
    std::srand(static_cast<unsigned>(cSeed));
    g_replaySeeds = true;
    g_replaySeed = cSeed;
}

void TXUtil::endReplay()
{
    // g_replaySeed keeps its count, but reseeds read the clock until the next seedForReplay.
    g_replaySeeds = false;
}

unsigned TXUtil::randomInt(unsigned n)
{
    InitRandomMersenneTwister();
    if (m_iRndSeed == -1)
        reseedCRandom();
    // Makes 11 to 20 draws and returns only the last one, so the C generator decides how far the
    // twister advances.
    const int draws = std::rand() % 10 + 11;
    unsigned value = 0;
    for (int i = 0; i < draws; ++i)
        value = m_RandomMersenneTwister.RandomUint32Uniform(n);
    return value;
}

float TXUtil::randomFloat(float min, float max)
{
    const unsigned value = randomInt(2147483647u);
    // The factor is about 2^-31, mapping the drawn value onto the span from min toward max.
    return static_cast<float>(value) * (max - min) * 4.656612873077393e-10f + min;
}

void TXUtil::quicksort(void* context, int first, int last, CompareFn compare, SwapFn swap)
{
    for (;;) {
        int lo = first;
        int hi = last;
        // The pivot is an index rather than a value, because compare reads elements only through
        // indices.
        int pivot = (first + last) >> 1;
        while (lo <= hi) {
            int i = lo;
            while (compare(context, i, pivot) < 0 && i < last)
                ++i;
            int j = hi;
            while (compare(context, j, pivot) > 0 && j > first)
                --j;
            if (i > j) {
                lo = i;
                hi = j;
                continue;
            }
            if (i < j) {
                swap(context, i, j);
                // When the swap moves the pivot element, the pivot index follows it, so later
                // comparisons still use the same element.
                if (i == pivot)
                    pivot = j;
                else if (j == pivot)
                    pivot = i;
            }
            lo = i + 1;
            hi = j - 1;
        }
        // Recurses on the left part and loops on the right part, so only one recursive call is
        // made per pass.
        if (hi > first)
            quicksort(context, first, hi, compare, swap);
        if (lo >= last)
            return;
        first = lo;
    }
}

} // namespace tarnex
