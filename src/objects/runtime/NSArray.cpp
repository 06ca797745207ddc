/*
 * Implements NSArray on top of the inherited dArray storage. initWithObjects adds each argument
 * through addItem, so the Cocoa policy retains each one. The one-argument
 * makeObjectsPerformSelector passes a null argument to the two-argument form.
 */
#include "objects/runtime/NSArray.h"

#include <cstdarg>

D_IMPLEMENT_CLASS(NSArray, "NSArray", dCocoa::dArray)

NSArray* NSArray::initWithCoder(dCoder*)
{
    release(); // a failed initialiser gives back the allocation
    return nullptr;
}

NSArray* NSArray::initWithObjects(dCocoa::dObject* first, ...)
{
    dObject::init();
    // The terminator is matched by its address only.
    const auto* terminator = reinterpret_cast<const dCocoa::dObject*>(&dCocoa::__kNull);
    va_list args;
    va_start(args, first);
    for (dCocoa::dObject* object = first; object != nullptr && object != terminator;
         object = va_arg(args, dCocoa::dObject*)) {
        addItem(object);
    }
    va_end(args);
    return this;
}

void NSArray::makeObjectsPerformSelector(const char* selector)
{
    makeObjectsPerformSelector(selector, nullptr);
}

void NSArray::makeObjectsPerformSelector(const char* selector, dCocoa::dObject* argument)
{
    for (long i = 0; i < count(); ++i) {
        objectAt(i)->performSelector(selector, argument);
    }
}
