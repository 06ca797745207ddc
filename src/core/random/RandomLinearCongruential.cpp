/*
 * Each draw multiplies the state once and maps it to a double.
 */
#include "core/random/RandomLinearCongruential.h"

#include "core/random/ClockSeed.h"

namespace Qorv::StdC {

namespace {

constexpr uint32_t kMultiplier = 663608941;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

} // namespace

void RandomLinearCongruential::SetSeed(unsigned int seed)
{
    // The multiplier is odd, so a nonzero state never becomes zero.
    if (seed == 0) {
        m_state = kSeedForZero;
    } else if (seed == kSeedFromClock) {
        m_state = ClockSeed();
    } else {
        m_state = seed;
    }
}

double RandomLinearCongruential::RandomDoubleUniform()
{
    if (m_state == 0) {
        m_state = ClockSeed();
    }
    m_state *= kMultiplier;
    // The signed view lies in [-2^31, 2^31), which scales to [-0.5, 0.5) before the shift;
    // 0x80000000 gives exactly 0.
    return static_cast<int32_t>(m_state) * kTwoToMinus32 + 0.5;
}

} // namespace Qorv::StdC
