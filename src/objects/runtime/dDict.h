#pragma once
// Dictionary of objects: a dObject joined with the hash dictionary under
// the Cocoa policy. Keys and values are retained while stored; keys hash
// with hash() and compare with isEqual(), so string keys compare by text.

#include "objects/runtime/CDictT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

class dDict : public dObject, public CDictT<dObject*, dObject*, CocoaPolicyT> {
    D_DECLARE_CLASS(dDict, dObject)

public:
    // The value stored under `key`, or null.
    dObject* objectForKeyObject(const dObject* key) const
    {
        dObject* const* value = valueForKey(const_cast<dObject*>(key));
        return value == nullptr ? nullptr : *value;
    }

protected:
    dDict() = default;
};

} // namespace dCocoa
