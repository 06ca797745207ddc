#pragma once
// Growable array of fixed-size elements, the engine under every list of the
// runtime. Items are passed by address and copied element-size bytes at a
// time through _copyItems; elements that leave go through _destroyItems.
// The typed CArrayT supplies both as its copy/destroy policy.

#include <cstdint>
#include <vector>

namespace dCocoa {

struct _dRange {
    int32_t location;
    int32_t length;
};

class CArray {
public:
    explicit CArray(unsigned long elementSize = 1);
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    // Frees the storage; typed arrays destroy their elements before this runs.
    virtual ~CArray();

    // Drops every element, then holds copies of the n items.
    void initWithCArray(unsigned long elementSize, const void* items, long n);
    // Room for n elements (0 frees everything); a step >= 0 replaces the
    // growth step (0: an eighth of the count, at most 1,024, or 4 below 32).
    void setCapacity(long n, long step);
    void addObject(const void* item);
    void insertObjectAtIndex(const void* item, long index);
    // Address of the element slot; indices are the caller's to keep in range.
    void* objectAtIndex(long index) const { return m_pItems + index * m_iElementSize; }
    void* lastObject() const { return m_iCount == 0 ? nullptr : objectAtIndex(m_iCount - 1); }
    long count() const { return m_iCount; }
    long capacity() const { return m_iCapacity; }
    unsigned long elementSize() const { return m_iElementSize; }
    // First element whose bytes equal the item's, or -1.
    long indexOfObject(const void* item) const;
    void removeAllObjects() { _dealloc(); }
    void removeObjectsInRange(_dRange range);
    // Removes every element within the range equal to the item.
    void removeObjectInRange(const void* item, _dRange range);
    void removeObjectAtIndex(long index);
    void replaceObjectAtIndexWithObject(long index, const void* item);
    // Copies n items in at the range's location; with `truncate` the array
    // then ends after them.
    void setObjectsToRange(const void* items, _dRange range, bool truncate);
    // Replaces the range with the other array's range (a null array: nothing).
    void replaceObjectsInRangeWithObjectsFromArrayRange(
        _dRange range, const CArray* other, _dRange otherRange);
    void replaceObjectsInRangeWithObjectsFromArray(_dRange range, const CArray* other);
    // Destroys every element and frees the storage.
    void _dealloc();

protected:
    virtual void _copyItems(void* dst, const void* src, long n);
    virtual void _destroyItems(void* items, long n);
    // 0 when the two elements are equal.
    virtual int _compare(const void* a, const void* b) const;

private:
    static int compareElements(const void* element, const void* key, const void* context);
    unsigned char* slot(long index) const { return m_pItems + index * m_iElementSize; }
    void reallocate(long capacity);
    void shrinkAfterRemoval();
    void destroyRange(long location, long n);
    // Copies of items (made through _copyItems) held while the storage
    // changes, so items that live inside this array, or an element replaced
    // by itself, stay valid.
    class Staged {
    public:
        Staged(CArray& array, const void* items, long n);
        const unsigned char* data() const { return m_pData; }

    private:
        alignas(16) unsigned char m_Local[32];
        std::vector<unsigned char> m_Heap;
        unsigned char* m_pData = m_Local;
    };

    long m_iElementSize;
    long m_iCount = 0;
    unsigned char* m_pItems = nullptr;
    long m_iCapacity = 0;
    long m_iGrowStep = 0;
};

} // namespace dCocoa
