/*
 * An ease that supplies only the ease-in curve; the direction given at construction picks whether
 * Value uses in or out.
 */
#pragma once
// in(t) = t².

#include "ui/ulvo/animation/UlvoEaseBase.h"

namespace Ulvo {

class UlvoQuadraticEase : public UlvoEaseBase {
public:
    explicit constexpr UlvoQuadraticEase(UlvoEase ease)
        : UlvoEaseBase(ease)
    {
    }
    float EaseInValue(float t) const override;
};

} // namespace Ulvo
