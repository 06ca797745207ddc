#pragma once
// A decaying oscillation of the given period:
// in(t) = 2^(10 (t - 1)) sin(-2π ((t - 1) - p/4) / p), exactly t at 0 and 1.

#include "ui/ulvo/animation/UlvoEaseBase.h"

namespace Ulvo {

class UlvoElasticEase : public UlvoEaseBase {
public:
    constexpr UlvoElasticEase(UlvoEase ease, float period)
        : UlvoEaseBase(ease)
        , m_period(period)
    {
    }
    float EaseInValue(float t) const override;

private:
    float m_period;
};

} // namespace Ulvo
