/*
 * Gives the particles a private Mersenne Twister generator. On every use it checks whether the
 * replay seed has been set again and reseeds when it has. unit() scales one draw to [0, 1], and
 * spread() centres a draw around a base value.
 */
#include "boardart/particle2d/ParticleRandom.h"

#include "core/random/RandomMersenneTwister.h"
#include "engine/txutility/TXUtil.h"

namespace {

using Qorv::StdC::RandomMersenneTwister;

// Kept apart from the replay seed itself, so that the particles' sequence
// is not the dice's sequence.
constexpr unsigned kSeedMix = 0x9E3779B9u;

RandomMersenneTwister& Generator()
{
    // Seeded from the clock until the first replay seed is set.
    static RandomMersenneTwister generator(RandomMersenneTwister::kSeedFromClock);
    static unsigned seedings = 0;
    // A change in the seeding counter, not in the seed value, triggers the reseed, so setting the
    // same seed again also restarts the sequence.
    if (seedings != tarnex::TXUtil::m_uReplaySeedings) {
        seedings = tarnex::TXUtil::m_uReplaySeedings;
        const unsigned seed = tarnex::TXUtil::m_uReplaySeed ^ kSeedMix;
        // A mixed seed equal to the clock marker is replaced by 0, so it is not taken as a request
        // to seed from the clock.
        generator.SetSeed(seed == RandomMersenneTwister::kSeedFromClock ? 0 : seed);
    }
    return generator;
}

} // namespace

float ParticleRandom::unit()
{
    RandomMersenneTwister& generator = Generator();
    // Between 11 and 20 draws are made, and only the last one is kept.
    const unsigned draws = generator.RandomUint32Uniform(10) + 11;
    unsigned value = 0;
    for (unsigned i = 0; i < draws; ++i)
        value = generator.RandomUint32Uniform(0x7FFFFFFFu);
    return float(value) * 4.656612873077393e-10f;
}

float ParticleRandom::spread(float base, float spread)
{
    // Example: base 1 and spread 0.5 give 0.75 when u is 0 and 1.25 when u is 1.
    return base + spread * unit() - spread / 2.0f;
}
