/*
 * Scales each particle's velocity by (1 − coefficient) on every call, whatever dt is.
 */
#include "boardart/particle2d/EffectorTypeDrag.h"

#include "boardart/particle2d/Particle.h"

#include <cmath>

void EffectorTypeDrag::applyToParticle(Particle& particle, float)
{
    CGPoint& v = particle.m_Velocity;
    const float s2 = v.x * v.x + v.y * v.y;
    if (double(s2) <= 0.0001)
        return;
    const float s = std::sqrt(s2);
    // v / s * s is v again, so coefficient 0.1 takes (10, 0) to (9, 0).
    v.x -= v.x / s * s * m_fCoefficient;
    v.y -= v.y / s * s * m_fCoefficient;
}
