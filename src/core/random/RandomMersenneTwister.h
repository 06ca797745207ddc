#pragma once
// The game's Mersenne-Twister generator (MT19937 regeneration and tempering over
// a state filled by two steps of x -> 69069 x + 1 per word). Deterministic for a
// seed; the seed 0xFFFFFFFF takes the clock. Not locked: one owner thread.

#include <cstdint>

namespace Qorv::StdC {

class RandomMersenneTwister {
public:
    static constexpr uint32_t kSeedFromClock = 0xFFFFFFFF;
    static constexpr int kStateSize = 624;

    explicit RandomMersenneTwister(unsigned int seed);

    // Refills the state from `seed` (bit 0 forced on) and regenerates it.
    void SetSeed(unsigned int seed);
    // Regenerates all state words; the next draw starts at the first word.
    void Reload();
    // A value in [0, n), 0 when n is 0 or 1; consumes at least one raw draw.
    uint32_t RandomUint32Uniform(unsigned int n);

protected:
    // One tempered raw draw; regenerates after every kStateSize draws.
    uint32_t NextRaw();

private:
    uint32_t m_state[kStateSize];
    // Index of the next word to temper; an index rather than a pointer so that
    // a copied generator draws from its own state.
    int m_next = 0;
    int32_t m_left = kStateSize;
};

} // namespace Qorv::StdC
