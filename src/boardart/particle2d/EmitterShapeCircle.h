#pragma once
// Particles start on a circle line of the radius around the emitter.

#include "boardart/particle2d/EmitterShape.h"

class EmitterShapeCircle : public EmitterShape {
public:
    explicit EmitterShapeCircle(float radius)
        : m_fRadius(radius)
    {
    }
    CGPoint emitParticle() override;

    float m_fRadius;
};
