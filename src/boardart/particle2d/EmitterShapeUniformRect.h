#pragma once
// Particles start anywhere in a width by height rectangle centred on the
// emitter.

#include "boardart/particle2d/EmitterShape.h"

class EmitterShapeUniformRect : public EmitterShape {
public:
    EmitterShapeUniformRect(float width, float height)
        : m_fWidth(width)
        , m_fHeight(height)
    {
    }
    CGPoint emitParticle() override;

    float m_fWidth;
    float m_fHeight;
};
