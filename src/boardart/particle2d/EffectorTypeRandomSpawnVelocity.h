#pragma once
// Gives a particle, in the step it is spawned (age 0), a velocity of a
// random direction and a random speed between the minimum and maximum.

#include "boardart/particle2d/ParticleEffector.h"

class EffectorTypeRandomSpawnVelocity : public ParticleEffector {
public:
    EffectorTypeRandomSpawnVelocity(int32_t id, float minSpeed, float maxSpeed)
        : ParticleEffector(id)
        , m_fMinSpeed(minSpeed)
        , m_fMaxSpeed(maxSpeed)
    {
    }
    int32_t Find_Object() const override { return kKindRandomSpawnVelocity; }
    void applyToParticle(Particle& particle, float dt) override;

    float m_fMinSpeed;
    float m_fMaxSpeed;
};
