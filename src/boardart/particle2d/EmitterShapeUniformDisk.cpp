#include "boardart/particle2d/EmitterShapeUniformDisk.h"

#include "boardart/particle2d/ParticleRandom.h"

#include <cmath>

// Picks a random angle and a distance drawn linearly up to the radius, then turns them into x and
// y offsets.
CGPoint EmitterShapeUniformDisk::emitParticle()
{
    const float angle = kTwoPi * ParticleRandom::unit();
    // The distance is not given a square root, so half the spawns fall within half the radius.
    const float distance = m_fRadius * ParticleRandom::unit();
    return {distance * std::cos(angle), distance * std::sin(angle)};
}
