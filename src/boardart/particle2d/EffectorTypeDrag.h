#pragma once
// Takes the coefficient's fraction off the velocity in every step, whatever
// the step's length; a speed of 0.01 units per second or less is left alone.

#include "boardart/particle2d/ParticleEffector.h"

class EffectorTypeDrag : public ParticleEffector {
public:
    EffectorTypeDrag(int32_t id, float coefficient)
        : ParticleEffector(id)
        , m_fCoefficient(coefficient)
    {
    }
    int32_t Find_Object() const override { return kKindDrag; }
    void applyToParticle(Particle& particle, float dt) override;

    float m_fCoefficient;
};
