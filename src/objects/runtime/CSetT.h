#pragma once
// A hash set of items of type T (pointers), with Policy's copy, destroy,
// hash and equality (ItemPolicies.h).

#include "objects/runtime/CHashTable.h"

#include <cstring>

namespace dCocoa {

template <typename T, typename Policy> class CSetT : public CHashTable {
public:
    CSetT() { initWithDefaults(sizeof(T)); }
    ~CSetT() override { _dealloc(); }

    void addItem(const T& item) { addObject(&item); }
    // The stored item equal to `key`, or null.
    T* findItem(const T& key) const { return static_cast<T*>(objectForKey(&key)); }
    void removeItem(const T& key) { removeObject(&key); }
    static const T& itemOf(const void* block) { return *static_cast<const T*>(block); }

protected:
    void _copyItem(void* dst, const void* src) override
    {
        std::memcpy(dst, src, sizeof(T));
        Policy::retainItem(*static_cast<T*>(dst));
    }
    void _destroyItem(void* item) override { Policy::releaseItem(*static_cast<T*>(item)); }
    unsigned long _hashItem(const void* item) const override
    {
        return Policy::hash(*static_cast<const T*>(item));
    }
    int _isEqualItems(const void* a, const void* b) const override
    {
        return Policy::equal(*static_cast<const T*>(a), *static_cast<const T*>(b)) ? 0 : 1;
    }
};

} // namespace dCocoa
