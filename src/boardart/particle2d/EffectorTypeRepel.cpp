/*
 * Each step, adds to the particle's acceleration the result of EffectorMath::PointPull for the
 * offset from the effector's point to the particle.
 */
#include "boardart/particle2d/EffectorTypeRepel.h"

#include "boardart/particle2d/EffectorMath.h"
#include "boardart/particle2d/Particle.h"

void EffectorTypeRepel::applyToParticle(Particle& particle, float)
{
    // d runs from the effector's point to the particle, not from the particle to the point.
    const CGPoint d = {particle.m_Position.x - m_Position.x, particle.m_Position.y - m_Position.y};
    const CGPoint a = EffectorMath::PointPull(
        d, m_fStrength, m_fMaxAcceleration, m_fMaxAccelerationSquared, kMaxAccelerationNone);
    particle.m_Acceleration.x += a.x;
    particle.m_Acceleration.y += a.y;
}
