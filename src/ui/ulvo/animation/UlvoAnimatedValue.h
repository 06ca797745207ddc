#pragma once
// The arithmetic the animations need on the value types they animate:
// start + p × (end − start) and start + p × delta, per component.

#include "ui/ulvo/UlvoCommon.h"

namespace Ulvo {

inline float AnimMix(float start, float end, float p)
{
    return start + p * (end - start);
}
inline UlvoPoint AnimMix(const UlvoPoint& start, const UlvoPoint& end, float p)
{
    return {AnimMix(start.x, end.x, p), AnimMix(start.y, end.y, p)};
}
inline UlvoSize AnimMix(const UlvoSize& start, const UlvoSize& end, float p)
{
    return {AnimMix(start.width, end.width, p), AnimMix(start.height, end.height, p)};
}

inline float AnimAdd(float start, float delta, float p)
{
    return start + p * delta;
}
inline UlvoPoint AnimAdd(const UlvoPoint& start, const UlvoPoint& delta, float p)
{
    return {AnimAdd(start.x, delta.x, p), AnimAdd(start.y, delta.y, p)};
}
inline UlvoSize AnimAdd(const UlvoSize& start, const UlvoSize& delta, float p)
{
    return {AnimAdd(start.width, delta.width, p), AnimAdd(start.height, delta.height, p)};
}

} // namespace Ulvo
