#pragma once
// Pushes particles away from a point with strength / r^2, at most the
// maximum acceleration (kMaxAccelerationNone: no limit); nothing within 0.01
// units of the point.

#include "boardart/particle2d/ParticleEffector.h"
#include "objects/runtime/CGGeometry.h"

class EffectorTypeRepel : public ParticleEffector {
public:
    static constexpr float kMaxAccelerationNone = 0.0f;

    EffectorTypeRepel(int32_t id, float strength, float maxAcceleration, CGPoint position)
        : ParticleEffector(id)
        , m_Position(position)
        , m_fStrength(strength)
        , m_fMaxAcceleration(maxAcceleration)
        , m_fMaxAccelerationSquared(maxAcceleration * maxAcceleration)
    {
    }
    int32_t Find_Object() const override { return kKindRepel; }
    void applyToParticle(Particle& particle, float dt) override;

    CGPoint m_Position;
    float m_fStrength;
    float m_fMaxAcceleration;
    float m_fMaxAccelerationSquared;
};
