/*
 * Binds CArray's copy and destroy hooks to T: a copy is the bytes followed by a retain of each
 * item, and destruction releases each item where it lies.
 */
#pragma once
// A CArray of elements of type T, copied and destroyed by Policy
// (ItemPolicies.h).

#include "objects/runtime/CArray.h"
#include "objects/runtime/ItemPolicies.h"

#include <cstring>

namespace dCocoa {

template <typename T, typename Policy = DevavorPolicyT> class CArrayT : public CArray {
public:
    CArrayT()
        : CArray(sizeof(T))
    {
    }
    // _dealloc runs here, while these overrides are still in effect, because the base destructor
    // only frees the storage.
    ~CArrayT() override { _dealloc(); }

    T& itemAtIndex(long index) const { return *static_cast<T*>(objectAtIndex(index)); }
    void addItem(const T& item) { addObject(&item); }

protected:
    void _copyItems(void* dst, const void* src, long n) override
    {
        std::memcpy(dst, src, n * sizeof(T));
        T* items = static_cast<T*>(dst);
        for (long i = 0; i < n; ++i) {
            Policy::retainItem(items[i]);
        }
    }
    void _destroyItems(void* items, long n) override
    {
        T* typed = static_cast<T*>(items);
        for (long i = 0; i < n; ++i) {
            Policy::releaseItem(typed[i]);
        }
    }
};

} // namespace dCocoa
