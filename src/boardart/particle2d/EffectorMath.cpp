/*
 * Shared particle force maths: an inverse-square pull towards a point with a length cap, and a
 * clamped linear ramp over time. Both are pure functions with no state.
 */
#include "boardart/particle2d/EffectorMath.h"

#include <cmath>

namespace EffectorMath {

namespace {
// The square of the distance (or speed) under which nothing is applied.
constexpr double kDeadZoneSquared = 0.0001;
} // namespace

CGPoint PointPull(CGPoint d, float strength, float maxAcceleration, float maxSquared, float noLimit)
{
    const float r2 = d.x * d.x + d.y * d.y;
    if (double(r2) <= kDeadZoneSquared)
        return {0.0f, 0.0f};
    const float r = std::sqrt(r2);
    CGPoint a = {d.x / r * strength / r2, d.y / r * strength / r2};
    const float a2 = a.x * a.x + a.y * a.y;
    // maxSquared is compared as given. For d = (3, 4) and strength 50: r = 5 and r2 = 25, so a =
    // (1.2, 1.6) with length 2; a cap of 1 gives (0.6, 0.8).
    if (maxAcceleration != noLimit && a2 > maxSquared) {
        const float length = std::sqrt(a2);
        a = {a.x / length * maxAcceleration, a.y / length * maxAcceleration};
    }
    return a;
}

float Ramp(float t, float startTime, float endTime, float from, float to)
{
    if (t < startTime)
        return from;
    // From startTime on, a ramp with endTime at or before startTime gives `to`. Ramp(1.5, 1, 2, 0,
    // 10) gives f = 0.5, so 5.
    if (t > endTime || endTime <= startTime)
        return to;
    const float f = (t - startTime) / (endTime - startTime);
    return f * to + (1.0f - f) * from;
}

} // namespace EffectorMath
