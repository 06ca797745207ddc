/*
 * Elastic ease-in curve, oscillating with the stored period.
 */
#include "ui/ulvo/animation/UlvoElasticEase.h"

#include <cmath>

namespace Ulvo {

float UlvoElasticEase::EaseInValue(float t) const
{
    // At t = 0 the formula gives 2^-10 cos(2π/p), which is not 0, so both ends are returned as
    // given.
    if (t == 0.0f || t == 1.0f)
        return t;
    const float twoPi = 6.2831853f;
    const float u = t - 1.0f;
    return std::pow(2.0f, 10.0f * u) * std::sin(-twoPi * (u - m_period / 4.0f) / m_period);
}

} // namespace Ulvo
