/*
 * Maps the platform-style mutation calls onto the array engine. Each method casts unsigned indices
 * to long and passes the address of the object pointer, because the engine takes its items by
 * address. Range calls go to the engine's matching range operations unchanged.
 */
#include "objects/runtime/NSMutableArray.h"

D_IMPLEMENT_CLASS(NSMutableArray, "NSMutableArray", NSArray)

NSMutableArray* NSMutableArray::init()
{
    dObject::init();
    return this;
}

NSMutableArray* NSMutableArray::initWithCapacity(unsigned long n)
{
    // init runs first, so the capacity is set on a freshly reset object.
    init();
    setCapacity(static_cast<long>(n), -1);
    return this;
}

void NSMutableArray::insertObject(dCocoa::dObject* object, unsigned long index)
{
    insertObjectAtIndex(&object, static_cast<long>(index));
}

void NSMutableArray::replaceObjectAtIndex(unsigned long index, dCocoa::dObject* object)
{
    replaceObjectAtIndexWithObject(static_cast<long>(index), &object);
}

void NSMutableArray::removeObject(dCocoa::dObject* object, dCocoa::_dRange range)
{
    removeObjectInRange(&object, range);
}

void NSMutableArray::replaceObjectsInRange(
    dCocoa::_dRange range, NSArray* other, dCocoa::_dRange otherRange)
{
    replaceObjectsInRangeWithObjectsFromArrayRange(range, other, otherRange);
}

void NSMutableArray::replaceObjectsInRange(dCocoa::_dRange range, NSArray* other)
{
    replaceObjectsInRangeWithObjectsFromArray(range, other);
}
