/*
 * Adds a velocity of random direction and random speed to a particle, only in the step where its
 * age is still 0. The velocity is added to any velocity the particle already has, not put in its
 * place.
 */
#include "boardart/particle2d/EffectorTypeRandomSpawnVelocity.h"

#include "boardart/particle2d/EmitterShape.h"
#include "boardart/particle2d/Particle.h"
#include "boardart/particle2d/ParticleRandom.h"

#include <cmath>

void EffectorTypeRandomSpawnVelocity::applyToParticle(Particle& particle, float)
{
    if (particle.m_uAge != 0)
        return;
    const float angle = EmitterShape::kTwoPi * ParticleRandom::unit();
    // With a unit draw of 0.25, a minimum of 2 and a maximum of 6, the speed is 2 + 4 × 0.25 = 3.
    const float speed = m_fMinSpeed + (m_fMaxSpeed - m_fMinSpeed) * ParticleRandom::unit();
    particle.m_Velocity.x += float(std::cos(double(angle)) * double(speed));
    particle.m_Velocity.y += float(std::sin(double(angle)) * double(speed));
}
