#pragma once
// Static utilities of the engine that the rest of the game uses too:
// language selection, easing, CRC-32, the shared random generator, an
// index-based quicksort and the conversion of screen rectangles between
// orientations. Main thread only.

#include "core/random/RandomMersenneTwister.h"

#include <cstdint>

namespace tarnex {

struct TXRect;
struct TXRectF;

// Easing types of interpolateF; any other value is linear.
enum InterpolationTp : int {
    kInterpolationLinear = 0,
    kInterpolationEaseIn = 1,
    kInterpolationEaseOut = 2,
    kInterpolationOvershootEaseIn = 3,
    kInterpolationOvershootEaseOut = 4
};

// Corner that a rectangle's coordinates are measured from.
enum ScreenOrigin : int {
    kScreenOriginTopLeft = 0,
    kScreenOriginTopRight = 1, // x mirrored
    kScreenOriginBottomRight = 2, // x and y mirrored
    kScreenOriginBottomLeft = 3 // y mirrored
};

class TXUtil {
public:
    // Language flags of m_eLang, also the bits of setLanguage's mask.
    enum Language : int {
        kLangEnglish = 1,
        kLangBritishEnglish = 2,
        kLangFrench = 4,
        kLangGerman = 8,
        kLangSpanishSpain = 16,
        kLangItalian = 32,
        kLangJapanese = 64,
        kLangKorean = 128,
        kLangBrazilianPortuguese = 256,
        kLangSimplifiedChinese = 512,
        kLangDutch = 1024,
        kLangRussian = 2048,
        kLangSpanishOther = 4096
    };

    // Selects m_eLang from the device's language and locale codes among the
    // flags in `mask`; English ("en") when nothing matches.
    static void setLanguage(const char* language, const char* locale, unsigned mask);

    // Eased value from `from` to `to` at time t of `duration` (t not clamped).
    static float interpolateF(float from, float to, float t, float duration, InterpolationTp type);

    // Reflected CRC-32 (polynomial 0xEDB88320) from `start`, no initial or final
    // inversion; a length of 0 returns `start`.
    static unsigned crc32(unsigned start, const unsigned char* data, unsigned len);

    // Seeds the shared generator from the clock on the first call only.
    static void InitRandomMersenneTwister();

    // The draw every user of the shared generator makes: seeds the C library
    // generator once, then keeps the last of (rand() % 10) + 11 draws of
    // RandomUint32Uniform(n). Returns 0 to n - 1 (0 when n is 0 or 1).
    static unsigned randomInt(unsigned n);
    // min + (max - min) * randomInt(2^31 - 1) / 2^31.
    static float randomFloat(float min, float max);

    // Stores the calendar time (the platform's wall clock, in seconds) as the
    // C library seed and seeds rand() with it; during a replay the next seed
    // of the replay instead.
    static void reseedCRandom();

    // Seeds both generators with fixed values and starts a replay: later
    // reseeds take cSeed + 1, cSeed + 2, ... (tests and seeded games). The
    // seed is also kept for generators of their own that follow the replay
    // (m_uReplaySeed, counted in m_uReplaySeedings).
    static void seedForReplay(unsigned mtSeed, int cSeed);
    // Ends a replay: reseeds follow the clock again.
    static void endReplay();

    // Sorts the index range [first, last] ascending: compare(context, i, j)
    // is negative when i goes before j; swap exchanges two indices.
    using CompareFn = int (*)(void* context, int i, int j);
    using SwapFn = void (*)(void* context, int i, int j);
    static void quicksort(void* context, int first, int last, CompareFn compare, SwapFn swap);

    // Converts a rectangle given in the current screen orientation, measured
    // from `corner`, into native screen coordinates from the top-left.
    static void transformRectWithOrientation(TXRectF& rect, ScreenOrigin corner);
    static void transformRectWithOrientation(TXRect& rect, ScreenOrigin corner);

    static Qorv::StdC::RandomMersenneTwister m_RandomMersenneTwister;
    static bool m_RandomMersenneTwisterInitialized;
    static int m_iRndSeed;
    // The last seed given to seedForReplay and the number of such calls.
    static unsigned m_uReplaySeed;
    static unsigned m_uReplaySeedings;
    static int m_eLang;
    static char m_szLanguageString[3];
    static char m_szLocaleString[3];
    // Game clock in seconds and the factor applied to each frame's dt, both
    // kept by the application shell.
    static float m_fTotalTime;
    static float m_fTimeAccel;
};

} // namespace tarnex
