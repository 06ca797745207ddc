#pragma once
// Small multiplicative generator on one 32-bit state (x -> 663608941 x), used
// where a cheap uniform double is enough. Not locked: one owner thread.

#include <cstdint>

namespace Qorv::StdC {

class RandomLinearCongruential {
public:
    static constexpr uint32_t kSeedFromClock = 0xFFFFFFFF;
    // Stored in place of seed 0, which the multiplier could never leave.
    static constexpr uint32_t kSeedForZero = 0xAAAAAAAA;

    // 0 stores kSeedForZero, kSeedFromClock stores the clock, others are kept.
    void SetSeed(unsigned int seed);
    // A double in [0, 1). A state of 0 (never seeded) takes the clock first.
    double RandomDoubleUniform();

private:
    uint32_t m_state = 0;
};

} // namespace Qorv::StdC
