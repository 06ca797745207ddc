#pragma once
// An animation whose progress p (elapsed time over duration, clamped to 0..1)
// runs through an optional ease before the subclass turns it into a value.
// An animation of duration 0 is at its end from the start.

#include "ui/ulvo/animation/UlvoEaseBase.h"
#include "ui/ulvo/animation/UlvoTypedAnimation.h"

#include <algorithm>

namespace Ulvo {

template <class T> class UlvoEaseAnimation : public UlvoTypedAnimation<T> {
public:
    using RepeatMode = UlvoAnimationBase::RepeatMode;

    // `ease` may be null (linear); it is not owned.
    UlvoEaseAnimation(float duration, const UlvoEaseBase* ease, RepeatMode repeat)
        : UlvoTypedAnimation<T>(duration, repeat)
        , m_ease(ease)
    {
    }

    T GetValue(const T& start, float t) const override
    {
        const float duration = this->m_duration;
        float p = duration > 0.0f ? std::max(0.0f, std::min(t, duration)) / duration : 1.0f;
        if (m_ease)
            p = m_ease->Value(p);
        return GetValueInternal(start, p);
    }
    virtual T GetValueInternal(const T& start, float p) const = 0;

    const UlvoEaseBase* GetEase() const { return m_ease; }
    void SetEase(const UlvoEaseBase* ease) { m_ease = ease; }

private:
    const UlvoEaseBase* m_ease;
};

} // namespace Ulvo
