/*
 * Keeps elements as raw bytes in one heap block of capacity times element size, with count of them
 * in use. Copies coming in go through the virtual _copyItems, elements leaving go through
 * _destroyItems, and moves inside the block are plain memmove or memcpy, so moved elements keep
 * their ownership. Insert and replace paths first take a Staged copy of the incoming items, which
 * may point into this very block while it is reallocated. Storage grows by the growth step and
 * shrinks to the count once removals leave it under half full.
 */
#include "objects/runtime/CArray.h"

#include "objects/runtime/uALGO.h"

#include <algorithm>
#include <cstring>

namespace dCocoa {

CArray::CArray(unsigned long elementSize)
    : m_iElementSize(static_cast<long>(elementSize))
{
}

CArray::~CArray()
{
    delete[] m_pItems;
}

void CArray::initWithCArray(unsigned long elementSize, const void* items, long n)
{
    _dealloc();
    m_iElementSize = static_cast<long>(elementSize);
    if (items != nullptr && n > 0) {
        setCapacity(n, -1);
        _copyItems(m_pItems, items, n);
        m_iCount = n;
    }
}

// Example with step 0: count 40, capacity 40 and n 41 give grow min(40/8, 1024) = 5 and a new
// capacity of max(41, 45) = 45; a count of 10 grows by 4 instead.
void CArray::setCapacity(long n, long step)
{
    if (step >= 0) {
        m_iGrowStep = step;
    }
    if (n <= 0) {
        _dealloc();
        return;
    }
    if (m_pItems == nullptr) {
        // The first allocation takes at least the growth step, so a step of 0 allocates exactly n.
        reallocate(std::max(m_iGrowStep, n));
        return;
    }
    if (m_iCapacity < n) {
        long grow = m_iGrowStep;
        if (grow == 0) {
            grow = m_iCount > 31 ? std::min(m_iCount / 8, 1024L) : 4;
        }
        reallocate(std::max(n, m_iCapacity + grow));
    } else if (n < m_iCount) {
        destroyRange(n, m_iCount - n);
        m_iCount = n;
    }
}

void CArray::addObject(const void* item)
{
    insertObjectAtIndex(item, m_iCount);
}

void CArray::insertObjectAtIndex(const void* item, long index)
{
    // Staged before setCapacity, which may free the block an item inside this array points into;
    // an index equal to the count moves no bytes.
    const Staged staged(*this, item, 1);
    setCapacity(m_iCount + 1, -1);
    std::memmove(slot(index + 1), slot(index), (m_iCount - index) * m_iElementSize);
    std::memcpy(slot(index), staged.data(), m_iElementSize);
    ++m_iCount;
}

long CArray::indexOfObject(const void* item) const
{
    if (m_iCount == 0) {
        return -1;
    }
    // The callback gets this array as context, so an overriding _compare decides equality; a
    // result outside 0..count-1 is reported as -1.
    const long found = uALGO::linearSearch(
        m_pItems, item, 0, true, m_iCount, m_iElementSize, compareElements, this);
    return found >= 0 && found < m_iCount ? found : -1;
}

void CArray::removeObjectsInRange(_dRange range)
{
    if (range.length <= 0) {
        return;
    }
    destroyRange(range.location, range.length);
    const long tail = m_iCount - range.location - range.length;
    std::memmove(slot(range.location), slot(range.location + range.length), tail * m_iElementSize);
    m_iCount -= range.length;
    shrinkAfterRemoval();
}

void CArray::removeObjectInRange(const void* item, _dRange range)
{
    // The item may be one of our own slots, which removals move.
    std::vector<unsigned char> key(static_cast<const unsigned char*>(item),
        static_cast<const unsigned char*>(item) + m_iElementSize);
    // The search runs from the range's last index toward lower ones, clamped to the current count;
    // a removal shifts only later elements, so resuming at found - 1 misses nothing.
    long start = range.location + range.length - 1;
    while (true) {
        start = std::min(start, m_iCount - 1);
        if (start < range.location || start < 0) {
            return;
        }
        const long found = uALGO::linearSearch(
            m_pItems, key.data(), start, false, 0, m_iElementSize, compareElements, this);
        if (found < range.location) {
            return;
        }
        removeObjectAtIndex(found);
        start = found - 1;
    }
}

void CArray::removeObjectAtIndex(long index)
{
    removeObjectsInRange({static_cast<int32_t>(index), 1});
}

void CArray::replaceObjectAtIndexWithObject(long index, const void* item)
{
    // Replacing a slot with its own address changes nothing; otherwise the new item is copied
    // before the old element is destroyed, so an item held by that element survives.
    if (item == slot(index)) {
        return;
    }
    const Staged staged(*this, item, 1);
    destroyRange(index, 1);
    std::memcpy(slot(index), staged.data(), m_iElementSize);
}

void CArray::setObjectsToRange(const void* items, _dRange range, bool truncate)
{
    if (items == nullptr) {
        return;
    }
    const long location = range.location;
    const long n = range.length;
    const Staged staged(*this, items, n);
    // Example with count 5: range {8, 3} zero-fills slots 5..7 and ends at count 11; range {3, 4}
    // destroys 3..4 and ends at count 7. The gap holds zeroed bytes, not copied items.
    if (location + n > m_iCount) {
        if (location < m_iCount) {
            destroyRange(location, m_iCount - location);
            m_iCount = location;
        }
        setCapacity(location + n, -1);
        std::memset(slot(m_iCount), 0, (location - m_iCount) * m_iElementSize);
        m_iCount = location + n;
    } else if (truncate) {
        destroyRange(location, m_iCount - location);
        m_iCount = location + n;
    } else {
        destroyRange(location, n);
    }
    if (n > 0) {
        std::memcpy(slot(location), staged.data(), n * m_iElementSize);
    }
}

void CArray::replaceObjectsInRangeWithObjectsFromArrayRange(
    _dRange range, const CArray* other, _dRange otherRange)
{
    const long location = range.location;
    const long length = range.length;
    const long otherLength = other == nullptr ? 0 : otherRange.length;
    // The snapshot comes first because `other` may be this array, whose slots the shift below
    // moves.
    const Staged staged(
        *this, otherLength > 0 ? other->slot(otherRange.location) : nullptr, otherLength);
    destroyRange(location, length);
    if (otherLength != length) {
        // Example: count 10, range {2, 3}, one item from other: newCount 8, slots 5..9 move down
        // to 3..7 and the item lands in slot 2.
        const long newCount = m_iCount - length + otherLength;
        if (otherLength > length) {
            setCapacity(newCount, -1);
        }
        std::memmove(slot(location + otherLength), slot(location + length),
            (m_iCount - location - length) * m_iElementSize);
        m_iCount = newCount;
    }
    if (otherLength > 0) {
        std::memcpy(slot(location), staged.data(), otherLength * m_iElementSize);
    }
    if (otherLength < length) {
        shrinkAfterRemoval();
    }
}

void CArray::replaceObjectsInRangeWithObjectsFromArray(_dRange range, const CArray* other)
{
    const auto otherCount = static_cast<int32_t>(other == nullptr ? 0 : other->count());
    replaceObjectsInRangeWithObjectsFromArrayRange(range, other, {0, otherCount});
}

void CArray::_dealloc()
{
    // Detached first: a released element may look at this array again.
    unsigned char* items = m_pItems;
    const long count = m_iCount;
    m_pItems = nullptr;
    m_iCount = 0;
    m_iCapacity = 0;
    if (items != nullptr && count > 0) {
        _destroyItems(items, count);
    }
    delete[] items;
}

void CArray::_copyItems(void* dst, const void* src, long n)
{
    std::memcpy(dst, src, n * m_iElementSize);
}

void CArray::_destroyItems(void*, long) { }

int CArray::_compare(const void* a, const void* b) const
{
    return uALGO::defaultComparator(m_iElementSize, a, b);
}

void CArray::reallocate(long capacity)
{
    // Elements are carried over by raw copy, up to the new capacity; a capacity of 0 leaves no
    // storage.
    unsigned char* items = capacity > 0 ? new unsigned char[capacity * m_iElementSize] : nullptr;
    if (m_pItems != nullptr && items != nullptr) {
        std::memcpy(items, m_pItems, std::min(m_iCount, capacity) * m_iElementSize);
    }
    delete[] m_pItems;
    m_pItems = items;
    m_iCapacity = capacity;
}

void CArray::shrinkAfterRemoval()
{
    // Count 3 in capacity 8 shrinks to capacity 3; the next insertion grows again by the step
    // rule.
    if (2 * m_iCount < m_iCapacity) {
        reallocate(m_iCount);
    }
}

void CArray::destroyRange(long location, long n)
{
    if (n > 0) {
        _destroyItems(slot(location), n);
    }
}

CArray::Staged::Staged(CArray& array, const void* items, long n)
{
    // Up to 32 bytes stay in the aligned local buffer, larger runs go to the vector; the copies
    // are made with _copyItems, and the callers memcpy them into slots, which then own them.
    const unsigned long bytes = n > 0 ? n * array.m_iElementSize : 0;
    if (bytes > sizeof(m_Local)) {
        m_Heap.resize(bytes);
        m_pData = m_Heap.data();
    }
    if (bytes > 0 && items != nullptr) {
        array._copyItems(m_pData, items, n);
    }
}

int CArray::compareElements(const void* element, const void* key, const void* context)
{
    return static_cast<const CArray*>(context)->_compare(element, key);
}

} // namespace dCocoa
