/*
 * Builds the binding through which an animation drives one property of a control. MakeBinding
 * picks the control's getter and setter for the requested kind and hands them to Bind. Bind
 * accepts the animation only when it animates that property's value type.
 */
#include "ui/ulvo/animation/UlvoAnimatable.h"

#include "core/trace/TracePoint.h"
#include "ui/ulvo/animation/UlvoControlAnimation.h"
#include "ui/ulvo/animation/UlvoControlBinding.h"
#include "ui/ulvo/animation/UlvoValueBinding.h"

namespace Ulvo {

namespace {

template <class T>
IUlvoAnimationBinding* Bind(UlvoControl* control, UlvoAnimationBase* animation,
    typename UlvoValueBinding<T>::Getter getter, typename UlvoValueBinding<T>::Setter setter)
{
    // A mismatch, such as an animation of floats bound to position, fails here and is logged with
    // the control's id.
    auto* typed = dynamic_cast<UlvoTypedAnimation<T>*>(animation);
    if (typed == nullptr) {
        QORV_TRACE_ERROR("Ulvo", "animation of control %d refused: not of the property's type",
            control->GetId());
        return nullptr;
    }
    return new UlvoValueBinding<T>(control, getter, setter, typed);
}

} // namespace

IUlvoAnimationBinding* UlvoAnimatable::MakeBinding(
    UlvoControl* control, int kind, UlvoAnimationBase* animation)
{
    if (control == nullptr || animation == nullptr)
        return nullptr;
    using C = UlvoControl;
    switch (kind) {
    case kPosition:
        return Bind<UlvoPoint>(control, animation, &C::GetPosition, &C::SetPosition);
    case kSize:
        return Bind<UlvoSize>(control, animation, &C::GetSize, &C::SetSize);
    case kAnchorPoint:
        return Bind<UlvoPoint>(control, animation, &C::GetAnchorPoint, &C::SetAnchorPoint);
    case kRotation:
        return Bind<float>(control, animation, &C::GetRotation, &C::SetRotation);
    case kScale:
        return Bind<UlvoPoint>(control, animation, &C::GetScale, &C::SetScale);
    case kAlpha:
        return Bind<float>(control, animation, &C::GetAlpha, &C::SetAlpha);
    case kComposite:
        // A composite animation gets a binding to the whole control instead of to one property, so
        // it needs its own binding type.
        if (auto* composite = dynamic_cast<UlvoControlAnimation*>(animation))
            return new UlvoControlBinding(control, composite);
        return nullptr;
    // kNone lands here as well, so it never makes a binding.
    default:
        return nullptr;
    }
}

} // namespace Ulvo
