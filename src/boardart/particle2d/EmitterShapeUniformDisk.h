#pragma once
// Particles start within a disk of the radius: a uniform angle and a
// uniform distance (not its square root), so they crowd towards the centre.

#include "boardart/particle2d/EmitterShape.h"

class EmitterShapeUniformDisk : public EmitterShape {
public:
    explicit EmitterShapeUniformDisk(float radius)
        : m_fRadius(radius)
    {
    }
    CGPoint emitParticle() override;

    float m_fRadius;
};
