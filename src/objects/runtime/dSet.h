#pragma once
// Set of objects: a dObject joined with the hash set under the Cocoa
// policy; members are retained and found by hash() and isEqual().

#include "objects/runtime/CSetT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

class dSet : public dObject, public CSetT<dObject*, CocoaPolicyT> {
    D_DECLARE_CLASS(dSet, dObject)

public:
    bool containsObject(const dObject* object) const
    {
        return findItem(const_cast<dObject*>(object)) != nullptr;
    }

protected:
    dSet() = default;
};

} // namespace dCocoa
