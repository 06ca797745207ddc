/*
 * Registers the dNumber class and builds autoreleased numbers from an int or a float through one
 * shared helper.
 */
#include "objects/runtime/dNumber.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dNumber, "dNumber", dObject)

namespace {

template <typename Initialise> dNumber* NewAutoreleased(Initialise initialise)
{
    dNumber* number = dNumber::_alloc_impl();
    if (number == nullptr) {
        return nullptr;
    }
    // This point is reached only after a successful allocation; the given initialiser then fills
    // the number before it is autoreleased.
    initialise(number);
    return number->autorelease();
}

} // namespace

dNumber* dNumber::numberWithInteger(int value)
{
    return NewAutoreleased([value](dNumber* number) { number->initWithInt(value); });
}

dNumber* dNumber::numberWithFloat(float value)
{
    return NewAutoreleased([value](dNumber* number) { number->initWithFloat(value); });
}

} // namespace dCocoa
