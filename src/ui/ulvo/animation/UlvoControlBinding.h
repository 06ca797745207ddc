#pragma once
// The binding of a composite animation: one sub-binding (owned) for each
// property kind that has an animation, driven together in kind order.

#include "ui/ulvo/animation/IUlvoAnimationBinding.h"
#include "ui/ulvo/animation/UlvoAnimatable.h"

namespace Ulvo {

class UlvoControlAnimation;

class UlvoControlBinding : public IUlvoAnimationBinding {
public:
    UlvoControlBinding(UlvoControl* target, UlvoControlAnimation* animation);
    ~UlvoControlBinding() override;
    UlvoControlBinding(const UlvoControlBinding&) = delete;
    UlvoControlBinding& operator=(const UlvoControlBinding&) = delete;

    void Begin() override;
    void ApplyTime(float t) override;
    void ApplyEnd() override;
    UlvoAnimationBase* GetAnimation() override;
    UlvoControl* GetTarget() override { return m_target; }

private:
    UlvoControlAnimation* m_animation;
    UlvoControl* m_target;
    IUlvoAnimationBinding* m_bindings[UlvoAnimatable::kKindCount] = {};
};

} // namespace Ulvo
