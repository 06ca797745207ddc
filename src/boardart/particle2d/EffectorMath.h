#pragma once
// Calculations that several effectors share.

#include "objects/runtime/CGGeometry.h"

namespace EffectorMath {

// The pull along `d` (from the particle towards the point that pulls):
// (d / r) * strength / r^2, cut to `maxAcceleration` when that is not
// `noLimit` and the pull is longer. Nothing within 0.01 units of the point.
CGPoint PointPull(
    CGPoint d, float strength, float maxAcceleration, float maxSquared, float noLimit);

// A value that holds `from` until `startTime`, ramps linearly to `to` at
// `endTime` and holds it after. With equal times the value switches to
// `to` at that time.
float Ramp(float t, float startTime, float endTime, float from, float to);

} // namespace EffectorMath
