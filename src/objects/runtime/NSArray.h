#pragma once
// The platform-named arrays of the view layer: a dArray with creation from
// an argument list and selector calls on every element.

#include "objects/runtime/dArray.h"

class dCoder;

class NSArray : public dCocoa::dArray {
    D_DECLARE_CLASS(NSArray, dCocoa::dArray)

public:
    // No archiving: releases the array and returns null.
    virtual NSArray* initWithCoder(dCoder* coder);
    // Holds `first` and each following object up to a null pointer or the
    // address of __kNull (the terminator is not stored).
    virtual NSArray* initWithObjects(dCocoa::dObject* first, ...);
    // performSelector on each element from index 0 while the index is below
    // the current count, re-read each step (elements may remove themselves).
    virtual void makeObjectsPerformSelector(const char* selector);
    virtual void makeObjectsPerformSelector(const char* selector, dCocoa::dObject* argument);

protected:
    NSArray() = default;
};
