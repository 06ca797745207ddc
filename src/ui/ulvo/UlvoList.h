#pragma once
// An ordered list of plain values (pointers, floats) in one block from the
// shared default allocator. It grows by doubling and never shrinks, so a list
// that has reached its size changes without allocating. When memory runs
// out, Append and Insert return false and change nothing.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Ulvo {

template <class T> class UlvoList {
    static_assert(std::is_trivially_copyable_v<T>, "UlvoList holds plain values");

public:
    UlvoList() = default;
    UlvoList(const UlvoList&) = delete;
    UlvoList& operator=(const UlvoList&) = delete;
    ~UlvoList() { Allocator()->Free(m_items, m_capacity * sizeof(T)); }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_size; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }
    T& operator[](size_t i) { return m_items[i]; }
    const T& operator[](size_t i) const { return m_items[i]; }

    bool Append(const T& value) { return Insert(m_size, value); }
    bool Insert(size_t at, const T& value)
    {
        if (m_size == m_capacity && !Reserve(m_capacity ? m_capacity * 2 : 4))
            return false;
        std::memmove(m_items + at + 1, m_items + at, (m_size - at) * sizeof(T));
        m_items[at] = value;
        ++m_size;
        return true;
    }
    void RemoveAt(size_t at)
    {
        std::memmove(m_items + at, m_items + at + 1, (m_size - at - 1) * sizeof(T));
        --m_size;
    }
    // Removes every entry equal to `value`; returns how many went.
    size_t RemoveAll(const T& value)
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_size; ++i) {
            if (!(m_items[i] == value))
                m_items[kept++] = m_items[i];
        }
        const size_t removed = m_size - kept;
        m_size = kept;
        return removed;
    }
    void Clear() { m_size = 0; }
    // Replaces the contents with `count` values; false (unchanged) when out of memory.
    bool Assign(const T* values, size_t count)
    {
        if (count > m_capacity && !Reserve(count))
            return false;
        if (count)
            std::memcpy(m_items, values, count * sizeof(T));
        m_size = count;
        return true;
    }
    bool Reserve(size_t capacity)
    {
        if (capacity <= m_capacity)
            return true;
        void* block = Allocator()->Alloc(capacity * sizeof(T), nullptr, 0, alignof(T), 0);
        if (block == nullptr)
            return false;
        if (m_size)
            std::memcpy(block, m_items, m_size * sizeof(T));
        Allocator()->Free(m_items, m_capacity * sizeof(T));
        m_items = static_cast<T*>(block);
        m_capacity = capacity;
        return true;
    }

private:
    static Qorv::Allocator::ICoreAllocator* Allocator()
    {
        return Qorv::Allocator::ICoreAllocator::GetDefaultAllocator();
    }

    T* m_items = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace Ulvo
