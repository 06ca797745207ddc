#pragma once
// Sets the particle's scale by its age: the start value until the start
// time, a linear ramp to the end value at the end time, the end value after.

#include "boardart/particle2d/ParticleEffector.h"

class EffectorTypeScale : public ParticleEffector {
public:
    EffectorTypeScale(int32_t id, float startTime, float endTime, float startValue, float endValue)
        : ParticleEffector(id)
        , m_fStartTime(startTime)
        , m_fEndTime(endTime)
        , m_fStartValue(startValue)
        , m_fEndValue(endValue)
    {
    }
    int32_t Find_Object() const override { return kKindScale; }
    void applyToParticle(Particle& particle, float dt) override;

    float m_fStartTime; // seconds of age
    float m_fEndTime;
    float m_fStartValue;
    float m_fEndValue;
};
