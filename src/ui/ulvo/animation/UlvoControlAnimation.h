#pragma once
// Several property animations of one control played as one: an animation for
// each property kind 0 to 6 (not owned). Its duration is the longest of its
// parts; shorter parts hold their end value.

#include "ui/ulvo/animation/UlvoAnimatable.h"
#include "ui/ulvo/animation/UlvoAnimationBase.h"

namespace Ulvo {

class UlvoControlAnimation : public UlvoAnimationBase {
public:
    UlvoControlAnimation()
        : UlvoAnimationBase(0.0f, kPlayOnce)
    {
    }

    // Stores `animation` for `kind` (0 to 6; others are ignored) and raises
    // the duration to the animation's when that is longer.
    void SetAnimationFor(int kind, UlvoAnimationBase* animation);
    UlvoAnimationBase* GetAnimationFor(int kind) const;

private:
    UlvoAnimationBase* m_animations[UlvoAnimatable::kKindCount] = {};
};

} // namespace Ulvo
