#pragma once
// Connects one animation to a property of one control: Begin reads the start
// value, ApplyTime writes the value at a time, ApplyEnd the end value.

#include "ui/ulvo/UlvoAllocated.h"

namespace Ulvo {

class UlvoAnimationBase;
class UlvoControl;

class IUlvoAnimationBinding : public UlvoAllocated {
public:
    virtual ~IUlvoAnimationBinding() = default;
    virtual void Begin() = 0;
    virtual void ApplyTime(float t) = 0;
    virtual void ApplyEnd() = 0;
    virtual UlvoAnimationBase* GetAnimation() = 0;
    virtual UlvoControl* GetTarget() = 0;
};

} // namespace Ulvo
