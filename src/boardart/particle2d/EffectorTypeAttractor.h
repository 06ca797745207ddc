#pragma once
// Pulls particles towards a point with strength / r^2, at most the maximum
// acceleration (0: no limit); nothing within 0.01 units of the point. The
// point may be moved between steps (the money effects aim it at a seat).

#include "boardart/particle2d/ParticleEffector.h"
#include "objects/runtime/CGGeometry.h"

class EffectorTypeAttractor : public ParticleEffector {
public:
    EffectorTypeAttractor(int32_t id, float strength, float maxAcceleration, CGPoint position)
        : ParticleEffector(id)
        , m_Position(position)
        , m_fStrength(strength)
        , m_fMaxAcceleration(maxAcceleration)
        , m_fMaxAccelerationSquared(maxAcceleration * maxAcceleration)
    {
    }
    int32_t Find_Object() const override { return kKindAttractor; }
    void applyToParticle(Particle& particle, float dt) override;

    CGPoint m_Position;
    float m_fStrength;
    float m_fMaxAcceleration;
    float m_fMaxAccelerationSquared;
};
