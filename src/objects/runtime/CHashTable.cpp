/*
 * Each stored item is its own heap block made by _copyItem and released by _destroyItem; buckets
 * hold only block pointers, and an unused bucket slot holds the emptyBucket marker, which bucketAt
 * reports as null. The hash modulo the bucket count picks the bucket, and equality decides between
 * replacing and appending. Rehashing moves the block pointers into a new bucket array; removal and
 * clearing keep the bucket count.
 */
#include "objects/runtime/CHashTable.h"

#include <algorithm>
#include <cstring>

namespace dCocoa {

CHashTable::~CHashTable()
{
    // Typed tables have already destroyed their items; free any blocks left.
    if (m_pBuckets != nullptr) {
        // bucketAt turns the marker into null, so only real buckets are deleted.
        for (long b = 0; b < m_pBuckets->count(); ++b) {
            Bucket* bucket = bucketAt(b);
            for (long i = 0; bucket != nullptr && i < bucket->count(); ++i) {
                delete[] bucket->itemAtIndex(i);
            }
            delete bucket;
        }
        delete m_pBuckets;
    }
}

void CHashTable::initWithCapacity(unsigned long itemSize, long buckets)
{
    m_iItemSize = itemSize;
    // Fewer than one bucket is raised to one, so the modulo in bucketIndexFor never divides by
    // zero; an existing table is rehashed and keeps its items.
    buckets = std::max(buckets, 1L);
    if (m_pBuckets != nullptr) {
        _rehashToCapacity(buckets);
        return;
    }
    m_pBuckets = newBuckets(buckets);
}

void CHashTable::addObject(const void* item)
{
    if (m_pBuckets == nullptr) {
        // A table never initialised, or emptied by _dealloc, starts over with 16 buckets.
        m_pBuckets = newBuckets(16);
    }
    // Copied before anything is destroyed: the item may be the one replaced.
    unsigned char* block = newItemBlock(item);
    const long index = bucketIndexFor(item);
    Bucket* bucket = bucketAt(index);
    if (bucket == nullptr) {
        bucket = new Bucket();
        m_pBuckets->replaceObjectAtIndexWithObject(index, &bucket);
    }
    for (long i = 0; i < bucket->count(); ++i) {
        unsigned char*& stored = bucket->itemAtIndex(i);
        // An equal item is replaced in place: the count is unchanged and no rehash follows.
        if (_isEqualItems(stored, item) == 0) {
            unsigned char* old = stored;
            stored = block;
            destroyItemBlock(old);
            return;
        }
    }
    bucket->addItem(block);
    // Example: with 16 buckets, the 17th item finds 16 already counted and rehashes to 33 buckets.
    const long countBefore = m_iCount++;
    if (countBefore >= m_pBuckets->count()) {
        _rehashToCapacity(2 * m_pBuckets->count() + 1);
    }
}

void* CHashTable::objectForKey(const void* key) const
{
    if (m_pBuckets == nullptr) {
        return nullptr;
    }
    const Bucket* bucket = bucketAt(bucketIndexFor(key));
    for (long i = 0; bucket != nullptr && i < bucket->count(); ++i) {
        if (_isEqualItems(bucket->itemAtIndex(i), key) == 0) {
            return bucket->itemAtIndex(i);
        }
    }
    return nullptr;
}

void CHashTable::removeObject(const void* key)
{
    if (m_pBuckets == nullptr) {
        return;
    }
    Bucket* bucket = bucketAt(bucketIndexFor(key));
    for (long i = 0; bucket != nullptr && i < bucket->count(); ++i) {
        unsigned char* stored = bucket->itemAtIndex(i);
        if (_isEqualItems(stored, key) == 0) {
            // Unlinked from its bucket before it is destroyed; an emptied bucket stays allocated.
            bucket->removeObjectAtIndex(i);
            --m_iCount;
            destroyItemBlock(stored);
            return;
        }
    }
}

void CHashTable::removeAllObjects()
{
    if (m_pBuckets == nullptr) {
        return;
    }
    const long buckets = m_pBuckets->count();
    BucketArray* old = m_pBuckets;
    // A fresh array of the same size is installed first, so the table is already empty while the
    // old items are destroyed.
    m_pBuckets = newBuckets(buckets);
    m_iCount = 0;
    destroyBuckets(old);
}

void CHashTable::_rehashToCapacity(long buckets)
{
    // Item blocks move to their new buckets as they are: the same result as
    // copying each item again and destroying the old one, without the
    // copies (retain counts stay unchanged either way).
    BucketArray* old = m_pBuckets;
    m_pBuckets = newBuckets(std::max(buckets, 1L));
    for (long b = 0; old != nullptr && b < old->count(); ++b) {
        Bucket* bucket = old->itemAtIndex(b);
        if (bucket == emptyBucket()) {
            continue;
        }
        for (long i = 0; i < bucket->count(); ++i) {
            unsigned char* block = bucket->itemAtIndex(i);
            // Indices are recomputed against the new bucket count.
            const long index = bucketIndexFor(block);
            Bucket* target = bucketAt(index);
            if (target == nullptr) {
                target = new Bucket();
                m_pBuckets->replaceObjectAtIndexWithObject(index, &target);
            }
            target->addItem(block);
        }
        delete bucket;
    }
    delete old;
}

void CHashTable::_dealloc()
{
    BucketArray* old = m_pBuckets;
    // Detached before destroying; a later addObject starts a fresh 16-bucket table.
    m_pBuckets = nullptr;
    m_iCount = 0;
    if (old != nullptr) {
        destroyBuckets(old);
    }
}

void CHashTable::_copyItem(void* dst, const void* src)
{
    std::memcpy(dst, src, m_iItemSize);
}

void CHashTable::_destroyItem(void*) { }

CHashTable::Bucket* CHashTable::emptyBucket()
{
    // Only the marker's address matters: the code here compares bucket pointers against it.
    return reinterpret_cast<Bucket*>(const_cast<long*>(&__kNull));
}

CHashTable::Bucket* CHashTable::bucketAt(long index) const
{
    Bucket* bucket = m_pBuckets->itemAtIndex(index);
    return bucket == emptyBucket() ? nullptr : bucket;
}

long CHashTable::bucketIndexFor(const void* item) const
{
    // Example: hash 37 over 16 buckets gives bucket 5.
    return static_cast<long>(_hashItem(item) % static_cast<unsigned long>(m_pBuckets->count()));
}

unsigned char* CHashTable::newItemBlock(const void* item)
{
    auto* block = new unsigned char[m_iItemSize];
    _copyItem(block, item);
    return block;
}

void CHashTable::destroyItemBlock(unsigned char* block)
{
    _destroyItem(block);
    delete[] block;
}

void CHashTable::destroyBuckets(BucketArray* buckets)
{
    for (long b = 0; b < buckets->count(); ++b) {
        Bucket* bucket = buckets->itemAtIndex(b);
        if (bucket == emptyBucket()) {
            continue;
        }
        for (long i = 0; i < bucket->count(); ++i) {
            destroyItemBlock(bucket->itemAtIndex(i));
        }
        delete bucket;
    }
    delete buckets;
}

CHashTable::BucketArray* CHashTable::newBuckets(long count) const
{
    auto* buckets = new BucketArray();
    // Capacity is reserved first, so filling the array with the marker does not reallocate step by
    // step.
    buckets->setCapacity(count, -1);
    Bucket* empty = emptyBucket();
    for (long b = 0; b < count; ++b) {
        buckets->addItem(empty);
    }
    return buckets;
}

// Starting one past the last bucket makes the first next() scan downward from the top.
CHashTable::Iterator::Iterator(const CHashTable* table)
    : m_pTable(table)
    , m_iBucket(table->bucketCount())
{
}

int CHashTable::Iterator::next()
{
    // Example: one item in bucket 3 and two in bucket 0: next() yields (3, 0), (0, 1), (0, 0),
    // then resets to 0 and returns 0.
    if (m_iBucket < m_pTable->bucketCount() && m_iItem > 0) {
        --m_iItem;
        return 1;
    }
    for (long b = std::min(m_iBucket, m_pTable->bucketCount()) - 1; b >= 0; --b) {
        const Bucket* bucket = m_pTable->bucketAt(b);
        if (bucket != nullptr && bucket->count() > 0) {
            m_iBucket = b;
            m_iItem = bucket->count() - 1;
            return 1;
        }
    }
    m_iBucket = 0;
    m_iItem = 0;
    return 0;
}

void* CHashTable::Iterator::object() const
{
    // Valid only after next() has returned 1.
    return m_pTable->bucketAt(m_iBucket)->itemAtIndex(m_iItem);
}

} // namespace dCocoa
