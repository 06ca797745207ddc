#include "boardart/particle2d/EmitterShapeCircle.h"

#include "boardart/particle2d/ParticleRandom.h"

#include <cmath>

// Picks a random angle and puts the spawn at exactly the radius, so every spawn lies on the circle
// line.
CGPoint EmitterShapeCircle::emitParticle()
{
    const float angle = kTwoPi * ParticleRandom::unit();
    return {m_fRadius * std::cos(angle), m_fRadius * std::sin(angle)};
}
