/*
 * Fills the composite's slots by kind. The duration only ever grows: setting null or a shorter
 * part later leaves the longer duration as it was.
 */
#include "ui/ulvo/animation/UlvoControlAnimation.h"

namespace Ulvo {

void UlvoControlAnimation::SetAnimationFor(int kind, UlvoAnimationBase* animation)
{
    if (kind < 0 || kind >= UlvoAnimatable::kKindCount)
        return;
    m_animations[kind] = animation;
    if (animation && animation->GetDuration() > m_duration)
        m_duration = animation->GetDuration();
}

UlvoAnimationBase* UlvoControlAnimation::GetAnimationFor(int kind) const
{
    return kind >= 0 && kind < UlvoAnimatable::kKindCount ? m_animations[kind] : nullptr;
}

} // namespace Ulvo
