/*
 * Adds the capped pull towards m_Position to each particle's acceleration, with 0 marking no
 * limit.
 */
#include "boardart/particle2d/EffectorTypeAttractor.h"

#include "boardart/particle2d/EffectorMath.h"
#include "boardart/particle2d/Particle.h"

void EffectorTypeAttractor::applyToParticle(Particle& particle, float)
{
    // `d` points from the particle to the attractor, so the pull is towards it.
    const CGPoint d = {m_Position.x - particle.m_Position.x, m_Position.y - particle.m_Position.y};
    const CGPoint a = EffectorMath::PointPull(
        d, m_fStrength, m_fMaxAcceleration, m_fMaxAccelerationSquared, 0.0f);
    particle.m_Acceleration.x += a.x;
    particle.m_Acceleration.y += a.y;
}
