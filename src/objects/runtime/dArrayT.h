#pragma once
// An array of T objects for the runtime's own bookkeeping (the chunk list of
// an autorelease pool). It reports dObject's class record.

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

template <typename T> class dArrayT : public dObject, public CArrayT<T*, CocoaPolicyT> {
public:
    static dArrayT* _alloc_impl()
    {
        void* block = _dAllocInstanceBlock(sizeof(dArrayT));
        return block == nullptr ? nullptr : new (block) dArrayT();
    }

protected:
    dArrayT() = default;
};

} // namespace dCocoa
