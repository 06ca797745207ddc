/*
 * An eased animation that moves a value by a fixed change from wherever it starts. The eased base
 * turns time into progress p, and AnimAdd combines the start, the stored change and p.
 */
#pragma once
// From the start value by a fixed change.

#include "ui/ulvo/animation/UlvoAnimatedValue.h"
#include "ui/ulvo/animation/UlvoEaseAnimation.h"

namespace Ulvo {

template <class T> class UlvoByAnimation : public UlvoEaseAnimation<T> {
public:
    using RepeatMode = UlvoAnimationBase::RepeatMode;

    UlvoByAnimation(float duration, const T& delta, const UlvoEaseBase* ease = nullptr,
        RepeatMode repeat = UlvoAnimationBase::kPlayOnce)
        : UlvoEaseAnimation<T>(duration, ease, repeat)
        , m_delta(delta)
    {
    }

    T GetValueInternal(const T& start, float p) const override
    {
        return AnimAdd(start, m_delta, p);
    }
    // The end value passes p = 1 directly and skips the ease, so it is the same whatever curve is
    // set.
    T GetEndValue(const T& start) const override { return AnimAdd(start, m_delta, 1.0f); }

private:
    T m_delta;
};

} // namespace Ulvo
