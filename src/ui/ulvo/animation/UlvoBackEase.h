#pragma once
// Pulls back before it goes: in(t) = t² ((s + 1) t - s) for the overshoot s,
// so the ease-out curve passes above 1 before settling.

#include "ui/ulvo/animation/UlvoEaseBase.h"

namespace Ulvo {

class UlvoBackEase : public UlvoEaseBase {
public:
    constexpr UlvoBackEase(UlvoEase ease, float overshoot)
        : UlvoEaseBase(ease)
        , m_overshoot(overshoot)
    {
    }
    float EaseInValue(float t) const override;

private:
    float m_overshoot;
};

} // namespace Ulvo
