/*
 * Doubly linked list in which each value lives in its own cell, allocated raw from m_pAllocator
 * under the cell name. emplace_back builds the value in place and links the cell at the tail.
 * clear destroys the values from the head and returns each cell to the same allocator with its
 * size. Copying is deleted because cells belong to a single allocator. Iteration runs forward
 * through mpNext, and the null iterator serves as end.
 */
#pragma once
// Ordered list whose cells come from an allocator, one cell per value.
// Values are destroyed and cells freed by clear() and the destructor.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <new>
#include <utility>

namespace Qorv::XML {

template <class T> class DomList {
    // Storing the value inline with its links means one allocation per element.
    struct Cell {
        Cell* mpNext;
        Cell* mpPrev;
        T mValue;
    };

public:
    class iterator {
    public:
        // A default iterator holds a null cell, which equals end().
        iterator() = default;
        explicit iterator(Cell* cell)
            : m_pCell(cell)
        {
        }
        T& operator*() const { return m_pCell->mValue; }
        T* operator->() const { return &m_pCell->mValue; }
        iterator& operator++()
        {
            m_pCell = m_pCell->mpNext;
            return *this;
        }
        bool operator==(const iterator& other) const { return m_pCell == other.m_pCell; }
        bool operator!=(const iterator& other) const { return m_pCell != other.m_pCell; }

    private:
        Cell* m_pCell = nullptr;
    };

    DomList(Allocator::ICoreAllocator* allocator, const char* cellName)
        : m_pAllocator(allocator)
        , m_pCellName(cellName)
    {
    }
    DomList(const DomList&) = delete;
    DomList& operator=(const DomList&) = delete;
    ~DomList() { clear(); }

    // False, and nothing appended, when no cell can be allocated.
    template <class... Args> bool emplace_back(Args&&... args)
    {
        if (!m_pAllocator)
            return false;
        // Without an allocator, or when Alloc returns null, the list is left unchanged.
        void* memory = m_pAllocator->Alloc(sizeof(Cell), m_pCellName, 0);
        if (!memory)
            return false;
        // The new cell's previous link is the old tail and its next link is null.
        Cell* cell = new (memory) Cell {nullptr, m_pTail, T(std::forward<Args>(args)...)};
        (m_pTail ? m_pTail->mpNext : m_pHead) = cell;
        m_pTail = cell;
        ++m_nSize;
        return true;
    }

    void clear()
    {
        while (m_pHead) {
            Cell* cell = m_pHead;
            m_pHead = cell->mpNext;
            // The value is destroyed before its memory goes back, with the size Free is given.
            cell->~Cell();
            m_pAllocator->Free(cell, sizeof(Cell));
        }
        m_pTail = nullptr;
        m_nSize = 0;
    }

    iterator begin() const { return iterator(m_pHead); }
    iterator end() const { return iterator(); }
    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }

    // Only while empty: cells go back to the allocator they came from.
    void SetAllocator(Allocator::ICoreAllocator* allocator)
    {
        // Once cells exist, a change would send them back to an allocator they did not come from.
        if (!m_pHead)
            m_pAllocator = allocator;
    }
    Allocator::ICoreAllocator* GetAllocator() const { return m_pAllocator; }

private:
    Allocator::ICoreAllocator* m_pAllocator;
    const char* m_pCellName;
    Cell* m_pHead = nullptr;
    Cell* m_pTail = nullptr;
    size_t m_nSize = 0;
};

} // namespace Qorv::XML
