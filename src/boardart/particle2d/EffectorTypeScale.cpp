/*
 * Each step, replaces the particle's scale with the ramp value at its age; any earlier scale is
 * lost.
 */
#include "boardart/particle2d/EffectorTypeScale.h"

#include "boardart/particle2d/EffectorMath.h"
#include "boardart/particle2d/Particle.h"

void EffectorTypeScale::applyToParticle(Particle& particle, float)
{
    // Age is kept in milliseconds and the ramp times are in seconds, so 1500 ms becomes 1.5.
    const float age = float(particle.m_uAge) / 1000.0f;
    particle.m_fScale
        = EffectorMath::Ramp(age, m_fStartTime, m_fEndTime, m_fStartValue, m_fEndValue);
}
