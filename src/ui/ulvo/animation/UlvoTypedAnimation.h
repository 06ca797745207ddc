#pragma once
// An animation of a value of type T (float, UlvoPoint or UlvoSize): the value
// at time t (seconds) and at the end, given the value at the start.

#include "ui/ulvo/animation/UlvoAnimationBase.h"

namespace Ulvo {

template <class T> class UlvoTypedAnimation : public UlvoAnimationBase {
public:
    using UlvoAnimationBase::UlvoAnimationBase;

    virtual T GetValue(const T& start, float t) const = 0;
    virtual T GetEndValue(const T& start) const = 0;
};

} // namespace Ulvo
