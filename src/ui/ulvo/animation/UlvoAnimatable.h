#pragma once
// The properties of a control that animations drive, and the bindings that
// connect an animation to one of them.

#include <cstdint>

namespace Ulvo {

class IUlvoAnimationBinding;
class UlvoAnimationBase;
class UlvoControl;

class UlvoAnimatable {
public:
    enum Kind : int32_t {
        kPosition = 0, // UlvoPoint
        kSize = 1, // UlvoSize
        kAnchorPoint = 2, // UlvoPoint; makes the anchor custom
        kRotation = 3, // float
        kScale = 4, // UlvoPoint
        kAlpha = 5, // float; reaches the whole subtree
        kNone = 6, // no binding
        kComposite = 7, // UlvoControlAnimation
    };
    static constexpr int kKindCount = 7; // the kinds a composite can hold, 0 to 6

    // A new binding of `animation` to the property `kind` of `control`, or
    // null for kind 6, an unknown kind, a null argument or an animation of
    // another value type than the property's.
    static IUlvoAnimationBinding* MakeBinding(
        UlvoControl* control, int kind, UlvoAnimationBase* animation);
};

} // namespace Ulvo
