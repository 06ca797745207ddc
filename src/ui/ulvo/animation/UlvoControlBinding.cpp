/*
 * Builds one sub-binding for each property kind that the composite animation fills. Begin,
 * ApplyTime and ApplyEnd are then forwarded to those sub-bindings in kind order, each with the
 * same time t. The sub-bindings are deleted with this object; the animation and target are not.
 */
#include "ui/ulvo/animation/UlvoControlBinding.h"

#include "ui/ulvo/animation/UlvoControlAnimation.h"

namespace Ulvo {

UlvoControlBinding::UlvoControlBinding(UlvoControl* target, UlvoControlAnimation* animation)
    : m_animation(animation)
    , m_target(target)
{
    // Kinds without a part keep a null slot. The forwarders skip null slots, and deleting null in
    // the destructor does nothing.
    for (int kind = 0; kind < UlvoAnimatable::kKindCount; ++kind) {
        if (UlvoAnimationBase* part = animation->GetAnimationFor(kind))
            m_bindings[kind] = UlvoAnimatable::MakeBinding(target, kind, part);
    }
}

UlvoControlBinding::~UlvoControlBinding()
{
    for (IUlvoAnimationBinding* binding : m_bindings)
        delete binding;
}

void UlvoControlBinding::Begin()
{
    for (IUlvoAnimationBinding* binding : m_bindings) {
        if (binding)
            binding->Begin();
    }
}

void UlvoControlBinding::ApplyTime(float t)
{
    for (IUlvoAnimationBinding* binding : m_bindings) {
        if (binding)
            binding->ApplyTime(t);
    }
}

void UlvoControlBinding::ApplyEnd()
{
    for (IUlvoAnimationBinding* binding : m_bindings) {
        if (binding)
            binding->ApplyEnd();
    }
}

UlvoAnimationBase* UlvoControlBinding::GetAnimation()
{
    return m_animation;
}

} // namespace Ulvo
