#pragma once
// A binding of one typed animation to a property reached through a getter
// and a setter of the control (either may be virtual). Neither the control
// nor the animation is owned.

#include "ui/ulvo/UlvoControl.h"
#include "ui/ulvo/animation/IUlvoAnimationBinding.h"
#include "ui/ulvo/animation/UlvoTypedAnimation.h"

namespace Ulvo {

template <class T> class UlvoValueBinding : public IUlvoAnimationBinding {
public:
    using Getter = T (UlvoControl::*)() const;
    using Setter = void (UlvoControl::*)(T);

    UlvoValueBinding(
        UlvoControl* target, Getter getter, Setter setter, UlvoTypedAnimation<T>* animation)
        : m_target(target)
        , m_getter(getter)
        , m_setter(setter)
        , m_animation(animation)
    {
    }

    void Begin() override { m_start = (m_target->*m_getter)(); }
    void ApplyTime(float t) override { (m_target->*m_setter)(m_animation->GetValue(m_start, t)); }
    void ApplyEnd() override { (m_target->*m_setter)(m_animation->GetEndValue(m_start)); }
    UlvoAnimationBase* GetAnimation() override { return m_animation; }
    UlvoControl* GetTarget() override { return m_target; }

private:
    UlvoControl* m_target;
    Getter m_getter;
    Setter m_setter;
    UlvoTypedAnimation<T>* m_animation;
    T m_start {};
};

} // namespace Ulvo
