#pragma once
// Where an emitter's particles appear: each call gives a new spawn offset
// from the emitter's position, in screen units. 2-pi is the single-precision
// constant below; sines and cosines are single precision.

#include "objects/runtime/CGGeometry.h"

class EmitterShape {
public:
    static constexpr float kTwoPi = 6.2831855f;

    virtual CGPoint emitParticle() = 0;
    virtual ~EmitterShape() = default;
};
