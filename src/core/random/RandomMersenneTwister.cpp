/*
 * SetSeed fills the 624 words from a seeded linear generator and regenerates them. NextRaw tempers
 * the words in order and regenerates after each full pass. RandomUint32Uniform turns those raw
 * draws into a bounded value through UniformDraw.
 */
#include "core/random/RandomMersenneTwister.h"

#include "core/random/ClockSeed.h"
#include "core/random/UniformDraw.h"

namespace Qorv::StdC {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DF;
// Two steps of x -> 69069 x + 1 at once: 69069^2 and 69069 + 1 (mod 2^32).
constexpr uint32_t kLcgSquare = 475559465;
constexpr uint32_t kLcgSquareIncrement = 69070;
constexpr uint32_t kLcgMultiplier = 69069;

} // namespace

RandomMersenneTwister::RandomMersenneTwister(unsigned int seed)
{
    SetSeed(seed);
}

void RandomMersenneTwister::SetSeed(unsigned int seed)
{
    // Forcing bit 0 makes seeds 2k and 2k+1 give one state: 4 and 5 both start from 5, and 0
    // starts from 1.
    uint32_t x = (seed == kSeedFromClock ? ClockSeed() : seed) | 1u;
    for (uint32_t& word : m_state) {
        // Each word takes its top half from x and its low half from the top half of the next step.
        word = (x & 0xFFFF0000u) | ((x * kLcgMultiplier) >> 16);
        x = x * kLcgSquare + kLcgSquareIncrement;
    }
    Reload();
}

void RandomMersenneTwister::Reload()
{
    for (int i = 0; i < kStateSize; ++i) {
        // Indexing by modulo lets the last words read words at the front that were already
        // regenerated in this pass.
        const uint32_t following = m_state[(i + 1) % kStateSize];
        const uint32_t y = (m_state[i] & 0x80000000u) | (following & 0x7FFFFFFFu);
        m_state[i]
            = m_state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((following & 1u) ? kMatrix : 0u);
    }
    m_next = 0;
    m_left = kStateSize;
}

uint32_t RandomMersenneTwister::NextRaw()
{
    // After Reload m_left is 624, so draws 1 to 624 use the words. Draw 625 finds 0, regenerates
    // and leaves 623.
    if (m_left-- <= 0) {
        Reload();
        --m_left;
    }
    uint32_t y = m_state[m_next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t RandomMersenneTwister::RandomUint32Uniform(unsigned int n)
{
    return UniformDraw(n, [this] { return NextRaw(); });
}

} // namespace Qorv::StdC
