#pragma once
// A number: a dValue whose class record names dObject as its superclass.

#include "objects/runtime/dValue.h"

namespace dCocoa {

class dNumber : public dValue {
    D_DECLARE_CLASS(dNumber, dValue)

public:
    // Autoreleased numbers.
    static dNumber* numberWithInteger(int value);
    static dNumber* numberWithFloat(float value);

protected:
    dNumber() = default;
};

} // namespace dCocoa
