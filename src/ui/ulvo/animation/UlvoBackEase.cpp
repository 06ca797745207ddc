/*
 * Ease-in half of the back curve; the bracket is 1 at t = 1, so it ends exactly at 1.
 */
#include "ui/ulvo/animation/UlvoBackEase.h"

namespace Ulvo {

float UlvoBackEase::EaseInValue(float t) const
{
    return t * t * ((m_overshoot + 1.0f) * t - m_overshoot);
}

} // namespace Ulvo
