/*
 * Quadratic ease-in; the base mirrors it to 1 - (1 - t)² for ease-out.
 */
#include "ui/ulvo/animation/UlvoQuadraticEase.h"

namespace Ulvo {

float UlvoQuadraticEase::EaseInValue(float t) const
{
    return t * t;
}

} // namespace Ulvo
