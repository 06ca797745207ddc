#pragma once

#include "core/random/RandomMersenneTwister.h"

#include <cstdint>

namespace tarnex {

// Engine utilities shared by the game: CRC-32 and the shared random generator.
class TXUtil {
public:
    // Reflected CRC-32 (polynomial 0xEDB88320) from `start`, no initial or final
    // inversion; a length of 0 returns `start`.
    static unsigned crc32(unsigned start, const unsigned char* data, unsigned len);

    // Seeds the shared generator from the clock on the first call only.
    static void InitRandomMersenneTwister();

    // The draw every user of the shared generator makes: seeds the C library
    // generator once, then keeps the last of (rand() % 10) + 11 draws of
    // RandomUint32Uniform(n). Returns 0 to n - 1 (0 when n is 0 or 1).
    static unsigned randomInt(unsigned n);

    // Stores the calendar time as the C library seed and seeds rand() with it.
    static void reseedCRandom();

    // Seeds both generators with fixed values (tests and replays).
    static void seedForReplay(unsigned mtSeed, int cSeed);

    // Calendar seconds used to seed the C library generator; replaceable so a
    // replay can pin the seeds the rules take from the clock.
    static int (*m_pfnCalendarSeconds)();

    static Qorv::StdC::RandomMersenneTwister m_RandomMersenneTwister;
    static bool m_RandomMersenneTwisterInitialized;
    static int m_iRndSeed;
    static int m_eLang;
    static float m_fTimeAccel;
};

} // namespace tarnex
