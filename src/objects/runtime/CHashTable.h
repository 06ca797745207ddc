#pragma once
// Chained hash table of fixed-size items, the engine under the runtime's
// sets and dictionaries. Each item is a separate heap block; each bucket is
// an array of item-block pointers, or the address of __kNull while empty.
// Tables start at 16 buckets and grow to 2n + 1 once they hold more items
// than buckets; they never shrink. Typed tables (CSetT, CDictT) supply the
// copy, destroy, hash and equality of items.

#include "objects/runtime/CArrayT.h"

namespace dCocoa {

class CHashTable {
public:
    // Visits every item, buckets from the highest index down and each bucket
    // from its last item to its first. The table must not change meanwhile.
    class Iterator {
    public:
        explicit Iterator(const CHashTable* table);
        // 1 while an item is available, 0 at the end.
        int next();
        // The current item block.
        void* object() const;

    private:
        const CHashTable* m_pTable;
        long m_iBucket;
        long m_iItem = 0;
    };

    CHashTable() = default;
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;
    // Frees what is left; typed tables destroy their items before this runs.
    virtual ~CHashTable();

    void initWithDefaults(unsigned long itemSize) { initWithCapacity(itemSize, 16); }
    // A table of `buckets` buckets (at least 1); items already held are kept.
    void initWithCapacity(unsigned long itemSize, long buckets);
    // Stores a copy of the item; one equal to it is replaced in place.
    void addObject(const void* item);
    // The stored item block equal to `key` (an item-shaped probe), or null.
    void* objectForKey(const void* key) const;
    void removeObject(const void* key);
    void removeAllObjects();
    long count() const { return m_iCount; }
    long bucketCount() const { return m_pBuckets == nullptr ? 0 : m_pBuckets->count(); }
    void _rehashToCapacity(long buckets);
    // Destroys every item and frees the buckets.
    virtual void _dealloc();

protected:
    virtual void _copyItem(void* dst, const void* src);
    virtual void _destroyItem(void* item);
    virtual unsigned long _hashItem(const void* item) const = 0;
    // 0 when the two items are equal.
    virtual int _isEqualItems(const void* a, const void* b) const = 0;

private:
    using Bucket = CArrayT<unsigned char*>;
    using BucketArray = CArrayT<Bucket*>;

    static Bucket* emptyBucket();
    Bucket* bucketAt(long index) const;
    long bucketIndexFor(const void* item) const;
    unsigned char* newItemBlock(const void* item);
    void destroyItemBlock(unsigned char* block);
    // Destroys the items of `buckets` and frees it.
    void destroyBuckets(BucketArray* buckets);
    BucketArray* newBuckets(long count) const;

    unsigned long m_iItemSize = 0;
    long m_iCount = 0;
    BucketArray* m_pBuckets = nullptr;
};

} // namespace dCocoa
