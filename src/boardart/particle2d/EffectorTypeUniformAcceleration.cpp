/*
 * Adds the constant to the particle's acceleration on every step, because Particle::update clears
 * the acceleration after each step.
 */
#include "boardart/particle2d/EffectorTypeUniformAcceleration.h"

#include "boardart/particle2d/Particle.h"

void EffectorTypeUniformAcceleration::applyToParticle(Particle& particle, float)
{
    particle.m_Acceleration.x += m_Acceleration.x;
    particle.m_Acceleration.y += m_Acceleration.y;
}
