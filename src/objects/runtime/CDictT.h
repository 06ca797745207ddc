#pragma once
// A hash dictionary from K to V. Each stored item is a pair of heap cells,
// the value's and the key's; Policy (ItemPolicies.h) copies, destroys,
// hashes and compares through the key cell.

#include "objects/runtime/CHashTable.h"

namespace dCocoa {

template <typename K, typename V, typename Policy> class CDictT : public CHashTable {
public:
    struct Item {
        V* value;
        K* key;
    };

    CDictT() { initWithDefaults(sizeof(Item)); }
    ~CDictT() override { _dealloc(); }

    // Stores the pair; an equal key already present is replaced with it.
    void setValueForKey(const V& value, const K& key)
    {
        V v = value;
        K k = key;
        const Item item {&v, &k};
        addObject(&item);
    }
    // The stored value under `key`, or null.
    V* valueForKey(const K& key) const
    {
        K k = key;
        const Item probe {nullptr, &k};
        const auto* stored = static_cast<const Item*>(objectForKey(&probe));
        return stored == nullptr ? nullptr : stored->value;
    }
    void removeValueForKey(const K& key)
    {
        K k = key;
        const Item probe {nullptr, &k};
        removeObject(&probe);
    }
    static const Item& itemOf(const void* block) { return *static_cast<const Item*>(block); }

protected:
    void _copyItem(void* dst, const void* src) override
    {
        const auto& from = *static_cast<const Item*>(src);
        auto* to = static_cast<Item*>(dst);
        to->value = new V(*from.value);
        to->key = new K(*from.key);
        Policy::retainItem(*to->value);
        Policy::retainItem(*to->key);
    }
    void _destroyItem(void* item) override
    {
        auto* pair = static_cast<Item*>(item);
        Policy::releaseItem(*pair->value);
        Policy::releaseItem(*pair->key);
        delete pair->value;
        delete pair->key;
    }
    unsigned long _hashItem(const void* item) const override
    {
        return Policy::hash(*static_cast<const Item*>(item)->key);
    }
    int _isEqualItems(const void* a, const void* b) const override
    {
        return Policy::equal(*static_cast<const Item*>(a)->key, *static_cast<const Item*>(b)->key)
            ? 0
            : 1;
    }
};

} // namespace dCocoa
