#pragma once
// Array of objects: a dObject joined with the array engine under the Cocoa
// policy, so it retains every object it holds and releases each one that
// leaves, first to last when the array goes. Items are passed by address
// (the address of an object pointer); searches compare the pointers.

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

class dArray : public dObject, public CArrayT<dObject*, CocoaPolicyT> {
    D_DECLARE_CLASS(dArray, dObject)

public:
    // The object at `index` (the caller keeps the index in range).
    dObject* objectAt(long index) const { return itemAtIndex(index); }

protected:
    dArray() = default;
};

} // namespace dCocoa
