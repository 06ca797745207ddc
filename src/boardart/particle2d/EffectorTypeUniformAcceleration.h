#pragma once
// A constant acceleration (gravity, wind), in screen units per second squared.

#include "boardart/particle2d/ParticleEffector.h"
#include "objects/runtime/CGGeometry.h"

class EffectorTypeUniformAcceleration : public ParticleEffector {
public:
    EffectorTypeUniformAcceleration(int32_t id, CGPoint acceleration)
        : ParticleEffector(id)
        , m_Acceleration(acceleration)
    {
    }
    int32_t Find_Object() const override { return kKindUniformAcceleration; }
    void applyToParticle(Particle& particle, float dt) override;

    CGPoint m_Acceleration;
};
