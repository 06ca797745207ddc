/*
 * An eased animation toward a fixed target. AnimMix blends the start and the stored end by the
 * eased progress p, and the end value ignores the start entirely.
 */
#pragma once
// From the start value to a fixed end value.

#include "ui/ulvo/animation/UlvoAnimatedValue.h"
#include "ui/ulvo/animation/UlvoEaseAnimation.h"

namespace Ulvo {

template <class T> class UlvoToAnimation : public UlvoEaseAnimation<T> {
public:
    using RepeatMode = UlvoAnimationBase::RepeatMode;

    UlvoToAnimation(float duration, const T& end, const UlvoEaseBase* ease = nullptr,
        RepeatMode repeat = UlvoAnimationBase::kPlayOnce)
        : UlvoEaseAnimation<T>(duration, ease, repeat)
        , m_end(end)
    {
    }

    T GetValueInternal(const T& start, float p) const override { return AnimMix(start, m_end, p); }
    T GetEndValue(const T&) const override { return m_end; }
    // Values are computed afresh on each ApplyTime, so a new end takes effect on the next frame of
    // a running animation.
    void SetEndValue(const T& end) { m_end = end; }

private:
    T m_end;
};

} // namespace Ulvo
