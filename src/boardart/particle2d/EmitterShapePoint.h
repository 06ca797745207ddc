#pragma once
// Every particle starts on the emitter's position.

#include "boardart/particle2d/EmitterShape.h"

class EmitterShapePoint : public EmitterShape {
public:
    CGPoint emitParticle() override { return {0.0f, 0.0f}; }
};
