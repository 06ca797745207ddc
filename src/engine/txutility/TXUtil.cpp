#include "engine/txutility/TXUtil.h"

#include <cstdlib>
#include <ctime>

namespace tarnex {

namespace {
int calendarSeconds()
{
    return static_cast<int>(std::time(nullptr));
}
} // namespace

Qorv::StdC::RandomMersenneTwister TXUtil::m_RandomMersenneTwister(0xFFFFFFFFu);
bool TXUtil::m_RandomMersenneTwisterInitialized = false;
int TXUtil::m_iRndSeed = -1;
int TXUtil::m_eLang = 2;
float TXUtil::m_fTimeAccel = 1.0f;
int (*TXUtil::m_pfnCalendarSeconds)() = &calendarSeconds;

unsigned TXUtil::crc32(unsigned start, const unsigned char* data, unsigned len)
{
    unsigned crc = start;
    for (unsigned i = 0; i < len; ++i) {
        unsigned x = data[i] ^ (crc & 0xFFu);
        for (int bit = 0; bit < 8; ++bit)
            x = (x & 1u) ? (x >> 1) ^ 0xEDB88320u : x >> 1;
        crc = x ^ (crc >> 8);
    }
    return crc;
}

void TXUtil::InitRandomMersenneTwister()
{
    if (m_RandomMersenneTwisterInitialized)
        return;
    m_RandomMersenneTwister.SetSeed(0xFFFFFFFFu);
    m_RandomMersenneTwisterInitialized = true;
}

void TXUtil::reseedCRandom()
{
    m_iRndSeed = m_pfnCalendarSeconds();
    std::srand(static_cast<unsigned>(m_iRndSeed));
}

void TXUtil::seedForReplay(unsigned mtSeed, int cSeed)
{
    m_RandomMersenneTwister.SetSeed(mtSeed);
    m_RandomMersenneTwisterInitialized = true;
    m_iRndSeed = cSeed;
    std::srand(static_cast<unsigned>(cSeed));
}

unsigned TXUtil::randomInt(unsigned n)
{
    InitRandomMersenneTwister();
    if (m_iRndSeed == -1)
        reseedCRandom();
    const int draws = std::rand() % 10 + 11;
    unsigned value = 0;
    for (int i = 0; i < draws; ++i)
        value = m_RandomMersenneTwister.RandomUint32Uniform(n);
    return value;
}

} // namespace tarnex
