#pragma once
// A dictionary from K objects to V objects for the runtime's own tables
// (observers by name, threads by identifier). It reports dObject's class
// record; keys and values are retained while stored.

#include "objects/runtime/CDictT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

template <typename K, typename V>
class dDictT : public dObject, public CDictT<K*, V*, CocoaPolicyT> {
public:
    static dDictT* _alloc_impl()
    {
        void* block = _dAllocInstanceBlock(sizeof(dDictT));
        return block == nullptr ? nullptr : new (block) dDictT();
    }

    // The value under `key`, or null.
    V* objectForKeyObject(const K* key) const
    {
        V* const* value = this->valueForKey(const_cast<K*>(key));
        return value == nullptr ? nullptr : *value;
    }

protected:
    dDictT() = default;
};

} // namespace dCocoa
