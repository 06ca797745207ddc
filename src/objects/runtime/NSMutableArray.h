#pragma once
// The mutable platform-named array: insertion, replacement and removal by
// pointer identity over the array engine.

#include "objects/runtime/NSArray.h"

class NSMutableArray : public NSArray {
    D_DECLARE_CLASS(NSMutableArray, NSArray)

public:
    NSMutableArray* init() override;
    // An empty array with room for n elements.
    virtual NSMutableArray* initWithCapacity(unsigned long n);
    virtual void insertObject(dCocoa::dObject* object, unsigned long index);
    virtual void replaceObjectAtIndex(unsigned long index, dCocoa::dObject* object);
    // Removes every element within the range that is this very object.
    virtual void removeObject(dCocoa::dObject* object, dCocoa::_dRange range);
    // Replaces the range with the other array's elements (null: with none).
    virtual void replaceObjectsInRange(
        dCocoa::_dRange range, NSArray* other, dCocoa::_dRange otherRange);
    virtual void replaceObjectsInRange(dCocoa::_dRange range, NSArray* other);

protected:
    NSMutableArray() = default;
};
